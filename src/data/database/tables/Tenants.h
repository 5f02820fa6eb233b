/*
 * This table is the root that the tenant_id columns of other tables name, so it has no tenant_id
 * itself, and it leaves out the version and is_synced columns of the syncable tables. Only the id
 * and the two company names declare a length. For the other text columns textLimit falls back to
 * freeTextLimit: "company_name" gives 255 and "email" gives the free text limit. Country and
 * currency have defaults, while both timestamps must be supplied.
 */
#pragma once

// The company profile of each business (tenant) whose rows share the database file.

#include "platform/money/BookCurrency.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_TENANTS_COLUMNS(COLUMN)                                                         \
    COLUMN(QString,                id,                 "id",                  maxLength(36))    \
    COLUMN(QString,                companyName,        "company_name",        maxLength(255))   \
    COLUMN(std::optional<QString>, companyNameAr,      "company_name_ar",     maxLength(255))   \
    COLUMN(std::optional<QString>, logoPath,           "logo_path",           plain())          \
    COLUMN(std::optional<QString>, email,              "email",               plain())          \
    COLUMN(std::optional<QString>, phone,              "phone",               plain())          \
    COLUMN(std::optional<QString>, address,            "address",             plain())          \
    COLUMN(std::optional<QString>, city,               "city",                plain())          \
    COLUMN(QString,                country,            "country",             withDefault(QStringLiteral("Sudan"))) \
    COLUMN(std::optional<QString>, taxNumber,          "tax_number",          plain())          \
    COLUMN(std::optional<QString>, commercialRegister, "commercial_register", plain())          \
    COLUMN(QString,                currency,           "currency",            withDefault(QString(BookCurrency::defaultCode))) \
    COLUMN(std::optional<QString>, website,            "website",             plain())          \
    COLUMN(std::optional<QString>, industry,           "industry",            plain())          \
    COLUMN(QDateTime,              createdAt,          "created_at",          plain())          \
    COLUMN(QDateTime,              updatedAt,          "updated_at",          plain())
// clang-format on

LEDROVO_SQL_TABLE(Tenant, TenantsCompanion, TenantsTable, "tenants", LEDROVO_TENANTS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Tenant::keys()
{
    // The id is the sole key, so two tenants may have the same company name or tax number. Code
    // that looks a tenant up by either must allow for several matches.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
