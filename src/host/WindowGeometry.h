#pragma once

// Where the main window goes: its place and size in logical pixels, and the same in physical pixels on a
// monitor of a given DPI. Plain C++, built and tested everywhere.

namespace ledrovo::host
{

struct WindowRect
{
    int x {};
    int y {};
    int width {};
    int height {};

    bool operator==(const WindowRect&) const = default;
};

// The main window before scaling: origin (10, 10), 1280 × 720.
inline constexpr WindowRect mainWindowLogicalRect {10, 10, 1280, 720};
inline constexpr unsigned standardDpi = 96;

// Each value times dpi / 96, truncated toward zero (144 DPI: (10, 10) 1280 × 720 → (15, 15) 1920 × 1080).
WindowRect physicalRect(const WindowRect& logical, unsigned dpi);

} // namespace ledrovo::host
