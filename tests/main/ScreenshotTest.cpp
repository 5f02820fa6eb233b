/*
 * Starts the whole application in a window and writes PNG pictures of it, first at three window
 * sizes, then at three locations in the largest size. Without the environment variable the test is
 * skipped before anything is started.
 */
#include "gui/router/Router.h"
#include "main/LedrovoApp.h"
#include "main/Main.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QMainWindow>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// Saves pictures of the started program for a person to look at; runs only when LEDROVO_SCREENSHOT_DIR names
// the folder to write them to.
TEST(Screenshot, savesTheShellAtDesktopAndMobileSizes)
{
    const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set LEDROVO_SCREENSHOT_DIR to save screenshots";
    QDir().mkpath(folder);
    QMainWindow window;
    ledrovo::startApplication(window);
    for (const QSize size : {QSize(1280, 720), QSize(500, 800), QSize(900, 700)}) {
        window.resize(size);
        window.show();
        // The condition is never true, so this runs the event loop for the full timeout and lets
        // layout and painting settle before the picture.
        testsupport::waitUntil([] { return false; }, 200);
        const QString name = QStringLiteral("%1/shell-%2x%3.png").arg(folder).arg(size.width()).arg(size.height());
        EXPECT_TRUE(window.grab().save(name));
    }
    auto* application = qobject_cast<LedrovoApp*>(window.centralWidget());
    ASSERT_TRUE(application);
    window.resize(1280, 720);
    for (const QString& location : {QStringLiteral("/login"), QStringLiteral("/splash"), QStringLiteral("/nowhere")}) {
        application->router().go(location);
        testsupport::waitUntil([] { return false; }, 200);
        // Slashes cannot stay in a file name, so each becomes a hyphen: /login is saved as
        // page-login.png.
        EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/page")
                                       + QString(location).replace(QLatin1Char('/'), QLatin1Char('-'))
                                       + QStringLiteral(".png")));
    }
}

} // namespace
