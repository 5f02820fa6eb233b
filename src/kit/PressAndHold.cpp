/*
 * Watches a widget's mouse events and times the left button: a press starts the timer, a drag or
 * release stops it, and running out emits held(). A context menu request emits the same signal at
 * once.
 */
#include "kit/PressAndHold.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ledrovo
{

PressAndHold::PressAndHold(QWidget* widget)
    : QObject(widget)
    , _widget(widget)
{
    _timer.setSingleShot(true);
    _timer.setInterval(holdMs);
    connect(&_timer, &QTimer::timeout, this, [this] {
        // Set before the signal, so the release that follows is recognised as the end of a hold.
        _isHolding = true;
        emit held(_pressedAt);
    });
    widget->installEventFilter(this);
}

bool PressAndHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            _pressedAt = press->position().toPoint();
            _isHolding = false;
            _timer.start();
        }
        return false;
    }
    case QEvent::MouseMove: {
        // With a drag distance of 10, a move of 6 across and 5 down counts as 11 and cancels the
        // hold.
        const auto* move = static_cast<QMouseEvent*>(event);
        // A drag (a scroll on a touch screen) is not a hold.
        if (_timer.isActive()
            && (move->position().toPoint() - _pressedAt).manhattanLength() > QApplication::startDragDistance())
            _timer.stop();
        return false;
    }
    case QEvent::MouseButtonRelease:
        _timer.stop();
        // Only a release after a full hold is swallowed; a short click reaches the widget.
        if (_isHolding) {
            _isHolding = false;
            return true;
        }
        return false;
    case QEvent::ContextMenu:
        // Stopping the timer keeps one gesture from being reported twice.
        _timer.stop();
        emit held(static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    default:
        return false;
    }
}

} // namespace ledrovo
