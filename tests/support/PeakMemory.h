#pragma once

// How high the memory of the process went while some work ran. Two measures:
//   - the peak resident memory the kernel counts (VmHWM), reset before the work;
//   - the high-water mark of the live heap, sampled every millisecond on a thread of its own. Under
//     the address sanitizer only this one means anything: freed memory is held back in its quarantine (256 MB),
//     so the resident peak follows what was allocated in all, not what was held at once.
//
//     HeapHighWater heap;
//     const SyncResult result = installation.sync();
//     std::printf("heap grew by %.1f MB\n", heap.grownMb());

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <malloc.h>
#include <mutex>
#include <thread>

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

// The highest the live heap stood, sampled every `intervalMs` on a thread of its own. A sample walks the allocator's
// free lists under each arena's lock: over a fragmented heap of a hundred megabytes it takes milliseconds, and taken
// on the window's thread it would be counted among that thread's stalls. On its own thread it holds up only an
// allocation that needs the arena it is walking at that moment (the small ones come from the thread's own cache),
// and it spaces its samples by how long they take.
class HeapHighWater
{
public:
    explicit HeapHighWater(int intervalMs = 1)
        : _start(PeakMemory::liveHeapBytes())
        , _highest(_start)
    {
        PeakMemory::reset();
        _startResidentMb = PeakMemory::currentMb();
        _sampler = std::thread([this, interval = std::chrono::milliseconds(intervalMs)] {
            std::unique_lock lock(_mutex);
            while (!_stopping) {
                lock.unlock();
                const qint64 took = sample();
                lock.lock();
                // A sample that took long holds the arenas as long: the next waits twenty times that, so that the
                // sampler holds the allocator no more than a twentieth of the time, whatever the heap's shape.
                const auto spacing = std::max<std::chrono::nanoseconds>(interval, std::chrono::nanoseconds(took * 20));
                _wake.wait_for(lock, spacing, [this] { return _stopping; });
            }
        });
    }

    ~HeapHighWater()
    {
        {
            const std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        _sampler.join();
    }

    HeapHighWater(const HeapHighWater&) = delete;
    HeapHighWater& operator=(const HeapHighWater&) = delete;

    // Takes a sample now, from any thread; answers how long it took (ns).
    qint64 sample()
    {
        QElapsedTimer clock;
        clock.start();
        const qint64 live = PeakMemory::liveHeapBytes();
        const qint64 took = clock.nsecsElapsed();
        qint64 highest = _highest.load();
        while (live > highest && !_highest.compare_exchange_weak(highest, live)) { }
        qint64 longest = _longestSampleNs.load();
        while (took > longest && !_longestSampleNs.compare_exchange_weak(longest, took)) { }
        return took;
    }

    // How far the live heap rose above where it stood at the start.
    double grownMb() const { return double(_highest.load() - _start) / (1024.0 * 1024.0); }
    // How far the resident memory rose above where it stood at the start.
    double residentGrownMb() const { return PeakMemory::peakMb() - _startResidentMb; }
    // The longest one sample took: the longest an arena was held by the sampler.
    double longestSampleMs() const { return double(_longestSampleNs.load()) / 1e6; }

private:
    qint64 _start = 0;
    std::atomic<qint64> _highest {0};
    std::atomic<qint64> _longestSampleNs {0};
    double _startResidentMb = 0;
    std::mutex _mutex {};
    std::condition_variable _wake {};
    bool _stopping = false;
    std::thread _sampler {};
};

} // namespace testsupport
