#pragma once

// The fields of the new and edit account forms: the account type, code, Arabic and English names and the
// description, with the message of a refused field under it. On the edit form the type is shown but cannot be
// changed, since an update keeps the account's type.

#include "providers/accounts/AccountScreenState.h"

#include <QWidget>

class QComboBox;
class QPlainTextEdit;

namespace ledrovo
{

class FormField;
class TextField;

class AccountForm : public QWidget
{
    Q_OBJECT

public:
    enum class Kind
    {
        New,
        Edit,
    };

    explicit AccountForm(Kind kind, QWidget* parent = nullptr);

    void setAccountTypes(const QList<AccountType>& types);
    AccountDraft draft() const;
    void fill(const Account& account);
    // Shows each field's message, or clears it; answers whether every field passed.
    bool check();

private:
    Kind _kind;
    QComboBox* _typeComboBox;
    FormField* _typeField;
    TextField* _codeField;
    TextField* _nameArField;
    TextField* _nameEnField;
    QPlainTextEdit* _descriptionEdit;
    FormField* _descriptionField;
    // The type chosen before the types arrived (the edit form fills before they may be there).
    std::optional<qint64> _pendingTypeId;
};

} // namespace ledrovo
