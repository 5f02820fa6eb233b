#pragma once

// The application module (data/app.so): loaded with QLibrary and started through its one entry point.
// It is never unloaded: the window and the objects the application made outlive any unload point.

#include "host/EngineProject.h"

#include <QLibrary>
#include <QString>

#include <future>

class QMainWindow;

namespace ledrovo::host
{

class ApplicationModule
{
public:
    explicit ApplicationModule(const QString& modulePath);

    // Starts loading the module's file and the libraries it needs on a worker thread, so that the calling thread
    // can meanwhile make what the first frame needs besides; start() waits for it.
    void loadInBackground();
    // Builds the application into the window (loading the file first, unless loadInBackground() did). Returns an
    // empty text on success, else what went wrong, naming the file or entry point that was missing.
    QString start(QMainWindow& window, const EngineProject& project);

private:
    // Empty when the file is loaded, else what went wrong.
    QString _load();

    QString _modulePath;
    QLibrary _library;
    std::future<QString> _loading;
};

} // namespace ledrovo::host
