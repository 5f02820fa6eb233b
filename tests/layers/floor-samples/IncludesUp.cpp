// On the data floor: includes a header of the kit above it, which must not build.
#include "data/errors/ErrorMessages.h"
#include "kit/ResponsiveContext.h"

namespace ledrovo
{

bool floorSampleIncludesUp()
{
    return ResponsiveContext::of(nullptr).isDesktopSize() && !ErrorMessages::bounded(QString()).isEmpty();
}

} // namespace ledrovo
