#pragma once

// The application module (data/app.so): loaded with QLibrary and started through its one entry point.
// It is never unloaded: the window and the objects the application made outlive any unload point.

#include "host/EngineProject.h"

#include <QLibrary>
#include <QString>

class QMainWindow;

namespace ledrovo::host
{

class ApplicationModule
{
public:
    explicit ApplicationModule(const QString& modulePath);

    // Builds the application into the window. Returns an empty text on success, else what went wrong,
    // naming the file or entry point that was missing.
    QString start(QMainWindow& window, const EngineProject& project);

private:
    QString _modulePath;
    QLibrary _library;
};

} // namespace ledrovo::host
