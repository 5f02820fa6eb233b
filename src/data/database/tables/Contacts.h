#pragma once

// The tenant's customers and suppliers.

#include "data/database/tables/SyncColumns.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_CONTACTS_COLUMNS(COLUMN)                                                        \
    COLUMN(QString,                  id,                  "id",                    maxLength(36))  \
    COLUMN(QString,                  tenantId,            "tenant_id",             maxLength(36))  \
    COLUMN(QString,                  name,                "name",                  maxLength(255)) \
    COLUMN(std::optional<QString>,   nameAr,              "name_ar",               maxLength(255)) \
    COLUMN(QString,                  contactType,         "contact_type",          maxLength(20))  \
    COLUMN(std::optional<QString>,   code,                "code",                  maxLength(20))  \
    COLUMN(std::optional<QString>,   phone,               "phone",                 maxLength(20))  \
    COLUMN(std::optional<QString>,   mobile,              "mobile",                maxLength(20))  \
    COLUMN(std::optional<QString>,   email,               "email",                 maxLength(255)) \
    COLUMN(std::optional<QString>,   address,             "address",               plain())        \
    COLUMN(std::optional<QString>,   city,                "city",                  maxLength(100)) \
    COLUMN(std::optional<QString>,   country,             "country",               maxLength(100)) \
    COLUMN(std::optional<QString>,   taxNumber,           "tax_number",            maxLength(50))  \
    COLUMN(std::optional<QString>,   receivableAccountId, "receivable_account_id", maxLength(36))  \
    COLUMN(std::optional<QString>,   payableAccountId,    "payable_account_id",    maxLength(36))  \
    COLUMN(double,                   creditLimit,         "credit_limit",          withDefault(0.0)) \
    COLUMN(qint64,                   paymentTermDays,     "payment_term_days",     withDefault(0)) \
    COLUMN(std::optional<QString>,   notes,               "notes",                 plain())        \
    COLUMN(bool,                     isActive,            "is_active",             withDefault(true)) \
    LEDROVO_SYNC_COLUMNS(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(Contact, ContactsCompanion, ContactsTable, "contacts", LEDROVO_CONTACTS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Contact::keys()
{
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
