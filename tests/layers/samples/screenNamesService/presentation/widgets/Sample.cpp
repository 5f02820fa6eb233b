/*
 * Reads the same service provider twice from the given container.
 */
#include "providers/sync/SyncProviders.h"

void sample(ledrovo::ProviderContainer& container)
{
    auto sync = container.read(ledrovo::syncServiceProvider);
    auto again = container.read(ledrovo::syncServiceProvider);
}
