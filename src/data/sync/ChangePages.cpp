/*
 * Settles a member's pull through its batch, whatever the row type.
 */
#include "data/sync/ChangePages.h"

namespace ledrovo
{

QCoro::Task<> PulledChanges::settle()
{
    co_await _batch->settle();
}

} // namespace ledrovo
