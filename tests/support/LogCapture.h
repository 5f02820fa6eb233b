#pragma once

#include "platform/services/AppLogger.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>

namespace testsupport
{

// Everything a test writes to the console: the application logger (with the filter of the chosen build),
// the logging library's default logger and Qt's message output. Restores all three when it goes.
class LogCapture
{
public:
    explicit LogCapture(ledrovo::AppLogger::Build build = ledrovo::AppLogger::Build::Development);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The application logger's records as "<level> <message>", one a line.
    QStringList loggedLines() const;
    // What went past the application logger: lines of the default logger and of Qt's message output.
    QStringList bypassingLines() const;
    // Every captured line, in both lists.
    QStringList allLines() const { return loggedLines() + bypassingLines(); }

private:
    std::ostringstream _logged;
    std::ostringstream _defaultLoggerOutput;
    std::ostringstream _qtOutput;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> _loggedSink;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> _defaultLoggerSink;
    int _previousDefaultLevel = 0;
};

} // namespace testsupport
