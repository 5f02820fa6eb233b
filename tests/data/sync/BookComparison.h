#pragma once

// The business rows of two installations' books side by side, table by table: every column but the
// sync bookkeeping (is_synced, version, server_version) and the write times, which each side keeps
// as it wrote or pulled them; a deletion counts by whether the row is deleted.

#include "SyncInstallation.h"

#include <QString>
#include <QStringList>

namespace ledrovo::testing
{

struct TableComparison
{
    QString table;
    qint64 firstRows = 0;
    qint64 secondRows = 0;
    // Rows of one side that the other does not hold exactly.
    qint64 differingRows = 0;
};

struct BookDifference
{
    QList<TableComparison> tables;
    // The rows that differ, one line each, for a failure message.
    QString text;

    bool isEmpty() const { return text.isEmpty(); }
    // "table: rows on the first / rows on the second / rows that differ", one line per table.
    QString summary() const;
};

// The tables a sync run moves.
const QStringList& syncedBusinessTables();
BookDifference compareBooks(SyncInstallation& first, SyncInstallation& second);

} // namespace ledrovo::testing
