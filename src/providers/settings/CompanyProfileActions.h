#pragma once

// What the company settings screen reads and writes, without a widget: the current business's profile, and its
// save (the tenants row, then the profile offered to the server with the signed-in user's token).
//
//     CompanyProfileActions profiles(container);
//     const LoadedCompanyProfile loaded = co_await profiles.load(tenantId);
//     const std::optional<QString> serverFailure = co_await profiles.save(tenantId, typed, loaded.row.has_value());

#include "data/services/CompanyProfile.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace ledrovo
{

class CompanyProfileService;
class ProviderContainer;

class CompanyProfileActions
{
public:
    explicit CompanyProfileActions(ProviderContainer& container);

    QCoro::Task<LoadedCompanyProfile> load(QString tenantId) const;
    // A failure of the local write throws; a failure to reach the server is answered as the user's sentence.
    QCoro::Task<std::optional<QString>> save(QString tenantId, CompanyProfile profile, bool hasStoredRow) const;

private:
    std::shared_ptr<CompanyProfileService> _profiles;
};

} // namespace ledrovo
