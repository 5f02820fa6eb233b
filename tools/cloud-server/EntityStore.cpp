/*
 * Keeps each tenant's entities as JSON bodies in SQLite and answers sync pulls from them. A create
 * is checked and completed by type in shapeNew, passes through heldmoney::hold and is stored by
 * _write; changes, deletions and postings are merged into the stored body by _update, while a debt
 * payment writes its own row and the debt's. These writes run inside _inTransaction, and _write
 * stamps the row with the next number of a counter kept per tenant. pull() reads rows in the order
 * of that number, so a client that sends back the version it was last given gets what changed
 * since. Refusals are thrown as EntityError with an HTTP status, database failures as SqliteError.
 */
#include "EntityStore.h"

#include "HeldMoney.h"
#include "SqliteStatement.h"
#include "platform/money/Money.h"
#include "platform/text/IdentifyingText.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>

#include <cmath>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace cloudserver
{

namespace
{

// `version` counts the writes of one row, while `change_version` comes from the tenant's counter
// in tenant_versions and orders the writes of all its rows. A deleted row stays with `deleted`
// set, so a later pull can still report it. The script runs at each start, so every statement in
// it has to be harmless on a database that already has the tables.
const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS entities (
    tenant_id TEXT NOT NULL,
    entity_type TEXT NOT NULL,
    id TEXT NOT NULL,
    body TEXT NOT NULL,
    version INTEGER NOT NULL,
    change_version INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (tenant_id, entity_type, id)
);
-- A pull reads the changes after a version in order and picks its types from the index alone: the rows of the
-- other types between them are passed over without reading their bodies.
DROP INDEX IF EXISTS entities_by_change;
CREATE INDEX IF NOT EXISTS entities_by_change_type ON entities (tenant_id, change_version, entity_type);
CREATE TABLE IF NOT EXISTS tenant_versions (
    tenant_id TEXT PRIMARY KEY,
    current_version INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tenant_data_ids (
    tenant_id TEXT PRIMARY KEY,
    data_id TEXT NOT NULL
);
)sql";

namespace Money = ledrovo::Money;

// The length of a UUID written without braces, as newId() makes it: 32 hex digits and 4 hyphens.
constexpr int maxIdLength = 36;

// The six keys from here to deletedKey belong to the server: create() overwrites whatever a client
// sent under them, and _update() skips them in a change.
const QString idKey = QStringLiteral("id");
const QString tenantKey = QStringLiteral("tenant_id");
const QString versionKey = QStringLiteral("version");
const QString createdKey = QStringLiteral("created_at");
const QString updatedKey = QStringLiteral("updated_at");
const QString deletedKey = QStringLiteral("deleted_at");
const QString linesKey = QStringLiteral("lines");
const QString statusKey = QStringLiteral("status");

const QSet<QString>& knownTypes()
{
    // Built on the first call and shared from then on. A type added here also needs a branch in
    // shapeNew if it has required fields, and one in snapshotArray if a pull should send it as an
    // array of its own.
    static const QSet<QString> types {QStringLiteral("account"),
                                      QStringLiteral("journal"),
                                      QStringLiteral("transaction"),
                                      QStringLiteral("contact"),
                                      QStringLiteral("product"),
                                      QStringLiteral("invoice"),
                                      QStringLiteral("debt"),
                                      QStringLiteral("debt_payment"),
                                      QStringLiteral("exchange_rate"),
                                      QStringLiteral("warehouse"),
                                      QStringLiteral("inventory_category"),
                                      QStringLiteral("inventory_item")};
    return types;
}

// The types a pull answers with a whole array of their rows rather than with change entries.
QString snapshotArray(const QString& entityType)
{
    // The array still holds only the rows changed after the version the client asked from. An
    // empty name means the type travels as entries in "changes".
    if (entityType == QLatin1String("account"))
        return QStringLiteral("accounts");
    if (entityType == QLatin1String("journal"))
        return QStringLiteral("journals");
    if (entityType == QLatin1String("transaction"))
        return QStringLiteral("transactions");
    return {};
}

QString nowText()
{
    // UTC with milliseconds at a fixed width, so two of these texts compare in the order of their
    // times.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString compact(const QJsonObject& body)
{
    // pull() pastes this text into its answer as it stands, so what is stored must remain one
    // complete JSON object.
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// A text as a JSON string, quotes and escapes included.
QByteArray jsonText(const QString& text)
{
    // QJsonDocument takes an array or an object at the top, not a bare string, so the text is
    // wrapped in a list and the brackets are cut off again: a"b becomes ["a\"b"] and then "a\"b"
    // with its quotes.
    const QByteArray list = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return list.sliced(1, list.size() - 2);
}

QJsonObject parse(const QString& text)
{
    // Text that is not a JSON object gives an empty object here, not an error.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

void requireText(const QJsonObject& body, const char* key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    // A number, a null or a text of spaces alone counts as missing, just like an absent key.
    if (!value.isString() || value.toString().trimmed().isEmpty())
        throw EntityError(422, QStringLiteral("%1 is required").arg(QLatin1String(key)));
}

double number(const QJsonObject& body, const char* key, double fallback = 0.0)
{
    const QJsonValue value = body.value(QLatin1String(key));
    // An absent key and an explicit null both mean "not given" and take the fallback. Anything
    // else that is not a JSON number is refused, so the text "12" is answered with 422 and not
    // converted.
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        throw EntityError(422, QStringLiteral("%1 must be a number").arg(QLatin1String(key)));
    return value.toDouble();
}

// Gives each line an id and its place, keeping the ids and places the client sent.
QJsonArray numberedLines(const QJsonObject& body)
{
    const QJsonValue value = body.value(linesKey);
    // Missing or null lines give an empty list, which shapeInvoice accepts and shapeTransaction
    // refuses for having fewer than two lines.
    if (!value.isUndefined() && !value.isNull() && !value.isArray())
        throw EntityError(422, QStringLiteral("lines must be a list"));
    QJsonArray lines;
    int order = 0;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject())
            throw EntityError(422, QStringLiteral("every line must be an object"));
        QJsonObject line = item.toObject();
        const QString lineId = line.value(idKey).toString();
        // An id that is not a text reads as empty here, so it is replaced too. Unlike an entity's
        // own id, one that is too long is replaced and not refused.
        if (lineId.isEmpty() || lineId.size() > maxIdLength)
            line.insert(idKey, newId());
        // A line keeps the place the client gave it.
        const QJsonValue place = line.value(QStringLiteral("line_order"));
        // `order` counts every line, also those that bring their own place: three lines of which
        // only the second sends 7 get the places 0, 7 and 2.
        line.insert(QStringLiteral("line_order"), place.isDouble() ? place.toInt() : order);
        ++order;
        lines.append(line);
    }
    return lines;
}

void shapeTransaction(QJsonObject& body)
{
    requireText(body, "journal_id");
    requireText(body, "transaction_date");
    const QJsonArray lines = numberedLines(body);
    // Counted before the amounts are looked at, because an entry without lines would add up to
    // zero on both sides and pass as balanced.
    if (lines.size() < 2)
        throw EntityError(422, QStringLiteral("An entry needs at least two lines"));
    // Balanced as the book sees it: each line held at the ledger's unit, the same whole number of units each side.
    Money::Amount debit = Money::Amount::zero(Money::ledgerDecimals);
    // Sums of doubles would not do for the comparison below: 0.1 + 0.2 is not equal to 0.3 as a
    // double. Amounts of whole units compare exactly.
    Money::Amount credit = Money::Amount::zero(Money::ledgerDecimals);
    for (const QJsonValue& line : lines) {
        requireText(line.toObject(), "account_id");
        debit += Money::held(number(line.toObject(), "debit"), Money::ledgerDecimals);
        credit += Money::held(number(line.toObject(), "credit"), Money::ledgerDecimals);
    }
    if (debit != credit)
        throw EntityError(422, QStringLiteral("The entry does not balance"));
    body.insert(linesKey, lines);
    // Whatever status or posting time the client sent, a new entry starts as an unposted draft;
    // postTransaction() is what sets both fields.
    body.insert(statusKey, QStringLiteral("draft"));
    body.insert(QStringLiteral("posted_at"), QJsonValue::Null);
}

// A figure the installation worked out and sent, kept as it came; one it left out is worked out here.
void keepOrPut(QJsonObject& object, const char* key, double worked)
{
    // Only a JSON number counts as sent. A null or a number written as text is replaced by the
    // worked-out figure.
    if (!object.value(QLatin1String(key)).isDouble())
        object.insert(QLatin1String(key), worked);
}

// The figures of an invoice are the ones the installation that made it worked out (rounded as its book keeps
// them); the server works out only those a create leaves out, from the lines, at the unit of the invoice's currency.
void shapeInvoice(QJsonObject& body)
{
    requireText(body, "invoice_number");
    requireText(body, "invoice_type");
    // Read from the whole body first, since the line totals and the invoice totals must be worked
    // out at the same unit.
    const int decimals = heldmoney::decimalsOf(body);
    QJsonArray lines = numberedLines(body);
    std::vector<Money::LineFigures> figures;
    figures.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        // A line that gives only a unit price of 50 is read as quantity 1 at 50 with no discount
        // and no tax. A value that is present but not a number refuses the whole invoice.
        const Money::LineFigures typed {number(line, "quantity", 1.0),
                                        number(line, "unit_price"),
                                        number(line, "discount_percent"),
                                        number(line, "tax_percent")};
        keepOrPut(line, "line_total", Money::lineAmounts(typed, decimals).total);
        // `line` is a copy of the array's element, so it has to be put back for the total to be
        // kept.
        lines.replace(i, line);
        figures.push_back(typed);
    }
    body.insert(linesKey, lines);
    // Worked out from the typed figures of the lines, not from their line_total, so a line total
    // sent by the client has no effect on the totals filled in here.
    const Money::InvoiceTotals totals = Money::invoiceTotals(figures, decimals);
    keepOrPut(body, "subtotal", totals.subtotal);
    keepOrPut(body, "discount_amount", totals.discount);
    keepOrPut(body, "tax_amount", totals.tax);
    keepOrPut(body, "total_amount", totals.total);
    // Payments are recorded by the installations; a paid amount is kept only when one was sent.
    if (body.contains(QStringLiteral("paid_amount")))
        body.insert(QStringLiteral("paid_amount"), number(body, "paid_amount"));
    if (!body.value(statusKey).isString())
        body.insert(statusKey, QStringLiteral("draft"));
}

void shapeNew(const QString& entityType, QJsonObject& body)
{
    // Checks what a create must bring and fills in defaults, changing the body in place. A journal
    // and a debt_payment match no branch and pass through unchanged.
    if (entityType == QLatin1String("account")) {
        requireText(body, "code");
        requireText(body, "name");
        if (!body.value(QStringLiteral("account_type_id")).isDouble())
            throw EntityError(422, QStringLiteral("account_type_id must be a number"));
        // The name is copied over any name_en the client sent; _update() repeats the copy when the
        // name changes, so the two stay equal.
        body.insert(QStringLiteral("name_en"), body.value(QStringLiteral("name")));
        // An account is active unless the client sent an actual false; a missing or non-boolean
        // value becomes true.
        body.insert(QStringLiteral("is_active"), body.value(QStringLiteral("is_active")).toBool(true));
    } else if (entityType == QLatin1String("transaction")) {
        shapeTransaction(body);
    } else if (entityType == QLatin1String("invoice")) {
        shapeInvoice(body);
    } else if (entityType == QLatin1String("debt")) {
        requireText(body, "contact_id");
        requireText(body, "debt_type");
        const double original = number(body, "original_amount");
        body.insert(QStringLiteral("original_amount"), original);
        // A debt sent without a remaining amount is wholly open: an original amount of 1000 gives
        // 1000 remaining. One that was partly paid before it was first synced keeps the remainder
        // it sends.
        body.insert(QStringLiteral("remaining_amount"), number(body, "remaining_amount", original));
        if (!body.value(statusKey).isString())
            body.insert(statusKey, QStringLiteral("open"));
    } else if (entityType == QLatin1String("contact") || entityType == QLatin1String("product")
               || entityType == QLatin1String("warehouse") || entityType == QLatin1String("inventory_category")) {
        requireText(body, "name");
    } else if (entityType == QLatin1String("inventory_item")) {
        requireText(body, "sku");
        requireText(body, "name");
    } else if (entityType == QLatin1String("exchange_rate")) {
        requireText(body, "from_currency");
        requireText(body, "to_currency");
        // Called for its check alone; the rate stays in the body as it was sent.
        number(body, "rate");
    }
}

} // namespace

EntityStore::EntityStore(sqlite3* connection)
    : _connection(connection)
{
    // Creates what is missing and leaves existing rows alone, so the other methods can count on
    // the tables being there.
    _execute(schema);
}

bool EntityStore::isKnownType(const QString& entityType)
{
    // create() and pull() do not ask this themselves, so the caller has to check a type that came
    // from a request before passing it on.
    return knownTypes().contains(entityType);
}

void EntityStore::_execute(const char* sql)
{
    char* error = nullptr;
    // sqlite3_exec runs all the statements in the text one after another and stops at the first
    // that fails.
    if (sqlite3_exec(_connection, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is SQLite's own allocation: it is copied before sqlite3_free releases it,
        // and may be null.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

template <typename Body>
auto EntityStore::_inTransaction(Body body) -> decltype(body())
{
    // IMMEDIATE takes the write lock before the body reads anything, so what a body finds, such as
    // a free id or a debt's remaining amount, cannot be changed by another connection before it
    // writes. SQLite refuses a BEGIN inside a transaction, so a body must not call a method that
    // opens one, such as create() or update().
    _execute("BEGIN IMMEDIATE");
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            _execute("COMMIT");
        } else {
            // The result is held back until the COMMIT went through, so a caller never gets a row
            // that was not stored.
            auto result = body();
            _execute("COMMIT");
            return result;
        }
    } catch (...) {
        // Reached for an EntityError as much as for a database failure: a refusal thrown halfway
        // through a body undoes what that body had already written, the tenant's counter included.
        _execute("ROLLBACK");
        throw;
    }
}

std::optional<EntityStore::Stored>
EntityStore::_find(const QString& tenantId, const QString& entityType, const QString& id)
{
    SqliteStatement statement(_connection,
                              "SELECT body, version, deleted FROM entities "
                              "WHERE tenant_id = ?1 AND entity_type = ?2 AND id = ?3");
    statement.bind(1, tenantId).bind(2, entityType).bind(3, id);
    if (!statement.step())
        return std::nullopt;
    // Deleted rows are returned too, with their flag. create() needs them to bring an id back, and
    // the other callers have to test the flag themselves.
    return Stored {parse(statement.text(0)), statement.integer(1), statement.integer(2) != 0};
}

std::optional<QJsonObject>
EntityStore::_findByCode(const QString& tenantId, const QString& entityType, const QString& code)
{
    // An account's code is compared in its normal form, as the book compares it ("١٢٠٠" is "1200"); a journal's
    // as it is.
    const bool identifying = entityType == QLatin1String("account");
    const QString wanted = identifying ? ledrovo::IdentifyingText::normalForm(code) : code;
    // A row without a code clashes with nothing, so several journals may go without one.
    if (wanted.isEmpty())
        return std::nullopt;
    // SQL cannot compare the normal form, so the tenant's live rows of the type are read and
    // compared here, at a cost that grows with their number. In rowid order, the first match is
    // the one stored earliest.
    SqliteStatement statement(_connection,
                              "SELECT body, json_extract(body, '$.code') FROM entities WHERE tenant_id = ?1 "
                              "AND entity_type = ?2 AND deleted = 0 ORDER BY rowid");
    statement.bind(1, tenantId).bind(2, entityType);
    std::optional<QJsonObject> found;
    while (statement.step()) {
        const QString stored = statement.text(1);
        if (!found && (identifying ? ledrovo::IdentifyingText::normalForm(stored) : stored) == wanted)
            found = parse(statement.text(0));
    }
    return found;
}

QString EntityStore::_dataId(const QString& tenantId)
{
    // The new id is kept only if the tenant has none yet; otherwise the insert does nothing and
    // the read below returns the one already there. The id therefore stays the same from pull to
    // pull until emptyTenant() drops it.
    SqliteStatement(_connection,
                    "INSERT INTO tenant_data_ids (tenant_id, data_id) VALUES (?1, ?2) ON CONFLICT DO NOTHING")
        .bind(1, tenantId)
        .bind(2, QUuid::createUuid().toString(QUuid::WithoutBraces))
        .run();
    SqliteStatement read(_connection, "SELECT data_id FROM tenant_data_ids WHERE tenant_id = ?1");
    read.bind(1, tenantId);
    if (!read.step())
        throw SqliteError("no data id was kept");
    const QString dataId = read.text(0);
    while (read.step()) { }
    return dataId;
}

qint64 EntityStore::_nextVersion(const QString& tenantId)
{
    // The tenant's first write gets 1, and each later one the number after the last. Counting and
    // storing the row must share a transaction, as they do for every caller of _write: a pull
    // could otherwise report a version whose row is not there yet, and the client would then ask
    // only for later ones.
    SqliteStatement bump(_connection,
                         "INSERT INTO tenant_versions (tenant_id, current_version) VALUES (?1, 1) "
                         "ON CONFLICT (tenant_id) DO UPDATE SET current_version = current_version + 1 "
                         "RETURNING current_version");
    bump.bind(1, tenantId);
    if (!bump.step())
        throw SqliteError("no version was counted");
    const qint64 version = bump.integer(0);
    // Steps the statement to its end, so that it is complete before the transaction commits.
    while (bump.step()) { }
    return version;
}

void EntityStore::_write(const QString& tenantId,
                         const QString& entityType,
                         const QString& id,
                         const QJsonObject& body,
                         qint64 version,
                         bool deleted,
                         bool isNew)
{
    // Each row written takes a number of its own, even within one transaction. With the counter at
    // 10, a payment on a debt of version 3 stores the payment as version 1 with change 11, and the
    // debt as version 4 with change 12.
    const qint64 changeVersion = _nextVersion(tenantId);
    // Both statements number their parameters alike, so one chain of binds serves either. `isNew`
    // must match what _find saw, deleted rows included: an insert over an existing key fails, and
    // an update of a missing one changes nothing without an error.
    const char* sql = isNew ? "INSERT INTO entities (tenant_id, entity_type, id, body, version, change_version, "
                              "deleted) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                            : "UPDATE entities SET body = ?4, version = ?5, change_version = ?6, deleted = ?7 "
                              "WHERE tenant_id = ?1 AND entity_type = ?2 AND id = ?3";
    SqliteStatement statement(_connection, sql);
    statement.bind(1, tenantId)
        .bind(2, entityType)
        .bind(3, id)
        .bind(4, compact(body))
        .bind(5, version)
        .bind(6, changeVersion)
        .bind(7, qint64(deleted ? 1 : 0))
        .run();
}

QJsonObject EntityStore::create(const QString& tenantId, const QString& entityType, QJsonObject body)
{
    // An id that is absent, blank or not a text gets a new one; one that is too long is refused,
    // since the client would go on using an id the server does not know.
    QString id = body.value(idKey).toString().trimmed();
    if (id.size() > maxIdLength)
        throw EntityError(422, QStringLiteral("id must have at most 36 characters"));
    if (id.isEmpty())
        id = newId();
    // Shaping comes first, so that hold() also sees the figures and defaults that shapeNew filled
    // in.
    shapeNew(entityType, body);
    heldmoney::hold(entityType, body);
    // With own defaults on, the server's values win even over a paid amount, status or stock
    // quantity the client sent, so this has to come after the shaping.
    if (_ownDefaults && entityType == QLatin1String("invoice")) {
        body.insert(QStringLiteral("paid_amount"), 0);
        body.insert(statusKey, QStringLiteral("draft"));
    }
    if (_ownDefaults && entityType == QLatin1String("product"))
        body.insert(QStringLiteral("stock_quantity"), 0);
    const QString now = nowText();
    body.insert(idKey, id);
    body.insert(tenantKey, tenantId);
    body.insert(versionKey, 1);
    body.insert(createdKey, now);
    body.insert(updatedKey, now);
    body.insert(deletedKey, QJsonValue::Null);
    return _inTransaction([&] {
        const std::optional<Stored> existing = _find(tenantId, entityType, id);
        // The stored row goes with the refusal, so a client whose earlier answer was lost can tell that its row is
        // here.
        if (existing && !existing->deleted)
            throw EntityError(409,
                              QStringLiteral("A %1 with this id already exists").arg(entityType),
                              QJsonObject {{QStringLiteral("existing"), existing->body}});
        // Installations that made the same fixed account or journal before either synced learn the one that
        // stands.
        if (entityType == QLatin1String("account") || entityType == QLatin1String("journal")) {
            const std::optional<QJsonObject> sameCode
                = _findByCode(tenantId, entityType, body.value(QStringLiteral("code")).toString());
            if (sameCode && sameCode->value(idKey).toString() != id)
                throw EntityError(409,
                                  entityType == QLatin1String("account")
                                      ? QStringLiteral("An account with this code already exists")
                                      : QStringLiteral("A journal with this code already exists"),
                                  QJsonObject {{QStringLiteral("existing"), *sameCode}});
        }
        // A deleted id that comes back as a create starts again above its old version.
        const qint64 version = existing ? existing->version + 1 : 1;
        // Replaces the 1 set above: an id deleted at version 4 comes back as version 5. Its old
        // row still holds the primary key, which is why _write is told to update and not to
        // insert.
        body.insert(versionKey, version);
        _write(tenantId, entityType, id, body, version, false, !existing);
        return body;
    });
}

QJsonObject EntityStore::createOrUpdate(const QString& tenantId, const QString& entityType, const QJsonObject& body)
{
    const QString id = body.value(idKey).toString().trimmed();
    // Looked up outside a transaction, only to choose the way. update() and create() each look
    // again inside their own, so a row that changed in between is answered with 404 or 409 and not
    // overwritten blindly. A deleted row goes to create(), which brings it back.
    const std::optional<Stored> existing = id.isEmpty() ? std::nullopt : _find(tenantId, entityType, id);
    if (existing && !existing->deleted)
        return update(tenantId, entityType, id, body);
    return create(tenantId, entityType, body);
}

QJsonObject EntityStore::_update(
    const QString& tenantId, const QString& entityType, const QString& id, const QJsonObject& changes, bool markDeleted)
{
    return _inTransaction([&] {
        std::optional<Stored> stored = _find(tenantId, entityType, id);
        if (!stored || stored->deleted)
            throw EntityError(404, QStringLiteral("The %1 was not found").arg(entityType));
        QJsonObject body = stored->body;
        static const QSet<QString> fixed {idKey, tenantKey, versionKey, createdKey, updatedKey, deletedKey};
        // The changes are laid over the stored body key by key: a nested value is replaced whole,
        // and a null is stored as null without removing the key. A change of {"name": "X",
        // "version": 9} sets the name and leaves the version to the server's count.
        for (auto change = changes.begin(); change != changes.end(); ++change) {
            if (!fixed.contains(change.key()))
                body.insert(change.key(), change.value());
        }
        if (entityType == QLatin1String("account") && changes.contains(QStringLiteral("name")))
            body.insert(QStringLiteral("name_en"), changes.value(QStringLiteral("name")));
        // Runs on the merged body and not on the changes alone, so it has the fields the change
        // left out before it as well.
        heldmoney::hold(entityType, body);
        const qint64 version = stored->version + 1;
        const QString now = nowText();
        body.insert(versionKey, version);
        body.insert(updatedKey, now);
        if (markDeleted)
            body.insert(deletedKey, now);
        // A deletion keeps the whole body and sets the flag beside it; the row counts as changed,
        // which is what makes the next pull report it.
        _write(tenantId, entityType, id, body, version, markDeleted, false);
        return body;
    });
}

QJsonObject
EntityStore::update(const QString& tenantId, const QString& entityType, const QString& id, QJsonObject changes)
{
    // The figures of an invoice and the lines of an entry follow from their lines; a change sends
    // them again whole or not at all.
    changes.remove(linesKey);
    if (entityType == QLatin1String("invoice")) {
        // paid_amount and status are not in this list, so an update can still record a payment or
        // move the invoice to another status.
        for (const char* key : {"subtotal", "discount_amount", "tax_amount", "total_amount"})
            changes.remove(QLatin1String(key));
    }
    return _update(tenantId, entityType, id, changes, false);
}

QJsonObject EntityStore::remove(const QString& tenantId, const QString& entityType, const QString& id)
{
    // Without changes, the merge alters only the version, the update time and the deletion time,
    // plus what hold() does to the body.
    return _update(tenantId, entityType, id, QJsonObject(), true);
}

QJsonObject EntityStore::postTransaction(const QString& tenantId, const QString& transactionId)
{
    const QJsonObject posted {{statusKey, QStringLiteral("posted")}, {QStringLiteral("posted_at"), nowText()}};
    return _update(tenantId, QStringLiteral("transaction"), transactionId, posted, false);
}

QJsonObject EntityStore::voidTransaction(const QString& tenantId, const QString& transactionId)
{
    // posted_at is not part of the change, so a voided entry still shows when it was posted.
    return _update(
        tenantId, QStringLiteral("transaction"), transactionId, {{statusKey, QStringLiteral("void")}}, false);
}

QJsonObject EntityStore::addDebtPayment(const QString& tenantId, const QString& debtId, QJsonObject body)
{
    const double typed = number(body, "amount");
    // An early refusal that needs no database. The amount is tested again once the debt's currency
    // is known, because a small positive one can round to zero there.
    if (typed <= 0.0)
        throw EntityError(422, QStringLiteral("amount must be greater than 0"));
    QString id = body.value(idKey).toString().trimmed();
    if (id.size() > maxIdLength)
        throw EntityError(422, QStringLiteral("id must have at most 36 characters"));
    if (id.isEmpty())
        id = newId();
    const QString now = nowText();
    body.insert(idKey, id);
    body.insert(tenantKey, tenantId);
    body.insert(QStringLiteral("debt_id"), debtId);
    body.insert(versionKey, 1);
    body.insert(createdKey, now);
    body.insert(updatedKey, now);
    body.insert(deletedKey, QJsonValue::Null);
    // The payment and the debt's new remainder are stored together or not at all.
    return _inTransaction([&] {
        const QString debtType = QStringLiteral("debt");
        const QString paymentType = QStringLiteral("debt_payment");
        std::optional<Stored> debt = _find(tenantId, debtType, debtId);
        if (!debt || debt->deleted)
            throw EntityError(404, QStringLiteral("The debt was not found"));
        // Held at the unit of the debt's currency, as the book stores it: 0.004 pounds is no payment, 99.995 pays
        // 100.00, and 0.125 dinars stays 0.125.
        const int decimals = heldmoney::decimalsOf(debt->body);
        const double amount = Money::rounded(typed, decimals);
        if (amount <= 0.0)
            throw EntityError(422, QStringLiteral("amount must be greater than 0"));
        body.insert(QStringLiteral("amount"), amount);
        // Comes before the debt is touched, so a payment sent twice lowers it once: 30 paid on 100
        // leaves 70 however often it arrives. The answer carries the stored payment, from which
        // the client can tell that the first one got through. Unlike in create(), the id of a
        // deleted payment is refused as well.
        if (const std::optional<Stored> existing = _find(tenantId, paymentType, id))
            throw EntityError(409,
                              QStringLiteral("A debt_payment with this id already exists"),
                              QJsonObject {{QStringLiteral("existing"), existing->body}});
        _write(tenantId, paymentType, id, body, 1, false, true);

        QJsonObject debtBody = debt->body;
        const double original = debtBody.value(QStringLiteral("original_amount")).toDouble();
        // Counts down from the stored remainder and not from the original amount, so payments made
        // earlier stay counted.
        const double remaining
            = Money::remaining(debtBody.value(QStringLiteral("remaining_amount")).toDouble(), amount, decimals);
        const Money::Standing standing = Money::standing(original, remaining, decimals);
        // A debt that stands as paid is stored with a remainder of exactly 0, whatever the
        // subtraction left.
        debtBody.insert(QStringLiteral("remaining_amount"), standing == Money::Standing::Paid ? 0.0 : remaining);
        debtBody.insert(statusKey,
                        standing == Money::Standing::Paid          ? QStringLiteral("paid")
                            : standing == Money::Standing::Partial ? QStringLiteral("partial")
                                                                   : QStringLiteral("open"));
        debtBody.insert(versionKey, debt->version + 1);
        debtBody.insert(updatedKey, now);
        // Written after the payment, so the debt has the higher change version and a pull in pages
        // may send the payment in one page and the debt in the next.
        _write(tenantId, debtType, debtId, debtBody, debt->version + 1, false, false);
        return body;
    });
}

QJsonArray EntityStore::list(const QString& tenantId, const QString& entityType, int pageSize)
{
    // Updates keep a row's rowid, so an entity holds its place in the list when it is edited.
    SqliteStatement statement(_connection,
                              "SELECT body FROM entities WHERE tenant_id = ?1 AND entity_type = ?2 AND deleted = 0 "
                              "ORDER BY rowid LIMIT ?3");
    statement.bind(1, tenantId).bind(2, entityType).bind(3, qint64(pageSize));
    QJsonArray items;
    while (statement.step())
        items.append(parse(statement.text(0)));
    return items;
}

QByteArray EntityStore::pull(const QString& tenantId, const QStringList& entityTypes, qint64 sinceVersion)
{
    QByteArray answer;
    // One read transaction, so the rows and the version they are reported under agree.
    _inTransaction([&] {
        // A tenant that has written nothing yet has no counter row and is answered with version 0.
        SqliteStatement current(_connection, "SELECT current_version FROM tenant_versions WHERE tenant_id = ?1");
        current.bind(1, tenantId);
        qint64 answeredVersion = current.step() ? current.integer(0) : 0;
        while (current.step()) { }
        // This may insert the tenant's data id, so even a pull needs the write lock that
        // _inTransaction takes.
        const QString dataId = _dataId(tenantId);

        // Each array's elements as text, by the array's name (the snapshot arrays asked for, and "changes").
        std::map<QString, QByteArray> arrays {{QStringLiteral("changes"), QByteArray()}};
        // Every snapshot array asked for is entered up front, so it appears in the answer as []
        // when none of its rows changed. An array that was not asked for is left out.
        for (const QString& entityType : entityTypes) {
            const QString arrayName = snapshotArray(entityType);
            if (!arrayName.isEmpty())
                arrays.emplace(arrayName, QByteArray());
        }
        // std::map keeps its elements in place, so this reference stays valid while the other
        // arrays are looked up and filled in the loop.
        QByteArray& changes = arrays[QStringLiteral("changes")];
        // The types asked for are known ones (CloudServer checks them), joined as a JSON list for SQLite to read.
        SqliteStatement rows(_connection,
                             "SELECT entity_type, id, body, deleted, version, change_version FROM entities "
                             "WHERE tenant_id = ?1 AND change_version > ?2 "
                             "AND entity_type IN (SELECT value FROM json_each(?3)) ORDER BY change_version LIMIT ?4");
        // A page of 100 asks for 101 rows, the extra one only showing that more follow. Without a
        // page size the limit is -1, which SQLite takes as no limit.
        rows.bind(1, tenantId)
            .bind(2, sinceVersion)
            .bind(3, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(entityTypes)).toJson()))
            .bind(4, _pullPageRows > 0 ? qint64(_pullPageRows) + 1 : qint64(-1));
        int sent = 0;
        qint64 lastSent = sinceVersion;
        while (rows.step()) {
            // One more than a page was read: more follow, and the answer's version is that of the last one sent.
            if (_pullPageRows > 0 && sent == _pullPageRows) {
                // With pages of 2 and changes 5, 6 and 9 after version 4, rows 5 and 6 are sent
                // and the answer says 6, so the next pull from 6 starts with 9. Reporting the
                // tenant's current version here would make the client skip row 9. No two rows of a
                // tenant share a change version, so a page never ends between equals.
                answeredVersion = lastSent;
                while (rows.step()) { }
                break;
            }
            ++sent;
            lastSent = rows.integer(5);
            const QString entityType = rows.text(0);
            // Written by this store from an object (compact), so it is one JSON object as it stands.
            const QByteArrayView body = rows.utf8(2);
            // Only the "changes" entries name a deletion. In a snapshot array a deleted row is
            // sent like the others, with the deleted_at in its body to tell it by.
            const bool deleted = rows.integer(3) != 0;
            const QString arrayName = snapshotArray(entityType);
            if (!arrayName.isEmpty()) {
                QByteArray& array = arrays[arrayName];
                if (!array.isEmpty())
                    array += ',';
                array += body;
                continue;
            }
            // The row's own version decides, not what the client has seen: a row created and then
            // edited between two pulls arrives as "update", and so does a deleted id that was
            // brought back. A client must be ready to add a row on an "update".
            const char* operation = deleted ? "delete" : rows.integer(4) == 1 ? "create" : "update";
            if (!changes.isEmpty())
                changes += ',';
            changes += "{\"entity_type\":" + jsonText(entityType) + ",\"operation\":\"" + operation + "\",\"payload\":";
            // A deletion carries nothing but the id, taken from the column and not from the body.
            if (deleted)
                changes += compact(QJsonObject {{idKey, rows.text(1)}}).toUtf8();
            else
                changes += body;
            changes += '}';
        }
        // The members in the order of their names, as a JSON object is written here.
        std::map<QString, QByteArray> members {{QStringLiteral("current_version"), QByteArray::number(answeredVersion)},
                                               {QStringLiteral("server_data_id"), jsonText(dataId)}};
        // Each list of elements was joined with commas but without brackets; they are added here,
        // which also turns an empty one into [].
        for (auto& [name, elements] : arrays)
            members.emplace(name, '[' + elements + ']');
        for (const auto& [name, value] : members) {
            // The answer is still empty at the first member, which therefore opens the object; the
            // others are set off by a comma.
            answer += answer.isEmpty() ? '{' : ',';
            answer += jsonText(name) + ':' + value;
        }
        answer += '}';
    });
    return answer;
}

void EntityStore::emptyTenant(const QString& tenantId)
{
    // The counter and the data id go with the rows: the tenant's next write counts from 1 again,
    // and its next pull reports a different server_data_id, so versions from before do not belong
    // to the data that follows.
    _inTransaction([&] {
        SqliteStatement(_connection, "DELETE FROM entities WHERE tenant_id = ?1").bind(1, tenantId).run();
        SqliteStatement(_connection, "DELETE FROM tenant_versions WHERE tenant_id = ?1").bind(1, tenantId).run();
        SqliteStatement(_connection, "DELETE FROM tenant_data_ids WHERE tenant_id = ?1").bind(1, tenantId).run();
    });
}

void EntityStore::purgeOrphans()
{
    // Reads a `tenants` table that the schema above does not create, so it must already exist in
    // the same database. Unless the caller has a transaction open, each statement commits on its
    // own; after a failure a further run removes what is left.
    _execute("DELETE FROM entities WHERE tenant_id NOT IN (SELECT id FROM tenants);"
             "DELETE FROM tenant_versions WHERE tenant_id NOT IN (SELECT id FROM tenants);"
             "DELETE FROM tenant_data_ids WHERE tenant_id NOT IN (SELECT id FROM tenants);");
}

} // namespace cloudserver
