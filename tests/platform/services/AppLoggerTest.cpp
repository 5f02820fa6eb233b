/*
 * Drives the logger through its static calls and reads back the text it writes. The fixture adds a
 * second sink to the logger the whole process shares, backed by a string stream, so the tests can
 * search the written lines for level, message and error text. The sink has to leave again after
 * each test, because the logger outlives the fixture. The last test needs no sink, as it looks at
 * the error text alone.
 */
#include "platform/services/AppLogger.h"

#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>
#include <stdexcept>

using namespace ledrovo;

namespace
{

// Captures what the shared logger writes while the fixture lives.
class AppLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pattern keeps just level and message, so the expected text has no time stamp in it:
        // "debug line" logged at debug level reads "debug debug line".
        _sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(_output);
        _sink->set_pattern("%l %v");
        AppLogger::logger().sinks().push_back(_sink);
    }
    void TearDown() override
    {
        auto& sinks = AppLogger::logger().sinks();
        // The sink holds a reference to the stream in this fixture. Left in the shared logger, it
        // would write to a destroyed stream in later tests.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
    }
    QString output() const { return QString::fromStdString(_output.str()); }

    std::ostringstream _output;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> _sink;
};

TEST_F(AppLoggerTest, writesEachLevelWithTheAttachedError)
{
    AppLogger::d(QStringLiteral("debug line"));
    AppLogger::i(QStringLiteral("info line"));
    AppLogger::w(QStringLiteral("warning line"), QStringLiteral("disk almost full"));
    AppLogger::e(QStringLiteral("error line"), std::runtime_error("Tenant not found"));
    AppLogger::e(QStringLiteral("rethrown"), std::make_exception_ptr(std::logic_error("bad state")));

    const QString text = output();
    EXPECT_TRUE(text.contains(QStringLiteral("debug debug line")));
    EXPECT_TRUE(text.contains(QStringLiteral("info info line")));
    EXPECT_TRUE(text.contains(QStringLiteral("warning warning line")));
    EXPECT_TRUE(text.contains(QStringLiteral("error: disk almost full")));
    EXPECT_TRUE(text.contains(QStringLiteral("error: Tenant not found")));
    EXPECT_TRUE(text.contains(QStringLiteral("error: bad state")));
}

TEST_F(AppLoggerTest, foldsLongMessagesToTheLineLength)
{
    AppLogger::i(QString(300, QLatin1Char('x')) + QStringLiteral(" النهاية"));

    const QStringList lines = output().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    // The size counts the "info " prefix as well, so the folding has to leave room for it.
    for (const QString& line : lines)
        EXPECT_LE(line.size(), AppLogger::lineLength);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("النهاية")));
}

TEST(AppLoggerDescribe, namesNonStandardExceptions)
{
    EXPECT_EQ(AppLogger::describe(std::make_exception_ptr(42)), QStringLiteral("unknown exception"));
    EXPECT_TRUE(AppLogger::describe(nullptr).isEmpty());
}

} // namespace
