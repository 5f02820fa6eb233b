#pragma once

#include "data/database/tables/Tenants.h"
#include "data/services/CompanyProfile.h"
#include "platform/http/HttpClient.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

// Loads and saves the profile of a business: its tenants row, then the profile offered to the server with the
// signed-in user's token. The database work runs on the database worker; nothing here touches a widget.
//
//     const LoadedCompanyProfile loaded = co_await service->load(tenantId);
//     const std::optional<QString> serverFailure = co_await service->save(tenantId, profile, loaded.row.has_value());
class CompanyProfileService
{
public:
    // The signed-in user's access token, or none; and the server's address and time-outs.
    using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;
    using ServerOptions = std::function<HttpOptions()>;

    CompanyProfileService(AppDatabase& database, TokenSource accessToken, ServerOptions serverOptions);

    QCoro::Task<LoadedCompanyProfile> load(QString tenantId);
    // Inserts the row when none was stored, updates it otherwise (its id and creation time stay), both stamped
    // now; a failure of the local write throws. Then offers the profile to the server: answers that failure's
    // sentence for the user, or nothing when it went or there was no token to send it with.
    QCoro::Task<std::optional<QString>> save(QString tenantId, CompanyProfile profile, bool hasStoredRow);

private:
    QCoro::Task<std::optional<QString>> _offerToServer(CompanyProfile profile);

    AppDatabase& _database;
    TokenSource _accessToken;
    ServerOptions _serverOptions;
};

} // namespace ledrovo
