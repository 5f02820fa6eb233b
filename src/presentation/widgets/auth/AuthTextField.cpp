/*
 * Stacks a label, the input row and a message line, and keeps its state in the child widgets
 * themselves. The echo mode tells whether the text is hidden, and the message line's hidden flag
 * tells whether there is an error. setError() and the eye button change these, and the getters
 * read them back.
 */
#include "presentation/widgets/auth/AuthTextField.h"

#include "core/theme/AppTheme.h"
#include "platform/ui/Icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// A style sheet rule that depends on a dynamic property isn't applied again when the property
// changes; polishing the widget anew makes it so.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

AuthTextField::AuthTextField(const Options& options, QWidget* parent)
    : QWidget(parent)
    , _lineEdit(new QLineEdit(this))
    , _errorLabel(new QLabel(this))
{
    setObjectName(options.name + QStringLiteral("Field"));
    auto* label = new QLabel(options.label, this);
    label->setObjectName(options.name + QStringLiteral("Label"));
    label->setBuddy(_lineEdit);

    _lineEdit->setObjectName(options.name + QStringLiteral("LineEdit"));
    _lineEdit->setPlaceholderText(options.hint);
    if (!options.icon.isNull())
        _lineEdit->addAction(options.icon, QLineEdit::LeadingPosition);
    // Keeps the input left to right even where the surrounding form runs right to left.
    if (options.isLeftToRight)
        _lineEdit->setLayoutDirection(Qt::LeftToRight);

    _errorLabel->setObjectName(options.name + QStringLiteral("ErrorLabel"));
    _errorLabel->setProperty("fieldError", true);
    _errorLabel->setWordWrap(true);
    _errorLabel->hide();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_lineEdit, 1);
    // Only password fields get the button; in others _visibilityButton stays null, so
    // _updateVisibilityButton() must not be called for them.
    if (options.isPassword) {
        _lineEdit->setEchoMode(QLineEdit::Password);
        _visibilityButton = new QToolButton(this);
        _visibilityButton->setObjectName(options.name + QStringLiteral("VisibilityButton"));
        _visibilityButton->setAutoRaise(true);
        _visibilityButton->setCursor(Qt::PointingHandCursor);
        connect(_visibilityButton, &QToolButton::clicked, this, [this] {
            _lineEdit->setEchoMode(isTextHidden() ? QLineEdit::Normal : QLineEdit::Password);
            _updateVisibilityButton();
        });
        // Sets the first icon and tooltip, so it has to come after both the echo mode and the
        // button are set.
        _updateVisibilityButton();
        row->addWidget(_visibilityButton);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(label);
    column->addLayout(row);
    column->addWidget(_errorLabel);
}

QString AuthTextField::text() const
{
    return _lineEdit->text();
}

void AuthTextField::setError(const std::optional<QString>& message)
{
    _errorLabel->setText(message.value_or(QString()));
    _errorLabel->setVisible(message.has_value());
    // The property must change before the repolish, which reads it. An empty but present message
    // still marks the field.
    _lineEdit->setProperty("error", message.has_value());
    repolish(_lineEdit);
}

std::optional<QString> AuthTextField::error() const
{
    // isHidden() looks at this label's own flag, so an error is reported even while the form
    // itself isn't on screen.
    if (_errorLabel->isHidden())
        return std::nullopt;
    return _errorLabel->text();
}

bool AuthTextField::isTextHidden() const
{
    return _lineEdit->echoMode() == QLineEdit::Password;
}

void AuthTextField::_updateVisibilityButton()
{
    // The open eye offers to show the hidden text; the crossed eye offers to hide it again.
    const bool hidden = isTextHidden();
    _visibilityButton->setIcon(Icons::icon(hidden ? IconName::Visibility : IconName::VisibilityOff,
                                           IconStyle::Outlined,
                                           AppTheme::current().onSurfaceVariant));
    _visibilityButton->setToolTip(hidden ? QStringLiteral("إظهار كلمة المرور") : QStringLiteral("إخفاء كلمة المرور"));
}

} // namespace ledrovo
