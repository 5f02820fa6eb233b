/*
 * Passes the profile load and save on to the shared profile service, which is read from the
 * container once, at construction, and kept from then on.
 */
#include "providers/settings/CompanyProfileActions.h"

#include "platform/state/ProviderContainer.h"
#include "providers/settings/CompanyProfileProviders.h"

namespace ledrovo
{

CompanyProfileActions::CompanyProfileActions(ProviderContainer& container)
    : _profiles(container.read(companyProfileServiceProvider))
{
}

QCoro::Task<LoadedCompanyProfile> CompanyProfileActions::load(QString tenantId) const
{
    // The frame takes its own share of the service, so the load can finish after this object is
    // gone.
    std::shared_ptr<CompanyProfileService> profiles = _profiles;
    co_return co_await profiles->load(std::move(tenantId));
}

QCoro::Task<std::optional<QString>>
CompanyProfileActions::save(QString tenantId, CompanyProfile profile, bool hasStoredRow) const
{
    std::shared_ptr<CompanyProfileService> profiles = _profiles;
    co_return co_await profiles->save(std::move(tenantId), std::move(profile), hasStoredRow);
}

} // namespace ledrovo
