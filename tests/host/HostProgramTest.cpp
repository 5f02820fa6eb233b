// Runs the real ledrovo program from a folder of its own, with or without an application module in
// data/app.so beside it.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace
{

// What one run of the program left behind. Both streams are read as UTF-8.
struct ProgramRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

enum class ModuleKind
{
    none,
    testModule,
    withoutEntry,
};

// Gives each test a folder of its own with a copy of the program in it. A test calls install()
// once and then run(); the copies would fail on a second install, since QFile::copy does not
// overwrite.
class HostProgram : public ::testing::Test
{
protected:
    // A failed ASSERT leaves only this function, not the test that called it, so the test then
    // goes on and fails again in run().
    void install(ModuleKind module)
    {
        // The program is copied, not started where it was built, so that the data folder beside it
        // is the one the test has filled.
        ASSERT_TRUE(QFile::copy(QStringLiteral(LEDROVO_HOST_PROGRAM), programPath()));
        ASSERT_TRUE(QDir(_folder.path()).mkpath(QStringLiteral("data")));
        if (module == ModuleKind::none)
            return;
        const QString source = QString::fromUtf8(module == ModuleKind::testModule ? LEDROVO_TEST_MODULE
                                                                                  : LEDROVO_TEST_MODULE_WITHOUT_ENTRY);
        ASSERT_TRUE(QFile::copy(source, _folder.filePath(QStringLiteral("data/app.so"))));
    }

    ProgramRun run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With the offscreen platform the program can show its window on a machine without a
        // display. The rest of the environment is passed on as it is.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(programPath(), arguments);
        // A child process, not the UI of this test: waiting on it blocks nothing but the test.
        EXPECT_TRUE(process.waitForFinished(60000)) << "ledrovo did not end";
        return ProgramRun {process.exitCode(),
                           QString::fromUtf8(process.readAllStandardOutput()),
                           QString::fromUtf8(process.readAllStandardError())};
    }

    QString programPath() const { return _folder.filePath(QStringLiteral("ledrovo")); }
    QString dataFolder() const { return _folder.filePath(QStringLiteral("data")); }
    QString dataPath(const QString& name) const
    {
        return QDir(_folder.filePath(QStringLiteral("data"))).filePath(name);
    }

private:
    testsupport::TemporaryFolder _folder;
};

// The data folder exists but is empty here, and the message has to name the full path of the
// absent module.
TEST_F(HostProgram, exitsWithOneAndSaysSoWhenTheModuleIsMissing)
{
    install(ModuleKind::none);
    const ProgramRun result = run({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("ledrovo: the application module is missing: ")
                                       + dataPath(QStringLiteral("app.so"))))
        << result.errors.toStdString();
}

TEST_F(HostProgram, exitsWithOneWhenTheModuleHasNoEntryPoint)
{
    install(ModuleKind::withoutEntry);
    const ProgramRun result = run({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("has no entry point ledrovo_module_start")))
        << result.errors.toStdString();
}

TEST_F(HostProgram, exitsWithOneWhenTheApplicationCannotStart)
{
    install(ModuleKind::testModule);
    // The argument passes through the host to the module, which refuses to start because of it.
    const ProgramRun result = run({QStringLiteral("--fail")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("could not start the application")))
        << result.errors.toStdString();
}

// The module prints what it was given, and "--quit-when-shown" lets the program end by itself;
// without it run() would wait for its full 60 seconds. "b c" has to arrive as one argument and the
// Arabic text unharmed.
TEST_F(HostProgram, handsOverPathsAndArgumentsShowsTheWindowAndExitsWithZero)
{
    install(ModuleKind::testModule);
    const ProgramRun result = run(
        {QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("ليدروفي"), QStringLiteral("--quit-when-shown")});

    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QStringList expectedLines {
        QStringLiteral("argument: a"),
        QStringLiteral("argument: b c"),
        QStringLiteral("argument: ليدروفي"),
        QStringLiteral("argument: --quit-when-shown"),
        QStringLiteral("asset folder: ") + dataFolder(),
        QStringLiteral("icu data: ") + dataPath(QStringLiteral("icudtl.dat")),
        QStringLiteral("visible at start: no"),
        QStringLiteral("shown: Test Application"),
    };
    // The lines are compared as a whole and in order, so anything more on standard output fails
    // the test. Skipping empty parts drops the one after the last line break.
    EXPECT_EQ(result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expectedLines);
}

} // namespace
