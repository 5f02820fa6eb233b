#include "kit/TurnSteps.h"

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
    const bool isWaiting = key != 0
        && std::any_of(_steps.cbegin(), _steps.cend(), [key](const Step& waiting) { return waiting.key == key; });
    if (isWaiting)
        return;
    _steps.append({.key = key, .run = std::move(step)});
    _turn.start();
}

void TurnSteps::clear()
{
    _steps.clear();
    _turn.stop();
}

void TurnSteps::_runNext()
{
    if (_steps.isEmpty())
        return;
    // Taken off first: the step may add others, or clear those left.
    const Step step = _steps.takeFirst();
    if (!_steps.isEmpty())
        _turn.start();
    step.run();
}

} // namespace ledrovo
