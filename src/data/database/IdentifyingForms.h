#pragma once

// The texts that identify a row within its business (codes, barcodes, SKUs, transfer references), kept unique in
// their normal form (IdentifyingText). Each identifying column has its normal form stored beside it as plain data
// (sql::Column's identifying option), and a unique index over the business and that column keeps two rows from
// one value: a book any SQLite tool opens, checks and writes, with no function of the program's in its schema.

#include "platform/sql/Executor.h"
#include "platform/sql/Query.h"

#include <QList>
#include <QString>

namespace ledrovo
{

struct IdentifyingKey
{
    // SQL names of the program's own.
    QString table {};
    QString column {};
    // The kind of row, as its sync records name it ("product").
    QString entityType {};
    // What the value is, in Arabic ("رمز المنتج").
    QString what {};
    // The column that names a row in a note about a clash.
    QString nameColumn {};
    // Unique among the rows not deleted only (a barcode: the scan reads live products); else among all.
    bool liveOnly = false;
    // Kept unique within the business; a key that is not (a stock item's barcode) has its normal form for the
    // searches only.
    bool unique = true;

    // The unique index over the business and the normal form.
    QString indexName() const { return table + QStringLiteral("_") + column + QStringLiteral("_key"); }
    // "code_form = ?" with the normal form of `value`, and the key's scope ("deleted_at IS NULL").
    sql::Condition sameForm(const QString& value) const;
};

namespace IdentifyingForms
{

const QList<IdentifyingKey>& keys();
// The key of a table's column; none for a column that is compared as it is stored.
const IdentifyingKey* keyOf(const QString& table, const QString& column);

// Adds the normal-form columns a book written before lacks, makes every stored normal form again when the rules
// that made them changed (IdentifyingText::formVersion), then keeps them unique. A row whose value folds onto
// another's of its business found then is not merged: it keeps its value, no normal form, and an unresolved
// conflict that names both rows. Runs inside the open's transaction.
void prepare(sql::Executor& executor);

// Whether prepare would change the stored forms (a column missing, forms of other rules, rows another SQLite tool
// wrote); reads only, for a book open for reading, whose searches and scan compare what is stored.
bool needFilling(sql::Executor& executor);

// Whether prepare would change the stored forms (a column missing, forms of earlier rules, rows another SQLite tool
// wrote); reads only, for a book open for reading, where the searches and the scan compare what is stored.
bool needFilling(sql::Executor& executor);

} // namespace IdentifyingForms

} // namespace ledrovo
