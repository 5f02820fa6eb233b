/*
 * Stacks a label, an input, a hint and an error message in one column and keeps the error's text
 * and the input's red mark in step. The label doubles as the field's name: fieldName() strips it
 * of its marks, and nameOf() and setMaximumLength() use the result to tell the user which input
 * refused something. The error label is the only store of the error, so error() reads it back from
 * there.
 */
#include "kit/FormField.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ledrovo
{

FormField::FormField(const QString& name, const QString& label, QWidget* input, QWidget* parent)
    : QWidget(parent)
    , _input(input)
    , _label(new QLabel(label, this))
    , _hintLabel(new QLabel(this))
    , _errorLabel(new QLabel(this))
{
    setObjectName(name + QStringLiteral("Field"));
    _label->setObjectName(name + QStringLiteral("Label"));
    // The buddy lets a shortcut in the label's text move the focus to the input.
    _label->setBuddy(_input);
    _hintLabel->setObjectName(name + QStringLiteral("HintLabel"));
    _hintLabel->setProperty("fieldHint", true);
    _hintLabel->setWordWrap(true);
    // Hidden widgets take no room in the layout, so a field without a hint or an error is just
    // label and input.
    _hintLabel->hide();
    _errorLabel->setObjectName(name + QStringLiteral("ErrorLabel"));
    _errorLabel->setProperty("fieldError", true);
    _errorLabel->setWordWrap(true);
    _errorLabel->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ThemeData::Spacing::extraSmall);
    column->addWidget(_label);
    // The layout makes this field the input's parent, which is what lets nameOf() find the field
    // by walking up from the input.
    column->addWidget(_input);
    column->addWidget(_hintLabel);
    column->addWidget(_errorLabel);
}

void FormField::setHint(const QString& hint)
{
    _hintLabel->setText(hint);
    _hintLabel->setVisible(!hint.isEmpty());
}

void FormField::setError(const std::optional<QString>& message)
{
    _errorLabel->setText(message.value_or(QString()));
    _errorLabel->setVisible(message.has_value());
    Tones::setStyleProperty(_input, "error", message.has_value());
}

std::optional<QString> FormField::error() const
{
    // isHidden() asks whether the label itself was hidden; isVisible() would also be false while
    // the page around it is not shown, and a set error would then read as none.
    if (_errorLabel->isHidden())
        return std::nullopt;
    return _errorLabel->text();
}

} // namespace ledrovo

namespace ledrovo
{

QString FormField::fieldName() const
{
    QString name = _label->text();
    name.remove(tr("(اختياري)"));
    // Trimming after each cut uncovers the next mark: "Price *:" loses the colon, then the star,
    // and ends as "Price".
    name = name.trimmed();
    while (name.endsWith(QLatin1Char('*')) || name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    return name;
}

QString FormField::nameOf(const QWidget* input)
{
    // Starts at the input itself and climbs, so a line edit inside a composite input still finds
    // its field. A field with an empty name is passed over, and the climb stops at the window.
    for (const QWidget* widget = input; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (const auto* field = qobject_cast<const FormField*>(widget); field && !field->fieldName().isEmpty())
            return field->fieldName();
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(input); line && !line->placeholderText().isEmpty())
        return line->placeholderText();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(input); area && !area->placeholderText().isEmpty())
        return area->placeholderText();
    // A null input falls through the casts above and gives an empty name.
    return input ? input->accessibleName() : QString();
}

void FormField::setMaximumLength(int maximumLength)
{
    const QString name = fieldName();
    // The input itself has to be one of these two types; a line edit nested in another widget is
    // not looked for.
    if (auto* line = qobject_cast<QLineEdit*>(_input))
        TextField::holdLength(line, maximumLength, name);
    else if (auto* area = qobject_cast<TextArea*>(_input))
        area->setMaximumLength(maximumLength, name);
    else
        Q_ASSERT_X(false, "FormField::setMaximumLength", "the input holds no text");
}

} // namespace ledrovo
