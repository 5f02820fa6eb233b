/*
 * Builds a notice's row of icon and text and lets the box's own visibility carry the state:
 * setMessage() shows or hides it, and message() reads the answer back from that, with no separate
 * flag.
 */
#include "kit/NoticeBox.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ledrovo
{

NoticeBox::NoticeBox(const QString& name, Tone tone, QWidget* parent)
    : QFrame(parent)
    , _textLabel(new QLabel(this))
{
    setObjectName(name + QStringLiteral("Box"));
    setProperty("noticeBox", true);
    setProperty("tone", Tones::name(tone));
    const IconName icon = tone == Tone::Danger || tone == Tone::Warning ? IconName::ErrorOutline : IconName::Info;
    _textLabel->setObjectName(name + QStringLiteral("Label"));
    _textLabel->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    setUniformMargins(row, ThemeData::Spacing::medium);
    row->setSpacing(ThemeData::Spacing::small);
    row->addWidget(iconLabel(icon, 24, AppTheme::current().tone(tone).foreground), 0, Qt::AlignTop);
    row->addWidget(_textLabel, 1);
    Tones::setGround(this, QStringLiteral("noticeBox"));
    hide();
}

void NoticeBox::setMessage(const std::optional<QString>& message)
{
    // An empty string is still a message and shows the box; only nullopt hides it.
    _textLabel->setText(message.value_or(QString()));
    setVisible(message.has_value());
}

std::optional<QString> NoticeBox::message() const
{
    // isVisible() would also be false while the window around the box is not shown yet, and would
    // deny a message already set.
    if (isHidden())
        return std::nullopt;
    return _textLabel->text();
}

} // namespace ledrovo
