/*
 * Lays out a dialog as a heading, a scrolling content column and a row of buttons, and turns its
 * outcome into a value a coroutine can await. Content and buttons are added after construction and
 * appear in the order of the calls. Cancel rejects at once, while any other button first runs the
 * accept check and closes the dialog only if it passes. answer() opens the dialog, waits for the
 * result through a DialogAnswer, and then has the dialog deleted, so each dialog is good for one
 * answer.
 */
#include "kit/KitDialog.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/DialogOverlay.h"
#include "kit/KitWidgets.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace ledrovo
{

namespace
{

// The content's column: as tall as the content while the window has room, scrolled within the dialog when the
// window is shorter.
class ContentScrollArea : public QScrollArea
{
public:
    ContentScrollArea()
    {
        setObjectName(QStringLiteral("dialogContentScrollArea"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // With no horizontal bar, content that is too wide could not be reached, so
        // minimumSizeHint() asks for the content's full minimum width.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }

    // Content that grows (a line added) makes the dialog grow with it: the scroll area keeps its content's
    // layout changes to itself unless told.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // QScrollArea filters the events of the widget it holds, so the content's layout requests
        // arrive here. updateGeometry() makes the dialog's layout ask for sizeHint() again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        const QSize content = widget()->minimumSizeHint();
        // The width leaves room for the vertical bar, so that it covers nothing when it appears.
        // The height is capped at 96: content needing 300 may shrink to 96 and scroll, while
        // content needing 40 keeps its 40.
        return {content.width() + verticalScrollBar()->sizeHint().width(), std::min(content.height(), 96)};
    }
};

} // namespace

// Merges the two ways a dialog can end into one signal. A dialog destroyed without an answer
// counts as rejected, so a coroutine waiting for it still resumes. Both connections are queued, so
// the waiting code runs from the event loop and not inside the dialog's own closing or
// destruction.
DialogAnswer::DialogAnswer(QDialog* dialog)
{
    connect(dialog, &QDialog::finished, this, &DialogAnswer::answered, Qt::QueuedConnection);
    connect(
        dialog, &QObject::destroyed, this, [this] { emit answered(QDialog::Rejected); }, Qt::QueuedConnection);
}

KitDialog::KitDialog(
    const QString& objectName, const QString& title, std::optional<IconName> icon, Tone tone, QWidget* parent)
    : QDialog(parent)
    , _tone(tone)
    , _content(new QVBoxLayout)
    , _buttons(new QHBoxLayout)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ThemeData::Spacing::extraLarge,
                               ThemeData::Spacing::extraLarge,
                               ThemeData::Spacing::extraLarge,
                               ThemeData::Spacing::large);
    column->setSpacing(ThemeData::Spacing::medium);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(ThemeData::Spacing::small);
    if (icon) {
        const ThemeData& theme = AppTheme::current();
        heading->addWidget(iconLabel(*icon, 24, tone == Tone::Normal ? theme.primary : theme.tone(tone).foreground));
    }
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("dialogTitleLabel"));
    titleLabel->setWordWrap(true);
    heading->addWidget(titleLabel, 1);
    column->addLayout(heading);
    _content->setSpacing(ThemeData::Spacing::small);
    _content->setContentsMargins(0, 0, 0, 0);
    auto* contentHost = new QWidget;
    contentHost->setObjectName(QStringLiteral("dialogContent"));
    // The layout has to be on the host before the scroll area takes it: Qt does not show a widget
    // whose layout is added after setWidget().
    contentHost->setLayout(_content);
    auto* scrollArea = new ContentScrollArea;
    scrollArea->setWidget(contentHost);
    column->addWidget(scrollArea, 1);
    column->addSpacing(ThemeData::Spacing::small);
    _buttons->setSpacing(ThemeData::Spacing::small);
    // The leading stretch pushes the buttons to the trailing side.
    _buttons->addStretch(1);
    column->addLayout(_buttons);
    // Drawn inside the window that opens it, over a dimmed backdrop.
    if (parent)
        DialogOverlay::present(this);
}

// Covers the buttons the widget holds at this moment, so build the widget fully before adding it.
void KitDialog::addContent(QWidget* widget)
{
    // A button of the content (a date field, a choice) never becomes the one Return presses by being focused.
    for (QPushButton* button : widget->findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // findChildren() returns descendants only; a widget that is itself a button needs its own
    // check.
    if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setAutoDefault(false);
    _content->addWidget(widget);
}

QWidget* KitDialog::addText(const QString& text, bool isWarning)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    if (isWarning) {
        // A warning needs a colour even in a Normal dialog, so it falls back to Danger there; in a
        // toned dialog it follows the dialog's tone.
        Tones::apply(label, _tone == Tone::Normal ? Tone::Danger : _tone);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    _content->addWidget(label);
    return label;
}

QPushButton* KitDialog::addButton(const QString& objectName, const QString& text, ButtonRole role)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    if (role == ButtonRole::Cancel) {
        button->setProperty("variant", QStringLiteral("text"));
        button->setAutoDefault(false);
        // Kept for the accept button: in a Danger dialog it becomes the default only if it was
        // added before that one.
        _cancelButton = button;
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    } else {
        if (_tone != Tone::Normal)
            Tones::apply(button, _tone);
        // Return never confirms a destructive act by accident: there the default answer is to cancel.
        if (_tone == Tone::Danger) {
            button->setAutoDefault(false);
            if (_cancelButton) {
                setDefaultButton(_cancelButton);
                _cancelButton->setFocus();
            }
        } else {
            setDefaultButton(button);
        }
        // The check is looked up at each click, so setAcceptCheck() may be called after the button
        // is added. Without a check, the click accepts at once.
        connect(button, &QPushButton::clicked, this, [this] {
            if (!_acceptCheck || _acceptCheck())
                accept();
        });
    }
    _buttons->addWidget(button);
    return button;
}

void KitDialog::setDefaultButton(QPushButton* button)
{
    // Drawn inside its window the dialog is no window itself, and QDialog then leaves the former default
    // button as it was: Return would press whichever comes first.
    for (QPushButton* other : findChildren<QPushButton*>())
        if (other != button)
            other->setDefault(false);
    button->setDefault(true);
}

void KitDialog::setAcceptCheck(std::function<bool()> check)
{
    _acceptCheck = std::move(check);
}

void KitDialog::showFailure(const QString& text)
{
    // The label is made on the first failure and reused, so a later message replaces the earlier
    // one instead of piling up below it.
    if (!_failure) {
        _failure = new QLabel;
        _failure->setObjectName(QStringLiteral("dialogFailureLabel"));
        _failure->setWordWrap(true);
        // Plain text shows characters such as < and & as they are, where QLabel might otherwise
        // take the message for markup.
        _failure->setTextFormat(Qt::PlainText);
        Tones::apply(_failure, Tone::Danger);
        _content->addWidget(_failure);
    }
    _failure->setText(text);
    _failure->show();
}

QString KitDialog::failureText() const
{
    return _failure ? _failure->text() : QString();
}

QCoro::Task<bool> KitDialog::answer()
{
    // The dialog may be destroyed while the coroutine waits, so after the await it is reached only
    // through this pointer.
    QPointer<KitDialog> self(this);
    // Owned by the coroutine and not a child of the dialog, so it outlives the dialog and can
    // still report its destruction. It is connected before open(), and as its signal is queued,
    // even an immediate answer arrives only after the wait has begun.
    const auto relay = std::make_unique<DialogAnswer>(this);
    open();
    const int result = co_await qCoro(relay.get(), &DialogAnswer::answered);
    if (self)
        self->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace ledrovo
