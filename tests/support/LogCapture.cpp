/*
 * Collects log output in three string streams: one sink is added to the application logger, one to
 * spdlog's default logger, and Qt's message handler is replaced. Qt's handler is a plain function,
 * so it finds the stream through a file-wide pointer, which serves one capture at a time.
 */
#include "support/LogCapture.h"

#include <QtGlobal>

#include <algorithm>
#include <mutex>
#include <spdlog/spdlog.h>

namespace testsupport
{

namespace
{

// Guards the pointer and the stream behind it, since Qt calls the handler on whichever thread
// logs.
std::mutex qtOutputMutex;
std::ostringstream* qtOutput = nullptr;
QtMessageHandler previousQtHandler = nullptr;

void captureQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    const std::lock_guard lock(qtOutputMutex);
    // Null when a message entered the handler just before the destructor took the lock and cleared
    // the pointer.
    if (qtOutput)
        *qtOutput << "qt " << message.toStdString() << '\n';
}

void removeSink(spdlog::logger& logger, const std::shared_ptr<spdlog::sinks::ostream_sink_mt>& sink)
{
    auto& sinks = logger.sinks();
    // Shared pointers compare by address, so only the capture's own sink goes and others stay.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

QStringList linesOf(const std::ostringstream& stream)
{
    return QString::fromStdString(stream.str()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

LogCapture::LogCapture(ledrovo::AppLogger::Build build)
    : _loggedSink(std::make_shared<spdlog::sinks::ostream_sink_mt>(_logged))
    , _defaultLoggerSink(std::make_shared<spdlog::sinks::ostream_sink_mt>(_defaultLoggerOutput))
{
    _loggedSink->set_pattern("%l %v");
    ledrovo::AppLogger::logger().sinks().push_back(_loggedSink);
    ledrovo::AppLogger::useFilterOf(build);

    // The prefix tells these lines from Qt's, which start with "qt", once bypassingLines() joins
    // them.
    _defaultLoggerSink->set_pattern("default-logger %l %v");
    spdlog::default_logger()->sinks().push_back(_defaultLoggerSink);
    // Whatever reaches the default logger at any level is a line past the application logger.
    _previousDefaultLevel = static_cast<int>(spdlog::default_logger()->level());
    spdlog::default_logger()->set_level(spdlog::level::trace);

    const std::lock_guard lock(qtOutputMutex);
    qtOutput = &_qtOutput;
    previousQtHandler = qInstallMessageHandler(captureQtMessage);
}

LogCapture::~LogCapture()
{
    {
        const std::lock_guard lock(qtOutputMutex);
        qInstallMessageHandler(previousQtHandler);
        qtOutput = nullptr;
    }
    spdlog::default_logger()->set_level(static_cast<spdlog::level::level_enum>(_previousDefaultLevel));
    removeSink(*spdlog::default_logger(), _defaultLoggerSink);
    ledrovo::AppLogger::useFilterOf(ledrovo::AppLogger::currentBuild);
    // Both sinks write into member streams by reference, so they must leave their loggers before
    // the members are destroyed.
    removeSink(ledrovo::AppLogger::logger(), _loggedSink);
}

QStringList LogCapture::loggedLines() const
{
    return linesOf(_logged);
}

QStringList LogCapture::bypassingLines() const
{
    const std::lock_guard lock(qtOutputMutex);
    return linesOf(_defaultLoggerOutput) + linesOf(_qtOutput);
}

} // namespace testsupport
