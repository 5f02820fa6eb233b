#include "host/HostWindow.h"

#include "host/WindowGeometry.h"

#include <QApplication>
#include <QLayout>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_WIN
#include "host/WindowsHost.h"
#endif

namespace ledrovo::host
{

HostWindow::HostWindow()
{
    setObjectName(QStringLiteral("hostMainWindow"));
    setWindowTitle(QStringLiteral("mobile"));
    // Logical pixels: Qt scales them by the monitor's DPI as physicalRect() says.
    setGeometry(
        mainWindowLogicalRect.x, mainWindowLogicalRect.y, mainWindowLogicalRect.width, mainWindowLogicalRect.height);
}

bool HostWindow::createNativeWindow()
{
    winId();
    if (!windowHandle() || !windowHandle()->handle())
        return false;
#ifdef Q_OS_WIN
    const auto nativeWindow = reinterpret_cast<void*>(winId());
    windows::placeOnMonitor(nativeWindow);
    windows::applySystemTheme(nativeWindow);
#endif
    return true;
}

void HostWindow::revealAfterFirstFrame()
{
    QTimer::singleShot(0, this, [this] {
        // The style and the layout of everything built so far are settled while the window is still hidden, so
        // its first frame shows it whole; that frame is its only rendering.
        QList<QWidget*> widgets = findChildren<QWidget*>();
        widgets.prepend(this);
        for (QWidget* widget : std::as_const(widgets))
            widget->ensurePolished();
        for (auto widget = widgets.crbegin(); widget != widgets.crend(); ++widget) {
            if ((*widget)->layout())
                (*widget)->layout()->activate();
        }
        show();
    });
}

bool HostWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
#ifdef Q_OS_WIN
    if (eventType == "windows_generic_MSG"
        && windows::handleWindowMessage(message) == windows::MessageEffect::fontsChanged) {
        // New or removed system fonts: lay the texts out again.
        QEvent fontChange(QEvent::ApplicationFontChange);
        QApplication::sendEvent(qApp, &fontChange);
        for (QWidget* widget : QApplication::allWidgets())
            QApplication::sendEvent(widget, &fontChange);
    }
#endif
    return QMainWindow::nativeEvent(eventType, message, result);
}

} // namespace ledrovo::host
