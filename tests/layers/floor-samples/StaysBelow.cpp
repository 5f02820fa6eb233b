// On the data floor: uses its own floor and the platform below it, which builds.
#include "data/errors/ErrorMessages.h"
#include "platform/text/Formatters.h"

namespace ledrovo
{

QString floorSampleStaysBelow()
{
    return ErrorMessages::bounded(Formatters::grouped(1234.5));
}

} // namespace ledrovo
