#pragma once

#include "data/database/tables/Accounts.h"
#include "data/database/tables/TransactionLines.h"
#include "kit/ColumnDescriptor.h"

#include <QList>

#include <optional>

namespace ledrovo
{

// A line of the shown entry with what is known of its account.
struct DetailLine
{
    enum class AccountState
    {
        Loading,
        Missing,
        Failed,
        Found,
    };

    TransactionLine line;
    AccountState accountState = AccountState::Loading;
    std::optional<Account> account {};
};

// The entry page's columns of its lines: the account's code and name ("…" while it is read, "--" when reading
// it failed), the line's description, and the debit and credit (blank unless above zero).
QList<ColumnDescriptor<DetailLine>> detailLineColumns();

} // namespace ledrovo
