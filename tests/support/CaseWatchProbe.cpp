// A test executable whose one case crashes or hangs on demand (LEDROVO_PROBE=crash or hang), run by
// CaseWatchCheck.cmake to see that the test main names the case in its output.

#include <QByteArray>

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

TEST(CaseWatchProbe, passes)
{
    SUCCEED();
}

TEST(CaseWatchProbe, failsOnDemand)
{
    const QByteArray probe = qgetenv("LEDROVO_PROBE");
    if (probe == "crash")
        std::abort();
    if (probe == "hang")
        std::this_thread::sleep_for(std::chrono::seconds(30));
}
