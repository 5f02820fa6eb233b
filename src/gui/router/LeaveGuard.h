#pragma once

#include <QObject>

#include <functional>

namespace ledrovo
{

// A part of a page that may hold work not saved yet. The router finds it among the children of the top page
// before pop() or go() would close that page, and lets the page go at once only when it says so; otherwise the
// guard asks the user and calls `leave` if the page may go after all (the router then tries again).
class LeaveGuard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool canLeaveQuietly() const = 0;
    // Called only when canLeaveQuietly() is false. `leave` is to be called at most once, after which
    // canLeaveQuietly() must answer true.
    virtual void askToLeave(std::function<void()> leave) = 0;
};

} // namespace ledrovo
