#pragma once

#include "kit/KitDialog.h"

#include <functional>

namespace ledrovo
{

// A small form in a dialog (a name, an amount): the form widget, then "إلغاء" and the accept button. The check
// runs when the user accepts; while it fails (it shows its errors in the form), the dialog stays open with what
// was typed. Object names: <name>Dialog, <name>AcceptButton, <name>CancelButton.
//
//     auto* form = new FormDialog(QStringLiteral("rename"), tr("تعديل الاسم"), tr("حفظ"), nameField,
//                                 [nameField] { return validate(nameField); }, this);
//     if (co_await form->answer()) ...
class FormDialog : public KitDialog
{
    Q_OBJECT

public:
    FormDialog(const QString& name,
               const QString& title,
               const QString& acceptLabel,
               QWidget* form,
               std::function<bool()> check,
               QWidget* parent = nullptr);
};

} // namespace ledrovo
