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

// The normal forms of one key made again, in the order the rows were written: the first row keeps a value, a
// later one that folds onto it is named in a conflict and keeps no normal form.
void rebuild(sql::Executor& executor, const IdentifyingKey& key)
{
    const QString liveColumn = key.liveOnly ? QStringLiteral("deleted_at IS NULL") : QStringLiteral("1");
    const QList<sql::SqlRow> rows = executor.select(
        QStringLiteral("SELECT rowid AS row_number, id, tenant_id, %1 AS value, %2 AS shown_name, %3 AS is_live "
                       "FROM %4 ORDER BY rowid")
            .arg(key.column, key.nameColumn, liveColumn, key.table));
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(key.table, formColumn(key));
    // The name of the row that holds each normal form, by business.
    QHash<QString, QHash<QString, QString>> holders;
    for (const sql::SqlRow& row : rows) {
        const sql::SqlValue value = row.value(QStringLiteral("value"));
        sql::SqlValue form = sql::formValueOf(value);
        const QString name = sql::isNull(row.value(QStringLiteral("shown_name")))
            ? QString()
            : row.read<QString>(QStringLiteral("shown_name"));
        if (!sql::isNull(form) && row.read<bool>(QStringLiteral("is_live"))) {
            QHash<QString, QString>& held = holders[row.read<QString>(QStringLiteral("tenant_id"))];
            const QString normal = std::get<QString>(form);
            if (const auto holder = held.constFind(normal); holder != held.constEnd()) {
                const QString typed = std::get<QString>(value);
                const QString note = QStringLiteral("%1 «%2» مستخدم في سجلين في هذا الجهاز: «%3» و«%4». "
                                                    "احتُفظ بالسجلين؛ غيّر أحدهما.")
                                         .arg(key.what,
                                              ErrorMessages::bounded(typed.simplified(), quotedValueLimit),
                                              shown(*holder),
                                              shown(name));
                Json copy = Json::object();
                copy["id"] = toUtf8(row.read<QString>(QStringLiteral("id")));
                copy[toUtf8(key.column)] = toUtf8(typed);
                recordPullRefusal(
                    executor, PullRefusal {key.entityType, row.read<QString>(QStringLiteral("id")), note}, copy);
                form = sql::SqlValue();
            } else {
                held.insert(normal, name);
            }
        }
        executor.execute(update, {form, row.value(QStringLiteral("row_number"))});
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
    for (const IdentifyingKey& key : keys()) {
        if (!columnsOf(executor, key.table).contains(formColumn(key)))
            executor.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT NULL")
                                 .arg(key.table, sql::quoteName(formColumn(key))));
    }
    const QString version = IdentifyingText::formVersion();
    if (storedVersion(executor) != version) {
        for (const IdentifyingKey& key : keys()) {
            executor.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(key.indexName()));
            rebuild(executor, key);
        }
        executor.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES (?, ?) "
                                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
                         sql::values(versionSettingKey, version));
    }
    for (const IdentifyingKey& key : keys())
        executor.execute(uniqueIndexStatement(key));
}

} // namespace IdentifyingForms

} // namespace ledrovo
