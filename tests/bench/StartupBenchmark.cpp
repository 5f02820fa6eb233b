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
//     StartupBenchmark [--runs=7] [--phases]
//
// It prints the medians and the range of the ratio, and fails when a child does not paint within 30 s. With --phases
// it also prints, for each role, the median time from the start of the process to the end of each of its steps,
// so that what runs before the first frame can be seen step by step. Read the figures from a Release build.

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
#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

// The parent's clock reading when it started the child, handed down in this variable (nanoseconds of the steady
// clock, which all processes of the machine share).
constexpr const char* startedAtVariable = "LEDROVO_BENCH_STARTED_AT_NS";

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The steps a child has ended so far, as "name=ms since the process started" separated by spaces.
QByteArray& phases()
{
    static QByteArray ended;
    return ended;
}

void endPhase(const char* name)
{
    static const qint64 startedAt = qgetenv(startedAtVariable).toLongLong();
    phases() += QByteArray(name) + '=' + QByteArray::number(double(steadyNs() - startedAt) / 1e6, 'f', 2) + ' ';
}

// Prints the steps ended and "frame", and ends the process at the first paint of a shown window.
class FirstFrame : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window()->isVisible()) {
            endPhase("frame");
            std::printf("phases %s\nframe\n", phases().constData());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

int runAsProgram(int argc, char** argv)
{
    endPhase("main");
    ledrovo::host::LocalZone::keep();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ledrovo"));
    endPhase("application");
    FirstFrame firstFrame;
    application.installEventFilter(&firstFrame);
    using namespace ledrovo::host;
    const EngineProject project = EngineProject::fromDataFolder(QStringLiteral(LEDROVO_DATA_FOLDER), {});
    ApplicationModule module(project.modulePath);
    module.loadInBackground();
    HostWindow window;
    if (!window.createNativeWindow())
        return 2;
    endPhase("window");
    QFontDatabase::families();
    endPhase("fonts");
    if (const QString problem = module.start(window, project); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 2;
    }
    endPhase("module");
    window.revealAfterFirstFrame();
    return application.exec();
}

int runAsBareWindow(int argc, char** argv)
{
    endPhase("main");
    QApplication application(argc, argv);
    endPhase("application");
    FirstFrame firstFrame;
    application.installEventFilter(&firstFrame);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("ledrovo")));
    window.resize(1280, 720);
    window.show();
    endPhase("window");
    return application.exec();
}

// Each step of a child's start, with its times over the runs.
using Phases = QList<QPair<QByteArray, QList<double>>>;

// Milliseconds from the start of a child in `role` to its first frame, adding the end of each of its steps to
// `phases`; negative when it painted none.
double timeChild(const QString& role, QProcessEnvironment environment, Phases* phases = nullptr)
{
    QProcess child;
    environment.insert(QString::fromLatin1(startedAtVariable), QString::number(steadyNs()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {role});
    QByteArray output;
    while (child.waitForReadyRead(30'000)) {
        output += child.readAll();
        if (output.contains("frame\n")) {
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            child.waitForFinished(5'000);
            const qsizetype from = output.indexOf("phases ") + 7;
            for (const QByteArray& step : output.mid(from, output.indexOf('\n', from) - from).split(' ')) {
                const qsizetype sign = step.indexOf('=');
                if (!phases || sign < 0)
                    continue;
                const QByteArray name = step.left(sign);
                auto known = std::find_if(
                    phases->begin(), phases->end(), [&name](const auto& phase) { return phase.first == name; });
                if (known == phases->end())
                    known = phases->insert(phases->end(), {name, {}});
                known->second << step.mid(sign + 1).toDouble();
            }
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
    bool showsPhases = false;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[index] + 7));
        else if (std::strcmp(argv[index], "--phases") == 0)
            showsPhases = true;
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
    Phases barePhases, programPhases;
    for (int run = 0; run < runs; ++run) {
        const double bareMs = timeChild(QStringLiteral("--as-bare-window"), environment, &barePhases);
        const double programMs = timeChild(QStringLiteral("--as-program"), environment, &programPhases);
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
    if (showsPhases) {
        for (const auto& [role, steps] :
             {std::pair {"bare window", barePhases}, std::pair {"program", programPhases}}) {
            std::printf("%s, median ms from the process's start to the end of each step:", role);
            for (const auto& [name, times] : steps)
                std::printf(" %s %.1f", name.constData(), median(times));
            std::printf("\n");
        }
    }
    return 0;
}
