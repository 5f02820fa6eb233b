#pragma once

// Turning the process command line into the application's entry-point arguments: UTF-16 to UTF-8 and
// the Windows splitting rules. Plain C++ (no Qt, no Win32), so it builds and is tested everywhere and
// the Windows-only code only feeds it the system's command line.

#include <string>
#include <string_view>
#include <vector>

namespace ledrovo::host
{

// UTF-8 of a null-terminated UTF-16 text. A null pointer, an empty text or a text that is not valid
// UTF-16 (an unpaired surrogate) gives an empty string, never a partial one.
std::string wideToUtf8(const char16_t* text);

// Splits a command line by the rules of the Windows command line: the first argument (the program) ends
// at the first blank outside quotes and takes no escapes; in the others, 2n backslashes before a quote
// give n backslashes and a quote mark, 2n+1 give n backslashes and a literal quote, and "" inside a
// quoted part gives a literal quote.
std::vector<std::u16string> splitCommandLine(std::u16string_view commandLine);

// The arguments after the program, each as UTF-8.
std::vector<std::string> entrypointArguments(const std::vector<std::u16string>& commandLineArguments);

} // namespace ledrovo::host
