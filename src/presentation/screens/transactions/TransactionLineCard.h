#pragma once

// One line of the journal-entry form: the account picker, the debit and credit amounts and the line's own
// description, in a card headed with the line's number. It shows a line of the form's state and reports every
// edit; the form's notifier decides what the edit does.

#include "providers/transactions/TransactionFormNotifier.h"

#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ledrovo
{

class AmountInput;
class FormField;
class RecordPicker;

class TransactionLineCard : public QWidget
{
    Q_OBJECT

public:
    // Object names end in the line's number counted from 1 (accountPicker1, debitLineEdit1, ...).
    TransactionLineCard(int number, QAbstractItemModel* accounts, int accountIdRole, QWidget* parent = nullptr);

    void showLine(const TransactionFormLine& line, bool canRemove);
    // While the accounts cannot be read, the picker gives way to the reason.
    void setAccountsError(const std::optional<QString>& message);

signals:
    void accountChosen(const std::optional<QString>& accountId);
    void debitEdited(const QString& text);
    void creditEdited(const QString& text);
    void descriptionEdited(const QString& text);
    void removeRequested();

private:
    QLabel* _headingLabel;
    QToolButton* _removeButton;
    RecordPicker* _accountPicker;
    FormField* _accountField;
    AmountInput* _debitInput;
    FormField* _debitField;
    AmountInput* _creditInput;
    FormField* _creditField;
    QLineEdit* _descriptionEdit;
    std::optional<QString> _accountsError;
};

} // namespace ledrovo
