#include "data/database/IdentifyingForms.h"

#include "data/errors/ErrorMessages.h"
#include "data/sync/PullRefusal.h"
#include "platform/sql/Column.h"
#include "platform/text/IdentifyingText.h"

#include <QHash>
#include <QSet>

namespace ledrovo
{

namespace
{

// Where the version of the rules that made the stored normal forms is kept.
const QString versionSettingKey = QStringLiteral("identifying_form_version");

// The indexes books of earlier versions compared through, built on a function of the program's own.
const QStringList earlierIndexes {
    QStringLiteral("products_tenant_code_form"),
    QStringLiteral("products_tenant_barcode_form"),
    QStringLiteral("inventory_items_tenant_sku_form"),
    QStringLiteral("warehouses_tenant_code_form"),
    QStringLiteral("bank_transactions_tenant_reference_form"),
};

QString formColumn(const IdentifyingKey& key)
{
    return sql::formColumnName(key.column);
}

QString uniqueIndexStatement(const IdentifyingKey& key)
{
    QString statement = QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (tenant_id, %3)")
                            .arg(key.indexName(), key.table, formColumn(key));
    if (key.liveOnly)
        statement += QStringLiteral(" WHERE deleted_at IS NULL");
    return statement;
}

QStringList columnsOf(sql::Executor& executor, const QString& table)
{
    QStringList names;
    for (const sql::SqlRow& row : executor.select(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        names << row.read<QString>(QStringLiteral("name"));
    return names;
}

std::optional<QString> storedVersion(sql::Executor& executor)
{
    const QList<sql::SqlRow> rows = executor.select(QStringLiteral("SELECT value FROM app_settings WHERE key = ?"),
                                                    sql::values(versionSettingKey));
    return rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.first().read<QString>(QStringLiteral("value")));
}

QString shown(const QString& text)
{
    const QString value = text.simplified();
    return value.isEmpty() ? QStringLiteral("بلا اسم") : ErrorMessages::bounded(value, quotedValueLimit);
}

QString nameOf(const sql::SqlRow& row)
{
    return sql::isNull(row.value(QStringLiteral("shown_name"))) ? QString()
                                                                : row.read<QString>(QStringLiteral("shown_name"));
}

// A row whose value folds onto the one another row of its business holds: named in an unresolved conflict, kept
// as it is (a conflict already open for it is not kept twice).
void nameClash(sql::Executor& executor, const IdentifyingKey& key, const sql::SqlRow& row, const QString& holder)
{
    const QString typed = row.read<QString>(QStringLiteral("value"));
    const QString note = QStringLiteral("%1 «%2» مستخدم في سجلين في هذا الجهاز: «%3» و«%4». "
                                        "احتُفظ بالسجلين؛ غيّر أحدهما.")
                             .arg(key.what,
                                  ErrorMessages::bounded(typed.simplified(), quotedValueLimit),
                                  shown(holder),
                                  shown(nameOf(row)));
    Json copy = Json::object();
    copy["id"] = toUtf8(row.read<QString>(QStringLiteral("id")));
    copy[toUtf8(key.column)] = toUtf8(typed);
    recordPullRefusal(executor, PullRefusal {key.entityType, row.read<QString>(QStringLiteral("id")), note}, copy);
}

// The rows of one key read for making their forms, with `filter` ("1" for all of them), in the order they were
// written.
QList<sql::SqlRow> rowsOf(sql::Executor& executor, const IdentifyingKey& key, const QString& filter)
{
    const QString liveColumn = key.liveOnly ? QStringLiteral("deleted_at IS NULL") : QStringLiteral("1");
    return executor.select(
        QStringLiteral("SELECT rowid AS row_number, id, tenant_id, %1 AS value, %2 AS stored_form, "
                       "%3 AS shown_name, %4 AS is_live FROM %5 WHERE %6 ORDER BY rowid")
            .arg(key.column, sql::quoteName(formColumn(key)), key.nameColumn, liveColumn, key.table, filter));
}

void writeForm(sql::Executor& executor, const IdentifyingKey& key, const sql::SqlValue& form, const sql::SqlRow& row)
{
    executor.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(key.table, formColumn(key)),
                     {form, row.value(QStringLiteral("row_number"))});
}

// The normal forms of one key made again, in the order the rows were written: the first row keeps a value, a
// later one that folds onto it is named in a conflict and keeps no normal form.
void rebuild(sql::Executor& executor, const IdentifyingKey& key)
{
    // The name of the row that holds each normal form, by business.
    QHash<QString, QHash<QString, QString>> holders;
    for (const sql::SqlRow& row : rowsOf(executor, key, QStringLiteral("1"))) {
        sql::SqlValue form = sql::formValueOf(row.value(QStringLiteral("value")));
        if (key.unique && !sql::isNull(form) && row.read<bool>(QStringLiteral("is_live"))) {
            QHash<QString, QString>& held = holders[row.read<QString>(QStringLiteral("tenant_id"))];
            const QString normal = std::get<QString>(form);
            if (const auto holder = held.constFind(normal); holder != held.constEnd()) {
                nameClash(executor, key, row, *holder);
                form = sql::SqlValue();
            } else {
                held.insert(normal, nameOf(row));
            }
        }
        writeForm(executor, key, form, row);
    }
}

// The name of another row of the business that holds the normal form within the key's scope, if one does.
std::optional<QString>
holderOf(sql::Executor& executor, const IdentifyingKey& key, const sql::SqlRow& row, const QString& normal)
{
    QString statement = QStringLiteral("SELECT %1 AS shown_name FROM %2 WHERE tenant_id = ? AND %3 = ? AND rowid <> ?")
                            .arg(key.nameColumn, key.table, sql::quoteName(formColumn(key)));
    if (key.liveOnly)
        statement += QStringLiteral(" AND deleted_at IS NULL");
    const QList<sql::SqlRow> held = executor.select(
        statement + QStringLiteral(" LIMIT 1"),
        {row.value(QStringLiteral("tenant_id")), sql::SqlValue(normal), row.value(QStringLiteral("row_number"))});
    return held.isEmpty() ? std::nullopt : std::optional<QString>(nameOf(held.first()));
}

// The rows whose stored form is not their value's, each with the form its value has. Plain printable ASCII is its
// own normal form, so only the rows whose form is not their value, or whose value is not plain, are read.
QList<std::pair<sql::SqlRow, sql::SqlValue>> staleRows(sql::Executor& executor, const IdentifyingKey& key)
{
    const QString filter = QStringLiteral("(%1 IS NULL AND %2 IS NOT NULL) "
                                          "OR (%1 IS NOT NULL AND (%2 IS NOT %1 OR %1 GLOB '*[^!-~]*'))")
                               .arg(key.column, sql::quoteName(formColumn(key)));
    QList<std::pair<sql::SqlRow, sql::SqlValue>> stale;
    for (const sql::SqlRow& row : rowsOf(executor, key, filter)) {
        sql::SqlValue expected = sql::formValueOf(row.value(QStringLiteral("value")));
        if (expected != row.value(QStringLiteral("stored_form")))
            stale.append({row, std::move(expected)});
    }
    return stale;
}

// The rows another SQLite tool wrote or changed since the last open: a value without its normal form, or with a
// form that is not its value's. A row whose value folds onto one another row holds is named, not merged, and keeps
// no form; the rows the program wrote keep theirs.
void fillForeign(sql::Executor& executor, const IdentifyingKey& key)
{
    const QList<std::pair<sql::SqlRow, sql::SqlValue>> changed = staleRows(executor, key);
    // Stale forms go first, so that a value moved from one row to another is not taken for a clash.
    for (const auto& [row, expected] : changed) {
        if (!sql::isNull(row.value(QStringLiteral("stored_form"))))
            writeForm(executor, key, sql::SqlValue(), row);
    }
    for (const auto& [row, expected] : changed) {
        if (sql::isNull(expected))
            continue;
        if (key.unique && row.read<bool>(QStringLiteral("is_live"))) {
            if (const std::optional<QString> holder = holderOf(executor, key, row, std::get<QString>(expected))) {
                nameClash(executor, key, row, *holder);
                continue;
            }
        }
        writeForm(executor, key, expected, row);
    }
}

} // namespace

sql::Condition IdentifyingKey::sameForm(const QString& value) const
{
    QString text = sql::formColumnName(column) + QStringLiteral(" = ?");
    if (liveOnly)
        text += QStringLiteral(" AND deleted_at IS NULL");
    return sql::where(text, IdentifyingText::normalForm(value));
}

namespace IdentifyingForms
{

const QList<IdentifyingKey>& keys()
{
    static const QList<IdentifyingKey> list {
        {QStringLiteral("accounts"),
         QStringLiteral("code"),
         QStringLiteral("account"),
         QStringLiteral("رمز الحساب"),
         QStringLiteral("name_en")},
        {QStringLiteral("products"),
         QStringLiteral("code"),
         QStringLiteral("product"),
         QStringLiteral("رمز المنتج"),
         QStringLiteral("name")},
        {QStringLiteral("products"),
         QStringLiteral("barcode"),
         QStringLiteral("product"),
         QStringLiteral("الباركود"),
         QStringLiteral("name"),
         true},
        {QStringLiteral("inventory_items"),
         QStringLiteral("sku"),
         QStringLiteral("inventory_item"),
         QStringLiteral("رمز الصنف"),
         QStringLiteral("name")},
        {QStringLiteral("inventory_items"),
         QStringLiteral("barcode"),
         QStringLiteral("inventory_item"),
         QStringLiteral("باركود الصنف"),
         QStringLiteral("name"),
         false,
         false},
        {QStringLiteral("warehouses"),
         QStringLiteral("code"),
         QStringLiteral("warehouse"),
         QStringLiteral("رمز المخزن"),
         QStringLiteral("name")},
        {QStringLiteral("bank_transactions"),
         QStringLiteral("reference_number"),
         QStringLiteral("bank_transaction"),
         QStringLiteral("رقم العملية"),
         QStringLiteral("reference_number")},
    };
    return list;
}

const IdentifyingKey* keyOf(const QString& table, const QString& column)
{
    for (const IdentifyingKey& key : keys()) {
        if (key.table == table && key.column == column)
            return &key;
    }
    return nullptr;
}

void prepare(sql::Executor& executor)
{
    for (const QString& index : earlierIndexes)
        executor.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index));
    // The keys whose column the file's table has: a book of an early version may lack one (a stock item's barcode).
    QList<const IdentifyingKey*> present;
    for (const IdentifyingKey& key : keys()) {
        const QStringList columns = columnsOf(executor, key.table);
        if (!columns.contains(key.column))
            continue;
        present << &key;
        if (!columns.contains(formColumn(key)))
            executor.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT NULL")
                                 .arg(key.table, sql::quoteName(formColumn(key))));
    }
    const QString version = IdentifyingText::formVersion();
    if (storedVersion(executor) != version) {
        for (const IdentifyingKey* key : present) {
            executor.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(key->indexName()));
            rebuild(executor, *key);
        }
        executor.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES (?, ?) "
                                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
                         sql::values(versionSettingKey, version));
    } else {
        for (const IdentifyingKey* key : present)
            fillForeign(executor, *key);
    }
    for (const IdentifyingKey* key : present) {
        if (key->unique)
            executor.execute(uniqueIndexStatement(*key));
    }
}

bool needFilling(sql::Executor& executor)
{
    if (storedVersion(executor) != IdentifyingText::formVersion())
        return true;
    for (const IdentifyingKey& key : keys()) {
        const QStringList columns = columnsOf(executor, key.table);
        if (!columns.contains(key.column))
            continue;
        if (!columns.contains(formColumn(key)))
            return true;
        for (const auto& [row, expected] : staleRows(executor, key)) {
            // A row kept without its form because another holds it is as prepare leaves it.
            const bool isHeldClash = key.unique && sql::isNull(row.value(QStringLiteral("stored_form")))
                && !sql::isNull(expected) && row.read<bool>(QStringLiteral("is_live"))
                && holderOf(executor, key, row, std::get<QString>(expected));
            if (!isHeldClash)
                return true;
        }
    }
    return false;
}

} // namespace IdentifyingForms

} // namespace ledrovo
