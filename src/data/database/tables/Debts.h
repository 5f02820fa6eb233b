#pragma once

// Debts receivable and payable between the business and its contacts.

#include "data/database/tables/SyncColumns.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_DEBTS_COLUMNS(COLUMN)                                                           \
    COLUMN(QString,                  id,              "id",               maxLength(36))        \
    COLUMN(QString,                  tenantId,        "tenant_id",        maxLength(36))        \
    COLUMN(QString,                  contactId,       "contact_id",       maxLength(36).references(QStringLiteral("contacts"))) \
    COLUMN(QString,                  debtType,        "debt_type",        maxLength(20))        \
    COLUMN(double,                   originalAmount,  "original_amount",  plain())              \
    COLUMN(double,                   remainingAmount, "remaining_amount", plain())              \
    COLUMN(QString,                  currency,        "currency",         maxLength(3).withDefault(QStringLiteral("SDG"))) \
    COLUMN(std::optional<QString>,   description,     "description",      plain())              \
    COLUMN(std::optional<QDateTime>, dueDate,         "due_date",         plain())              \
    COLUMN(QDateTime,                debtDate,        "debt_date",        plain())              \
    COLUMN(QString,                  status,          "status",           maxLength(20).withDefault(QStringLiteral("open"))) \
    COLUMN(std::optional<QString>,   transactionId,   "transaction_id",   maxLength(36))        \
    LEDROVO_SYNC_COLUMNS(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(Debt, DebtsCompanion, DebtsTable, "debts", LEDROVO_DEBTS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Debt::keys()
{
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
