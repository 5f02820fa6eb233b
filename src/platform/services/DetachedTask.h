#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace ledrovo
{

// Starts a task from a slot, an event handler or any other place that cannot await it, and logs through the
// application logger whatever the task lets escape, so that no exception crosses the event loop unseen. The
// task keeps running after this returns; it guards its own object across each wait.
//
//     connect(saveButton, &QPushButton::clicked, this, [this] { startDetached(save(), u"Saving the contact"_s); });
void startDetached(QCoro::Task<> task, QString context);

namespace detail
{
template <typename T>
QCoro::Task<> ignoringResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}
} // namespace detail

// The same for a task whose result nobody needs (a page pushed without waiting for what it hands back).
template <typename T>
void startDetached(QCoro::Task<T> task, QString context)
{
    startDetached(detail::ignoringResult(std::move(task)), std::move(context));
}

} // namespace ledrovo
