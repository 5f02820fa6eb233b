#pragma once

// Names the case a test process was running when it crashed or hung. CTest runs each test executable as one
// process with --gtest_brief=1, which prints failed cases only: without this, a crash or a hang would leave
// the log without the name of the case that caused it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport
{

class CaseWatch : public ::testing::EmptyTestEventListener
{
public:
    // A case that runs longer than caseTimeLimit is reported and the process aborted (CTest's own time-out
    // covers the whole executable and would kill it without a word).
    explicit CaseWatch(std::chrono::seconds caseTimeLimit);
    ~CaseWatch() override;

    // Reports "[  CRASHED ] <case>" on a fatal signal before the handler that was there before (the
    // sanitizers' report, or the default action) takes over.
    static void installCrashReport();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    void watch();

    const std::chrono::seconds _caseTimeLimit;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::string _runningCase; // empty between cases
    std::uint64_t _casesStarted = 0;
    std::chrono::steady_clock::time_point _startedAt;
    bool _stopping = false;
    std::thread _watcher;
};

} // namespace testsupport
