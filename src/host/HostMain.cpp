// The ledrovo program: owns Qt (the application object, the main window, the event loop) and hands the
// window to the application module (data/app.so beside it, or the installed one).

#include "host/ApplicationModule.h"
#include "host/EngineProject.h"
#include "host/HostWindow.h"
#include "host/LocalZone.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_WIN
#include "host/WindowsHost.h"
#endif

namespace
{

int exitWithMessage(const QString& message)
{
    std::fprintf(stderr, "ledrovo: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    ledrovo::host::windows::attachConsole();
    const ledrovo::host::windows::ComApartment com;
    std::vector<std::string> arguments = ledrovo::host::windows::entrypointArgumentsFromCommandLine();
#endif

    // Before the application object: from there on other threads read TZ.
    ledrovo::host::LocalZone::keep();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ledrovo"));

#ifndef Q_OS_WIN
    std::vector<std::string> arguments;
    const QStringList commandLine = QCoreApplication::arguments();
    for (qsizetype index = 1; index < commandLine.size(); ++index)
        arguments.push_back(commandLine.at(index).toStdString());
#endif

    using namespace ledrovo::host;
    const EngineProject project
        = EngineProject::fromProgramFolder(QCoreApplication::applicationDirPath(), std::move(arguments));

    // Declared before the window so that it outlives it: the window holds objects of the module's code.
    ApplicationModule module(project.modulePath);
    module.loadInBackground();
    HostWindow window;
    window.setWindowIcon(QIcon(QDir(project.assetFolder).filePath(QStringLiteral("icons/ledrovo.ico"))));
    if (!window.createNativeWindow())
        return exitWithMessage(QStringLiteral("the main window could not be created"));
    // The first frame draws text: the system's fonts are read while the module loads.
    QFontDatabase::families();
    if (const QString problem = module.start(window, project); !problem.isEmpty())
        return exitWithMessage(problem);

    QTimer zoneRefresh;
    QObject::connect(&zoneRefresh, &QTimer::timeout, &ledrovo::host::LocalZone::refresh);
    zoneRefresh.start(LocalZone::refreshIntervalMs);

    window.revealAfterFirstFrame();
    return application.exec();
}
