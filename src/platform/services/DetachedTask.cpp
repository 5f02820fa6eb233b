#include "platform/services/DetachedTask.h"

#include "platform/services/AppLogger.h"

#include <exception>

namespace ledrovo
{

namespace
{

QCoro::Task<> runLogged(QCoro::Task<> task, QString context)
{
    try {
        co_await std::move(task);
    } catch (...) {
        AppLogger::e(context, std::current_exception());
    }
}

} // namespace

void startDetached(QCoro::Task<> task, QString context)
{
    // The one place a task is dropped on purpose: the coroutine frame lives on until it finishes, and whatever
    // it throws is logged inside it.
    static_cast<void>(runLogged(std::move(task), std::move(context)));
}

} // namespace ledrovo
