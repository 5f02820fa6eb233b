#pragma once

#include "platform/http/Json.h"

#include <QString>

namespace ledrovo
{

// The token pair of a log-in, registration or refresh answer.
struct ApiToken
{
    QString accessToken;
    QString refreshToken;
    QString tokenType = QStringLiteral("bearer");
    qint64 expiresInSeconds = 3600;

    static ApiToken fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const ApiToken&) const = default;
};

} // namespace ledrovo
