/*
 * Reads and writes contacts, works out their open balances, statistics and account statements, and
 * queues changes for the server. The public methods check input and fix the time where needed,
 * then hand a closure to AppDatabase; the functions in the unnamed namespace do the work on the
 * executor they are given. Single balances, statistics and statements use one such function for
 * both the one-time read and the watch, so the two cannot differ. Creating, updating, toggling and
 * deleting change the row and add its queue entry in one transaction, so neither is kept without
 * the other.
 */
#include "data/repositories/ContactRepository.h"

#include "data/database/AppDatabase.h"
#include "data/errors/DataError.h"
#include "data/repositories/AmountChecks.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/PageDecimals.h"
#include "data/sync/PullRefusal.h"
#include "data/sync/PullRequest.h"
#include "data/sync/PushLoop.h"
#include "data/sync/QueuedRow.h"
#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTables.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/money/Money.h"
#include "platform/services/AppLogger.h"
#include "platform/services/Clock.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace ledrovo
{

namespace
{

const QString contactNotFoundMessage = QStringLiteral("Contact not found");
// The type filter's word for no filter; it is not a contact type and checkContactType refuses it.
const QString allContactTypes = QStringLiteral("all");
// The least width, not a limit: after CUS9999 comes CUS10000.
constexpr int contactCodeDigits = 4;
// Longer numbers behind a prefix are not counted: they would not fit a 64-bit integer.
constexpr int longestCodeNumber = 18;
// A statement line shows this many leading characters of the row's id as its reference, which is a
// label and not a key to look a row up by.
constexpr qsizetype referenceLength = 8;

// The tables a statement is read from; table objects are values and never change.
struct StatementTables
{
    DebtsTable debts;
    DebtPaymentsTable payments;
    CurrenciesTable currencies;
};

QString newContactRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Any text other than customer or vendor falls to "CON"; createContact has checked the type by
// then, so in practice that is a contact of type both.
QString codePrefix(const QString& contactType)
{
    const std::optional<ContactType> type = contactTypeFromText(contactType);
    if (type == ContactType::Customer)
        return QStringLiteral("CUS");
    if (type == ContactType::Vendor)
        return QStringLiteral("VEN");
    return QStringLiteral("CON");
}

// The prefix and one above the highest number behind it among the tenant's live codes (LIKE, so
// "cus0005" counts for "CUS"); codes with anything but digits behind the prefix are left out.
QString nextContactCode(sql::Executor& executor, const QString& tenantId, const QString& contactType)
{
    const QString prefix = codePrefix(contactType);
    // substr counts from 1, so behind a three-letter prefix the number starts at character 4.
    const qint64 restStart = prefix.size() + 1;
    // The lower length bound keeps out a bare "CUS", whose empty rest would pass the GLOB test.
    // The upper one allows 18 digits, which still fit a 64-bit integer after adding one. With
    // CUS0005, cus0012 and CUS-7 stored, the last is left out for its hyphen, the highest is 12
    // and the next code is CUS0013. Gaps are not filled, and the number of a deleted contact can
    // come back if it was the highest.
    const QList<sql::SqlRow> rows = executor.select(
        QStringLiteral("SELECT MAX(CAST(substr(code, ?) AS INTEGER)) AS highest FROM contacts "
                       "WHERE tenant_id = ? AND deleted_at IS NULL AND code LIKE ? "
                       "AND length(code) > ? AND length(code) <= ? AND substr(code, ?) NOT GLOB '*[^0-9]*'"),
        sql::values(restStart,
                    tenantId,
                    prefix + QLatin1Char('%'),
                    qint64(prefix.size()),
                    qint64(prefix.size() + longestCodeNumber),
                    restStart));
    // MAX over no matching codes still returns a row, holding NULL, hence the optional read. It
    // then counts as 0, and the first code is CUS0001.
    const std::optional<qint64> highest
        = rows.isEmpty() ? std::nullopt : rows.first().read<std::optional<qint64>>(QStringLiteral("highest"));
    return prefix + QString::number(highest.value_or(0) + 1).rightJustified(contactCodeDigits, QLatin1Char('0'));
}

sql::Select<Contact> liveContacts(const ContactsTable& contacts, const QString& tenantId)
{
    sql::Select<Contact> query = sql::select(contacts);
    query.where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId).orderBy(QStringLiteral("name ASC"));
    return query;
}

sql::Select<Contact>
activeContacts(const ContactsTable& contacts, const QString& tenantId, const std::optional<QString>& type)
{
    sql::Select<Contact> query = liveContacts(contacts, tenantId);
    query.where(QStringLiteral("is_active = ?"), true);
    // No type and "all" both leave the list unfiltered. Otherwise contacts of type both are kept
    // beside the asked type, and the parentheses hold the OR together as one term next to the
    // tenant and active conditions.
    if (type && *type != allContactTypes)
        query.where(
            QStringLiteral("(contact_type = ? OR contact_type = ?)"), *type, contactTypeText(ContactType::Both));
    return query;
}

// The open balances of the contacts whose debts the condition keeps, by contact id and currency; contacts
// without open debts are absent. One grouped scan of the debts, however many contacts there are.
QHash<QString, ContactWithBalance>
openBalances(sql::Executor& executor, const QString& contactCondition, const sql::SqlValues& arguments)
{
    // `contactCondition` becomes part of the SQL text, so it must be a fixed text of the
    // program's; values go through `arguments`, in the order of its placeholders.
    const QString text
        = QStringLiteral("SELECT contact_id, debt_type, currency, SUM(remaining_amount) AS total FROM debts "
                         "WHERE %1 AND %2 GROUP BY contact_id, debt_type, currency")
              .arg(stillOwedDebtCondition(), contactCondition);
    QHash<QString, ContactWithBalance> balances;
    for (const sql::SqlRow& row : executor.select(text, arguments)) {
        const std::optional<DebtType> type = debtTypeFromText(row.read<QString>(QStringLiteral("debt_type")));
        // An unreadable or other debt type belongs to neither side and is left out of the balance.
        if (type != DebtType::Receivable && type != DebtType::Payable)
            continue;
        // The first row of a contact creates its entry and later rows add to it, one row for each
        // pair of debt type and currency.
        balances[row.read<QString>(QStringLiteral("contact_id"))].add(row.read<QString>(QStringLiteral("currency")),
                                                                      type == DebtType::Receivable,
                                                                      row.read<double>(QStringLiteral("total")));
    }
    pagedecimals::fillBalances(executor, balances);
    return balances;
}

// Keeps the order and the number of the contacts. One that is absent from `balances` gets a
// default balance rather than being dropped, so settled contacts stay in the list.
QList<ContactWithBalance> withBalances(const QList<Contact>& contacts,
                                       const QHash<QString, ContactWithBalance>& balances)
{
    QList<ContactWithBalance> result;
    result.reserve(contacts.size());
    for (const Contact& contact : contacts) {
        ContactWithBalance row = balances.value(contact.id);
        row.contact = contact;
        result.append(std::move(row));
    }
    return result;
}

// The listed contacts are all the tenant's: the balances of every contact of the tenant are read at once.
QList<ContactWithBalance>
readContactsWithBalance(sql::Executor& executor, const sql::Select<Contact>& query, const QString& tenantId)
{
    // The balances can cover contacts that the query leaves out, such as inactive ones. They do no
    // harm, because withBalances looks up the listed ids and ignores the rest.
    const QList<Contact> contacts = executor.get(query);
    return withBalances(contacts,
                        openBalances(executor,
                                     QStringLiteral("contact_id IN (SELECT id FROM contacts WHERE tenant_id = ?)"),
                                     sql::values(tenantId)));
}

std::optional<ContactWithBalance>
readContactWithBalance(sql::Executor& executor, const ContactsTable& contacts, const QString& id)
{
    const std::optional<Contact> contact
        = executor.getSingleOrNull(sql::select(contacts).where(QStringLiteral("id = ?"), id));
    if (!contact)
        return std::nullopt;
    // A list of one contact gives a list of one row, so first() has something to return even if
    // the contact has no open debt.
    return withBalances({*contact}, openBalances(executor, QStringLiteral("contact_id = ?"), sql::values(id))).first();
}

ContactStats readContactStats(sql::Executor& executor, const ContactsTable& contacts, const QString& tenantId)
{
    ContactStats stats;
    // Counts inactive contacts too, since liveContacts drops the deleted ones alone. A contact of
    // type both adds one to customers and one to vendors, so the two can sum to more than the
    // total; a type text that cannot be read adds to neither.
    for (const Contact& contact : executor.get(liveContacts(contacts, tenantId))) {
        const std::optional<ContactType> type = contactTypeFromText(contact.contactType);
        ++stats.total;
        stats.customers += (type == ContactType::Customer || type == ContactType::Both) ? 1 : 0;
        stats.vendors += (type == ContactType::Vendor || type == ContactType::Both) ? 1 : 0;
        stats.active += contact.isActive ? 1 : 0;
    }
    return stats;
}

QList<ContactStatementEntry>
readContactStatement(sql::Executor& executor, const StatementTables& tables, const QString& contactId)
{
    // A cancelled debt no longer counts, here as in the balances; nor do its payments.
    const QList<Debt> debts = executor.get(
        sql::select(tables.debts)
            .where(QStringLiteral("contact_id = ? AND deleted_at IS NULL AND status <> 'cancelled'"), contactId)
            .orderBy(QStringLiteral("debt_date ASC, created_at ASC, id ASC")));
    // Every payment of those debts, deleted ones included, in one read.
    QHash<QString, QList<DebtPayment>> paymentsByDebt;
    // The subquery repeats the conditions of the debts read above. The two must change together,
    // or payments would be read for debts that have no line, or debts would lack their payments.
    const QList<DebtPayment> payments = executor.get(
        sql::select(tables.payments)
            .where(QStringLiteral("debt_id IN (SELECT id FROM debts WHERE contact_id = ? AND deleted_at IS NULL "
                                  "AND status <> 'cancelled')"),
                   contactId)
            .orderBy(QStringLiteral("payment_date ASC, created_at ASC, id ASC")));
    // Appending keeps the query's date order within each debt.
    for (const DebtPayment& payment : payments)
        paymentsByDebt[payment.debtId].append(payment);

    QList<ContactStatementEntry> lines;
    for (const Debt& debt : debts) {
        // A receivable debt is a debit and its payments are credits; a payable debt is the
        // reverse. The running balance is debit minus credit, so above 0 the receivable side is
        // the larger one. A debt of another type has 0 in both columns.
        const bool isReceivable = debtTypeFromText(debt.debtType) == DebtType::Receivable;
        const bool isPayable = debtTypeFromText(debt.debtType) == DebtType::Payable;
        // The original amount is shown, not the remaining one, because the payments follow as
        // lines of their own and would otherwise be subtracted twice. A missing description gets
        // the fallback word, while an empty one stays empty.
        lines.append(ContactStatementEntry {
            .date = debt.debtDate,
            .description = debt.description.value_or(QStringLiteral("دين")),
            .debit = isReceivable ? debt.originalAmount : 0.0,
            .credit = isPayable ? debt.originalAmount : 0.0,
            .reference = debt.id.left(referenceLength),
            .currency = debt.currency,
        });
        // A payment without notes says which debt it settles.
        const QString settled = debt.description && !debt.description->isEmpty()
            ? QStringLiteral("سداد: ") + *debt.description
            : QStringLiteral("سداد");
        for (const DebtPayment& payment : paymentsByDebt.value(debt.id)) {
            // The line takes the currency of its debt, so that a payment lands in the same running
            // balance as the debt it settles.
            lines.append(ContactStatementEntry {
                .date = payment.paymentDate,
                .description = payment.notes && !payment.notes->isEmpty() ? *payment.notes : settled,
                .debit = isPayable ? payment.amount : 0.0,
                .credit = isReceivable ? payment.amount : 0.0,
                .reference = payment.id.left(referenceLength),
                .currency = debt.currency,
            });
        }
    }
    // Stable: a debt stays before its payments of the same moment.
    std::stable_sort(
        lines.begin(), lines.end(), [](const ContactStatementEntry& first, const ContactStatementEntry& second) {
            // Dates alone decide. Lines of equal date keep the order in which they were built,
            // debts in query order and each followed by its payments, while a payment dated before
            // its debt comes first.
            return first.date < second.date;
        });
    // Each running balance is kept to its currency's smallest unit, so that a debt paid off in pieces reads 0.
    QHash<QString, double> balances;
    // Remembers the decimals of each currency, so they are looked up once and not for every line.
    QHash<QString, int> decimals;
    for (ContactStatementEntry& line : lines) {
        if (!decimals.contains(line.currency))
            decimals.insert(line.currency, CurrencyRepository::decimalsOf(executor, tables.currencies, line.currency));
        // A currency seen for the first time starts at 0. Amounts of different currencies are
        // never added together: each line carries the balance of its own currency up to that
        // point.
        double& balance = balances[line.currency];
        // The rounded value is stored back and carried into the next line, so binary fractions
        // cannot pile up. With two decimals, a receivable of 100.00 paid with 33.33, 33.33 and
        // 33.34 reads 100.00, 66.67, 33.34 and 0.
        balance = Money::rounded(balance + line.debit - line.credit, decimals.value(line.currency));
        line.balance = balance;
        line.decimals = decimals.value(line.currency);
    }
    return lines;
}

// Looks the contact up by id alone, so a deleted one is still found. A missing one throws, and as
// the callers run inside a transaction, that ends their write as well.
Contact readContact(sql::Executor& executor, const ContactsTable& contacts, const QString& id)
{
    std::optional<Contact> contact
        = executor.getSingleOrNull(sql::select(contacts).where(QStringLiteral("id = ?"), id));
    if (!contact)
        throw DataRefusal(DataErrorKind::ContactNotFound, contactNotFoundMessage.toStdString());
    return std::move(*contact);
}

// Writes the update of a stored contact and queues it, inside the caller's transaction.
Contact applyUpdate(sql::Executor& executor,
                    const ContactsTable& contacts,
                    const SyncDao& sync,
                    const ContactUpdate& update,
                    const QDateTime& now)
{
    // Read before the update for two reasons: an unknown id is refused before anything is written,
    // and the queue entry below needs the old values to compare with the new ones.
    const Contact stored = readContact(executor, contacts, update.id);

    // A slot left unset stays out of the UPDATE, so that column keeps its stored value. This is
    // how a field the caller did not give is told from one to be cleared.
    ContactsCompanion row;
    // For columns without a cleared state: none means leave as it is, and there is no way to ask
    // for null.
    const auto setText = [](sql::Value<QString>& slot, const std::optional<QString>& value) {
        if (value)
            slot = *value;
    };
    // A field given as none is cleared, and the server is told so with an explicit null.
    const auto setOptionalText = [](sql::Value<std::optional<QString>>& slot, const OptionalEdit<QString>& edit) {
        if (edit.isPresent())
            slot = editedValue(edit);
    };
    setText(row.name, update.name);
    setOptionalText(row.nameAr, update.nameAr);
    setText(row.contactType, update.contactType);
    setOptionalText(row.code, update.code);
    setOptionalText(row.phone, update.phone);
    setOptionalText(row.mobile, update.mobile);
    setOptionalText(row.email, update.email);
    setOptionalText(row.address, update.address);
    setOptionalText(row.city, update.city);
    setOptionalText(row.country, update.country);
    setOptionalText(row.taxNumber, update.taxNumber);
    // A limit of 0 is a given value and is written; none alone leaves the stored limit.
    if (update.creditLimit)
        row.creditLimit = *update.creditLimit;
    if (update.paymentTermDays)
        row.paymentTermDays = *update.paymentTermDays;
    setOptionalText(row.notes, update.notes);
    // Written on every update, and ContactUpdate defaults it to true. A caller that only renames
    // an inactive contact must pass false, or the contact becomes active again.
    row.isActive = update.isActive;
    row.updatedAt = now;
    // Marks the row as holding a change the server does not have yet, in the same statement that
    // makes the change.
    row.isSynced = false;

    executor.update(contacts, row, sql::where(QStringLiteral("id = ?"), update.id));
    // Only what the user changed goes out: an edit on another installation of another field stands.
    queueRow(
        executor, sync, syncedtables::contacts(), row, EditOf<Contact> {stored, {QStringLiteral("is_active")}}, now);
    // `row` holds the given fields only, so the full contact is read back for the caller.
    return readContact(executor, contacts, update.id);
}

} // namespace

void checkContactType(const QString& type)
{
    // The message quotes the caller's own text, cut to a limit so that a long value cannot swell
    // the error.
    if (!contactTypeFromText(type))
        throw InvalidInput(DataErrorKind::UnknownValue,
                           "Unknown contact type: \"" + ErrorMessages::bounded(type, quotedValueLimit).toStdString()
                               + "\" (expected customer, vendor or both)");
}

ContactRepository::ContactRepository(AppDatabase& database, HttpClient* http)
    : _database(database)
    , _http(http)
    , _syncDao(database)
{
}

// The coroutines here take their parameters by value, which keeps them alive in the coroutine's
// frame across the await; a reference to a caller's temporary could dangle. An unknown id gives
// none and not an error.
QCoro::Task<std::optional<Contact>> ContactRepository::getContact(QString id)
{
    auto query = sql::select(_database.contacts()).where(QStringLiteral("id = ?"), id);
    co_return co_await _database.getSingleOrNull(std::move(query));
}

QCoro::Task<QList<Contact>> ContactRepository::getContacts(QString tenantId)
{
    // Inactive contacts are included here, unlike in watchContacts.
    sql::Select<Contact> query = liveContacts(_database.contacts(), tenantId);
    co_return co_await _database.get(std::move(query));
}

sql::Subscription* ContactRepository::watchContacts(const QString& tenantId,
                                                    const std::optional<QString>& type,
                                                    QObject* context,
                                                    std::function<void(const QList<Contact>&)> onData,
                                                    std::function<void(const QString&)> onError) const
{
    return _database.watch(
        activeContacts(_database.contacts(), tenantId, type), context, std::move(onData), std::move(onError));
}

sql::Subscription*
ContactRepository::watchContactsWithBalance(const QString& tenantId,
                                            const std::optional<QString>& type,
                                            QObject* context,
                                            std::function<void(const QList<ContactWithBalance>&)> onData,
                                            std::function<void(const QString&)> onError) const
{
    // The query is built once and captured by value with the tenant, because the closure runs
    // again after this call has returned and its reference parameters may be gone.
    std::function<QList<ContactWithBalance>(sql::Executor&)> read
        = [query = activeContacts(_database.contacts(), tenantId, type), tenantId](sql::Executor& executor) {
              return readContactsWithBalance(executor, query, tenantId);
          };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

QCoro::Task<std::optional<ContactWithBalance>> ContactRepository::getContactWithBalance(QString id)
{
    // Captures a copy of the table object and not `this`, so the job does not reach back into the
    // repository.
    auto read = [contacts = _database.contacts(), id](sql::Executor& executor) {
        return readContactWithBalance(executor, contacts, id);
    };
    co_return co_await _database.run(std::move(read));
}

sql::Subscription*
ContactRepository::watchContactWithBalance(const QString& id,
                                           QObject* context,
                                           std::function<void(const std::optional<ContactWithBalance>&)> onData,
                                           std::function<void(const QString&)> onError) const
{
    // `onData` gets none when no row has the id. Deleting a contact keeps its row, so a deleted
    // contact is still reported here.
    std::function<std::optional<ContactWithBalance>(sql::Executor&)> read
        = [contacts = _database.contacts(), id](sql::Executor& executor) {
              return readContactWithBalance(executor, contacts, id);
          };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

QCoro::Task<ContactStats> ContactRepository::getContactStats(QString tenantId)
{
    auto read = [contacts = _database.contacts(), tenantId](sql::Executor& executor) {
        return readContactStats(executor, contacts, tenantId);
    };
    co_return co_await _database.run(std::move(read));
}

sql::Subscription* ContactRepository::watchContactStats(const QString& tenantId,
                                                        QObject* context,
                                                        std::function<void(const ContactStats&)> onData,
                                                        std::function<void(const QString&)> onError) const
{
    std::function<ContactStats(sql::Executor&)> read
        = [contacts = _database.contacts(), tenantId](sql::Executor& executor) {
              return readContactStats(executor, contacts, tenantId);
          };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

QCoro::Task<QList<ContactStatementEntry>> ContactRepository::getContactStatement(QString contactId)
{
    // The statement needs three tables, bundled into one value so that the closure owns them all.
    auto read = [tables = StatementTables {_database.debts(), _database.debtPayments(), _database.currencies()},
                 contactId](sql::Executor& executor) { return readContactStatement(executor, tables, contactId); };
    co_return co_await _database.run(std::move(read));
}

sql::Subscription*
ContactRepository::watchContactStatement(const QString& contactId,
                                         QObject* context,
                                         std::function<void(const QList<ContactStatementEntry>&)> onData,
                                         std::function<void(const QString&)> onError) const
{
    std::function<QList<ContactStatementEntry>(sql::Executor&)> read
        = [tables = StatementTables {_database.debts(), _database.debtPayments(), _database.currencies()},
           contactId](sql::Executor& executor) { return readContactStatement(executor, tables, contactId); };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

QCoro::Task<Contact> ContactRepository::createContact(NewContact contact)
{
    // Both checks come before the transaction, so refused input writes nothing. They throw inside
    // the coroutine, and the caller meets the exception when it awaits the task.
    checkContactType(contact.contactType);
    amountchecks::require(AmountField::CreditLimit, contact.creditLimit, "Credit limit");
    // The id and the time are fixed once, outside the closure, so the row and its queue entry
    // carry the same ones, and a new contact has equal creation and update times.
    const QString id = newContactRowId();
    const QDateTime now = Clock::now();

    auto write = [contacts = _database.contacts(), sync = _syncDao, contact, id, now](sql::Executor& executor) {
        // Generated inside the write's transaction: two creations cannot take the same number.
        const QString code
            = contact.code ? *contact.code : nextContactCode(executor, contact.tenantId, contact.contactType);
        // An empty std::optional sets a column to null explicitly, which differs from leaving its
        // slot unset; the two account ids start that way. A new contact is active whatever the
        // caller hands over, as NewContact has no such field.
        const ContactsCompanion row {
            .id = id,
            .tenantId = contact.tenantId,
            .name = contact.name,
            .nameAr = contact.nameAr,
            .contactType = contact.contactType,
            .code = std::optional<QString>(code),
            .phone = contact.phone,
            .mobile = contact.mobile,
            .email = contact.email,
            .address = contact.address,
            .city = contact.city,
            .country = contact.country,
            .taxNumber = contact.taxNumber,
            .receivableAccountId = std::optional<QString>(),
            .payableAccountId = std::optional<QString>(),
            .creditLimit = contact.creditLimit,
            .paymentTermDays = contact.paymentTermDays,
            .notes = contact.notes,
            .isActive = true,
            .createdAt = now,
            .updatedAt = now,
        };
        executor.insert(contacts, row);

        // The server takes the id and the tenant from the request, so the payload carries neither.
        queueRow(executor, sync, syncedtables::contacts(), QStringLiteral("create"), id, row, now);
        // Read back in the same transaction, so the caller gets the row as it is stored.
        return readContact(executor, contacts, id);
    };
    co_return co_await _database.transaction(std::move(write));
}

QCoro::Task<Contact> ContactRepository::updateContact(ContactUpdate update)
{
    // Only fields that were given are checked; the others keep values already stored.
    if (update.contactType)
        checkContactType(*update.contactType);
    if (update.creditLimit)
        amountchecks::require(AmountField::CreditLimit, *update.creditLimit, "Credit limit");
    const QDateTime now = Clock::now();
    auto write = [contacts = _database.contacts(), sync = _syncDao, update, now](sql::Executor& executor) {
        return applyUpdate(executor, contacts, sync, update, now);
    };
    co_return co_await _database.transaction(std::move(write));
}

QCoro::Task<Contact> ContactRepository::toggleActive(QString id)
{
    const QDateTime now = Clock::now();
    auto write = [contacts = _database.contacts(), sync = _syncDao, id, now](sql::Executor& executor) {
        // The flag is read in the transaction that writes its opposite, so two toggles in a row
        // cannot both start from the same value: active goes to inactive and back. The fields left
        // out of the update keep their stored values.
        const Contact stored = readContact(executor, contacts, id);
        return applyUpdate(executor, contacts, sync, ContactUpdate {.id = id, .isActive = !stored.isActive}, now);
    };
    co_return co_await _database.transaction(std::move(write));
}

QCoro::Task<> ContactRepository::deleteContact(QString id)
{
    const QDateTime now = Clock::now();
    auto write = [contacts = _database.contacts(), sync = _syncDao, id, now](sql::Executor& executor) {
        // Called for its exception alone. Without it an unknown id would update no row and still
        // queue a deletion for the server.
        readContact(executor, contacts, id);
        // The row stays and gets a deletion time, which takes it out of the lists, the statistics
        // and the code numbering. Its debts are not touched.
        const ContactsCompanion deleted {.deletedAt = std::optional<QDateTime>(now), .isSynced = false};
        executor.update(contacts, deleted, sql::where(QStringLiteral("id = ?"), id));
        // The payload is empty because the id is all a deletion has to name.
        queueRow(executor, sync, syncedtables::contacts(), QStringLiteral("delete"), id, {}, now);
    };
    co_await _database.transaction(std::move(write));
}

} // namespace ledrovo
