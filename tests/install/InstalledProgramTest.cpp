// Installs the build into a staging folder with `cmake --install` and starts the installed program from there:
// with no build folder beside it, it must find its module, fonts and icons from its own folder.

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace
{

// One install serves the whole suite: the staging folder and the outcome are static, so a test
// that changed the staged files would change them for the next test too.
class InstalledProgram : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        _staging = new testsupport::TemporaryFolder;
        QProcess install;
        // Merged, so that the one readAll below also holds what cmake writes to its error channel.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(LEDROVO_CMAKE_COMMAND),
                      {QStringLiteral("--install"),
                       QStringLiteral(LEDROVO_BUILD_FOLDER),
                       QStringLiteral("--prefix"),
                       _staging->path()});
        // A child process, not the UI of this test: waiting on it blocks nothing but the test.
        const bool finished = install.waitForFinished(120000);
        _installOutput = QString::fromUtf8(install.readAll());
        // The order matters: waitForFinished is false when cmake could not start or ran past two
        // minutes, and the exit code means something only after a normal exit.
        _installed = finished && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }

    static void TearDownTestSuite()
    {
        // Freed only after the last test, since both tests read paths inside the folder.
        delete _staging;
        _staging = nullptr;
    }

    // A fatal failure here keeps the test body from running, so a failed install shows cmake's
    // output and not a list of missing files.
    void SetUp() override { ASSERT_TRUE(_installed) << "cmake --install failed:\n" << _installOutput.toStdString(); }

    static QString installedPath(const char* folder, const QString& name)
    {
        // The folder has to be relative: "bin" and "ledrovo" give bin/ledrovo under the staging
        // folder, but QDir::filePath returns an absolute path unchanged, which would look outside
        // it.
        return QDir(QDir(_staging->path()).filePath(QString::fromUtf8(folder))).filePath(name);
    }

private:
    static inline testsupport::TemporaryFolder* _staging = nullptr;
    static inline bool _installed = false;
    static inline QString _installOutput;
};

TEST_F(InstalledProgram, putsEachFileInItsGnuFolder)
{
    // The desktop entry, the metainfo file and the icon are all named after the application id.
    const QString appId = QStringLiteral(LEDROVO_APP_ID);
    const QStringList expected {
        installedPath(LEDROVO_INSTALL_BINDIR, QStringLiteral("ledrovo")),
        installedPath(LEDROVO_INSTALL_MODULE_DIR, QStringLiteral("app.so")),
        installedPath(LEDROVO_INSTALL_ASSET_DIR, QStringLiteral("fonts/Cairo_400Regular.ttf")),
        installedPath(LEDROVO_INSTALL_ASSET_DIR, QStringLiteral("icons/ledrovo.ico")),
        installedPath(LEDROVO_INSTALL_DATADIR, QStringLiteral("applications/") + appId + QStringLiteral(".desktop")),
        installedPath(LEDROVO_INSTALL_DATADIR, QStringLiteral("metainfo/") + appId + QStringLiteral(".metainfo.xml")),
        installedPath(LEDROVO_INSTALL_DATADIR,
                      QStringLiteral("icons/hicolor/48x48/apps/") + appId + QStringLiteral(".png")),
    };
    // EXPECT and not ASSERT, so that one run names each missing file.
    for (const QString& path : expected)
        EXPECT_TRUE(QFileInfo(path).isFile()) << "not installed: " << path.toStdString();
    // Relies on the program being the first entry of the list.
    EXPECT_TRUE(QFileInfo(expected.first()).isExecutable());
}

TEST_F(InstalledProgram, startsWithItsModuleAndFontsFromTheInstalledFolders)
{
#ifdef NDEBUG
    GTEST_SKIP() << "a release build logs nothing, and the start is read from the log";
#endif
    const testsupport::TemporaryFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, so the test also runs where there is no desktop
    // session.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The home and XDG folders point into a temporary folder, which keeps the run apart from the
    // user's own data and settings.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    // Removed so that a value inherited from the test run does not reach the installed program.
    environment.remove(QStringLiteral("LEDROVO_TEST_ASSETS"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    // Started away from the build folder, so a path relative to the working directory cannot find
    // the build's files.
    program.setWorkingDirectory(home.path());
    program.start(installedPath(LEDROVO_INSTALL_BINDIR, QStringLiteral("ledrovo")), {});
    // Gathered over several reads, because the awaited text may arrive in pieces. The loop below
    // ends when the text is there, or when a wait fails because the program ended or stayed
    // silent.
    QString output;
    const QString started = QStringLiteral("Application started");
    // A child process: its start-up (a minute at most, under the sanitizers) blocks nothing but this test.
    while (!output.contains(started) && program.waitForReadyRead(60000))
        output += QString::fromUtf8(program.readAll());
    // Must be read before the kill, after which a healthy program and one that ended on its own
    // look the same.
    const bool isRunning = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);
    // Picks up what was written after the last read, so that the font check below sees that too.
    output += QString::fromUtf8(program.readAll());

    EXPECT_TRUE(output.contains(started)) << output.toStdString();
    EXPECT_TRUE(isRunning) << "the program ended on its own:\n" << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("The Cairo font was not found"))) << output.toStdString();
}

} // namespace
