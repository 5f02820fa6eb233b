#include "core/widgets/WheelFocusRule.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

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
    QWidget* control = valueControl(watched);
    if (!control || isFocused(control))
        return false;
    // Handed to the page's scroll area as a wheel over its viewport; with no page to scroll the turn is dropped.
    if (QAbstractScrollArea* area = enclosingScrollArea(control)) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QWidget* viewport = area->viewport();
        const QPointF position = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent forwarded(position,
                              wheel->globalPosition(),
                              wheel->pixelDelta(),
                              wheel->angleDelta(),
                              wheel->buttons(),
                              wheel->modifiers(),
                              wheel->phase(),
                              wheel->inverted(),
                              wheel->source());
        QCoreApplication::sendEvent(viewport, &forwarded);
    }
    return true;
}

} // namespace ledrovo
