/*
 * Builds a centred column of title, error text and home button, whose click runs the given
 * callback in a later turn of the event loop.
 */
#include "gui/router/NotFoundPage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

NotFoundPage::NotFoundPage(const QString& error, std::function<void()> goHome, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notFoundPage"));
    auto* title = new QLabel(QStringLiteral("Page Not Found"), this);
    title->setObjectName(QStringLiteral("notFoundTitleLabel"));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    auto* errorLabel = new QLabel(error, this);
    errorLabel->setObjectName(QStringLiteral("notFoundErrorLabel"));
    // The error can carry a whole location, so it may need more than one line.
    errorLabel->setWordWrap(true);
    errorLabel->setAlignment(Qt::AlignCenter);
    auto* homeButton = new QPushButton(QStringLiteral("Go to home page"), this);
    homeButton->setObjectName(QStringLiteral("goHomeButton"));
    // Queued: the button's own page is deleted by the navigation it starts.
    connect(
        homeButton, &QPushButton::clicked, this, [goHome] { goHome(); }, Qt::QueuedConnection);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignCenter);
    // Added without an alignment flag, so the label gets the full width to wrap in; its own
    // alignment centres the text.
    layout->addWidget(errorLabel);
    layout->addSpacing(16);
    layout->addWidget(homeButton, 0, Qt::AlignCenter);
    layout->addStretch();
}

} // namespace ledrovo
