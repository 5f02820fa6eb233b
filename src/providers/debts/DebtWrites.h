#pragma once

// The writes of the debts screen's dialogs. Each reads what it needs from the container before its first wait
// and throws the store's refusals, which the dialog shows after "خطأ: ".
//
//     co_await DebtWrites::recordPayment(container, *reading.payment);   // the lists follow: they watch the debts

#include "data/repositories/DebtRecords.h"

#include <QCoro/QCoroTask>

namespace ledrovo
{
class ProviderContainer;
} // namespace ledrovo

namespace ledrovo::DebtWrites
{

QCoro::Task<> addDebt(ProviderContainer& container, NewDebt debt);
// On a debt an invoice made, the invoice's payment with its entry; on a hand-made debt, the debt's own (both
// through the posting service's one payment road).
QCoro::Task<> recordPayment(ProviderContainer& container, NewDebtPayment payment);

} // namespace ledrovo::DebtWrites
