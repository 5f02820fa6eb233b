#pragma once

#include <QObject>

#include <utility>

namespace ledrovo
{

// The non-template base of StateNotifier: the signal that the state changed.
class StateNotifierBase : public QObject
{
    Q_OBJECT

signals:
    void stateChanged();
};

// An object that owns one piece of state and changes it through its own methods; its provider
// (StateNotifierProvider) rebuilds watchers whenever setState runs.
//
//     class CartNotifier : public StateNotifier<Cart>
//     {
//     public:
//         CartNotifier() : StateNotifier(Cart{}) {}
//         void add(const Product& product) { Cart next = state(); next.lines.append(product); setState(next); }
//     };
//     inline const StateNotifierProvider<CartNotifier> cartProvider([](Ref&) {
//         return std::make_shared<CartNotifier>();
//     });
//     container.notifier(cartProvider).add(product);   // container.read(cartProvider) gives the Cart
template <typename S>
class StateNotifier : public StateNotifierBase
{
public:
    using State = S;

    explicit StateNotifier(S initialState)
        : _state(std::move(initialState))
    {
    }

    const S& state() const { return _state; }

protected:
    void setState(S state)
    {
        _state = std::move(state);
        emit stateChanged();
    }

private:
    S _state;
};

} // namespace ledrovo
