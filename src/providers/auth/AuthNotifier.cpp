/*
 * Runs the account service's operations and turns their outcomes into AuthState. Construction
 * starts the restore of the session; log-in and registration both end in _applyResult, while
 * log-out and account deletion set their final state themselves. The notifier can be deleted while
 * the service works, so each coroutine takes a QPointer to it before waiting and tests that before
 * touching the state again.
 */
#include "providers/auth/AuthNotifier.h"

#include "data/services/AuthService.h"
#include "platform/services/AppLogger.h"
#include "platform/services/DetachedTask.h"

#include <QPointer>

namespace ledrovo
{

namespace
{

AuthState loading()
{
    // Holds no user, tenant or message, so publishing it also clears those of the previous state.
    return AuthState {AuthStatus::Loading, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

AuthNotifier::AuthNotifier(AuthService& service)
    : StateNotifier(AuthState {})
    , _service(service)
{
    // A QCoro task runs at once up to its first suspension, so the state has already left Unknown
    // when the constructor returns.
    startDetached(_initialize(), QStringLiteral("Restoring the stored session"));
}

// The member order matters: _ownedService is declared before _service and so is set first. The
// other way round, the reference would be bound through a pointer not yet constructed.
AuthNotifier::AuthNotifier(std::shared_ptr<AuthService> service)
    : StateNotifier(AuthState {})
    , _ownedService(std::move(service))
    , _service(*_ownedService)
{
    startDetached(_initialize(), QStringLiteral("Restoring the stored session"));
}

// Called without arguments it means signed out with no error to show.
AuthState AuthNotifier::unauthenticated(std::optional<QString> message, std::optional<QString> messageAr)
{
    return AuthState {
        AuthStatus::Unauthenticated, std::nullopt, std::nullopt, std::move(message), std::move(messageAr)};
}

QCoro::Task<> AuthNotifier::_initialize()
{
    QPointer<AuthNotifier> self(this);
    // The restore goes on inside the service after this notifier may be gone (a scope closed while the secure
    // store answers): an owned service stays alive until it ends.
    const std::shared_ptr<AuthService> keepAlive = _ownedService;
    // Taken from the member before the wait. With the constructor that takes a reference,
    // keepAlive is null and the caller answers for the service's lifetime.
    AuthService& service = _service;
    setState(loading());
    AppLogger::d(QStringLiteral("AuthProvider: Starting initialize..."));
    // AuthService::initialize never throws, and a coroutine started from a constructor has nobody to throw to.
    const bool hasAuth = co_await service.initialize();
    AppLogger::d(QStringLiteral("AuthProvider: initialize() returned hasAuth=")
                 + (hasAuth ? QStringLiteral("true") : QStringLiteral("false")));
    if (!self)
        co_return;
    // No session is a plain signed-out state without a message. A session reported as restored
    // still needs both a user and a tenant; if either is missing, the state carries an error
    // instead.
    if (!hasAuth) {
        setState(unauthenticated());
    } else if (!_service.currentUser() || !_service.currentTenant()) {
        setState(unauthenticated(QStringLiteral("Failed to restore session"), QStringLiteral("فشل استعادة الجلسة")));
    } else {
        setState(AuthState {
            AuthStatus::Authenticated, _service.currentUser(), _service.currentTenant(), std::nullopt, std::nullopt});
    }
}

bool AuthNotifier::_applyResult(const AuthResult& result)
{
    if (result.isSuccess) {
        setState(AuthState {AuthStatus::Authenticated, result.user, result.tenant, std::nullopt, std::nullopt});
        return true;
    }
    // A refusal leaves neither user nor tenant in the state, only the two messages.
    setState(unauthenticated(result.errorMessage, result.errorMessageAr));
    return false;
}

QCoro::Task<bool> AuthNotifier::login(QString email, QString password)
{
    QPointer<AuthNotifier> self(this);
    setState(loading());
    const AuthResult result = co_await _service.login(std::move(email), std::move(password));
    // The caller still learns the outcome, but nothing is published: _applyResult would run on a
    // deleted object.
    if (!self)
        co_return result.isSuccess;
    co_return _applyResult(result);
}

QCoro::Task<bool> AuthNotifier::registerAccount(
    QString email, QString password, QString fullName, QString businessName, std::optional<QString> phone)
{
    QPointer<AuthNotifier> self(this);
    setState(loading());
    const AuthResult result = co_await _service.registerAccount(
        std::move(email), std::move(password), std::move(fullName), std::move(businessName), std::move(phone));
    if (!self)
        co_return result.isSuccess;
    co_return _applyResult(result);
}

QCoro::Task<> AuthNotifier::logout()
{
    QPointer<AuthNotifier> self(this);
    setState(loading());
    co_await _service.logout();
    if (self)
        setState(unauthenticated());
}

QCoro::Task<DeleteAccountResult> AuthNotifier::deleteAccount()
{
    QPointer<AuthNotifier> self(this);
    setState(loading());
    DeleteAccountResult result = co_await _service.deleteAccount();
    // The result is returned in full either way; only the state change depends on the notifier
    // being alive.
    if (self) {
        setState(result.isSuccess ? unauthenticated() : unauthenticated(result.message, result.messageAr));
    }
    co_return result;
}

void AuthNotifier::clearError()
{
    // Acts only while a message is set. The signed-in states built here carry none, so calling
    // this then does not sign the user out.
    if (state().errorMessage)
        setState(unauthenticated());
}

} // namespace ledrovo
