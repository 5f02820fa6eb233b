#include "providers/CompanyProfileProviders.h"

#include "core/services/AuthService.h"
#include "providers/DatabaseProviders.h"

namespace ledrovo
{

std::shared_ptr<CompanyProfileService> buildCompanyProfileService(Ref& ref)
{
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    // The account service is asked at each save: the signed-in user (and so the token) changes while the
    // service lives.
    auto service = new CompanyProfileService(
        *database,
        []() -> QCoro::Task<std::optional<QString>> {
            const std::optional<QString> token = co_await AuthService::instance().getAccessToken();
            co_return token;
        },
        [] { return AuthService::instance().httpClient().options(); });
    return std::shared_ptr<CompanyProfileService>(service, [database](CompanyProfileService* held) { delete held; });
}

} // namespace ledrovo
