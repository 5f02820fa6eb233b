#pragma once

#include "support/TestSupport.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace testsupport
{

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

} // namespace testsupport
