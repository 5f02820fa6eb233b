/*
 * Declares types of several sorts: library names forward-declared outside the project's namespace,
 * a struct with C linkage, and project types inside ledrovo.
 */
#pragma once

#include <cstdint>

class QLabel;
struct sqlite3;

namespace spdlog
{
class logger;
}

extern "C" {
struct SampleStart
{
    std::uint32_t version;
};
}

// class NotACode {
namespace ledrovo
{

class Forward;

namespace
{
struct Hidden
{
    int value {0};
};
} // namespace

class Sample
{
    enum class Kind
    {
        One,
    };
    const char* text = "class Quoted {";
};

} // namespace ledrovo

namespace ledrovo::detail
{
struct Inner;
} // namespace ledrovo::detail
