#pragma once

#include "support/TestSupport.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace testsupport
{

// waitUntil with room for a loaded machine and the sanitizers: for waits on the network or another process.
inline bool eventually(const std::function<bool()>& predicate)
{
    return waitUntil(predicate, 60000);
}

namespace detail
{

template <typename T>
QCoro::Task<> runToEnd(QCoro::Task<T>& task, std::optional<T>& result, std::exception_ptr& error, bool& done)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline QCoro::Task<> runToEnd(QCoro::Task<>& task, std::exception_ptr& error, bool& done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline QCoro::Task<> quitAfter(QCoro::Task<> running, QEventLoop& loop)
{
    co_await std::move(running);
    loop.quit();
}

// Runs the event loop until `done`, or throws when the time-out passes first.
inline void execUntil(QEventLoop& loop, const bool& done, int timeoutMs)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (!done)
        loop.exec();
    if (!done)
        throw std::runtime_error("the task did not finish in time");
}

} // namespace detail

// Runs a task to its end while pumping the event loop, and answers its value or rethrows its exception.
// (QCoro::waitFor of QCoro 0.8 never returns when the task throws.)
template <typename T>
T waitForTask(QCoro::Task<T> task, int timeoutMs = 60000)
{
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        QCoro::Task<> running = detail::runToEnd(task, error, done);
        if (!waitUntil([&done] { return done; }, timeoutMs))
            throw std::runtime_error("the task did not finish in time");
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::Task<> running = detail::runToEnd(task, result, error, done);
        if (!waitUntil([&done] { return done; }, timeoutMs))
            throw std::runtime_error("the task did not finish in time");
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

// waitForTask in an event loop of its own, which sleeps until the next event as the window's loop does. waitForTask
// polls, and each poll's pause adds up to a millisecond to every wait on the network or a worker: a benchmark that
// times a run's waits runs it here.
template <typename T>
T runInEventLoop(QCoro::Task<T> task, int timeoutMs = 600000)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        QCoro::Task<> watching = detail::quitAfter(detail::runToEnd(task, error, done), loop);
        detail::execUntil(loop, done, timeoutMs);
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::Task<> watching = detail::quitAfter(detail::runToEnd(task, result, error, done), loop);
        detail::execUntil(loop, done, timeoutMs);
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace testsupport
