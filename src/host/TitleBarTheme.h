#pragma once

// Whether the title bar follows a dark system theme. Plain C++, built and tested everywhere; the
// Windows code reads the preference and applies the answer.

#include <cstdint>
#include <optional>

namespace ledrovo::host
{

enum class TitleBarTheme
{
    light,
    dark,
};

// From the user's "AppsUseLightTheme" preference: 0 is dark, any other value is light. Without a readable
// preference the window keeps the system's default title bar, which is light.
TitleBarTheme titleBarThemeFor(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace ledrovo::host
