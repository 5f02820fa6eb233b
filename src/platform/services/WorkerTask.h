#pragma once

// Runs a function on the thread pool and resumes the awaiting coroutine with its value, or rethrows the
// exception it threw unchanged (QtConcurrent alone would wrap a std::exception into QUnhandledException and lose
// its text). For file and rendering work that must not block the UI thread.
//
//     const QByteArray bytes = co_await runInWorker([path] { return readAll(path); });

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

#include <exception>
#include <optional>
#include <type_traits>

namespace ledrovo
{

template <typename Function>
QCoro::Task<std::invoke_result_t<Function>> runInWorker(Function function)
{
    using Result = std::invoke_result_t<Function>;
    struct Outcome
    {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value {};
        std::exception_ptr error;
    };
    QFuture<Outcome> running = QtConcurrent::run([function = std::move(function)]() mutable {
        Outcome outcome;
        try {
            if constexpr (std::is_void_v<Result>) {
                function();
                outcome.value = true;
            } else {
                outcome.value.emplace(function());
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    Outcome outcome = co_await running;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<Result>) {
        Result value = std::move(*outcome.value);
        co_return value;
    }
}

} // namespace ledrovo
