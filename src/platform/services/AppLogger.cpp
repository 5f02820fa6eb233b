/*
 * Turns log calls into folded, aligned records on one stderr logger. The public overloads reduce
 * their error argument to text and pass it to write(), which drops filtered levels, folds the text
 * and hands it to the logger. The level set on that logger is the only filter, and it is shared by
 * the whole process.
 */
#include "platform/services/AppLogger.h"

#include <QStringList>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace ledrovo
{

namespace
{

// "[hh:mm:ss.mmm] warning " in front of every record.
constexpr int prefixWidth = 23;

std::shared_ptr<spdlog::logger> createLogger()
{
    auto logger = std::make_shared<spdlog::logger>("ledrovo", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    // The printed prefix has to stay as wide as prefixWidth: 14 characters of bracketed time, a
    // space, the level padded to 7 and another space make 23.
    logger->set_pattern("[%H:%M:%S.%e] %^%-7l%$ %v");
    // Warnings and errors are flushed at once, so they are not left in a buffer if the program
    // ends abruptly.
    logger->flush_on(spdlog::level::warn);
    return logger;
}

// Folds the text into lines that fit the line length after the record's prefix; continuation lines are
// indented under the message so that the level column stays readable.
std::string prettyPrint(const QString& message, const QString& error)
{
    QString text = message;
    if (!error.isEmpty())
        text += QStringLiteral("\nerror: ") + error;
    const int width = AppLogger::lineLength - prefixWidth;
    const QString indent(prefixWidth, QLatin1Char(' '));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty()) {
            lines << QString();
            continue;
        }
        // Cuts by character count, not at words. With 120 - 23 = 97 characters per line, a line of
        // 200 becomes pieces of 97, 97 and 6.
        for (qsizetype start = 0; start < line.size(); start += width)
            lines << line.mid(start, width);
    }
    return lines.join(QLatin1Char('\n') + indent).toStdString();
}

void write(spdlog::level::level_enum level, const QString& message, const QString& error = {})
{
    spdlog::logger& logger = AppLogger::logger();
    // Checked before prettyPrint() so that a filtered message costs no folding.
    if (!logger.should_log(level))
        return;
    logger.log(level, prettyPrint(message, error));
}

spdlog::level::level_enum levelOf(AppLogger::Build build)
{
    return build == AppLogger::Build::Release ? spdlog::level::off : spdlog::level::debug;
}

} // namespace

spdlog::logger& AppLogger::logger()
{
    // Initialisation of a function-local static is thread-safe, so threads logging for the first
    // time together still share one logger.
    static const std::shared_ptr<spdlog::logger> instance = [] {
        std::shared_ptr<spdlog::logger> created = createLogger();
        created->set_level(levelOf(currentBuild));
        return created;
    }();
    return *instance;
}

void AppLogger::useFilterOf(Build build)
{
    logger().set_level(levelOf(build));
}

void AppLogger::d(const QString& message)
{
    write(spdlog::level::debug, message);
}

void AppLogger::i(const QString& message)
{
    write(spdlog::level::info, message);
}

void AppLogger::w(const QString& message, const QString& error)
{
    write(spdlog::level::warn, message, error);
}

void AppLogger::w(const QString& message, const std::exception& error)
{
    write(spdlog::level::warn, message, QString::fromUtf8(error.what()));
}

void AppLogger::e(const QString& message, const QString& error)
{
    write(spdlog::level::err, message, error);
}

void AppLogger::e(const QString& message, const std::exception& error)
{
    write(spdlog::level::err, message, QString::fromUtf8(error.what()));
}

void AppLogger::e(const QString& message, const std::exception_ptr& error)
{
    write(spdlog::level::err, message, describe(error));
}

QString AppLogger::describe(const std::exception_ptr& error)
{
    // A null pointer cannot be rethrown; the empty text it yields makes prettyPrint() leave out
    // the "error: " line.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace ledrovo
