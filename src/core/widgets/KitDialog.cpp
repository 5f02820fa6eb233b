/*
 * Builds a window-modal dialog from a heading, a content column and a row of buttons, and offers
 * its outcome as an awaitable yes or no. Callers add texts, widgets and buttons and then await
 * answer(), which opens the dialog, waits on a DialogAnswer and schedules the dialog's deletion;
 * so the dialog must be created with new and serves for one answer. The tone set at construction
 * is used for the icon, the warnings and the confirming button.
 */
#include "core/widgets/KitDialog.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/KitWidgets.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ledrovo
{

// Joins the two ways a dialog can end into one signal: finished() passes its result on, and
// destruction counts as Rejected. Both are queued, so the waiting code resumes from the event loop
// and not in the middle of the dialog's own closing or destructor.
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
    column->addLayout(_content);
    column->addSpacing(ThemeData::Spacing::small);
    _buttons->setSpacing(ThemeData::Spacing::small);
    // The stretch comes before the buttons and pushes them to the end of the row.
    _buttons->addStretch(1);
    column->addLayout(_buttons);
}

void KitDialog::addContent(QWidget* widget)
{
    _content->addWidget(widget);
}

QWidget* KitDialog::addText(const QString& text, bool isWarning)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    if (isWarning) {
        // A warning has to stand out even in a dialog of normal tone, so it falls back to Danger
        // there.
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
        // Push buttons in a dialog are auto-default, which lets Enter press the focused one;
        // Cancel opts out of that.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    } else {
        if (_tone != Tone::Normal)
            Tones::apply(button, _tone);
        button->setDefault(true);
        connect(button, &QPushButton::clicked, this, [this] {
            // The check is looked up at the click, so it may be set before or after the button is
            // added. When it returns false the dialog stays open.
            if (!_acceptCheck || _acceptCheck())
                accept();
        });
    }
    _buttons->addWidget(button);
    return button;
}

void KitDialog::setAcceptCheck(std::function<bool()> check)
{
    _acceptCheck = std::move(check);
}

QCoro::Task<bool> KitDialog::answer()
{
    // The dialog can be destroyed during the wait, for instance with its parent. The pointer is
    // then null, and the answer is false.
    QPointer<KitDialog> self(this);
    // Held by the coroutine and not by the dialog, so that it is still there to report the
    // dialog's destruction; made before open(), so that its connections are in place when the
    // dialog appears.
    const auto relay = std::make_unique<DialogAnswer>(this);
    open();
    const int result = co_await qCoro(relay.get(), &DialogAnswer::answered);
    if (self)
        self->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace ledrovo
