// The main of the test executables of the floors that draw but are not the program (gui, kit, documents, providers,
// the host): a QApplication, offscreen unless QT_QPA_PLATFORM names another screen.
#include "support/CaseRun.h"

#include <QApplication>

int main(int argc, char** argv)
{
    testsupport::useOffscreenScreenByDefault();
    QApplication application(argc, argv);
    return testsupport::runEveryCase(argc, argv);
}
