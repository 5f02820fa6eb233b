// The main of the test executables of the program's floors (screens, the program, the module): a QApplication,
// offscreen unless QT_QPA_PLATFORM names another screen, with the kit's failures worded as the program words them.
#include "main/ErrorHooks.h"
#include "support/CaseRun.h"

#include <QApplication>

int main(int argc, char** argv)
{
    testsupport::useOffscreenScreenByDefault();
    QApplication application(argc, argv);
    ledrovo::ErrorHooks::installFailureWording();
    return testsupport::runEveryCase(argc, argv);
}
