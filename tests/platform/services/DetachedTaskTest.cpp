/*
 * Starts coroutines that nobody awaits and checks that they run to their end, and that an
 * exception leaving one reaches the log together with the context given at the start. Both tests
 * use the same small coroutine, which suspends once, so its second half runs after the starting
 * call has returned.
 */
#include "platform/services/DetachedTask.h"

#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

using ledrovo::startDetached;

// Waits one turn of the event loop, then finishes or throws.
QCoro::Task<> laterThen(bool& finished, const char* failure)
{
    // Even a zero timeout needs the event loop to fire, so the caller gets control back before the
    // lines after the await run.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    if (failure)
        throw std::runtime_error(failure);
    finished = true;
}

TEST(DetachedTaskTest, theTaskRunsOnAfterTheCallReturns)
{
    testsupport::LogCapture log;
    bool finished = false;
    startDetached(laterThen(finished, nullptr), QStringLiteral("Saving the contact"));
    EXPECT_FALSE(finished);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished; }));
    EXPECT_TRUE(log.allLines().filter(QStringLiteral("error")).isEmpty());
}

TEST(DetachedTaskTest, whatTheTaskLetsEscapeIsLoggedWithItsContext)
{
    testsupport::LogCapture log;
    bool finished = false;
    startDetached(laterThen(finished, "disk full"), QStringLiteral("Saving the contact"));
    // The wait is on the log, because a task that throws never sets the flag.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !log.loggedLines().isEmpty(); }));
    const QString logged = log.loggedLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("Saving the contact"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("disk full"))) << logged.toStdString();
    EXPECT_TRUE(log.bypassingLines().isEmpty());
    EXPECT_FALSE(finished);
}

} // namespace
