#pragma once

// Whether a code a row is about to take is free: codes, SKUs, barcodes and transfer references are compared in
// their normal form (IdentifyingText), so "A1", "Ａ１" and "A\u200b1" are one code. The stored rows keep what was
// typed; the comparison reads the normal form stored beside each value, through its unique index
// (IdentifyingForms).

#include "platform/sql/Executor.h"

#include <QString>

namespace ledrovo::codechecks
{

// Whether another row of the tenant's (not `ownId`) holds a value in `column` with the normal form of `value`.
// `table`, `column` and `alsoWhere` (a further condition, "deleted_at IS NULL") are the program's own, never
// typed. A value whose normal form is empty is taken by no row: it stands for none.
bool isTaken(sql::Executor& executor,
             const QString& table,
             const QString& column,
             const QString& tenantId,
             const QString& value,
             const QString& ownId = {},
             const QString& alsoWhere = {});

} // namespace ledrovo::codechecks
