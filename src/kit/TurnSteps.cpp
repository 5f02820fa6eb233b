/*
 * Runs queued callbacks one per timeout of a zero-interval timer, oldest first. While a holder
 * widget is set, steps pile up without starting the timer, until its first paint event lets go of
 * them.
 */
#include "kit/TurnSteps.h"

#include <QEvent>

#include <algorithm>
#include <utility>

namespace ledrovo
{

TurnSteps::TurnSteps(QObject* parent)
    : QObject(parent)
{
    _turn.setSingleShot(true);
    _turn.setInterval(0);
    connect(&_turn, &QTimer::timeout, this, &TurnSteps::_runNext);
}

void TurnSteps::add(std::function<void()> step)
{
    addOnce(0, std::move(step));
}

void TurnSteps::addOnce(int key, std::function<void()> step)
{
    // Key 0 means no key, so plain steps are never dropped as duplicates.
    const bool isWaiting = key != 0
        && std::any_of(_steps.cbegin(), _steps.cend(), [key](const Step& waiting) { return waiting.key == key; });
    if (isWaiting)
        return;
    _steps.append({.key = key, .run = std::move(step)});
    if (!_holder)
        _turn.start();
}

void TurnSteps::clear()
{
    _steps.clear();
    _turn.stop();
}

void TurnSteps::holdUntilPainted(QWidget* widget)
{
    _holder = widget;
    _turn.stop();
    widget->installEventFilter(this);
}

bool TurnSteps::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _holder && event->type() == QEvent::Paint) {
        _holder->removeEventFilter(this);
        _holder = nullptr;
        // The first step runs in a turn after the one that paints.
        if (!_steps.isEmpty())
            _turn.start();
    }
    // Not consumed, so the widget still paints.
    return false;
}

void TurnSteps::_runNext()
{
    if (_steps.isEmpty())
        return;
    // Taken off first: the step may add others, or clear those left.
    const Step step = _steps.takeFirst();
    // The timer is armed before the step runs, so that a step calling clear or holdUntilPainted
    // can still stop it.
    if (!_steps.isEmpty())
        _turn.start();
    step.run();
}

} // namespace ledrovo
