/*
 * Turns the light-theme preference into a title-bar theme; an empty optional never equals 0u, so
 * it gives light.
 */
#include "host/TitleBarTheme.h"

namespace ledrovo::host
{

TitleBarTheme titleBarThemeFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    return appsUseLightTheme == 0u ? TitleBarTheme::dark : TitleBarTheme::light;
}

} // namespace ledrovo::host
