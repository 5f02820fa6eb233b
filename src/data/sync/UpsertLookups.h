#pragma once

// What an upsert of a server row asks of the book besides the row's stored copy: the business of the rows it names,
// the row a child is held under, a change of it waiting to go, a row holding one of its unique values. Asked one
// question at a time (BookLookups), or read for a page of rows at once (PulledPage.h).

#include "data/database/IdentifyingForms.h"
#include "data/sync/PullRefusal.h"
#include "platform/sql/Executor.h"
#include "platform/text/IdentifyingText.h"

#include <optional>

namespace ledrovo
{

// A row of another table that a server row names, such as a debt's contact: one this book holds for another
// business refuses the server row, which would otherwise show in that business's balances and statements.
// `table` is an SQL name of the program's own, never data.
struct TenantReference
{
    QString table {};
    std::optional<QString> id {};
    QString what {};
};

// A column unique within a business besides the id (an invoice number, a code, a SKU). A server row that would
// take the value from another row of this book is kept as a conflict, both rows whole, with a note in Arabic that
// names the two: by `nameColumn` of each row, or, with `namedByContact`, by the name of the contact that
// column holds (an invoice's customer). Column names are SQL names of the program's own.
struct UniqueKey
{
    QString column {};
    // What the value is, in Arabic ("رقم الفاتورة").
    QString what {};
    QString nameColumn {};
    bool namedByContact = false;
};

// The value a server row gives a unique column, with the name the note shows for the server's row.
struct UniqueValue
{
    UniqueKey key {};
    QString value {};
    std::optional<QString> name {};
};

// What an upsert asks of the book besides the stored copy of its row: the business of a row it names, the row a child
// is held under, a change waiting to go, a row that holds one of its unique values. BookLookups asks one query for
// each question; a page of a pull reads the answers for all its rows at once (PulledPage.h). Table and column names
// are SQL names of the program's own.
class UpsertLookups
{
public:
    virtual ~UpsertLookups() = default;
    // heldTenant
    virtual std::optional<QString> tenantOf(sql::Executor& executor, const QString& table, const QString& id) = 0;
    // heldParent
    virtual std::optional<QString>
    parentOf(sql::Executor& executor, const QString& table, const QString& parentColumn, const QString& id) = 0;
    // hasLocalChange
    virtual bool hasLocalChange(sql::Executor& executor, const QString& entityType, const QString& id) = 0;
    // uniqueClash
    virtual std::optional<QString> uniqueClash(sql::Executor& executor,
                                               const QString& table,
                                               const QList<UniqueValue>& values,
                                               const QString& tenantId,
                                               const QString& serverId)
        = 0;
};

// The tenant of the row of `table` (an SQL name of the program's own) with the id; none when the book holds none.
inline std::optional<QString> heldTenant(sql::Executor& executor, const QString& table, const QString& id)
{
    const QList<sql::SqlRow> rows
        = executor.select(QStringLiteral("SELECT tenant_id FROM %1 WHERE id = ?").arg(table), {sql::toSql(id)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().read<QString>(QStringLiteral("tenant_id"));
}

// What `parentColumn` of the row of `table` with the id holds (the debt a payment is under); none when the book
// holds no such row. SQL names of the program's own.
inline std::optional<QString>
heldParent(sql::Executor& executor, const QString& table, const QString& parentColumn, const QString& id)
{
    const QList<sql::SqlRow> rows = executor.select(
        QStringLiteral("SELECT %1 AS parent FROM %2 WHERE id = ?").arg(parentColumn, table), {sql::toSql(id)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().read<QString>(QStringLiteral("parent"));
}

// Why the rows a server row names keep it out (one of another business), or none.
inline std::optional<QString> foreignReference(sql::Executor& executor,
                                               UpsertLookups& lookups,
                                               const QList<TenantReference>& references,
                                               const QString& tenantId)
{
    for (const TenantReference& reference : references) {
        if (!reference.id)
            continue;
        const std::optional<QString> tenant = lookups.tenantOf(executor, reference.table, *reference.id);
        if (tenant && *tenant != tenantId)
            return QStringLiteral("the %1 belongs to another business in this book").arg(reference.what);
    }
    return std::nullopt;
}

// The note of a clash on a unique column, naming the row of this book that holds the value and the server's.
inline std::optional<QString> uniqueClash(sql::Executor& executor,
                                          const QString& table,
                                          const QList<UniqueValue>& values,
                                          const QString& tenantId,
                                          const QString& serverId)
{
    const auto shown = [](const std::optional<QString>& text, const QString& missing) {
        const QString value = text.value_or(QString()).simplified();
        return value.isEmpty() ? missing : ErrorMessages::bounded(value, quotedValueLimit);
    };
    const auto contactName = [&](const std::optional<QString>& contactId) -> std::optional<QString> {
        if (!contactId)
            return std::nullopt;
        const QList<sql::SqlRow> rows
            = executor.select(QStringLiteral("SELECT name FROM contacts WHERE id = ? AND tenant_id = ?"),
                              {sql::toSql(*contactId), sql::toSql(tenantId)});
        return rows.isEmpty() ? std::nullopt
                              : std::optional<QString>(rows.first().read<QString>(QStringLiteral("name")));
    };
    for (const UniqueValue& unique : values) {
        // A code, SKU or barcode clashes in its normal form (IdentifyingForms), as a local write's does.
        sql::Condition same = sql::where(unique.key.column + QStringLiteral(" = ?"), unique.value);
        if (const IdentifyingKey* identifying = IdentifyingForms::keyOf(table, unique.key.column)) {
            if (IdentifyingText::normalForm(unique.value).isEmpty())
                continue;
            same = identifying->sameForm(unique.value);
        }
        const QList<sql::SqlRow> rows = executor.select(
            QStringLiteral("SELECT id, %1 AS shown_name FROM %2 WHERE tenant_id = ? AND id <> ? AND %3 LIMIT 1")
                .arg(unique.key.nameColumn, table, same.text),
            sql::SqlValues {sql::toSql(tenantId), sql::toSql(serverId)} + same.arguments);
        if (rows.isEmpty())
            continue;
        const sql::SqlValue& held = rows.first().value(QStringLiteral("shown_name"));
        std::optional<QString> localName;
        if (!sql::isNull(held))
            localName = rows.first().read<QString>(QStringLiteral("shown_name"));
        std::optional<QString> serverName = unique.name;
        if (unique.key.namedByContact) {
            localName = contactName(localName);
            serverName = contactName(serverName);
        }
        const QString missing = unique.key.namedByContact ? QStringLiteral("بلا عميل") : QStringLiteral("بلا اسم");
        return QStringLiteral("%1 «%2» مستخدم في سجلين: «%3» في هذا الجهاز و«%4» من الخادم. احتُفظ بالسجلين؛ "
                              "غيّر أحدهما ليتمّ تطبيق الآخر.")
            .arg(
                unique.key.what, shown(unique.value, QString()), shown(localName, missing), shown(serverName, missing));
    }
    return std::nullopt;
}

// True when the row has a queued change the server has not taken yet: of its own, or of a child record that
// changes it (a debt's payment; an invoice's payment, through its debt, or line). A server copy that knows
// nothing of such a change would take it back here.
inline bool hasLocalChange(sql::Executor& executor, const QString& entityType, const QString& id)
{
    QString children;
    if (entityType == QLatin1String("debt")) {
        children = QStringLiteral(" OR (entity_type = 'debt_payment' AND entity_id IN "
                                  "(SELECT id FROM debt_payments WHERE debt_id = ?1))");
    } else if (entityType == QLatin1String("invoice")) {
        children = QStringLiteral(
            " OR (entity_type = 'debt_payment' AND entity_id IN (SELECT debt_payments.id FROM debt_payments JOIN "
            "invoices ON invoices.debt_id = debt_payments.debt_id WHERE invoices.id = ?1))"
            " OR (entity_type = 'invoice_line' AND entity_id IN (SELECT id FROM invoice_lines WHERE invoice_id = ?1))");
    }
    return !executor
                .select(
                    QStringLiteral("SELECT 1 AS waiting FROM pending_syncs WHERE (entity_type = ?2 AND entity_id = ?1)"
                                   "%1 LIMIT 1")
                        .arg(children),
                    {sql::toSql(id), sql::toSql(entityType)})
                .isEmpty();
}

// Each question asked of the book as it is asked.
class BookLookups final : public UpsertLookups
{
public:
    std::optional<QString> tenantOf(sql::Executor& executor, const QString& table, const QString& id) override
    {
        return heldTenant(executor, table, id);
    }
    std::optional<QString>
    parentOf(sql::Executor& executor, const QString& table, const QString& parentColumn, const QString& id) override
    {
        return heldParent(executor, table, parentColumn, id);
    }
    bool hasLocalChange(sql::Executor& executor, const QString& entityType, const QString& id) override
    {
        return ledrovo::hasLocalChange(executor, entityType, id);
    }
    std::optional<QString> uniqueClash(sql::Executor& executor,
                                       const QString& table,
                                       const QList<UniqueValue>& values,
                                       const QString& tenantId,
                                       const QString& serverId) override
    {
        return ledrovo::uniqueClash(executor, table, values, tenantId, serverId);
    }
};

} // namespace ledrovo
