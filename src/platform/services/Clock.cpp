/*
 * Answers time queries from a process-wide clock that can be replaced. The static functions pick
 * the installed clock, or the system clock when there is none, and forward to its virtual methods.
 * One mutex guards the choice of clock, and each fixed clock guards its own time with another.
 */
#include "platform/services/Clock.h"

namespace ledrovo
{

namespace
{

QMutex clockMutex;
std::shared_ptr<Clock> installedClock;

// The caller owns the pointer filled here, which keeps the clock alive while it is used after the
// lock is released, even if another thread installs a different one meanwhile.
const Clock& installedOrSystem(std::shared_ptr<Clock>& installed)
{
    {
        QMutexLocker locker(&clockMutex);
        installed = installedClock;
    }
    static const SystemClock system;
    return installed ? *installed : static_cast<const Clock&>(system);
}

} // namespace

QDateTime Clock::now()
{
    std::shared_ptr<Clock> installed;
    return installedOrSystem(installed).currentDateTime();
}

qint64 Clock::nowMSecsSinceEpoch()
{
    std::shared_ptr<Clock> installed;
    return installedOrSystem(installed).currentMSecsSinceEpoch();
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    QMutexLocker locker(&clockMutex);
    installedClock = std::move(clock);
}

QDateTime SystemClock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::currentMSecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The milliseconds are read from _time, not from the moved-from parameter, so _time must stay
// declared first.
FixedClock::FixedClock(QDateTime time)
    : _time(std::move(time))
    , _msecsSinceEpoch(_time.toMSecsSinceEpoch())
{
}

void FixedClock::setTime(const QDateTime& time)
{
    QMutexLocker locker(&_mutex);
    _time = time;
    _msecsSinceEpoch = _time.toMSecsSinceEpoch();
}

void FixedClock::advanceMs(qint64 milliseconds)
{
    QMutexLocker locker(&_mutex);
    _time = _time.addMSecs(milliseconds);
    _msecsSinceEpoch = _time.toMSecsSinceEpoch();
}

QDateTime FixedClock::currentDateTime() const
{
    QMutexLocker locker(&_mutex);
    return _time;
}

qint64 FixedClock::currentMSecsSinceEpoch() const
{
    QMutexLocker locker(&_mutex);
    return _msecsSinceEpoch;
}

FixedClockScope::FixedClockScope(const QDateTime& time)
    : _clock(std::make_shared<FixedClock>(time))
{
    Clock::install(_clock);
}

FixedClockScope::~FixedClockScope()
{
    // Restores the system clock, not the clock installed before, so scopes are not meant to nest.
    Clock::install(nullptr);
}

} // namespace ledrovo
