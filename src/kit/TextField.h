#pragma once

#include "gui/ui/Icons.h"
#include "kit/FormField.h"

#include <optional>

class QAction;
class QLineEdit;
class QToolButton;

namespace ledrovo
{

// A form field over a line edit. Its icon sits inside the border on the reading side of every field, Latin-script
// fields (e-mail, telephone) included; a password field hides its text and has an eye button inside the border
// on the other side that shows or hides it.
//
//     auto* email = new TextField({QStringLiteral("email"), tr("البريد الإلكتروني"),
//     QStringLiteral("example@email.com"),
//                                  IconName::Email, TextField::Script::Latin});
class TextField : public FormField
{
    Q_OBJECT

public:
    enum class Script
    {
        // Follows the application: right to left.
        Native,
        // Left to right inside the field (addresses, numbers, codes).
        Latin,
    };

    struct Options
    {
        // Object names: <name>LineEdit, <name>VisibilityButton and those of FormField.
        QString name;
        QString label;
        QString placeholder = {};
        std::optional<IconName> icon = std::nullopt;
        Script script = Script::Native;
        bool isPassword = false;
        // The most characters the field holds (the column's limit; a line's length when none is given); see
        // FormField::setMaximumLength.
        std::optional<int> maximumLength = std::nullopt;
    };

    explicit TextField(const Options& options, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return _lineEdit; }
    QString text() const;
    void setText(const QString& text);
    bool isTextHidden() const;

    // Holds a line edit to at most maximumLength characters while typing and pasting: what does not fit is left
    // out, never laid out, and each refusal is told naming the field (without a name, as FormField::nameOf calls
    // it when the refusal comes). Holding it again replaces the limit.
    static void holdLength(QLineEdit* edit, int maximumLength, const QString& fieldName = {});
    // The message that the field took only its first maximumLength characters, shown in the input's window.
    static void tellLimitReached(QWidget* input, const QString& fieldName, int maximumLength);

private:
    void _updateVisibilityButton();

    QLineEdit* _lineEdit;
    QAction* _visibilityAction = nullptr;
};

// A bare line edit that holds a limit, for an input without a label of its own (a cell of a table's row, a number
// beside its unit in a FormField): a refusal names the field around it, or fieldName when given.
//
//     auto* quantity = boundedLineEdit(QStringLiteral("quantityLineEdit"), InputLimits::amountLength);
QLineEdit* boundedLineEdit(const QString& objectName, int maximumLength, const QString& fieldName = {});

} // namespace ledrovo
