#include "providers/settings/CompanyProfileProviders.h"

#include "data/services/AuthService.h"
#include "providers/DatabaseProviders.h"
#include "providers/auth/AuthProvider.h"

namespace ledrovo
{

std::shared_ptr<CompanyProfileService> buildCompanyProfileService(Ref& ref)
{
    std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    std::shared_ptr<AuthService> account = ref.watch(authServiceProvider);
    // The token is asked for at each save: the signed-in user changes while the service lives.
    auto service = new CompanyProfileService(
        *database,
        [account]() -> QCoro::Task<std::optional<QString>> {
            const std::optional<QString> token = co_await account->getAccessToken();
            co_return token;
        },
        [account] { return account->httpClient().options(); });
    return std::shared_ptr<CompanyProfileService>(service, [database](CompanyProfileService* held) { delete held; });
}

} // namespace ledrovo
