#include "host/WindowGeometry.h"

namespace ledrovo::host
{

namespace
{
int scale(int logical, unsigned dpi)
{
    // In integers, so that 1.25 or 1.75 scaling cannot land a hair under a whole pixel.
    return static_cast<int>(static_cast<long long>(logical) * dpi / static_cast<long long>(standardDpi));
}
} // namespace

WindowRect physicalRect(const WindowRect& logical, unsigned dpi)
{
    return {scale(logical.x, dpi), scale(logical.y, dpi), scale(logical.width, dpi), scale(logical.height, dpi)};
}

} // namespace ledrovo::host
