#pragma once

#include "data/database/tables/Contacts.h"

namespace ledrovo
{

// A contact with what is still open between it and the business: the remaining amounts of its live
// "open" and "partial" debts, receivable (it owes the business) and payable (the business owes it).
struct ContactWithBalance
{
    Contact contact {};
    double totalReceivable = 0.0;
    double totalPayable = 0.0;

    friend bool operator==(const ContactWithBalance&, const ContactWithBalance&) = default;
};

} // namespace ledrovo
