// A shared library that is not an application module: it lacks the entry point.

#include "module/ModuleEntry.h"

extern "C" LEDROVO_MODULE_EXPORT int something_else()
{
    return 0;
}
