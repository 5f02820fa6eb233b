#pragma once

#include "data/database/tables/Contacts.h"
#include "data/database/tables/Debts.h"

#include <optional>

namespace ledrovo
{

// A debt with its contact; no contact when no contact row has the debt's contact id.
struct DebtWithContact
{
    Debt debt {};
    std::optional<Contact> contact {};

    friend bool operator==(const DebtWithContact&, const DebtWithContact&) = default;
};

} // namespace ledrovo
