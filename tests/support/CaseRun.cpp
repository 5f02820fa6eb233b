/*
 * Puts a CaseWatch among GoogleTest's listeners for the length of one run, and sets Qt's platform
 * variable for the application built before it.
 */
#include "support/CaseRun.h"

#include "support/CaseWatch.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace testsupport
{

void useOffscreenScreenByDefault()
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
}

int runEveryCase(int& argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    bool isNumber = false;
    // Unset, non-numeric, zero and negative values all fall back to 300 seconds.
    const int caseSeconds = qEnvironmentVariableIntValue("LEDROVO_TEST_CASE_SECONDS", &isNumber);
    CaseWatch::installCrashReport();
    // GoogleTest owns the listeners it is handed; this one is handed back before it ends.
    auto* watch = new CaseWatch(std::chrono::seconds(isNumber && caseSeconds > 0 ? caseSeconds : 300));
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(watch);
    const int result = RUN_ALL_TESTS();
    // Release only unhooks the listener, so this delete is what stops and joins its thread.
    delete listeners.Release(watch);
    return result;
}

} // namespace testsupport
