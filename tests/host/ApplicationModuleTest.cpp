/*
 * Starts application modules, which are shared libraries, inside a HostWindow and checks what they
 * did to it. The order is that of the host: make the native window, optionally begin loading the
 * module earlier in the background, call start() with the window and an EngineProject, then reveal
 * the window. start() answers with an empty string on success and with a text naming the problem
 * otherwise, so the tests compare that text and the window's title.
 */
#include "host/ApplicationModule.h"

#include "host/EngineProject.h"
#include "host/HostWindow.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using ledrovo::host::ApplicationModule;
using ledrovo::host::EngineProject;
using ledrovo::host::HostWindow;

namespace
{

// The data folder here is only a name for building paths. Its module path would be data/app.so, so
// it is replaced by the module the test wants to load.
EngineProject projectFor(const QString& modulePath, std::vector<std::string> arguments = {})
{
    EngineProject project = EngineProject::fromDataFolder(QStringLiteral("/opt/ledrovo/data"), std::move(arguments));
    project.modulePath = modulePath;
    return project;
}

TEST(EngineProject, findsEverythingUnderData)
{
    const EngineProject project = EngineProject::fromDataFolder(QStringLiteral("/opt/ledrovo/data"), {"a"});
    EXPECT_EQ(project.assetFolder, QStringLiteral("/opt/ledrovo/data"));
    EXPECT_EQ(project.icuDataPath, QStringLiteral("/opt/ledrovo/data/icudtl.dat"));
    EXPECT_EQ(project.modulePath, QStringLiteral("/opt/ledrovo/data/app.so"));
    EXPECT_EQ(project.arguments, std::vector<std::string> {"a"});
}

TEST(ApplicationModule, buildsTheApplicationIntoTheHiddenWindow)
{
    HostWindow window;
    ASSERT_TRUE(window.createNativeWindow());
    // This is the title before a module has run; the change to "Test Application" below shows that
    // the module itself worked on the window.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("mobile"));

    ApplicationModule module(QStringLiteral(LEDROVO_TEST_MODULE));
    const QString problem = module.start(window, projectFor(QStringLiteral(LEDROVO_TEST_MODULE), {"a", "b c"}));

    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Test Application"));
    EXPECT_EQ(window.centralWidget()->objectName(), QStringLiteral("testApplicationLabel"));
    EXPECT_EQ(window.property("testArguments").toStringList(), (QStringList {"a", "b c"}));
    // Building the application must not show the window; that is left to revealAfterFirstFrame().
    EXPECT_FALSE(window.isVisible());
}

TEST(ApplicationModule, revealsTheWindowAfterTheFirstFrame)
{
    HostWindow window;
    ASSERT_TRUE(window.createNativeWindow());
    ApplicationModule module(QStringLiteral(LEDROVO_TEST_MODULE));
    ASSERT_TRUE(module.start(window, projectFor(QStringLiteral(LEDROVO_TEST_MODULE))).isEmpty());

    window.revealAfterFirstFrame();
    // The call only arranges the showing. The window is still hidden when it returns and appears
    // once waitUntil lets events run.
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(testsupport::waitUntil([&window] { return window.isVisible(); }));
    EXPECT_EQ(window.geometry(), QRect(10, 10, 1280, 720));
}

TEST(ApplicationModule, loadedInTheBackgroundBuildsTheApplicationOnceTheWindowIsMade)
{
    ApplicationModule module(QStringLiteral(LEDROVO_TEST_MODULE));
    // Loading begins before there is a window, and start() still has to give the same outcome as
    // without it.
    module.loadInBackground();
    module.loadInBackground(); // a second call waits on the same load
    HostWindow window;
    ASSERT_TRUE(window.createNativeWindow());

    const QString problem = module.start(window, projectFor(QStringLiteral(LEDROVO_TEST_MODULE)));

    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Test Application"));
    EXPECT_FALSE(window.isVisible());
}

struct ProblemCase
{
    const char* name;
    const char* modulePath;
    // Only a part of the message is compared, so the rest of its wording may change freely.
    const char* problemPart;
};

class ApplicationModuleProblem : public ::testing::TestWithParam<ProblemCase>
{
};

// Loaded on the spot or on a worker while the window is made, the same problem is named.
TEST_P(ApplicationModuleProblem, namesWhatIsMissing)
{
    const ProblemCase& c = GetParam();
    const QString modulePath = QString::fromUtf8(c.modulePath);
    for (const bool isLoadedInBackground : {false, true}) {
        SCOPED_TRACE(isLoadedInBackground ? "loaded in the background" : "loaded on the spot");
        ApplicationModule module(modulePath);
        if (isLoadedInBackground)
            module.loadInBackground();
        HostWindow window;

        // Every case passes "--fail", but it matters only for the module that has an entry point;
        // the other two fail before any argument could be read.
        const QString problem = module.start(window, projectFor(modulePath, {"--fail"}));

        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problemPart))) << problem.toStdString();
        // After a failed start the window keeps its first title.
        EXPECT_EQ(window.windowTitle(), QStringLiteral("mobile"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ApplicationModuleProblem,
    ::testing::Values(
        ProblemCase {
            "missingFile", "/nonexistent/data/app.so", "the application module is missing: /nonexistent/data/app.so"},
        ProblemCase {"noEntryPoint", LEDROVO_TEST_MODULE_WITHOUT_ENTRY, "has no entry point ledrovo_module_start"},
        ProblemCase {"refusesToStart", LEDROVO_TEST_MODULE, "could not start the application"}),
    [](const auto& row) { return std::string(row.param.name); });

// Unlike the missing file above, this one exists and can be read, so the failure comes from
// loading it and is worded differently.
TEST(ApplicationModule, reportsAFileThatIsNoLibrary)
{
    testsupport::TemporaryFolder folder;
    QFile notALibrary(folder.filePath(QStringLiteral("app.so")));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a shared library");
    notALibrary.close();
    HostWindow window;
    ApplicationModule module(notALibrary.fileName());

    const QString problem = module.start(window, projectFor(notALibrary.fileName()));

    EXPECT_TRUE(problem.contains(QStringLiteral("cannot be loaded"))) << problem.toStdString();
}

} // namespace
