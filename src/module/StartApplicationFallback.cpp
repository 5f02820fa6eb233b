#include "module/StartApplication.h"

#include <QLabel>
#include <QMainWindow>

// Weak, so that the application's real start-up replaces it as soon as it is linked in.
__attribute__((weak)) void ledrovo::startApplication(QMainWindow& window)
{
    auto* label = new QLabel(QStringLiteral("ليدروفي - نظام المحاسبة"), &window);
    label->setObjectName(QStringLiteral("startUpPlaceholderLabel"));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.setWindowTitle(QStringLiteral("ليدروفي - نظام المحاسبة"));
}
