#pragma once

// Journal entry headers. A Transaction row is an accounting entry, not a database transaction.

#include "data/database/tables/SyncColumns.h"
#include "platform/sql/TableDeclaration.h"

#include <optional>

namespace ledrovo
{

// An entry's status as transactions.status stores it: a draft may still change; a posted entry counts in
// balances and reports and is never changed again.
enum class EntryStatus
{
    Draft,
    Posted,
};

// "draft", "posted".
inline QString entryStatusText(EntryStatus status)
{
    return status == EntryStatus::Posted ? QStringLiteral("posted") : QStringLiteral("draft");
}

// None for a text the program does not write (a row from a newer version or edited by hand).
inline std::optional<EntryStatus> entryStatusFromText(const QString& text)
{
    for (const EntryStatus status : {EntryStatus::Draft, EntryStatus::Posted}) {
        if (text == entryStatusText(status))
            return status;
    }
    return std::nullopt;
}

// clang-format off
#define LEDROVO_TRANSACTIONS_COLUMNS(COLUMN)                                                    \
    COLUMN(QString,                   id,                    "id",                      maxLength(36)) \
    COLUMN(QString,                   tenantId,              "tenant_id",               maxLength(36)) \
    COLUMN(QString,                   journalId,             "journal_id",              maxLength(36).references(QStringLiteral("journals"))) \
    COLUMN(QString,                   createdById,           "created_by_id",           maxLength(36).withDefault(QStringLiteral("system"))) \
    COLUMN(std::optional<QString>,    reversedById,          "reversed_by_id",          maxLength(36)) \
    COLUMN(std::optional<QString>,    originalTransactionId, "original_transaction_id", maxLength(36)) \
    COLUMN(std::optional<QString>,    transactionNumber,     "transaction_number",      maxLength(50)) \
    COLUMN(std::optional<QString>,    reference,             "reference",               maxLength(50)) \
    COLUMN(QDateTime,                 transactionDate,       "transaction_date",        plain())       \
    COLUMN(std::optional<QString>,    description,           "description",             plain())       \
    COLUMN(QString,                   status,                "status",                  maxLength(20).withDefault(entryStatusText(EntryStatus::Draft))) \
    COLUMN(std::optional<QString>,    metadata,              "metadata",                plain())       \
    COLUMN(std::optional<QDateTime>,  postedAt,              "posted_at",               plain())       \
    LEDROVO_SYNC_COLUMNS_WITH_SERVER_VERSION(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(
    Transaction, TransactionsCompanion, TransactionsTable, "transactions", LEDROVO_TRANSACTIONS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Transaction::keys()
{
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
