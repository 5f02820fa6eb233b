/*
 * Reads a tenant from a JSON object and writes it back under the same keys. Keys that are absent
 * or null take defaults on the way in, so an empty object gives an active tenant with the default
 * currency, created at the moment the caller passes as `now`.
 */
#include "data/api/ApiTenant.h"

#include "data/api/ApiJson.h"
#include "platform/money/BookCurrency.h"

namespace ledrovo
{

namespace
{
constexpr const char* tenantRecord = "ApiTenant";
}

ApiTenant ApiTenant::fromJson(const Json& json, const QDateTime& now)
{
    // Comes before the key readers, so a value that is no object is dealt with as a whole first.
    apijson::requireObject(json, tenantRecord);
    ApiTenant tenant;
    tenant.id = apijson::text(json, tenantRecord, "id", QString());
    tenant.name = apijson::text(json, tenantRecord, "name", QString());
    tenant.nameAr = apijson::optionalText(json, tenantRecord, "name_ar");
    tenant.currencyCode = apijson::text(json, tenantRecord, "currency_code", QString(BookCurrency::defaultCode));
    tenant.isActive = apijson::boolean(json, tenantRecord, "is_active", true);
    tenant.createdAt = apijson::dateTime(json, "created_at", now);
    return tenant;
}

Json ApiTenant::toJson() const
{
    Json json = Json::object();
    json["id"] = toUtf8(id);
    json["name"] = toUtf8(name);
    json["name_ar"] = apijson::optionalTextJson(nameAr);
    json["currency_code"] = toUtf8(currencyCode);
    json["is_active"] = isActive;
    json["created_at"] = apijson::isoText(createdAt);
    return json;
}

} // namespace ledrovo
