// A stand-in application module for the host's tests. It shows a label and reports what it was handed on
// standard output; "--fail" makes it refuse to start and "--quit-when-shown" ends the program once the
// window is on screen.

#include "module/ModuleEntry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <cstdio>

extern "C" LEDROVO_MODULE_EXPORT std::int32_t ledrovo_module_start(const LedrovoModuleStart* start)
{
    QStringList arguments;
    for (std::int32_t index = 0; index < start->argumentCount; ++index) {
        arguments.append(QString::fromUtf8(start->arguments[index]));
        std::printf("argument: %s\n", start->arguments[index]);
    }
    std::printf("asset folder: %s\nicu data: %s\n", start->assetFolder, start->icuDataPath);
    std::fflush(stdout);
    if (arguments.contains(QStringLiteral("--fail")))
        return 1;

    QMainWindow* window = start->window;
    auto* label = new QLabel(QStringLiteral("Test application"), window);
    label->setObjectName(QStringLiteral("testApplicationLabel"));
    window->setCentralWidget(label);
    window->setWindowTitle(QStringLiteral("Test Application"));
    window->setProperty("testArguments", arguments);

    if (arguments.contains(QStringLiteral("--quit-when-shown"))) {
        std::printf("visible at start: %s\n", window->isVisible() ? "yes" : "no");
        auto* poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, window, [window = QPointer<QMainWindow>(window)] {
            if (!window || !window->isVisible())
                return;
            std::printf("shown: %s\n", window->windowTitle().toUtf8().constData());
            std::fflush(stdout);
            window->close();
        });
        poll->start(10);
    }
    return 0;
}
