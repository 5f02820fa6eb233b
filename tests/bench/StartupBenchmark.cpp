// Start to the first frame: how long the program takes from its start to the first paint of its shown window, beside
// the floor of a bare Qt window (an application object and a main window with one label) started the same way on the
// same display. Each run starts a fresh process of this benchmark in one of two roles and times it from the start of
// the process to the line the child prints at its first paint of a shown window; the two roles take turns.
// - "--as-program": what the host program does (src/host/HostMain.cpp): the kept zone, the application object, the
//   application module (data/app.so of this build) loading on a worker while the main window is made and the fonts
//   read, the module started into the window, the window revealed.
// - "--as-bare-window": the application object and a main window with a label, shown.
// The children run with a home folder of their own (a new user: nothing signed in, no book yet).
//
//     StartupBenchmark [--runs=7]
//
// It prints the medians and the range of the ratio, and fails when a child does not paint within 30 s. Read the
// figures from a Release build.

#include "host/ApplicationModule.h"
#include "host/EngineProject.h"
#include "host/HostWindow.h"
#include "host/LocalZone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// Prints "frame" and ends the process at the first paint of a shown window.
class FirstFrame : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window()->isVisible()) {
            std::printf("frame\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

int runAsProgram(int argc, char** argv)
{
    ledrovo::host::LocalZone::keep();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ledrovo"));
    FirstFrame firstFrame;
    application.installEventFilter(&firstFrame);
    using namespace ledrovo::host;
    const EngineProject project = EngineProject::fromDataFolder(QStringLiteral(LEDROVO_DATA_FOLDER), {});
    ApplicationModule module(project.modulePath);
    module.loadInBackground();
    HostWindow window;
    if (!window.createNativeWindow())
        return 2;
    QFontDatabase::families();
    if (const QString problem = module.start(window, project); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 2;
    }
    window.revealAfterFirstFrame();
    return application.exec();
}

int runAsBareWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstFrame firstFrame;
    application.installEventFilter(&firstFrame);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("ledrovo")));
    window.resize(1280, 720);
    window.show();
    return application.exec();
}

// Milliseconds from the start of a child in `role` to its first frame; negative when it painted none.
double timeChild(const QString& role, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {role});
    while (child.waitForReadyRead(30'000)) {
        if (child.readAll().contains("frame")) {
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            child.waitForFinished(5'000);
            return ms;
        }
    }
    child.kill();
    child.waitForFinished();
    return -1.0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--as-program") == 0)
        return runAsProgram(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--as-bare-window") == 0)
        return runAsBareWindow(argc, argv);

    QCoreApplication application(argc, argv);
    int runs = 7;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[index] + 7));
    }
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // A first start of each, not timed: the files the system caches and the program's first-run set-up.
    timeChild(QStringLiteral("--as-bare-window"), environment);
    timeChild(QStringLiteral("--as-program"), environment);
    QList<double> bare, program, ratios;
    for (int run = 0; run < runs; ++run) {
        const double bareMs = timeChild(QStringLiteral("--as-bare-window"), environment);
        const double programMs = timeChild(QStringLiteral("--as-program"), environment);
        if (bareMs < 0 || programMs < 0) {
            std::printf("a child painted no frame within 30 s\n");
            return 1;
        }
        bare << bareMs;
        program << programMs;
        ratios << programMs / bareMs;
    }
    std::printf("start to the first frame (medians of %d runs, ms): program %.1f, bare window %.1f, "
                "ratio %.2f (%.2f-%.2f)\n",
                runs,
                median(program),
                median(bare),
                median(ratios),
                *std::min_element(ratios.cbegin(), ratios.cend()),
                *std::max_element(ratios.cbegin(), ratios.cend()));
    return 0;
}
