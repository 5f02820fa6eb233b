/*
 * Splits a UTF-16 command line into arguments and converts those after the program to UTF-8.
 * splitCommandLine() walks the text once, with one rule for the program and another for the rest.
 * entrypointArguments() then drops the first element and passes each other one to wideToUtf8(). An
 * argument that cannot be converted becomes an empty string but keeps its place in the list, so
 * the positions of the others do not shift.
 */
#include "host/CommandLine.h"

namespace ledrovo::host
{

namespace
{

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Picks one to four bytes by the size of the code point, the first carrying the length and the
// rest six bits each: U+20AC gives E2 82 AC. Surrogates are not checked here; wideToUtf8() keeps
// them out.
void appendUtf8(std::string& output, char32_t codePoint)
{
    auto byte = [&output](unsigned value) { output.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

bool isBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

} // namespace

std::string wideToUtf8(const char16_t* text)
{
    if (!text)
        return {};
    std::string output;
    for (const char16_t* unit = text; *unit; ++unit) {
        if (isHighSurrogate(*unit)) {
            // Reading one unit ahead stays inside the text: at its end this is the terminating
            // null, which is no low surrogate.
            if (!isLowSurrogate(unit[1]))
                return {};
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(output, 0x10000 + ((char32_t(*unit) - 0xD800) << 10) + (char32_t(unit[1]) - 0xDC00));
            ++unit;
        } else if (isLowSurrogate(*unit)) {
            return {};
        } else {
            appendUtf8(output, *unit);
        }
    }
    return output;
}

std::vector<std::u16string> splitCommandLine(std::u16string_view commandLine)
{
    std::vector<std::u16string> arguments;
    std::size_t position = 0;
    const std::size_t length = commandLine.size();

    // The program: quotes only group, there are no escapes.
    std::u16string program;
    bool isQuoted = false;
    for (; position < length; ++position) {
        const char16_t unit = commandLine[position];
        if (unit == u'"')
            isQuoted = !isQuoted;
        else if (isBlank(unit) && !isQuoted)
            break;
        else
            program.push_back(unit);
    }
    // Added even when empty, so the list has a first element for entrypointArguments() to skip.
    arguments.push_back(program);

    while (true) {
        while (position < length && isBlank(commandLine[position]))
            ++position;
        if (position >= length)
            break;
        std::u16string argument;
        isQuoted = false;
        // Each turn takes a run of backslashes, possibly none, with the quote or single character
        // after it. A quote left open makes the argument run to the end of the text, blanks
        // included.
        while (position < length && (isQuoted || !isBlank(commandLine[position]))) {
            std::size_t backslashes = 0;
            while (position < length && commandLine[position] == u'\\') {
                ++backslashes;
                ++position;
            }
            if (position < length && commandLine[position] == u'"') {
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash, and the quote then opens or closes a quoted part.
                argument.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    argument.push_back(u'"');
                } else if (isQuoted && position + 1 < length && commandLine[position + 1] == u'"') {
                    // Both quotes are consumed and the quoted part goes on: "a""b" gives a"b.
                    argument.push_back(u'"');
                    ++position;
                } else {
                    isQuoted = !isQuoted;
                }
                ++position;
            } else {
                // Backslashes not followed by a quote stand for themselves, so C:\dir stays as it
                // is.
                argument.append(backslashes, u'\\');
                // Tested again because the backslashes may have run up to a blank or the end of
                // the text.
                if (position < length && (isQuoted || !isBlank(commandLine[position]))) {
                    argument.push_back(commandLine[position]);
                    ++position;
                }
            }
        }
        // Also reached with an empty text, so "" on the command line counts as an argument.
        arguments.push_back(argument);
    }
    return arguments;
}

std::vector<std::string> entrypointArguments(const std::vector<std::u16string>& commandLineArguments)
{
    std::vector<std::string> arguments;
    for (std::size_t index = 1; index < commandLineArguments.size(); ++index)
        arguments.push_back(wideToUtf8(commandLineArguments[index].c_str()));
    return arguments;
}

} // namespace ledrovo::host
