/*
 * Shows a title bar with one centred notice below it, and holds no state and no navigation of its
 * own.
 */
#include "presentation/screens/PlaceholderRegisterScreen.h"

#include "kit/AppBar.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

PlaceholderRegisterScreen::PlaceholderRegisterScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("placeholderRegisterScreen"));
    auto* text = new QLabel(QStringLiteral("شاشة إنشاء حساب - قريباً"), this);
    text->setObjectName(QStringLiteral("comingSoonLabel"));
    text->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppBar(QStringLiteral("إنشاء حساب"), this));
    // The stretch factor gives the label all height left below the bar, so its centred text sits
    // mid-page.
    column->addWidget(text, 1);
}

} // namespace ledrovo
