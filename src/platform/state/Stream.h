#pragma once

#include <QList>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace ledrovo
{

// A source of values over time (a watched query, a status feed) that stream providers subscribe to.
// Listening returns a StreamSubscription; dropping it cancels the subscription.
//
//     StreamController<int> counter;                       // the producer keeps the controller
//     StreamSubscription subscription = counter.stream().listen({[](const int& n) { use(n); }});
//     counter.add(1);
//     Stream<QList<Account>>::just({});                   // one value, then done

// Cancels a subscription when destroyed or when cancel() is called; move-only.
class StreamSubscription
{
public:
    StreamSubscription() = default;
    explicit StreamSubscription(std::function<void()> cancel)
        : _cancel(std::move(cancel))
    {
    }
    StreamSubscription(StreamSubscription&& other) noexcept
        : _cancel(std::exchange(other._cancel, nullptr))
    {
    }
    StreamSubscription& operator=(StreamSubscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            _cancel = std::exchange(other._cancel, nullptr);
        }
        return *this;
    }
    StreamSubscription(const StreamSubscription&) = delete;
    StreamSubscription& operator=(const StreamSubscription&) = delete;
    ~StreamSubscription() { cancel(); }

    void cancel()
    {
        if (auto cancelFunction = std::exchange(_cancel, nullptr))
            cancelFunction();
    }

private:
    std::function<void()> _cancel;
};

template <typename T>
class Stream
{
public:
    // What a subscriber is told; absent handlers are skipped.
    struct Listener
    {
        std::function<void(const T&)> onData;
        std::function<void(std::exception_ptr)> onError = {};
        std::function<void()> onDone = {};
    };
    using Subscribe = std::function<StreamSubscription(Listener)>;

    explicit Stream(Subscribe subscribe)
        : _subscribe(std::move(subscribe))
    {
    }

    StreamSubscription listen(Listener listener) const { return _subscribe(std::move(listener)); }

    // A stream that delivers one value at once and ends.
    static Stream just(T value)
    {
        return Stream([value = std::move(value)](Listener listener) {
            if (listener.onData)
                listener.onData(value);
            if (listener.onDone)
                listener.onDone();
            return StreamSubscription();
        });
    }

    // A stream that fails at once with the error.
    static Stream failed(std::exception_ptr error)
    {
        return Stream([error](Listener listener) {
            if (listener.onError)
                listener.onError(error);
            return StreamSubscription();
        });
    }

private:
    Subscribe _subscribe;
};

// The producing end of a broadcast stream: every current subscriber gets each value added from now on.
// Subscriptions may outlive the controller; they just receive nothing more.
template <typename T>
class StreamController
{
public:
    StreamController()
        : _state(std::make_shared<State>())
    {
    }
    StreamController(const StreamController&) = delete;
    StreamController& operator=(const StreamController&) = delete;
    ~StreamController() { close(); }

    Stream<T> stream() const
    {
        std::weak_ptr<State> weakState = _state;
        return Stream<T>([weakState](typename Stream<T>::Listener listener) {
            const std::shared_ptr<State> state = weakState.lock();
            if (!state || state->isClosed) {
                if (listener.onDone)
                    listener.onDone();
                return StreamSubscription();
            }
            const int id = ++state->lastId;
            state->listeners.append({id, std::move(listener)});
            return StreamSubscription([weakState, id] {
                if (const std::shared_ptr<State> liveState = weakState.lock())
                    liveState->listeners.removeIf([id](const Entry& entry) { return entry.id == id; });
            });
        });
    }

    void add(const T& value)
    {
        for (const Entry& entry : snapshot())
            if (entry.listener.onData)
                entry.listener.onData(value);
    }
    void addError(std::exception_ptr error)
    {
        for (const Entry& entry : snapshot())
            if (entry.listener.onError)
                entry.listener.onError(error);
    }
    void close()
    {
        if (_state->isClosed)
            return;
        _state->isClosed = true;
        for (const Entry& entry : snapshot())
            if (entry.listener.onDone)
                entry.listener.onDone();
        _state->listeners.clear();
    }
    bool hasListeners() const { return !_state->listeners.isEmpty(); }

private:
    struct Entry
    {
        int id;
        typename Stream<T>::Listener listener;
    };
    struct State
    {
        QList<Entry> listeners;
        int lastId = 0;
        bool isClosed = false;
    };

    // Listeners may cancel (or subscribe) while being told; tell the ones present when the event started.
    QList<Entry> snapshot() const { return _state->listeners; }

    std::shared_ptr<State> _state;
};

} // namespace ledrovo
