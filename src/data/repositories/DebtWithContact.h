#pragma once

#include "data/database/tables/Contacts.h"
#include "data/database/tables/Debts.h"
#include "platform/money/Amount.h"

#include <optional>

namespace ledrovo
{

// A debt with its contact; no contact when no contact row has the debt's contact id.
struct DebtWithContact
{
    Debt debt {};
    std::optional<Contact> contact {};
    // The decimals of the debt's currency (its smallest unit), which its amounts are shown and sent with.
    int decimals = Money::defaultDecimals;

    friend bool operator==(const DebtWithContact&, const DebtWithContact&) = default;
};

} // namespace ledrovo
