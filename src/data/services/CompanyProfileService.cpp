/*
 * Reads a business's profile from its tenants row and saves it in two steps, first locally and
 * then to the server. The local write decides whether a save succeeded: its failure is thrown,
 * while a server failure comes back as a text the caller can show. A save without a token
 * therefore ends like one the server accepted.
 */
#include "data/services/CompanyProfileService.h"

#include "data/api/ApiClient.h"
#include "data/database/AppDatabase.h"
#include "data/errors/ErrorMessages.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"

namespace ledrovo
{

CompanyProfileService::CompanyProfileService(AppDatabase& database,
                                             TokenSource accessToken,
                                             ServerOptions serverOptions)
    : _database(database)
    , _accessToken(std::move(accessToken))
    , _serverOptions(std::move(serverOptions))
{
}

QCoro::Task<LoadedCompanyProfile> CompanyProfileService::load(QString tenantId)
{
    const auto query = sql::select(_database.tenants()).where(QStringLiteral("id = ?"), tenantId);
    const std::optional<Tenant> row = co_await _database.getSingleOrNull(query);
    LoadedCompanyProfile loaded;
    if (row) {
        loaded.row = row;
        loaded.profile = CompanyProfile::fromTenant(*row);
    } else {
        // A default profile has an empty country, so the form's starting value is set here; the
        // currency already has its default from the struct.
        loaded.profile.country = QStringLiteral("السودان");
    }
    co_return loaded;
}

QCoro::Task<std::optional<QString>>
CompanyProfileService::save(QString tenantId, CompanyProfile profile, bool hasStoredRow)
{
    const QDateTime now = Clock::now();
    // The caller's flag alone picks between insert and update; it should come from whether load
    // found a row.
    if (hasStoredRow) {
        const TenantsCompanion row = profile.toUpdate(now);
        const auto where = sql::where(QStringLiteral("id = ?"), tenantId);
        co_await _database.update(_database.tenants(), row, where);
    } else {
        const TenantsCompanion row = profile.toInsert(tenantId, now);
        co_await _database.insert(_database.tenants(), row);
    }
    // Reached only after the local write has finished, so the server is not offered a profile that
    // failed to be stored.
    const std::optional<QString> serverFailure = co_await _offerToServer(profile);
    co_return serverFailure;
}

QCoro::Task<std::optional<QString>> CompanyProfileService::_offerToServer(CompanyProfile profile)
{
    // Fetching the token is inside the try as well: an exception from it must not escape save,
    // where it would look like a failed local write.
    try {
        const std::optional<QString> token = co_await _accessToken();
        if (!token || token->isEmpty()) {
            AppLogger::d(QStringLiteral("No auth token, skipping server sync"));
            co_return std::nullopt;
        }
        // The options are asked for at each save, so a changed server setting applies without
        // rebuilding the service.
        ApiClient client(token, _serverOptions());
        const QString path = QStringLiteral("/tenant");
        const Json body = profile.toServerBody();
        co_await client.patch(path, body);
        AppLogger::d(QStringLiteral("Tenant data synced to server"));
        co_return std::nullopt;
    } catch (const std::exception& error) {
        co_return ErrorMessages::report(QStringLiteral("Failed to sync to server"), error);
    }
}

} // namespace ledrovo
