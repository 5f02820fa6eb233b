/*
 * Keeps the running case's name twice: in a fixed buffer that the signal handler writes out on a
 * crash, and in a mutex-guarded string that a watcher thread times. Starting a case fills both and
 * ending it clears both, waking the watcher each time. When the limit passes, the watcher prints
 * the name itself and aborts the process.
 */
#include "support/CaseWatch.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace testsupport
{

namespace
{

// Written on the test thread, read by the signal handler: a fixed buffer, since the handler may not allocate.
std::array<char, 512> crashedCaseLine {};

constexpr std::array fatalSignals {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, fatalSignals.size()> previousActions {};

void reportCrash(int signal)
{
    if (crashedCaseLine[0] != '\0') {
        // write may be called in a signal handler; stdio, which can hold locks or allocate, may
        // not.
        const ssize_t written = ::write(STDERR_FILENO, crashedCaseLine.data(), std::strlen(crashedCaseLine.data()));
        static_cast<void>(written);
    }
    for (std::size_t index = 0; index < fatalSignals.size(); ++index) {
        if (fatalSignals.at(index) == signal)
            ::sigaction(signal, &previousActions.at(index), nullptr);
    }
    // Returning runs the faulting instruction again (or, for abort(), raises the signal again) under the
    // handler restored above.
}

std::string caseName(const ::testing::TestInfo& test)
{
    return std::string(test.test_suite_name()) + '.' + test.name();
}

} // namespace

// The thread starts inside the initializer list, so _watcher has to stay the last member: watch()
// uses the mutex, the condition and the flags at once.
CaseWatch::CaseWatch(std::chrono::seconds caseTimeLimit)
    : _caseTimeLimit(caseTimeLimit)
    , _watcher([this] { watch(); })
{
}

CaseWatch::~CaseWatch()
{
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _watcher.join();
}

void CaseWatch::installCrashReport()
{
    for (std::size_t index = 0; index < fatalSignals.size(); ++index) {
        struct sigaction action
        {
        };
        action.sa_handler = reportCrash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NODEFER;
        ::sigaction(fatalSignals.at(index), &action, &previousActions.at(index));
    }
}

void CaseWatch::OnTestStart(const ::testing::TestInfo& test)
{
    const std::string name = caseName(test);
    std::snprintf(crashedCaseLine.data(), crashedCaseLine.size(), "\n[  CRASHED ] %s\n", name.c_str());
    {
        const std::lock_guard lock(_mutex);
        _runningCase = name;
        // The count tells the watcher that a new case began even if it slept through the end of
        // the last one, or if a repeated case has the same name.
        ++_casesStarted;
        _startedAt = std::chrono::steady_clock::now();
    }
    _changed.notify_all();
}

void CaseWatch::OnTestEnd(const ::testing::TestInfo&)
{
    crashedCaseLine[0] = '\0';
    {
        const std::lock_guard lock(_mutex);
        _runningCase.clear();
    }
    _changed.notify_all();
}

void CaseWatch::watch()
{
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_runningCase.empty()) {
            // A spurious wake does no harm, as the loop checks both conditions again.
            _changed.wait(lock);
            continue;
        }
        const std::uint64_t watched = _casesStarted;
        const auto deadline = _startedAt + _caseTimeLimit;
        if (_changed.wait_until(
                lock, deadline, [&] { return _stopping || _runningCase.empty() || _casesStarted != watched; }))
            continue;
        std::fprintf(stderr,
                     "\n[ TIMEOUT  ] %s has run for more than %lld s\n",
                     _runningCase.c_str(),
                     static_cast<long long>(_caseTimeLimit.count()));
        std::fflush(stderr);
        // The time-out line has already named the case; emptying the buffer keeps abort() from
        // reporting it as crashed too.
        crashedCaseLine[0] = '\0';
        std::abort();
    }
}

} // namespace testsupport
