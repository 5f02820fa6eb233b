#pragma once

#include "data/services/AuthService.h"
#include "platform/state/Providers.h"
#include "providers/auth/AuthNotifier.h"

#include <memory>

namespace ledrovo
{

// The account service of the root scope, over the program's secure store and the build-time server address.
// Tests override it with a service over their own store and server.
inline const Provider<std::shared_ptr<AuthService>> authServiceProvider([](Ref&) {
    return std::make_shared<AuthService>(SecureStore::shared());
});

// The one sign-in state of the application, over the account service.
inline const StateNotifierProvider<AuthNotifier> authProvider([](Ref& ref) {
    return std::make_shared<AuthNotifier>(ref.watch(authServiceProvider));
});

} // namespace ledrovo
