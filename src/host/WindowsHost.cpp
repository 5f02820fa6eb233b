/*
 * Wraps the Win32 calls the host needs around its start and its main window. At start the console
 * is attached, COM is entered and the command line is read, before Qt's application object exists.
 * Once the native window exists it is placed and themed, and from then on window messages lead
 * back to the same theming code. Failures here are not reported: each step leaves things as they
 * were or returns an empty result.
 */
#include "host/WindowsHost.h"

#include "host/CommandLine.h"
#include "host/TitleBarTheme.h"
#include "host/WindowGeometry.h"

#include <cstdio>
#include <dwmapi.h>
#include <io.h>
#include <iostream>
#include <objbase.h>
#include <optional>
#include <windows.h>

namespace ledrovo::host::windows
{

namespace
{

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD immersiveDarkModeAttribute = 20;

// A program of the graphical subsystem starts with standard output and error going nowhere, unless the
// caller redirected them (e.g. to a file), which must stay as it is.
bool isConnected(FILE* stream)
{
    return _fileno(stream) >= 0;
}

void reopenStandardStreams()
{
    FILE* stream = nullptr;
    if (!isConnected(stdout) && freopen_s(&stream, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (!isConnected(stderr) && freopen_s(&stream, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

std::optional<std::uint32_t> readAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER,
                                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme",
                                        RRF_RT_REG_DWORD,
                                        nullptr,
                                        &value,
                                        &size);
    // A value of another registry type fails too, because of RRF_RT_REG_DWORD, and so counts as
    // unreadable just like a missing one.
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

} // namespace

void attachConsole()
{
    // Fails when the parent has no console, as when started from the desktop; the debugger case
    // below is then tried.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        reopenStandardStreams();
        return;
    }
    if (IsDebuggerPresent() && AllocConsole())
        reopenStandardStreams();
}

// S_FALSE, meaning COM was already initialised on this thread, counts as success and needs its own
// CoUninitialize(). A thread already in another apartment mode fails, and the destructor then must
// not uninitialise.
ComApartment::ComApartment()
    : _isInitialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ComApartment::~ComApartment()
{
    if (_isInitialised)
        CoUninitialize();
}

std::vector<std::string> entrypointArgumentsFromCommandLine()
{
    const wchar_t* commandLine = GetCommandLineW();
    if (!commandLine)
        return {};
    // wchar_t is UTF-16 on Windows.
    return entrypointArguments(splitCommandLine(reinterpret_cast<const char16_t*>(commandLine)));
}

void applySystemTheme(void* windowHandle)
{
    const std::optional<std::uint32_t> preference = readAppsUseLightTheme();
    if (!preference)
        return;
    // The attribute is a four-byte BOOL, not a C++ bool, and its size is passed along. The result
    // is ignored, so a system that does not know the attribute keeps its title bar.
    const BOOL isDark = titleBarThemeFor(preference) == TitleBarTheme::dark ? TRUE : FALSE;
    DwmSetWindowAttribute(static_cast<HWND>(windowHandle), immersiveDarkModeAttribute, &isDark, sizeof(isDark));
}

void placeOnMonitor(void* windowHandle)
{
    const POINT origin {mainWindowLogicalRect.x, mainWindowLogicalRect.y};
    // Picks a monitor even when none covers the point.
    const HMONITOR monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST);
    // GetDpiForMonitor (Shcore, Windows 8.1 and later) is looked up at run time; without it the window
    // stays where Qt put it.
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    const HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    if (!shcore)
        return;
    const auto getDpiForMonitor = reinterpret_cast<GetDpiForMonitorFunction>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT dpiX = standardDpi;
    UINT dpiY = standardDpi;
    constexpr int effectiveDpi = 0; // MDT_EFFECTIVE_DPI
    const bool hasDpi = monitor && getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, effectiveDpi, &dpiX, &dpiY));
    // The DPI has been copied out by now; getDpiForMonitor must not be called after this.
    FreeLibrary(shcore);
    if (!hasDpi)
        return;
    // At 120 DPI, (10, 10) 1280 × 720 becomes (12, 12) 1600 × 900, the 12.5 being truncated.
    const WindowRect rect = physicalRect(mainWindowLogicalRect, dpiX);
    SetWindowPos(static_cast<HWND>(windowHandle),
                 nullptr,
                 rect.x,
                 rect.y,
                 rect.width,
                 rect.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

MessageEffect handleWindowMessage(void* message)
{
    const auto* windowMessage = static_cast<const MSG*>(message);
    switch (windowMessage->message) {
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applySystemTheme(windowMessage->hwnd);
        // Returned even when the preference could not be read and nothing changed.
        return MessageEffect::themeApplied;
    case WM_FONTCHANGE:
        return MessageEffect::fontsChanged;
    default:
        return MessageEffect::none;
    }
}

} // namespace ledrovo::host::windows
