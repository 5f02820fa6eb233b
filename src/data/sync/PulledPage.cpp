/*
 * Answers lookups about the rows of one pulled page (a row's tenant, its parent, pending local
 * changes, clashes over unique values) from a few batch reads instead of queries for each row. The
 * read methods fill the caches and must run before the questions they serve; the note methods then
 * tell what writing the page has changed. A question is answered from a cache only while that
 * cache still covers it. Otherwise it goes to _book, which asks through the executor, so a missing
 * read costs queries and not a wrong answer.
 */
#include "data/sync/PulledPage.h"

#include "data/database/IdentifyingForms.h"
#include "data/repositories/ListSearch.h"
#include "platform/sql/ResultCursor.h"
#include "platform/text/IdentifyingText.h"

namespace ledrovo
{

namespace
{

// Takes one bound JSON array. readLocalChanges counts how often this exact text occurs to know how
// many arrays to bind, so queries there must insert it unaltered.
const QString inList = QStringLiteral("IN (SELECT value FROM json_each(?))");

} // namespace

PulledPage::PulledPage(QString table, QString entityType, QString tenantId)
    : _table(std::move(table))
    , _entityType(std::move(entityType))
    , _tenantId(std::move(tenantId))
{
}

// Table and column names cannot be bound and go into the statement's text, so they must be the
// program's own names and never values from a pulled row.
void PulledPage::readColumn(
    sql::Executor& executor, const QString& table, const QString& column, const QStringList& ids, Held& held)
{
    // The page's ids are bound as one JSON array, read back in SQL by json_each: never written into the statement's
    // text, which so stays the same whatever their number.
    // Each id once: a page's lines name the same few accounts and products again and again.
    QStringList asked;
    asked.reserve(ids.size());
    for (const QString& id : ids) {
        if (held.contains(id))
            continue;
        // Entered before the query runs: this drops repeats, and leaves an id without a row marked
        // as asked and not found. For ids a, a, b where only a exists, the query asks for a and b,
        // and afterwards a has its value and b has none.
        held.insert(id, std::nullopt);
        asked.append(id);
    }
    if (asked.isEmpty())
        return;
    const QString sql = QStringLiteral("SELECT id, %1 AS held FROM %2 WHERE id %3").arg(column, table, inList);
    executor.selectEach(sql, {sql::toSql(listsearch::jsonList(asked))}, [&held](const sql::ResultCursor& row) {
        held.insert(row.read<QString>(0), row.read<QString>(1));
    });
}

void PulledPage::readTenants(sql::Executor& executor, const QString& table, const QStringList& ids)
{
    readColumn(executor, table, QStringLiteral("tenant_id"), ids, _tenants[table]);
}

void PulledPage::readParents(sql::Executor& executor,
                             const QString& table,
                             const QString& parentColumn,
                             const QStringList& ids)
{
    readColumn(executor, table, parentColumn, ids, *parentsOf(table, parentColumn, true));
}

// Gives null only when the column was not read and `make` is false, which lets parentOf look
// without leaving an empty entry behind. The pointer leads into an element of _parents, so use it
// at once and don't keep it across a call that may add another.
PulledPage::Held* PulledPage::parentsOf(const QString& table, const QString& parentColumn, bool make)
{
    for (HeldColumn& parents : _parents) {
        if (parents.table == table && parents.column == parentColumn)
            return &parents.held;
    }
    if (!make)
        return nullptr;
    _parents.push_back(HeldColumn {table, parentColumn, {}});
    return &_parents.back().held;
}

void PulledPage::readLocalChanges(sql::Executor& executor, const QStringList& ids)
{
    // The rows' own records, and those of the child records that change them (hasLocalChange).
    QString children;
    // A pending payment counts as a change of its debt, and also of the invoice that points to
    // that debt; a pending line counts as a change of its invoice. Each branch yields the parent's
    // id, so the result can be matched with the page's rows.
    if (_entityType == QLatin1String("debt")) {
        children = QStringLiteral(
                       " UNION SELECT debt_payments.debt_id AS id FROM debt_payments JOIN pending_syncs ON "
                       "pending_syncs.entity_type = 'debt_payment' AND pending_syncs.entity_id = debt_payments.id "
                       "WHERE debt_payments.debt_id %1")
                       .arg(inList);
    } else if (_entityType == QLatin1String("invoice")) {
        children = QStringLiteral(
                       " UNION SELECT invoices.id AS id FROM invoices JOIN debt_payments ON debt_payments.debt_id = "
                       "invoices.debt_id JOIN pending_syncs ON pending_syncs.entity_type = 'debt_payment' AND "
                       "pending_syncs.entity_id = debt_payments.id WHERE invoices.id %1"
                       " UNION SELECT invoice_lines.invoice_id AS id FROM invoice_lines JOIN pending_syncs ON "
                       "pending_syncs.entity_type = 'invoice_line' AND pending_syncs.entity_id = invoice_lines.id "
                       "WHERE invoice_lines.invoice_id %1")
                       .arg(inList);
    }
    const sql::SqlValue list = sql::toSql(listsearch::jsonList(ids));
    sql::SqlValues arguments {sql::toSql(_entityType), list};
    // The placeholders are positional: the entity type first, then one list for each inList. An
    // invoice binds three lists, a debt two, other types one.
    for (qsizetype count = children.count(inList); count > 0; --count)
        arguments.append(list);
    const QString sql = QStringLiteral("SELECT entity_id AS id FROM pending_syncs WHERE entity_type = ? AND "
                                       "entity_id %1%2")
                            .arg(inList, children);
    for (const sql::SqlRow& row : executor.select(sql, arguments))
        _changed.insert(row.read<QString>(QStringLiteral("id")));
    // Records which ids were asked about, so that hasLocalChange can tell "no pending change" from
    // "never read".
    for (const QString& id : ids)
        _changesAsked.insert(id);
}

// The form under which two values count as the same: the value itself for an ordinary key, its
// normal form for an identifying one. None means that nothing is left to compare, and such a value
// clashes with nothing.
std::optional<QString> PulledPage::comparedForm(const UniqueKey& key, const QString& value) const
{
    if (!IdentifyingForms::keyOf(_table, key.column))
        return value;
    QString form = IdentifyingText::normalForm(value);
    if (form.isEmpty())
        return std::nullopt;
    return form;
}

void PulledPage::readUniqueValues(sql::Executor& executor,
                                  const UniqueKey& key,
                                  const QList<QPair<QString, QList<UniqueValue>>>& values)
{
    // Creates the column's entry even when no row gives a value for it, which marks the column as
    // read for uniqueClash.
    UniqueHolders& holders = _unique[key.column];
    QSet<QString> forms;
    for (const auto& [serverId, unique] : values) {
        for (const UniqueValue& value : unique) {
            if (value.key.column != key.column)
                continue;
            const std::optional<QString> form = comparedForm(key, value.value);
            if (!form)
                continue;
            // Keeps every row of the page that gives the form: if rows A and B both give it, the
            // set is {A, B} and uniqueClash sends both to the book.
            holders.inPage[*form].insert(serverId);
            forms.insert(*form);
        }
    }
    holders.asked.unite(forms);
    if (forms.isEmpty())
        return;
    QString column = key.column;
    QString scope;
    // Identifying keys are matched on their stored form column, since the forms gathered above are
    // normalized too. With liveOnly, deleted rows do not hold a value.
    if (const IdentifyingKey* identifying = IdentifyingForms::keyOf(_table, key.column)) {
        column = sql::formColumnName(key.column);
        if (identifying->liveOnly)
            scope = QStringLiteral(" AND deleted_at IS NULL");
    }
    const QString sql = QStringLiteral("SELECT id, %1 AS held FROM %2 WHERE tenant_id = ? AND %1 %3%4")
                            .arg(column, _table, inList, scope);
    const QStringList formList(forms.cbegin(), forms.cend());
    for (const sql::SqlRow& row :
         executor.select(sql, {sql::toSql(_tenantId), sql::toSql(listsearch::jsonList(formList))}))
        holders.held[row.read<QString>(QStringLiteral("held"))].insert(row.read<QString>(QStringLiteral("id")));
}

void PulledPage::noteWritten(const QString& id)
{
    _written.insert(id);
}

// Replaces the parents read earlier for these lines, so parentOf sees where they now belong. Other
// ids of the table keep their state.
void PulledPage::noteLines(const QString& table,
                           const QString& parentColumn,
                           const std::vector<PulledLine>& lines,
                           const QString& parentId)
{
    Held& held = *parentsOf(table, parentColumn, true);
    for (const PulledLine& line : lines)
        held.insert(line.id, parentId);
}

// From here on every question goes to _book; nothing in this code sets the flag back.
void PulledPage::noteGaveWay()
{
    _bookOnly = true;
}

std::optional<QString> PulledPage::tenantOf(sql::Executor& executor, const QString& table, const QString& id)
{
    if (_bookOnly)
        return _book.tenantOf(executor, table, id);
    const auto held = _tenants.constFind(table);
    if (held == _tenants.cend())
        return _book.tenantOf(executor, table, id);
    const auto answer = held->constFind(id);
    // A row of the page's own table may have been written since it was read.
    if (answer == held->cend() || (table == _table && _written.contains(id)))
        return _book.tenantOf(executor, table, id);
    // May be none, which is an answer too: the id was asked for and no row was found. For tables
    // other than the page's own, the answer stands as it was read.
    return *answer;
}

std::optional<QString>
PulledPage::parentOf(sql::Executor& executor, const QString& table, const QString& parentColumn, const QString& id)
{
    const Held* held = _bookOnly ? nullptr : parentsOf(table, parentColumn, false);
    if (!held)
        return _book.parentOf(executor, table, parentColumn, id);
    const auto answer = held->constFind(id);
    if (answer == held->cend() || (table == _table && _written.contains(id)))
        return _book.parentOf(executor, table, parentColumn, id);
    return *answer;
}

bool PulledPage::hasLocalChange(sql::Executor& executor, const QString& entityType, const QString& id)
{
    // A row written by the page may since be under another debt.
    if (_bookOnly || entityType != _entityType || !_changesAsked.contains(id) || _written.contains(id))
        return _book.hasLocalChange(executor, entityType, id);
    return _changed.contains(id);
}

// The caches serve only to rule a clash out. At the first doubt the loop stops and _book decides
// over all the values.
std::optional<QString> PulledPage::uniqueClash(sql::Executor& executor,
                                               const QString& table,
                                               const QList<UniqueValue>& values,
                                               const QString& tenantId,
                                               const QString& serverId)
{
    // True when a row other than serverId is in the set: {} and {A} are harmless to A, {B} and {A,
    // B} are not.
    const auto others = [&serverId](const QSet<QString>& ids) {
        return ids.size() > 1 || (ids.size() == 1 && !ids.contains(serverId));
    };
    bool mayClash = _bookOnly || table != _table || tenantId != _tenantId;
    for (qsizetype index = 0; index < values.size() && !mayClash; ++index) {
        const UniqueValue& value = values.at(index);
        const auto holders = _unique.constFind(value.key.column);
        // The column was never read for this page, so its holders are unknown.
        if (holders == _unique.cend()) {
            mayClash = true;
            break;
        }
        const std::optional<QString> form = comparedForm(value.key, value.value);
        if (!form)
            continue;
        // Held by another row before the page, or given by another row of the page, which may have taken it since.
        mayClash = !holders->asked.contains(*form) || others(holders->held.value(*form))
            || others(holders->inPage.value(*form));
    }
    if (mayClash)
        return _book.uniqueClash(executor, table, values, tenantId, serverId);
    return std::nullopt;
}

} // namespace ledrovo
