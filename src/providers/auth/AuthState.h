#pragma once

#include "data/api/ApiTenant.h"
#include "data/api/ApiUser.h"

#include <QString>

#include <optional>

namespace ledrovo
{

enum class AuthStatus
{
    Unknown,
    Loading,
    Authenticated,
    Unauthenticated,
};

// Where the sign-in to the cloud account stands; user and tenant are set with Authenticated.
struct AuthState
{
    AuthStatus status = AuthStatus::Unknown;
    std::optional<ApiUser> user;
    std::optional<ApiTenant> tenant;
    std::optional<QString> errorMessage; // English, or the server's own text
    std::optional<QString> errorMessageAr; // shown to the user

    bool operator==(const AuthState&) const = default;
};

} // namespace ledrovo
