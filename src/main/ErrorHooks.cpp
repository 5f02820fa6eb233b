#include "main/ErrorHooks.h"

#include "data/errors/ErrorMessages.h"
#include "kit/FailureWording.h"
#include "platform/services/AppLogger.h"

#include <QCoreApplication>
#include <QEvent>

#include <exception>

namespace ledrovo
{

namespace ErrorHooks
{

namespace
{

QtMessageHandler previousMessageHandler = nullptr;
std::terminate_handler previousTerminateHandler = nullptr;

// Qt's debug, info and warning lines go through the application logger like every other line, so a release
// build prints none of them. Framework errors are logged and then printed as Qt prints them.
void logFrameworkMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    switch (type) {
    case QtDebugMsg:
        AppLogger::d(message);
        return;
    case QtInfoMsg:
        AppLogger::i(message);
        return;
    case QtWarningMsg:
        AppLogger::w(message);
        return;
    case QtCriticalMsg:
    case QtFatalMsg:
        AppLogger::e(QStringLiteral("Framework error"), message);
        break;
    }
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

// Qt asks this callback first for every event it delivers. It hands the event to the application's notify()
// itself, inside a try block, and tells Qt the event is handled. Calling notify() directly delivers the event
// exactly as it came: sending it again would clear its "spontaneous" mark, and Qt focuses on click, forwards
// wheel events to scroll areas and shows tooltips only for spontaneous events.
bool deliverGuarded(void** data)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    auto* receiver = static_cast<QObject*>(data[0]);
    auto* event = static_cast<QEvent*>(data[1]);
    auto* result = static_cast<bool*>(data[2]);
    try {
        *result = application->notify(receiver, event);
    } catch (...) {
        AppLogger::e(QStringLiteral("Uncaught error while handling an event"), std::current_exception());
        *result = true;
    }
    return true;
}

void logTerminate()
{
    AppLogger::e(QStringLiteral("Fatal error: the program ends"), std::current_exception());
    if (previousTerminateHandler)
        previousTerminateHandler();
    std::abort();
}

} // namespace

void install()
{
    static bool isInstalled = false;
    if (isInstalled)
        return;
    isInstalled = true;
    previousMessageHandler = qInstallMessageHandler(logFrameworkMessage);
    QInternal::registerCallback(QInternal::EventNotifyCallback, deliverGuarded);
    previousTerminateHandler = std::set_terminate(logTerminate);
}

void installFailureWording()
{
    FailureWording::install(static_cast<QString (*)(const QString&, const std::exception_ptr&)>(&ErrorMessages::report),
                            static_cast<QString (*)(const std::exception_ptr&)>(&ErrorMessages::forUser));
}

} // namespace ErrorHooks

} // namespace ledrovo
