#pragma once

// How high the memory of the process went while some work ran. Two measures:
//   - the peak resident memory the kernel counts (VmHWM), reset before the work;
//   - the high-water mark of the live heap, sampled every millisecond on the calling thread's event loop. Under
//     the address sanitizer only this one means anything: freed memory is held back in its quarantine (256 MB),
//     so the resident peak follows what was allocated in all, not what was held at once.
//
//     HeapHighWater heap;
//     const SyncResult result = installation.sync();
//     std::printf("heap grew by %.1f MB\n", heap.grownMb());

#include <QFile>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime (its header is not installed here).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport
{

namespace PeakMemory
{

// A field of /proc/self/status in megabytes, or -1 where there is none.
inline double statusFieldMb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Starts the resident peak again from what the process holds now.
inline void reset()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

inline double peakMb()
{
    return statusFieldMb("VmHWM");
}

inline double currentMb()
{
    return statusFieldMb("VmRSS");
}

// The bytes the heap holds for the program now.
inline qint64 liveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

} // namespace PeakMemory

// The highest the live heap stood, sampled on the thread's event loop every `intervalMs`. Each sample walks the
// allocator's free lists and holds its locks (the other threads' allocations wait): over a heap of a hundred
// megabytes a sample takes milliseconds, and a sampler at 1 ms is most of what the thread then does.
class HeapHighWater : public QObject
{
public:
    explicit HeapHighWater(int intervalMs = 1)
        : _start(PeakMemory::liveHeapBytes())
        , _highest(_start)
    {
        PeakMemory::reset();
        _startResidentMb = PeakMemory::currentMb();
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(intervalMs);
        connect(&_timer, &QTimer::timeout, this, &HeapHighWater::sample);
        _timer.start();
    }

    void sample() { _highest = std::max(_highest, PeakMemory::liveHeapBytes()); }

    // How far the live heap rose above where it stood at the start.
    double grownMb() const { return double(_highest - _start) / (1024.0 * 1024.0); }
    // How far the resident memory rose above where it stood at the start.
    double residentGrownMb() const { return PeakMemory::peakMb() - _startResidentMb; }

private:
    QTimer _timer;
    qint64 _start = 0;
    qint64 _highest = 0;
    double _startResidentMb = 0;
};

} // namespace testsupport
