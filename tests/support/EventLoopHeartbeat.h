#pragma once

// Measures how long the thread's event loop goes without a turn: a timer ticks every millisecond, and the longest
// gap between two ticks since the last reset is the longest stall (the tick's own interval included). Also what
// the thread ran on a processor during that gap, since on a loaded machine a gap can be waiting for one, and the
// most it ran on a processor in any one gap: the longest stall its own work made, whatever the machine's load.
//
// Where the kernel keeps the thread's scheduling figures (/proc/thread-self/schedstat), it also tells how long the
// thread sat ready to run while no processor was free, within the longest stall (longestWaitingMs), and the longest
// gap once that wait is taken out of each (longestOwnMs): the stall the thread's own running and blocking (a lock,
// the disk, a synchronous call) made. Without those figures the own stall is the stall.
//
//     EventLoopHeartbeat heartbeat;
//     waitForTask(pullGroup(database, http, run, group));
//     std::printf("longest stall %.1f ms, %.1f ms of it waiting for a processor; own %.1f ms\n",
//                 heartbeat.longestMs(), heartbeat.longestWaitingMs(), heartbeat.longestOwnMs());

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport
{

class EventLoopHeartbeat : public QObject
{
public:
    EventLoopHeartbeat()
        : _schedstat(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(1);
        connect(&_timer, &QTimer::timeout, this, &EventLoopHeartbeat::beat);
        _clock.start();
        _timer.start();
        reset();
    }

    ~EventLoopHeartbeat() override
    {
        if (_schedstat >= 0)
            ::close(_schedstat);
    }

    EventLoopHeartbeat(const EventLoopHeartbeat&) = delete;
    EventLoopHeartbeat& operator=(const EventLoopHeartbeat&) = delete;

    void reset()
    {
        _last = _clock.nsecsElapsed();
        _lastBusy = threadBusyNs();
        _lastWaiting = threadWaitingNs();
        _longest = 0;
        _longestBusy = 0;
        _longestWaiting = 0;
        _longestOwn = 0;
        _busiest = 0;
    }

    double longestMs() const { return double(_longest) / 1e6; }
    double longestBusyMs() const { return double(_longestBusy) / 1e6; }
    double busiestMs() const { return double(_busiest) / 1e6; }
    double longestWaitingMs() const { return double(_longestWaiting) / 1e6; }
    double longestOwnMs() const { return double(_longestOwn) / 1e6; }
    // All it has waited for one so far (0 where the kernel does not tell): read it on the heartbeat's thread.
    double waitedSoFarMs() const { return double(threadWaitingNs()) / 1e6; }

    // Counts the time since the last tick too: call it at the end of what is measured.
    void beat()
    {
        const qint64 now = _clock.nsecsElapsed();
        const qint64 busy = threadBusyNs();
        const qint64 waiting = threadWaitingNs();
        const qint64 gap = now - _last;
        // A wait in the run queue is counted once the thread gets its processor, so by this tick every wait in the
        // gap is; never more than the gap.
        const qint64 waited = std::min(gap, waiting - _lastWaiting);
        if (gap > _longest) {
            _longest = gap;
            _longestBusy = busy - _lastBusy;
            _longestWaiting = waited;
        }
        _longestOwn = std::max(_longestOwn, gap - waited);
        _busiest = std::max(_busiest, busy - _lastBusy);
        _last = now;
        _lastBusy = busy;
        _lastWaiting = waiting;
    }

private:
    static qint64 threadBusyNs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    // What the thread has waited in a run queue so far (the second figure of its schedstat), 0 when unknown.
    qint64 threadWaitingNs() const
    {
        if (_schedstat < 0)
            return 0;
        char text[96] {};
        const ssize_t length = ::pread(_schedstat, text, sizeof text - 1, 0);
        if (length <= 0)
            return 0;
        char* end = nullptr;
        std::strtoll(text, &end, 10);
        return std::strtoll(end, nullptr, 10);
    }

    int _schedstat = -1;
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _lastBusy = 0;
    qint64 _longest = 0;
    qint64 _longestBusy = 0;
    qint64 _busiest = 0;
    qint64 _lastWaiting = 0;
    qint64 _longestWaiting = 0;
    qint64 _longestOwn = 0;
};

} // namespace testsupport
