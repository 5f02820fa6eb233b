#pragma once

// Pulled child rows whose parent is not in the book yet (a debt payment that arrived before its debt). Each is
// kept whole, with the signed-in business and a note the sync screen shows, among the unresolved sync
// conflicts; the pull of the child's table takes them up again after its parent's table was pulled, and writes
// those whose parent has come.

#include "platform/http/Json.h"
#include "platform/sql/Executor.h"

#include <QList>
#include <QString>

namespace ledrovo
{

// A server row of at most this many bytes waits whole; a longer one is kept as a plain conflict.
inline constexpr qsizetype waitingRowLimit = 64 * 1024;

struct WaitingRow
{
    // The id of the record that keeps it.
    QString recordId {};
    Json serverRow {};
};

// Keeps the server's row until its parent arrives, in the caller's transaction, in place of the one kept for
// the same row before.
void keepWaiting(sql::Executor& executor,
                 const QString& entityType,
                 const QString& entityId,
                 const QString& tenantId,
                 const Json& serverRow,
                 const QString& note);

// The rows of `entityType` the business keeps waiting, oldest first.
QList<WaitingRow> waitingRows(sql::Executor& executor, const QString& entityType, const QString& tenantId);

// Lets the rows go, in the caller's transaction: they were taken up again (kept anew if still waiting).
void releaseWaiting(sql::Executor& executor, const QStringList& recordIds);

} // namespace ledrovo
