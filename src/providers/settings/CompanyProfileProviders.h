#pragma once

// The company-profile service over the current database, offering saved profiles to the server with the
// signed-in user's token.
//
//     std::shared_ptr<CompanyProfileService> profiles = container.read(companyProfileServiceProvider);

#include "data/services/CompanyProfileService.h"
#include "platform/state/Providers.h"

#include <memory>

namespace ledrovo
{

std::shared_ptr<CompanyProfileService> buildCompanyProfileService(Ref& ref);

inline const Provider<std::shared_ptr<CompanyProfileService>>
    companyProfileServiceProvider(&buildCompanyProfileService);

} // namespace ledrovo
