/*
 * Reads a user account from a JSON object and writes it back under the same keys. The whole value
 * is checked to be an object first, then each field is read with its own default, so a short
 * answer still gives a complete user.
 */
#include "data/api/ApiUser.h"

#include "data/api/ApiJson.h"

namespace ledrovo
{

namespace
{
constexpr const char* userRecord = "ApiUser";
}

ApiUser ApiUser::fromJson(const Json& json, const QDateTime& now)
{
    apijson::requireObject(json, userRecord);
    ApiUser user;
    user.id = apijson::text(json, userRecord, "id", QString());
    user.tenantId = apijson::text(json, userRecord, "tenant_id", QString());
    user.email = apijson::text(json, userRecord, "email", QString());
    user.fullName = apijson::text(json, userRecord, "full_name", QString());
    user.phone = apijson::optionalText(json, userRecord, "phone");
    user.role = apijson::text(json, userRecord, "role", QStringLiteral("user"));
    user.isActive = apijson::boolean(json, userRecord, "is_active", true);
    // The two flags default in opposite directions: without its key a user counts as active, but
    // not as verified.
    user.isVerified = apijson::boolean(json, userRecord, "is_verified", false);
    user.createdAt = apijson::dateTime(json, "created_at", now);
    return user;
}

Json ApiUser::toJson() const
{
    Json json = Json::object();
    json["id"] = toUtf8(id);
    json["tenant_id"] = toUtf8(tenantId);
    json["email"] = toUtf8(email);
    json["full_name"] = toUtf8(fullName);
    json["phone"] = apijson::optionalTextJson(phone);
    json["role"] = toUtf8(role);
    json["is_active"] = isActive;
    json["is_verified"] = isVerified;
    json["created_at"] = apijson::isoText(createdAt);
    return json;
}

} // namespace ledrovo
