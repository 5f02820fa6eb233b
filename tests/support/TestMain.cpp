// The main of every test executable: a QApplication (offscreen in CI) so that widget,
// coroutine and event-loop tests can run in one process.
#include "main/ErrorHooks.h"
#include "support/CaseWatch.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The kit's failures worded as the program words them.
    ledrovo::ErrorHooks::installFailureWording();

    // One case may run for up to five minutes (LEDROVO_TEST_CASE_SECONDS to change it).
    bool isNumber = false;
    const int caseSeconds = qEnvironmentVariableIntValue("LEDROVO_TEST_CASE_SECONDS", &isNumber);
    testsupport::CaseWatch::installCrashReport();
    // GoogleTest owns the listeners it is handed; this one is handed back before it ends.
    auto* watch = new testsupport::CaseWatch(std::chrono::seconds(isNumber && caseSeconds > 0 ? caseSeconds : 300));
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(watch);
    const int result = RUN_ALL_TESTS();
    delete listeners.Release(watch);
    return result;
}
