#pragma once

// What the chart of accounts and the account forms decide without widgets: an account's display name, the
// desktop filter over the account list, the count of accounts per type, the checks a form runs before it
// saves, and the repository arguments a form's text becomes.

#include "data/database/tables/AccountTypes.h"
#include "data/database/tables/Accounts.h"
#include "data/repositories/AccountRepository.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

// The Arabic name, or the English name for an account without one.
QString accountDisplayName(const Account& account);

// The accounts whose Arabic name, English name or code contain `searchText` (a plain substring test that heeds
// case), and of the type whose code is `typeCode` when one is given; in the order given. An unknown type code
// leaves nothing.
QList<Account> filterAccounts(const QList<Account>& accounts,
                              const QList<AccountType>& types,
                              const QString& searchText,
                              const std::optional<QString>& typeCode);

// The number of accounts of each account type id, in one pass.
QHash<qint64, int> countAccountsByType(const QList<Account>& accounts);

// The type with this id among `types`, or none.
std::optional<AccountType> findAccountType(const QList<AccountType>& types, qint64 typeId);

// What the user typed into a new or edit account form.
struct AccountDraft
{
    std::optional<qint64> accountTypeId;
    QString code;
    QString nameAr;
    QString nameEn;
    QString description;
};

// The message under each field that refuses the draft; no message where the field passes.
struct AccountDraftErrors
{
    std::optional<QString> accountType;
    std::optional<QString> code;
    std::optional<QString> nameAr;
    std::optional<QString> nameEn;
    std::optional<QString> description;

    bool hasErrors() const { return accountType || code || nameAr || nameEn || description; }
};

// A code or name made only of blanks is refused like an empty one: it would store an account nobody can find.
// The type is checked only where the form lets the user choose it. No text may be longer than its column.
AccountDraftErrors checkAccountDraft(const AccountDraft& draft, bool checksType);

// The draft as the repository takes it: texts trimmed, a description with nothing left in it as none.
NewAccount newAccountFromDraft(const AccountDraft& draft, const QString& tenantId);
AccountUpdate accountUpdateFromDraft(const AccountDraft& draft, const QString& accountId, const QString& tenantId);

} // namespace ledrovo
