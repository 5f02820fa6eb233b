#pragma once

// The five account classes (asset, liability, equity, revenue, expense), shared by all tenants.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_ACCOUNT_TYPES_COLUMNS(COLUMN)                                                   \
    COLUMN(qint64,  id,            "id",             autoIncrement())                           \
    COLUMN(QString, code,          "code",           maxLength(20))                             \
    COLUMN(QString, nameEn,        "name_en",        maxLength(50))                             \
    COLUMN(QString, nameAr,        "name_ar",        maxLength(50))                             \
    COLUMN(QString, normalBalance, "normal_balance", maxLength(10))                             \
    COLUMN(qint64,  displayOrder,  "display_order",  withDefault(0))
// clang-format on

LEDROVO_SQL_TABLE(
    AccountType, AccountTypesCompanion, AccountTypesTable, "account_types", LEDROVO_ACCOUNT_TYPES_COLUMNS, NO_ROWID)

inline sql::TableKeys AccountType::keys()
{
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
