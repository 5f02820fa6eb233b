/*
 * A line belongs to its entry and its account through two declared references, and it has no
 * tenant or sync columns of its own; those are found on the entry. Both amounts default to 0.0, so
 * a writer sets just the side it uses. The table does not check that one side is zero or that an
 * entry's lines balance.
 */
#pragma once

// The lines of each journal entry: one account with a debit or a credit amount.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_TRANSACTION_LINES_COLUMNS(COLUMN)                                               \
    COLUMN(QString,                id,            "id",             maxLength(36))              \
    COLUMN(QString,                transactionId, "transaction_id", maxLength(36).references(QStringLiteral("transactions"))) \
    COLUMN(QString,                accountId,     "account_id",     maxLength(36).references(QStringLiteral("accounts"))) \
    COLUMN(double,                 debit,         "debit",          withDefault(0.0))           \
    COLUMN(double,                 credit,        "credit",         withDefault(0.0))           \
    COLUMN(std::optional<QString>, description,   "description",    plain())                    \
    COLUMN(qint64,                 lineOrder,     "line_order",     withDefault(0))
// clang-format on

LEDROVO_SQL_TABLE(TransactionLine,
                  TransactionLinesCompanion,
                  TransactionLinesTable,
                  "transaction_lines",
                  LEDROVO_TRANSACTION_LINES_COLUMNS,
                  WITH_ROWID)

inline sql::TableKeys TransactionLine::keys()
{
    // line_order is not unique within an entry and defaults to 0, so lines written without it tie
    // when sorted by it.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
