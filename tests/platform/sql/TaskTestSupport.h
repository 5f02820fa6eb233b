#pragma once

// Driving coroutines from tests. QCoro::waitFor never returns when the awaited task throws, so a
// test that expects a failure awaits it through failureOf, which hands the exception back.

#include <QCoro/QCoroTask>

#include <exception>
#include <ostream>
#include <stdexcept>

// Readable QStrings in GoogleTest's failure messages.
inline void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}

namespace testsupport
{

// A task's outcome as a value (QCoro's own result type cannot hold an exception_ptr).
struct Failure
{
    std::exception_ptr error;
};

template <typename T>
std::exception_ptr failureOf(QCoro::Task<T> task)
{
    auto awaitFailure = [](QCoro::Task<T> awaited) -> QCoro::Task<Failure> {
        try {
            co_await awaited;
        } catch (...) {
            co_return Failure {std::current_exception()};
        }
        co_return Failure {};
    };
    return QCoro::waitFor(awaitFailure(std::move(task))).error;
}

// The message of the exception the task ends with, or "" when it succeeds.
template <typename T>
QString failureMessage(QCoro::Task<T> task)
{
    const std::exception_ptr failure = failureOf(std::move(task));
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace testsupport
