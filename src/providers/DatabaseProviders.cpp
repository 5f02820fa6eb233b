/*
 * Settles which tenant id the application works with and ties the shared HTTP client to the
 * account service it needs. The sign-in state yields an id or none; the initializer stores that id
 * or falls back to a stored or generated one; the current id is put together from both. A
 * signed-in id is therefore there at once, while a fallback id waits for the database.
 */
#include "providers/DatabaseProviders.h"

#include "data/services/AuthService.h"
#include "data/services/SharedClientAuthInterceptor.h"
#include "platform/services/AppLogger.h"
#include "providers/auth/AuthProvider.h"

#include <QUuid>

namespace ledrovo
{

QCoro::Task<QString> resolveTenantId(std::shared_ptr<AppDatabase> database, std::optional<QString> signedInTenantId)
{
    if (signedInTenantId) {
        co_await database->setSetting(*signedInTenantId);
        AppLogger::d(QStringLiteral("Using authenticated tenant ID: ") + *signedInTenantId);
        co_return *signedInTenantId;
    }
    try {
        const std::optional<QString> stored = co_await database->getSetting();
        // An empty stored value counts as missing and is replaced below.
        if (stored && !stored->isEmpty()) {
            AppLogger::d(QStringLiteral("Loaded stored tenant ID: ") + *stored);
            co_return *stored;
        }
        const QString generated = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Stored before it is returned: if the write fails, the new id is never handed out.
        co_await database->setSetting(generated);
        AppLogger::w(QStringLiteral("No tenant ID found, generated fallback: ") + generated);
        co_return generated;
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Failed to resolve the tenant ID"), error);
        // Rethrown so that the initializer's provider ends in an error, which buildCurrentTenantId
        // reports as no tenant.
        throw;
    }
}

std::shared_ptr<HttpClient> buildSharedHttpClient(Ref& ref)
{
    // The client's interceptor refers to the account service: the client keeps it alive.
    std::shared_ptr<AuthService> account = ref.watch(authServiceProvider);
    std::unique_ptr<HttpClient> client = createSharedHttpClient(*account);
    // The deleter still holds the account service while it deletes the client, so the client goes
    // first.
    return std::shared_ptr<HttpClient>(client.release(), [account](HttpClient* released) { delete released; });
}

std::optional<QString> buildSignedInTenantId(Ref& ref)
{
    const AuthState state = ref.watch(authProvider);
    // Both are required: an authenticated state without a tenant also leads to the fallback id.
    if (state.status != AuthStatus::Authenticated || !state.tenant)
        return std::nullopt;
    return state.tenant->id;
}

QCoro::Task<QString> buildTenantInitializer(Ref& ref)
{
    // Watch everything before the first suspension: the Ref is only valid while the builder runs.
    std::optional<QString> signedInTenantId = ref.watch(signedInTenantIdProvider);
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    return resolveTenantId(std::move(database), std::move(signedInTenantId));
}

std::optional<QString> buildCurrentTenantId(Ref& ref)
{
    const std::optional<QString> signedInTenantId = ref.watch(signedInTenantIdProvider);
    if (signedInTenantId) {
        // Not watched: its result would only repeat this id, but reading it lets it store the id.
        ref.read(tenantInitializerProvider);
        return signedInTenantId;
    }
    // With "t1" stored and nobody signed in, this gives none while the read runs, then runs again
    // and gives "t1".
    const AsyncValue<QString> initialized = ref.watch(tenantInitializerProvider);
    if (initialized.hasError())
        AppLogger::e(QStringLiteral("The current tenant ID is unknown"), initialized.error());
    if (const QString* tenantId = initialized.valueOrNull())
        return *tenantId;
    return std::nullopt;
}

} // namespace ledrovo
