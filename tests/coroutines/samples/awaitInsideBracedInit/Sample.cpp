/*
 * Awaits the repository's answer inside the braces that build the returned Outcome.
 */
#include "providers/transfers/TransferVerification.h"

QCoro::Task<ledrovo::Outcome> verify(ledrovo::TransferRepository& transfers, QString reference)
{
    co_return ledrovo::Outcome {.reference = reference, .isUsed = co_await transfers.isReferenceUsed(reference)};
}
