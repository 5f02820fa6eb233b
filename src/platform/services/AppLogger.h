#pragma once

#include <QString>

#include <exception>

namespace spdlog
{
class logger;
}

namespace ledrovo
{

// The logging facade of the whole application: four levels (debug, info, warning, error) written to one
// shared console logger, created on first use. Development builds print every level; release builds print
// nothing. Nothing in the program writes to the console past it, except framework errors (which Qt prints as
// well) and the host's notice that the program cannot start at all. No line at info level or above carries
// personal data (e-mail addresses, names, tokens). Safe to call from any thread.
//
//     AppLogger::i(QStringLiteral("Database opened"));
//     AppLogger::e(QStringLiteral("Sync failed"), error);   // error: std::exception, exception_ptr or text
class AppLogger
{
public:
    enum class Build
    {
        Development,
        Release,
    };

#ifdef NDEBUG
    static constexpr Build currentBuild = Build::Release;
#else
    static constexpr Build currentBuild = Build::Development;
#endif

    // Long lines are folded so that no printed line is wider than this.
    static constexpr int lineLength = 120;

    static void d(const QString& message);
    static void i(const QString& message);
    static void w(const QString& message, const QString& error = {});
    static void w(const QString& message, const std::exception& error);
    static void e(const QString& message, const QString& error = {});
    static void e(const QString& message, const std::exception& error);
    static void e(const QString& message, const std::exception_ptr& error);

    // The text of an exception for a log line or a message: its what(), or a fixed text for a non-standard one.
    static QString describe(const std::exception_ptr& error);

    // The shared logger, for tests that attach a sink to read what was logged.
    static spdlog::logger& logger();
    // Gives the shared logger the filter of `build`: every level for development, none for release. The logger
    // starts with the filter of `currentBuild`; tests switch it to read what the other build prints.
    static void useFilterOf(Build build);
};

} // namespace ledrovo
