/*
 * Asks glibc to release its free heap memory; with other C libraries it does nothing.
 */
#include "platform/services/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ledrovo::FreedMemory
{

void giveBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace ledrovo::FreedMemory
