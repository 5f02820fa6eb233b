#pragma once

// The longest time the window's thread went without a turn of its event loop: a timer on that thread ticks every
// millisecond, and the longest gap between two ticks since the last reset is the longest stall (everything the
// thread did in one go: building a screen, taking a page into a model, laying out and painting). Beside it stands
// the processor time the thread had in that stall: less than the stall when the machine was too busy to run it.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <ctime>

namespace ledrovo::bench
{

class WindowHeartbeat : public QObject
{
public:
    WindowHeartbeat()
    {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(1);
        connect(&_timer, &QTimer::timeout, this, &WindowHeartbeat::_beat);
        _clock.start();
        _timer.start();
    }

    void reset()
    {
        _last = _clock.nsecsElapsed();
        _lastBusy = threadBusyNs();
        _longest = 0;
        _longestBusy = 0;
    }

    // In milliseconds, the tick's own interval included.
    double longestMs() const { return double(_longest) / 1e6; }
    double longestBusyMs() const { return double(_longestBusy) / 1e6; }

    // Counts the time since the last tick as a stall too (the end of a step).
    void beat() { _beat(); }

private:
    static qint64 threadBusyNs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    void _beat()
    {
        const qint64 now = _clock.nsecsElapsed();
        const qint64 busy = threadBusyNs();
        if (now - _last > _longest) {
            _longest = now - _last;
            _longestBusy = busy - _lastBusy;
        }
        _last = now;
        _lastBusy = busy;
    }

    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _lastBusy = 0;
    qint64 _longest = 0;
    qint64 _longestBusy = 0;
};

} // namespace ledrovo::bench
