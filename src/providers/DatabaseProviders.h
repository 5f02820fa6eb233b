#pragma once

// The long-lived objects every screen reads through the root scope: the one database, the repositories' shared
// HTTP client, and the current tenant id that every per-tenant provider watches.
//
//     std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
//     const std::optional<QString> tenantId = container.read(currentTenantIdProvider);   // none while resolving

#include "data/database/AppDatabase.h"
#include "platform/http/HttpClient.h"
#include "platform/state/Providers.h"

#include <QString>

#include <memory>
#include <optional>

namespace ledrovo
{

// Where the current tenant id comes from when no tenant is signed in: the stored setting, else a new UUID v4
// that is stored at once, so that every later start finds the same id.
QCoro::Task<QString> resolveTenantId(std::shared_ptr<AppDatabase> database, std::optional<QString> signedInTenantId);

// The database file in the documents directory, opened on its worker at the first statement; the connection
// closes when the last holder lets go (the repositories hold it as long as they live).
inline const Provider<std::shared_ptr<AppDatabase>> databaseProvider([](Ref&) {
    return std::make_shared<AppDatabase>();
});

// The repositories' client for the server: JSON headers, the session headers while signed in, and one token
// refresh on a 401.
std::shared_ptr<HttpClient> buildSharedHttpClient(Ref& ref);
inline const Provider<std::shared_ptr<HttpClient>> httpClientProvider(&buildSharedHttpClient);

// The id of the tenant the signed-in user works for; none while nobody is signed in (or the session is still
// being restored).
std::optional<QString> buildSignedInTenantId(Ref& ref);
inline const Provider<std::optional<QString>> signedInTenantIdProvider(&buildSignedInTenantId);

// Runs again on every change of the sign-in state and yields the tenant id to work with; while a tenant is
// signed in it stores that tenant's id as "current_tenant_id", so a later start without a session finds it.
QCoro::Task<QString> buildTenantInitializer(Ref& ref);
inline const FutureProvider<QString> tenantInitializerProvider(&buildTenantInitializer);

// The signed-in tenant's id; otherwise the initializer's id once it is known (none while it runs or when it
// failed). Every per-tenant data provider watches it.
std::optional<QString> buildCurrentTenantId(Ref& ref);
inline const Provider<std::optional<QString>> currentTenantIdProvider(&buildCurrentTenantId);

} // namespace ledrovo
