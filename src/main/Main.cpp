#include "main/Main.h"

#include "main/ErrorHooks.h"
#include "main/LedrovoApp.h"
#include "main/analytics/AnalyticsService.h"
#include "main/config/AppConfig.h"
#include "main/config/FirebaseOptions.h"
#include "platform/services/AppLogger.h"
#include "platform/services/FirebaseCore.h"
#include "providers/sync/SyncProviders.h"

#include <QMainWindow>

namespace ledrovo
{

namespace
{

QCoro::Task<> initializeServices()
{
    try {
        FirebaseCore::instance().initializeApp(DefaultFirebaseOptions::currentPlatform());
        AppLogger::i(QStringLiteral("Firebase core initialized"));
        AnalyticsService::instance().initialize();
        AppLogger::i(QStringLiteral("Analytics initialized"));
    } catch (...) {
        AppLogger::e(QStringLiteral("Firebase or analytics initialization failed"), std::current_exception());
    }

    ErrorHooks::install();
    AppLogger::i(QStringLiteral("Error handlers installed"));

    try {
        co_await AppConfig::initialize();
        AppLogger::i(QStringLiteral("Configuration initialized"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        AppLogger::e(QStringLiteral("Configuration initialization failed"), error);
        AnalyticsService::instance().logError(error);
    }
}

} // namespace

void startApplication(QMainWindow& window)
{
    // Every step completes at once (none waits for I/O), so the task is done when it returns; a step that
    // failed was logged inside it.
    QCoro::Task<> services = initializeServices();
    Q_UNUSED(services);

    auto* application = new LedrovoApp(&window);
    // The sync service starts when it is first read: the program reads it here, so that it syncs
    // whichever screen is open; after the first frame, which it has nothing to draw in.
    application->afterFirstFrame([application] { application->container().read(syncServiceProvider); });
    window.setCentralWidget(application);
    window.setWindowTitle(LedrovoApp::title());
    AppLogger::i(QStringLiteral("Application started"));
}

} // namespace ledrovo
