#pragma once

// The one source of the current time. Code asks Clock::now(); tests install a FixedClock so that
// dates, backup names and "now" stamps are known in advance. Safe to call from any thread.

#include <QDateTime>
#include <QMutex>

#include <memory>

namespace ledrovo
{

class Clock
{
public:
    virtual ~Clock() = default;

    // The current local date-time of the installed clock (the system clock unless a test
    // installed another).
    static QDateTime now();
    // The same moment as milliseconds since the epoch. Unlike now().toMSecsSinceEpoch() it never goes through local
    // time, which asks the C library's zone under a lock every thread shares.
    static qint64 nowMSecsSinceEpoch();
    // Installs a clock for the whole process; nullptr puts the system clock back.
    static void install(std::shared_ptr<Clock> clock);

protected:
    virtual QDateTime currentDateTime() const = 0;
    virtual qint64 currentMSecsSinceEpoch() const = 0;
};

class SystemClock : public Clock
{
protected:
    QDateTime currentDateTime() const override;
    qint64 currentMSecsSinceEpoch() const override;
};

// Stands still at the time it is given until it is set or advanced.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime time);
    void setTime(const QDateTime& time);
    void advanceMs(qint64 milliseconds);

protected:
    QDateTime currentDateTime() const override;
    qint64 currentMSecsSinceEpoch() const override;

private:
    mutable QMutex _mutex;
    QDateTime _time;
    // _time's moment, taken when it is set.
    qint64 _msecsSinceEpoch = 0;
};

// Installs a fixed clock for one scope (a test) and puts the system clock back afterwards.
class FixedClockScope
{
public:
    explicit FixedClockScope(const QDateTime& time);
    ~FixedClockScope();
    FixedClockScope(const FixedClockScope&) = delete;
    FixedClockScope& operator=(const FixedClockScope&) = delete;
    FixedClock& clock() { return *_clock; }

private:
    std::shared_ptr<FixedClock> _clock;
};

} // namespace ledrovo
