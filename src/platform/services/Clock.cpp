#include "platform/services/Clock.h"

namespace ledrovo
{

namespace
{

QMutex clockMutex;
std::shared_ptr<Clock> installedClock;

} // namespace

QDateTime Clock::now()
{
    std::shared_ptr<Clock> clock;
    {
        QMutexLocker locker(&clockMutex);
        clock = installedClock;
    }
    if (!clock) {
        static SystemClock system;
        return static_cast<const Clock&>(system).currentDateTime();
    }
    return clock->currentDateTime();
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

FixedClock::FixedClock(QDateTime time)
    : _time(std::move(time))
{
}

void FixedClock::setTime(const QDateTime& time)
{
    QMutexLocker locker(&_mutex);
    _time = time;
}

void FixedClock::advanceMs(qint64 milliseconds)
{
    QMutexLocker locker(&_mutex);
    _time = _time.addMSecs(milliseconds);
}

QDateTime FixedClock::currentDateTime() const
{
    QMutexLocker locker(&_mutex);
    return _time;
}

FixedClockScope::FixedClockScope(const QDateTime& time)
    : _clock(std::make_shared<FixedClock>(time))
{
    Clock::install(_clock);
}

FixedClockScope::~FixedClockScope()
{
    Clock::install(nullptr);
}

} // namespace ledrovo
