#pragma once

#include "data/database/tables/DebtPayments.h"
#include "data/database/tables/Debts.h"

namespace ledrovo
{

// A payment with the debt that it lowers.
struct PaymentWithDebt
{
    DebtPayment payment {};
    Debt debt {};

    friend bool operator==(const PaymentWithDebt&, const PaymentWithDebt&) = default;
};

} // namespace ledrovo
