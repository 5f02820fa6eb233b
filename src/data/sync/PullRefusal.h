#pragma once

// Pulled rows the book does not write: one whose id is held here by another business or under another
// parent, or whose values do not fit their columns. Each is kept as an unresolved sync conflict with a
// short reason, and the rest of the pull goes on. No reason ever quotes a value the server sent.

#include "data/database/tables/SyncConflicts.h"
#include "data/errors/ErrorMessages.h"
#include "platform/http/Json.h"
#include "platform/sql/Executor.h"
#include "platform/sql/Table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ledrovo
{

// Characters of a reason kept at most, and of each text of the server's row kept with a conflict.
inline constexpr qsizetype refusalReasonLimit = 300;
inline constexpr qsizetype refusedValueLimit = 200;
// Characters of a value quoted in an error text at most.
inline constexpr qsizetype quotedValueLimit = 40;

struct PullRefusal
{
    QString entityType {};
    QString entityId {};
    QString reason {};
};

// The JSON value with every text longer than refusedValueLimit cut short, keys included.
Json boundedJson(const Json& value);

// Why the columns of a table refuse a row (too long, missing), by field name, from what its check reported, or
// none when it fits.
std::optional<QString> misfitOf(const sql::TableInfo& table, const sql::IntegrityReports& reports);

template <typename R>
std::optional<QString> misfitOf(const sql::Table<R>& table, const typename R::Companion& row, bool inserting)
{
    return misfitOf(table, table.validateIntegrity(row, inserting));
}

// Keeps the refusal as an unresolved conflict inside the caller's transaction, with the server's row
// cut short, and logs it. Only the id and the reason stand for the local side: a row held by another
// business is not copied into a record of this one. A row refused again for the same reason while its
// conflict is unresolved is not kept twice.
void recordPullRefusal(sql::Executor& executor, const PullRefusal& refusal, const Json& serverRow);

} // namespace ledrovo
