#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace ledrovo
{

// The state of a value that arrives later: loading, data, or the error that stopped it. Future and stream
// providers hold one; screens render it.
//
//     const AsyncValue<QList<Account>> accounts = container.read(accountsProvider);
//     accounts.when([&](const QList<Account>& rows) { showRows(rows); },
//                   [&] { showSpinner(); },
//                   [&](const QString& error) { showText(QStringLiteral("Error: ") + error); });
template <typename T>
class AsyncValue
{
public:
    using ValueType = T;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue result;
        result._value = std::move(value);
        return result;
    }
    static AsyncValue error(std::exception_ptr error)
    {
        AsyncValue result;
        result._error = std::move(error);
        return result;
    }

    bool isLoading() const { return !_value && !_error; }
    bool hasData() const { return _value.has_value(); }
    bool hasError() const { return _error != nullptr; }

    // The data; throws std::logic_error when there is none (ask hasData first).
    const T& value() const
    {
        if (!_value)
            throw std::logic_error("AsyncValue has no data");
        return *_value;
    }
    const T* valueOrNull() const { return _value ? &*_value : nullptr; }
    T valueOr(T fallback) const { return _value ? *_value : std::move(fallback); }

    std::exception_ptr error() const { return _error; }
    // The error's what() text, empty when there is no error.
    QString errorText() const
    {
        if (!_error)
            return {};
        try {
            std::rethrow_exception(_error);
        } catch (const std::exception& exception) {
            return QString::fromUtf8(exception.what());
        } catch (...) {
            return QStringLiteral("unknown error");
        }
    }

    // Calls the one handler that matches the state and returns what it returns.
    template <typename OnData, typename OnLoading, typename OnError>
    auto when(OnData&& onData, OnLoading&& onLoading, OnError&& onError) const
    {
        if (_value)
            return onData(*_value);
        if (_error)
            return onError(errorText());
        return onLoading();
    }

private:
    AsyncValue() = default;

    std::optional<T> _value;
    std::exception_ptr _error;
};

} // namespace ledrovo
