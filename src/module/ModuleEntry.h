#pragma once

// The one entry point of the application module (data/app.so) and what the host hands it. Host and
// module come from one build, so the layout below is shared as it is; the version guards against a
// module left over from another build.

#include <cstdint>

class QMainWindow;

#if defined(_WIN32)
#define LEDROVO_MODULE_EXPORT __declspec(dllexport)
#else
#define LEDROVO_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

inline constexpr std::uint32_t ledrovoModuleAbiVersion = 1;
inline constexpr const char* ledrovoModuleEntryName = "ledrovo_module_start";

struct LedrovoModuleStart
{
    std::uint32_t abiVersion;
    QMainWindow* window; // the host's main window, hidden until the first frame is drawn
    const char* assetFolder; // UTF-8 paths
    const char* icuDataPath;
    std::int32_t argumentCount;
    const char* const* arguments; // UTF-8, the command line after the program name
};

// Builds the application into the window and returns 0, or returns 1 after writing why to standard error.
// No exception leaves it.
typedef std::int32_t (*LedrovoModuleStartFunction)(const LedrovoModuleStart* start);
}
