#include "data/api/ApiTenant.h"

#include "data/api/ApiJson.h"

namespace ledrovo
{

namespace
{
constexpr const char* record = "ApiTenant";
}

ApiTenant ApiTenant::fromJson(const Json& json, const QDateTime& now)
{
    apijson::requireObject(json, record);
    ApiTenant tenant;
    tenant.id = apijson::text(json, record, "id", QString());
    tenant.name = apijson::text(json, record, "name", QString());
    tenant.nameAr = apijson::optionalText(json, record, "name_ar");
    tenant.currencyCode = apijson::text(json, record, "currency_code", QStringLiteral("SDG"));
    tenant.isActive = apijson::boolean(json, record, "is_active", true);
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
