#pragma once

#include "core/services/AuthService.h"
#include "platform/state/Providers.h"
#include "providers/AuthNotifier.h"

namespace ledrovo
{

// The one sign-in state of the application, over the account service's instance. Tests override it with a
// notifier over their own service.
inline const StateNotifierProvider<AuthNotifier> authProvider([](Ref&) {
    return std::make_shared<AuthNotifier>(AuthService::instance());
});

} // namespace ledrovo
