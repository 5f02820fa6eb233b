#pragma once

#include "kit/KitDialog.h"
#include "kit/WriteAction.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>

class QPushButton;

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

// A dialog's own save: one write from its save button (off while it runs, so a double press stores one record),
// then the dialog closes when the write went through; a failure is told and the dialog stays with what was typed.
//
//     dialog->setAcceptCheck([guard = QPointer<KitDialog>(dialog), save, write] {
//         startDetached(writeAndClose(guard, save, write, {tr("تم الحفظ"), tr("خطأ: "), u"Error saving"_s}),
//         u"Saving"_s); return false;   // the write closes the dialog
//     });
QCoro::Task<> writeAndClose(QPointer<KitDialog> dialog,
                            QPushButton* saveButton,
                            std::function<QCoro::Task<>()> write,
                            WriteMessages messages);

} // namespace ledrovo
