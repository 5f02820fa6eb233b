/*
 * Declares the exchange rate table, in which a row holds one rate for one direction, from
 * from_currency to to_currency. The rate and effective_date have no default, while source and
 * notes may be absent. A deleted_at column sits beside the data, so a rate can be marked as
 * deleted while its row stays.
 */
#pragma once

// The exchange rates a tenant records day by day; several rows may exist for one pair and day.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_EXCHANGE_RATES_COLUMNS(COLUMN)                                                  \
    COLUMN(QString,                  id,            "id",             maxLength(36))            \
    COLUMN(QString,                  tenantId,      "tenant_id",      maxLength(36))            \
    COLUMN(QString,                  fromCurrency,  "from_currency",  maxLength(3))             \
    COLUMN(QString,                  toCurrency,    "to_currency",    maxLength(3))             \
    COLUMN(double,                   rate,          "rate",           plain())                  \
    COLUMN(QDateTime,                effectiveDate, "effective_date", plain())                  \
    COLUMN(std::optional<QString>,   source,        "source",         maxLength(50))            \
    COLUMN(std::optional<QString>,   notes,         "notes",          plain())                  \
    COLUMN(QDateTime,                createdAt,     "created_at",     plain())                  \
    COLUMN(std::optional<QDateTime>, deletedAt,     "deleted_at",     plain())                  \
    COLUMN(qint64,                   version,       "version",        withDefault(1))           \
    COLUMN(bool,                     isSynced,      "is_synced",      withDefault(false))
// clang-format on

LEDROVO_SQL_TABLE(ExchangeRate,
                  ExchangeRatesCompanion,
                  ExchangeRatesTable,
                  "exchange_rates",
                  LEDROVO_EXCHANGE_RATES_COLUMNS,
                  WITH_ROWID)

inline sql::TableKeys ExchangeRate::keys()
{
    // Pair and date are in no unique set. Two rows for the same pair and day, say with rates 3.75
    // and 3.76, are both accepted, so a reader that needs one rate must choose by a rule of its
    // own.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
