#pragma once

#include "data/services/AuthResult.h"
#include "platform/state/StateNotifier.h"
#include "providers/auth/AuthState.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace ledrovo
{

class AuthService;

// Drives the account service and publishes the sign-in state. Every operation first sets Loading, so the sign-in
// guard shows its loading page while the call runs. Operations are not serialised: the state ends as the last
// one to finish leaves it. UI thread only.
class AuthNotifier : public StateNotifier<AuthState>
{
    Q_OBJECT

public:
    // Starts restoring the stored session at once, without waiting. The service must outlive the notifier.
    explicit AuthNotifier(AuthService& service);
    // The same, keeping the service alive as long as the notifier.
    explicit AuthNotifier(std::shared_ptr<AuthService> service);

    QCoro::Task<bool> login(QString email, QString password);
    QCoro::Task<bool> registerAccount(
        QString email, QString password, QString fullName, QString businessName, std::optional<QString> phone);
    QCoro::Task<> logout();
    QCoro::Task<DeleteAccountResult> deleteAccount();
    void clearError();

private:
    QCoro::Task<> _initialize();
    // Sets the state after a log-in or registration; answers whether it signed in.
    bool _applyResult(const AuthResult& result);
    static AuthState unauthenticated(std::optional<QString> message = {}, std::optional<QString> messageAr = {});

    std::shared_ptr<AuthService> _ownedService;
    AuthService& _service;
};

} // namespace ledrovo
