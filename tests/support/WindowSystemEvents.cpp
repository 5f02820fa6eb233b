#include "support/WindowSystemEvents.h"

#include <QCoreApplication>
#include <QPointF>
#include <QWidget>
#include <QWindow>

// Qt Gui's entry for window-system input. It is exported by the library, but its header ships only with Qt's
// private headers, which the build does not install: the one function used is declared here as Qt declares it.
class QWindowSystemInterface
{
public:
    static bool handleWheelEvent(QWindow* window,
                                 const QPointF& local,
                                 const QPointF& global,
                                 QPoint pixelDelta,
                                 QPoint angleDelta,
                                 Qt::KeyboardModifiers modifiers,
                                 Qt::ScrollPhase phase,
                                 Qt::MouseEventSource source);
};

namespace testsupport
{

void turnWheelFromWindowSystem(QWidget* widget, QPoint local, int angleDeltaY)
{
    QWidget* topLevel = widget->window();
    QWindow* window = topLevel->windowHandle();
    const QPointF inWindow = widget->mapTo(topLevel, QPointF(local));
    QWindowSystemInterface::handleWheelEvent(window,
                                             inWindow,
                                             window->mapToGlobal(inWindow),
                                             QPoint(),
                                             QPoint(0, angleDeltaY),
                                             Qt::NoModifier,
                                             Qt::NoScrollPhase,
                                             Qt::MouseEventNotSynthesized);
    // Queued by the window system interface; the event loop delivers it.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace testsupport
