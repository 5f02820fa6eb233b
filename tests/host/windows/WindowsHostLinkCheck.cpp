// Calls every Windows-only function of the host once, so that the mingw check links them all. It is
// built, never run.

#include "host/WindowsHost.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    using namespace ledrovo::host::windows;
    attachConsole();
    const ComApartment com;
    const auto arguments = entrypointArgumentsFromCommandLine();
    applySystemTheme(nullptr);
    placeOnMonitor(nullptr);
    MSG message {};
    return handleWindowMessage(&message) == MessageEffect::none ? static_cast<int>(arguments.size()) : 1;
}
