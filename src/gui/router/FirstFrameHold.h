#pragma once

// What a routed page's first frame waits for: a page that would draw a placeholder first and, a moment later, what it
// is for (a list's first rows, read on the database worker) holds its first frame until it is ready. The router's
// view keeps its last picture meanwhile, for at most maxHoldMs from the page's change, so a slow read still shows
// the placeholder soon. Made as a child of the routed page; lives on the UI thread.
//
//     auto* hold = new FirstFrameHold(screen);   // in the screen's constructor, as its read starts
//     ...   hold->release();                     // its rows are in (or the read failed)

#include <QObject>

class QWidget;

namespace ledrovo
{

class FirstFrameHold : public QObject
{
    Q_OBJECT

public:
    // About three frames: a read that answers later shows its placeholder first.
    static constexpr int maxHoldMs = 50;

    // Held from now on, until release().
    explicit FirstFrameHold(QWidget* page);

    bool isHeld() const { return _isHeld; }
    void release();

    // The hold of the page that still holds its frame; nullptr when it has none or let it go.
    static FirstFrameHold* heldBy(const QWidget* page);

signals:
    void released();

private:
    bool _isHeld = true;
};

} // namespace ledrovo
