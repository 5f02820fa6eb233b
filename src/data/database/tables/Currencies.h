/*
 * Declares the currency table, whose rows carry no tenant column and are identified by the code
 * itself. Names and symbol must be provided, while decimals falls back to 2 and display_order to
 * 0. A new currency is active but not the default unless the writer says otherwise.
 */
#pragma once

// The currencies the program offers, keyed by their 3-letter code and shared by all tenants.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_CURRENCIES_COLUMNS(COLUMN)                                                      \
    COLUMN(QString, code,         "code",          maxLength(3))                                \
    COLUMN(QString, nameEn,       "name_en",       maxLength(50))                               \
    COLUMN(QString, nameAr,       "name_ar",       maxLength(50))                               \
    COLUMN(QString, symbol,       "symbol",        maxLength(5))                                \
    COLUMN(qint64,  decimals,     "decimals",      withDefault(2))                              \
    COLUMN(bool,    isActive,     "is_active",     withDefault(true))                           \
    COLUMN(bool,    isDefault,    "is_default",    withDefault(false))                          \
    COLUMN(qint64,  displayOrder, "display_order", withDefault(0))
// clang-format on

LEDROVO_SQL_TABLE(Currency, CurrenciesCompanion, CurrenciesTable, "currencies", LEDROVO_CURRENCIES_COLUMNS, WITH_ROWID)

inline sql::TableKeys Currency::keys()
{
    // With code as the primary key, a second "USD" row conflicts. The keys do not limit is_default
    // to one row.
    return {{QStringLiteral("code")}, {}};
}

} // namespace ledrovo
