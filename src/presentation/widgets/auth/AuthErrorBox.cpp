/*
 * Shows or hides one message, and the box's own hidden flag serves as the "no message" state, so
 * no separate field is kept.
 */
#include "presentation/widgets/auth/AuthErrorBox.h"

#include "core/theme/AppTheme.h"
#include "platform/ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ledrovo
{

AuthErrorBox::AuthErrorBox(QWidget* parent)
    : QFrame(parent)
    , _textLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("authErrorBox"));
    setProperty("errorBox", true);
    auto* icon = new QLabel(this);
    icon->setPixmap(Icons::icon(IconName::ErrorOutline, IconStyle::Outlined, AppTheme::current().error).pixmap(24, 24));
    _textLabel->setObjectName(QStringLiteral("authErrorLabel"));
    _textLabel->setWordWrap(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(_textLabel, 1);
    hide();
}

void AuthErrorBox::setMessage(const std::optional<QString>& message)
{
    _textLabel->setText(message.value_or(QString()));
    // A present but empty text still shows the box; only nullopt hides it.
    setVisible(message.has_value());
}

std::optional<QString> AuthErrorBox::message() const
{
    // Asks isHidden() and not isVisible(), so a message set before the parent window is shown is
    // still reported.
    if (isHidden())
        return std::nullopt;
    return _textLabel->text();
}

} // namespace ledrovo
