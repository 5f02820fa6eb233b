/*
 * Converts a token pair between JSON and its struct, with the same four keys in both directions.
 * An absent token does not stop the reading: it comes out as empty text.
 */
#include "data/api/ApiToken.h"

#include "data/api/ApiJson.h"

namespace ledrovo
{

namespace
{
constexpr const char* tokenRecord = "ApiToken";
}

ApiToken ApiToken::fromJson(const Json& json)
{
    apijson::requireObject(json, tokenRecord);
    ApiToken token;
    token.accessToken = apijson::text(json, tokenRecord, "access_token", QString());
    token.refreshToken = apijson::text(json, tokenRecord, "refresh_token", QString());
    token.tokenType = apijson::text(json, tokenRecord, "token_type", QStringLiteral("bearer"));
    // A length of time, not a moment of expiry; an answer without the key counts as one hour.
    token.expiresInSeconds = apijson::wholeNumber(json, tokenRecord, "expires_in", 3600);
    return token;
}

Json ApiToken::toJson() const
{
    Json json = Json::object();
    json["access_token"] = toUtf8(accessToken);
    json["refresh_token"] = toUtf8(refreshToken);
    json["token_type"] = toUtf8(tokenType);
    json["expires_in"] = expiresInSeconds;
    return json;
}

} // namespace ledrovo
