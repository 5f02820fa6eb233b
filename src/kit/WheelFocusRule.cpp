#include "kit/WheelFocusRule.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

namespace ledrovo
{

namespace
{

// The value control the widget belongs to (itself, or the spin box around its line edit), or nullptr.
QWidget* valueControl(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    for (int depth = 0; widget && depth < 3 && !widget->isWindow(); ++depth, widget = widget->parentWidget())
        if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
            return widget;
    return nullptr;
}

bool isFocused(const QWidget* control)
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

// The scroll area the page scrolls in around the control: the nearest one that is not a scroll bar's own.
QAbstractScrollArea* enclosingScrollArea(QWidget* control)
{
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent))
            return area;
    return nullptr;
}

// The widget a turn arriving at the window from the window system is for: the one under the pointer.
QWidget* widgetUnderPointer(const QWindow* window, const QPointF& position)
{
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
        if (topLevel->windowHandle() != window)
            continue;
        QWidget* child = topLevel->childAt(position.toPoint());
        return child ? child : topLevel;
    }
    return nullptr;
}

// Handed to the page's scroll area as a wheel over its viewport; with no page to scroll the turn is dropped.
void scrollPageAround(QWidget* control, const QWheelEvent& wheel)
{
    QAbstractScrollArea* area = enclosingScrollArea(control);
    if (!area)
        return;
    QWidget* viewport = area->viewport();
    const QPointF position = viewport->mapFromGlobal(wheel.globalPosition());
    QWheelEvent forwarded(position,
                          wheel.globalPosition(),
                          wheel.pixelDelta(),
                          wheel.angleDelta(),
                          wheel.buttons(),
                          wheel.modifiers(),
                          wheel.phase(),
                          wheel.inverted(),
                          wheel.source());
    QCoreApplication::sendEvent(viewport, &forwarded);
}

} // namespace

WheelFocusRule::WheelFocusRule(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("wheelFocusRule"));
}

void WheelFocusRule::install(QApplication& application)
{
    if (application.findChild<WheelFocusRule*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new WheelFocusRule(&application));
}

bool WheelFocusRule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        // A drop-down takes the focus from the wheel by default, which would let the first turn both focus
        // it and change it.
        if (auto* control = valueControl(watched); control == watched && (control->focusPolicy() & Qt::WheelFocus))
            control->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* target = nullptr;
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        // A turn from the window system reaches the window first. Qt then gives the focus to the control under
        // the pointer when its policy takes it from the wheel (a typeable picker's does, and so may any control
        // a style or a subclass sets up so) before any filter on the control sees the turn: decided here, the
        // turn never focuses an unfocused control. An open list takes its own turns.
        if (QApplication::activePopupWidget())
            return false;
        target = widgetUnderPointer(window, wheel->position());
    } else {
        target = qobject_cast<QWidget*>(watched);
    }
    QWidget* control = valueControl(target);
    if (!control || isFocused(control))
        return false;
    scrollPageAround(control, *wheel);
    return true;
}

} // namespace ledrovo
