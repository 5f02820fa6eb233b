#pragma once

// The Windows side of the host: console, COM, command line, title-bar theme, DPI placement and window
// messages. Built only for Windows (and compiled by the mingw check elsewhere); it takes handles as
// void* so that the Qt code including it needs no <windows.h>.

#include <string>
#include <vector>

namespace ledrovo::host::windows
{

// Attaches to the console of the parent process (started from a prompt) or, under a debugger without
// one, opens a new console; then points standard output and error at it. Silent when neither works.
void attachConsole();

// COM for this thread as a single-threaded apartment, for as long as the object lives.
class ComApartment
{
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool _isInitialised = false;
};

// The process command line after the program, as UTF-8.
std::vector<std::string> entrypointArgumentsFromCommandLine();

// Dark title bar (window attribute 20) when the user's "AppsUseLightTheme" is 0, light when it is another
// value; unchanged when the preference cannot be read.
void applySystemTheme(void* windowHandle);

// Places the window at the main window's logical rectangle scaled by the DPI of the monitor nearest
// to its origin.
void placeOnMonitor(void* windowHandle);

enum class MessageEffect
{
    none,
    themeApplied,
    fontsChanged,
};

// Looks at a message of the main window (an MSG*) before Qt handles it; the message goes on to Qt in
// every case. A DPI change needs nothing here: Qt moves the window to the rectangle the system suggests.
MessageEffect handleWindowMessage(void* message);

} // namespace ledrovo::host::windows
