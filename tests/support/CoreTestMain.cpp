// The main of the test executables that need no screen (the platform and the data floors, the stand-in's tests):
// a core application, so that coroutine and event-loop tests run in one process.
#include "support/CaseRun.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return testsupport::runEveryCase(argc, argv);
}
