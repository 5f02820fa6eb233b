#pragma once

// Measures how long the thread's event loop goes without a turn: a timer ticks every millisecond, and the longest
// gap between two ticks since the last reset is the longest stall (the tick's own interval included). Also what
// the thread ran on a processor during that gap, since on a loaded machine a gap can be waiting for one, and the
// most it ran on a processor in any one gap: the longest stall its own work made, whatever the machine's load.
//
//     EventLoopHeartbeat heartbeat;
//     waitForTask(pullGroup(database, http, run, group));
//     std::printf("longest stall %.1f ms\n", heartbeat.longestMs());

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace testsupport
{

class EventLoopHeartbeat : public QObject
{
public:
    EventLoopHeartbeat()
    {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(1);
        connect(&_timer, &QTimer::timeout, this, &EventLoopHeartbeat::beat);
        _clock.start();
        _timer.start();
        reset();
    }

    void reset()
    {
        _last = _clock.nsecsElapsed();
        _lastBusy = threadBusyNs();
        _longest = 0;
        _longestBusy = 0;
        _busiest = 0;
    }

    double longestMs() const { return double(_longest) / 1e6; }
    double longestBusyMs() const { return double(_longestBusy) / 1e6; }
    double busiestMs() const { return double(_busiest) / 1e6; }

    // Counts the time since the last tick too: call it at the end of what is measured.
    void beat()
    {
        const qint64 now = _clock.nsecsElapsed();
        const qint64 busy = threadBusyNs();
        if (now - _last > _longest) {
            _longest = now - _last;
            _longestBusy = busy - _lastBusy;
        }
        _busiest = std::max(_busiest, busy - _lastBusy);
        _last = now;
        _lastBusy = busy;
    }

private:
    static qint64 threadBusyNs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _lastBusy = 0;
    qint64 _longest = 0;
    qint64 _longestBusy = 0;
    qint64 _busiest = 0;
};

} // namespace testsupport
