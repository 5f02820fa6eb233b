#pragma once

#include "presentation/screens/auth/LoginScreen.h"
#include "providers/auth/AuthState.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace ledrovo
{

class ProviderContainer;

class AuthNotifier;

// Stands between the root widget and the routed application and shows, by the sign-in state: the loading page
// (unknown, loading), a sign-in navigator with the log-in and register screens (unauthenticated), or the
// application (authenticated). Its first page appears at once; each later change of status cross-fades in 300 ms.
// The application is only hidden, never rebuilt, so the router keeps its location; the navigator and the loading
// page are built anew each time.
class AuthGuard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fadeMs = 300;

    // When the guard starts following the sign-in state, which starts the restore of the stored session: at once,
    // or when watchSignIn() is called (the loading page shows until then).
    enum class Watch
    {
        now,
        later,
    };

    AuthGuard(ProviderContainer& container,
              QWidget* routedApplication,
              QWidget* parent = nullptr,
              Watch watch = Watch::now);

    // Follows the sign-in state from now on; once.
    void watchSignIn();

    // "loading", "auth_navigator" or "app".
    QString currentKey() const { return _currentKey; }
    QWidget* currentChild() const { return _current; }

private:
    void _show(const AuthState& state);
    QWidget* _buildNavigator(const AuthState& state);

    ProviderContainer& _container;
    AuthNotifier* _notifier = nullptr;
    QStackedLayout* _layout;
    QPointer<QWidget> _application;
    QPointer<QWidget> _current;
    QString _currentKey;
    // What the last log-in screen held when it was left; forgotten once signed in.
    std::optional<LoginScreen::Typed> _typed;
};

} // namespace ledrovo
