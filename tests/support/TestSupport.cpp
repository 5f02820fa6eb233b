/*
 * Polls a condition between short turns of the event loop.
 */
#include "support/TestSupport.h"

#include <QThread>

namespace testsupport
{

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        // Asked once more at the deadline, so a condition met during the last pause counts.
        if (deadline.hasExpired())
            return predicate();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

TemporaryFolder::TemporaryFolder() = default;

} // namespace testsupport
