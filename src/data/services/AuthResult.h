#pragma once

#include "data/api/ApiTenant.h"
#include "data/api/ApiUser.h"

#include <QString>

#include <optional>

namespace ledrovo
{

// The outcome of a log-in or a registration. Failure codes: "LOGIN_FAILED", "REGISTER_FAILED", "UNKNOWN".
struct AuthResult
{
    bool isSuccess = false;
    std::optional<ApiUser> user;
    std::optional<ApiTenant> tenant;
    QString errorCode;
    QString errorMessage; // English, or the server's own text
    QString errorMessageAr; // shown to the user

    static AuthResult success(ApiUser user, ApiTenant tenant)
    {
        return AuthResult {true, std::move(user), std::move(tenant), {}, {}, {}};
    }

    static AuthResult failure(QString code, QString message, QString messageAr)
    {
        return AuthResult {
            false, std::nullopt, std::nullopt, std::move(code), std::move(message), std::move(messageAr)};
    }
};

// The outcome of deleting the cloud account.
struct DeleteAccountResult
{
    bool isSuccess = false;
    QString message;
    QString messageAr;

    static DeleteAccountResult success(QString message, QString messageAr)
    {
        return DeleteAccountResult {true, std::move(message), std::move(messageAr)};
    }

    static DeleteAccountResult failure(QString message, QString messageAr)
    {
        return DeleteAccountResult {false, std::move(message), std::move(messageAr)};
    }
};

} // namespace ledrovo
