#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ledrovo
{

// Work split over the turns of the event loop: each step runs in a turn of its own, in the order added, so that a
// screen that builds or draws a lot while it opens holds the window no longer than one part of it at a time.
//
//     _steps = new TurnSteps(this);
//     _steps->add([this] { _buildTable(); });
//     _steps->add([this] { _drawRows(); });
class TurnSteps : public QObject
{
    Q_OBJECT

public:
    explicit TurnSteps(QObject* parent);

    // Runs `step` after those waiting, from the next turn on.
    void add(std::function<void()> step);
    // The same, unless a step added under `key` is still waiting: it draws what stands by the time it runs.
    void addOnce(int key, std::function<void()> step);
    // Drops the steps still waiting: what they were for has changed.
    void clear();
    bool isPending() const { return !_steps.isEmpty(); }
    // Runs no step before `widget` is first painted, so that what the steps build comes after the first frame
    // that shows it rather than in it, however soon that frame comes. A widget that never shows holds them for
    // good: name one that every width shows.
    void holdUntilPainted(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Step
    {
        int key = 0;
        std::function<void()> run;
    };

    void _runNext();

    QList<Step> _steps;
    QTimer _turn;
    QPointer<QWidget> _holder;
};

} // namespace ledrovo
