/*
 * Checks how the window's logical rectangle is turned into physical pixels at a monitor's DPI:
 * each of the four numbers is multiplied by dpi / 96 and its fraction dropped. The table covers
 * the main window's rectangle, and a separate test covers negative origins.
 */
#include "host/WindowGeometry.h"

#include <gtest/gtest.h>
#include <string>

using ledrovo::host::mainWindowLogicalRect;
using ledrovo::host::physicalRect;
using ledrovo::host::WindowRect;

namespace
{

struct DpiCase
{
    const char* name;
    unsigned dpi;
    WindowRect physical;
};

class MainWindowOnMonitor : public ::testing::TestWithParam<DpiCase>
{
};

TEST_P(MainWindowOnMonitor, scalesByDpiOver96TruncatingTowardZero)
{
    const DpiCase& c = GetParam();
    EXPECT_EQ(physicalRect(mainWindowLogicalRect, c.dpi), c.physical);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         MainWindowOnMonitor,
                         ::testing::Values(DpiCase {"dpi96", 96, {10, 10, 1280, 720}},
                                           DpiCase {"dpi120", 120, {12, 12, 1600, 900}},
                                           DpiCase {"dpi144", 144, {15, 15, 1920, 1080}},
                                           DpiCase {"dpi168", 168, {17, 17, 2240, 1260}},
                                           DpiCase {"dpi192", 192, {20, 20, 2560, 1440}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PhysicalRect, truncatesNegativeOriginsTowardZero)
{
    // A window left of the primary monitor: -10 at 1.25 is -12.5, which becomes -12, not -13.
    EXPECT_EQ(physicalRect({-10, -3, 100, 100}, 120), (WindowRect {-12, -3, 125, 125}));
}

} // namespace
