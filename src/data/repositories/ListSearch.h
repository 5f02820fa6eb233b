#pragma once

// The search and paging pieces the list reads share: a typed search text matched anywhere in a few
// columns, with SQL's LIKE (ASCII letters in any case, the text's own '%' and '_' taken literally),
// always as a bound value, and the condition lists that a page and its totals build alike.

#include "platform/sql/Query.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ledrovo::listsearch
{

// A LIKE pattern that finds the text anywhere, its wildcards taken literally (ESCAPE '\').
QString containsPattern(const QString& text);

// "(a LIKE ? ESCAPE '\' OR b LIKE ? ESCAPE '\')" with the pattern bound once per column; an empty
// condition (every row) for an empty text. The columns are the caller's own SQL names, never input. Identifying
// columns (codes, barcodes: "products.code") go in `codeColumns`: they are matched as stored and in their normal
// form (IdentifyingText), so that "٦٢٨" finds barcode 628….
sql::Condition anyColumnContains(const QStringList& columns, const QString& text, const QStringList& codeColumns = {});

// The texts as one JSON array, to be bound whole and read with json_each(?): a list of any length in one value.
QString jsonList(const QStringList& values);

// The conditions joined with AND, each in brackets, with their values in order; "1" for none.
sql::Condition allOf(const QList<sql::Condition>& conditions);

// Room made at once for a page of `count` rows: the page asked for, up to a bound, so that a caller asking for
// "all" (a huge count) does not make room for rows that are not there.
inline qsizetype pageRoom(int count)
{
    return qBound(0, count, 1000);
}

} // namespace ledrovo::listsearch
