#pragma once

// Driving coroutines from tests: a test that expects a failure awaits the task through failureOf,
// which hands the exception back.

#include "support/WaitForTask.h"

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

// The exception the task ends with; none when it ends well.
template <typename T>
std::exception_ptr failureOf(QCoro::Task<T> task)
{
    try {
        waitForTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return {};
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
