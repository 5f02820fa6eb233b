/*
 * Shows one message at a time in a bar with an optional action button, and hides it when a
 * single-shot timer runs out. The shorter showMessage() overloads all end in the one taking both
 * tone and action, which replaces text, tone, action and timer together. The timeout and a click
 * on the button both end a message through hideMessage(). The running timer is what counts as
 * showing, so a messenger without a parent stays invisible yet still reports its text and state.
 */
#include "gui/ui/SnackBarMessenger.h"

#include "gui/ui/Tone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ledrovo
{

SnackBarMessenger::SnackBarMessenger(QWidget* parent)
    : QWidget(parent)
    , _textLabel(new QLabel(this))
    , _actionButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("snackBarMessenger"));
    setAttribute(Qt::WA_StyledBackground);
    _textLabel->setObjectName(QStringLiteral("snackBarLabel"));
    _textLabel->setWordWrap(true);
    _actionButton->setObjectName(QStringLiteral("snackBarActionButton"));
    _actionButton->setFlat(true);
    _actionButton->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->addWidget(_textLabel, 1);
    layout->addWidget(_actionButton);
    // Marks the label and the button by searching the children, so both must exist by now.
    Tones::setGround(this, QStringLiteral("snackBar"));
    setMinimumWidth(280);
    setMaximumWidth(560);
    // An explicit hide keeps the bar from appearing along with its parent when that is first
    // shown.
    hide();

    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, &SnackBarMessenger::hideMessage);
    connect(_actionButton, &QPushButton::clicked, this, [this] {
        // Copied because hideMessage() clears _action. Hiding comes before the call so that a
        // message shown by the action itself stays up.
        const std::function<void()> action = _action;
        hideMessage();
        if (action)
            action();
    });
}

SnackBarMessenger* SnackBarMessenger::of(const QWidget* widget)
{
    // A dialog or sheet window has no messenger of its own: its message goes to the window that opened it.
    for (const QWidget* window = widget ? widget->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (auto* messenger = window->findChild<SnackBarMessenger*>(QStringLiteral("snackBarMessenger")))
            return messenger;
    }
    // Nothing to show it on (a widget tested alone): keep the text readable by tests, show nothing.
    static QPointer<SnackBarMessenger> detached;
    // The QPointer turns null if the widget is destroyed, and the next call then makes a new one.
    if (!detached)
        detached = new SnackBarMessenger;
    return detached;
}

void SnackBarMessenger::showMessage(const QString& text, int durationMs)
{
    showMessage(text, Tone::Normal, QString(), nullptr, durationMs);
}

void SnackBarMessenger::showMessage(const QString& text, Tone tone, int durationMs)
{
    showMessage(text, tone, QString(), nullptr, durationMs);
}

void SnackBarMessenger::showMessage(const QString& text,
                                    const QString& actionLabel,
                                    std::function<void()> action,
                                    int durationMs)
{
    showMessage(text, Tone::Normal, actionLabel, std::move(action), durationMs);
}

void SnackBarMessenger::showMessage(
    const QString& text, Tone tone, const QString& actionLabel, std::function<void()> action, int durationMs)
{
    _tone = tone;
    Tones::apply(this, tone);
    _textLabel->setText(text);
    _action = std::move(action);
    _actionButton->setText(actionLabel);
    _actionButton->setVisible(!actionLabel.isEmpty());
    // Without a parent, show() would open the bar as a window of its own.
    if (parentWidget()) {
        show();
        raise();
    }
    // Restarts a timer still running, so a message that replaces another gets its full duration.
    _hideTimer.start(durationMs);
    emit messageShown(text);
}

void SnackBarMessenger::hideMessage()
{
    // Stopping the timer makes isShowingMessage() false; _tone keeps the last message's value.
    _hideTimer.stop();
    _textLabel->clear();
    _action = nullptr;
    hide();
}

QString SnackBarMessenger::currentText() const
{
    return _textLabel->text();
}

bool SnackBarMessenger::isShowingMessage() const
{
    return _hideTimer.isActive();
}

} // namespace ledrovo
