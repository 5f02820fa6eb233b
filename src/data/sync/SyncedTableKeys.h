#pragma once

// What the descriptions of the synced tables name of other tables: the unique key of an identifying column, and a
// reference to an account.

#include "data/database/IdentifyingForms.h"
#include "data/sync/SyncedTable.h"

namespace ledrovo::syncedtables
{

// The unique key of an identifying column, as IdentifyingForms names it.
inline UniqueKey identifyingKey(const char* table, const char* column)
{
    const IdentifyingKey* key = IdentifyingForms::keyOf(QString::fromLatin1(table), QString::fromLatin1(column));
    return UniqueKey {key->column, key->what, key->nameColumn};
}

inline WireReference accountReference(const QString& column, const QString& what)
{
    return WireReference {column, QStringLiteral("accounts"), what};
}

} // namespace ledrovo::syncedtables
