#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace ledrovo
{

// One field of a form: its label over the input, then a grey hint line and a red error line, each shown only
// with a text. The input is any widget (a line edit, an amount input, a picker, a date field); an input with
// an error is marked with the "error" property the theme draws in red.
//
//     auto* field = new FormField(QStringLiteral("currency"), tr("العملة الافتراضية"), currencyComboBox);
//     field->setError(FormValidators::required(text, tr("الرجاء إدخال اسم الشركة")));
class FormField : public QWidget
{
    Q_OBJECT

public:
    // Object names: <name>Field, <name>Label, <name>HintLabel and <name>ErrorLabel; the input keeps its own.
    FormField(const QString& name, const QString& label, QWidget* input, QWidget* parent = nullptr);

    QWidget* input() const { return _input; }
    QLabel* label() const { return _label; }
    void setHint(const QString& hint);
    // Shows the message under the input and marks the input, or clears both.
    void setError(const std::optional<QString>& message);
    std::optional<QString> error() const;
    // Holds a line edit or a TextArea input to at most maximumLength characters while typing and pasting; a
    // refusal names the field by its label.
    void setMaximumLength(int maximumLength);
    // The label as the user reads it, without the marks of a required or optional field or a closing colon.
    QString fieldName() const;
    // What a refusal calls an input: the name of the field around it, else its placeholder or accessible name.
    static QString nameOf(const QWidget* input);

private:
    QWidget* _input;
    QLabel* _label;
    QLabel* _hintLabel;
    QLabel* _errorLabel;
};

} // namespace ledrovo
