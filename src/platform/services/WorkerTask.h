#pragma once

// Runs a function on the thread pool and resumes the awaiting coroutine with its value, or rethrows the
// exception it threw unchanged (QtConcurrent alone would wrap a std::exception into QUnhandledException and lose
// its text). For file and rendering work that must not block the UI thread.
//
//     const QByteArray bytes = co_await runInWorker([path] { return readAll(path); });

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

#include <exception>
#include <memory>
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
    // The outcome travels behind a pointer: a future hands its result over as a copy, and a copy of a large
    // result (a parsed answer of thousands of rows) would be made on the waiting, window's thread.
    QFuture<std::shared_ptr<Outcome>> running = QtConcurrent::run([function = std::move(function)]() mutable {
        auto outcome = std::make_shared<Outcome>();
        try {
            if constexpr (std::is_void_v<Result>) {
                function();
                outcome->value = true;
            } else {
                outcome->value.emplace(function());
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
    const std::shared_ptr<Outcome> outcome = co_await running;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<Result>) {
        Result value = std::move(*outcome->value);
        co_return value;
    }
}

} // namespace ledrovo
