#pragma once

// The dialogs of the debts screen: a new debt, a payment on a debt, a contact added on the spot, the choice of
// the report to export and the details of one debt. Each opens over `parent`, writes its record (DebtWrites,
// ContactWrites) when its save button passes its checks (the button is off while the write runs, so a double press
// stores one record), closes itself once the write went through and answers whether it did.
//
//     if (co_await DebtDialogs::recordPayment(container, this, debt))
//         ...;   // the lists follow by themselves: they watch the debts

#include "data/repositories/DebtWithContact.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace ledrovo
{
class ProviderContainer;
} // namespace ledrovo
class QWidget;

namespace ledrovo::DebtDialogs
{

// Object names: addDebtDialog, debtContactPicker, debtTypeComboBox, debtAmount…, debtDescription…,
// debtDateField, debtDueCheckBox, debtDueDateField, addDebtDialogAcceptButton.
QCoro::Task<bool> addDebt(ProviderContainer& container, QWidget* parent, QString debtType);
// Object names: recordPaymentDialog, paymentAmount…, paymentMethodComboBox, paymentNotes….
QCoro::Task<bool> recordPayment(ProviderContainer& container, QWidget* parent, DebtWithContact debt);
// Object names: addContactDialog, quickContactName…, quickContactPhone…, quickContactTypeComboBox.
QCoro::Task<bool> addContact(ProviderContainer& container, QWidget* parent);
// "receivable", "payable", or none when the user cancels.
QCoro::Task<std::optional<QString>> chooseReportType(QWidget* parent);
// The sheet of one debt, with the reminder sent through the messaging app.
QCoro::Task<> showDetails(QWidget* parent, DebtWithContact debt);

} // namespace ledrovo::DebtDialogs
