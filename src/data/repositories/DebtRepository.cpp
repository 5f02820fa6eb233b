/*
 * Adds debts, records payments on them, and reads debts, contacts, payments and open totals.
 * Amounts are checked as typed before a transaction is opened, then brought to the currency's unit
 * inside it, where the currency's decimals can be read. Each write stores its row and queues it
 * for the server in the same transaction, so neither is kept without the other. A payment goes in
 * first and the debt's remainder is then settled from the payments held. The watches give the
 * database a read job that it runs again, while the other reads run once.
 */
#include "data/repositories/DebtRepository.h"

#include "data/database/AppDatabase.h"
#include "data/errors/DataError.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/PaymentSettlement.h"
#include "data/sync/PullRefusal.h"
#include "data/sync/PullRequest.h"
#include "data/sync/PushLoop.h"
#include "data/sync/QueuedRow.h"
#include "data/sync/ServerJson.h"
#include "data/sync/SyncedTables.h"
#include "data/sync/VersionedUpsert.h"
#include "data/sync/WireRow.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/services/Clock.h"
#include "platform/text/InputLimits.h"

#include <QUuid>

#include <cmath>
#include <stdexcept>

namespace ledrovo
{

namespace
{

// Debts and payments are both queued under this operation: a payment is a new row of its own, not
// an edit of its debt.
const QString debtCreateOperation = QStringLiteral("create");
// NewDebt carries no currency, so createDebt stores every debt in this one.
const QString debtDefaultCurrency = QString(BookCurrency::defaultCode);

// The id is made here rather than by the database, so the row, its queue entry and the read back
// can all use it within one transaction.
QString newDebtRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A zero, negative or non-finite amount would store a debt that is paid on creation, or a
// payment that raises what is owed; one past the amount bound would swamp every total it joins.
void checkAmount(double amount)
{
    // The finite test is needed beside the comparison: NaN <= 0.0 is false, so the comparison
    // alone would let NaN through.
    if (!std::isfinite(amount) || amount <= 0.0)
        throw InvalidInput(DataErrorKind::AmountNotPositive, "Amount must be a finite number greater than 0");
    if (!InputLimits::isWithinAmountBound(amount))
        throw InvalidInput(DataErrorKind::AmountTooLarge, "Amount must be at most 10^12");
}

// The amount held at the currency's unit, as the debt or payment is stored; a positive amount that is nothing at the
// unit (0.001 of a pound) is refused as no amount.
double heldAmount(sql::Executor& executor, double amount, const QString& currency)
{
    // checkAmount cannot catch this case, as it does not know the currency. With two decimals,
    // 0.001 passes there but comes to 0.00 here. The decimals are read through the executor, so
    // this has to run inside a database job.
    const Money::Amount held
        = Money::held(amount, CurrencyRepository::decimalsOf(executor, CurrenciesTable(), currency));
    if (!held.isPositive())
        throw InvalidInput(DataErrorKind::AmountNotPositive, "Amount must be a finite number greater than 0");
    return held.toDouble();
}

// The refused text is quoted only up to a limit, so that a long input does not fill the message.
void checkDebtType(const QString& type)
{
    if (!debtTypeFromText(type))
        throw InvalidInput(DataErrorKind::UnknownValue,
                           "Unknown debt type: \"" + ErrorMessages::bounded(type, quotedValueLimit).toStdString()
                               + "\" (expected receivable or payable)");
}

// What the tenant's live debts of the type still leave open, summed per currency.
QList<CurrencyTotal> owedPerCurrency(sql::Executor& executor, const QString& tenantId, DebtType type)
{
    // Only the tenant and the type are bound, in that order, so the condition joined on must bring
    // no placeholders of its own. In the ordering, the comparison is 0 for SDG and 1 for other
    // codes, which puts SDG first and the rest by code: EGP, SDG, USD come out as SDG, EGP, USD.
    const QString sql = QStringLiteral("SELECT debts.currency AS currency, SUM(debts.remaining_amount) AS amount "
                                       "FROM debts WHERE debts.tenant_id = ? AND debts.debt_type = ? AND ")
        + stillOwedDebtCondition()
        + QStringLiteral(" GROUP BY debts.currency ORDER BY debts.currency <> 'SDG', debts.currency");
    // Stays empty when nothing is owed, since grouping no rows gives no rows; callers get no zero
    // entry.
    QList<CurrencyTotal> totals;
    for (const sql::SqlRow& row : executor.select(sql, sql::values(tenantId, debtTypeText(type)))) {
        const QString currency = row.read<QString>(QStringLiteral("currency"));
        totals.append({currency,
                       row.read<double>(QStringLiteral("amount")),
                       CurrencyRepository::decimalsOf(executor, CurrenciesTable(), currency)});
    }
    return totals;
}

} // namespace

DebtRepository::DebtRepository(AppDatabase& database, HttpClient* http)
    : _database(database)
    , _http(http)
    , _syncDao(database)
{
}

sql::Subscription* DebtRepository::watchDebts(const QString& tenantId,
                                              const QString& debtType,
                                              QObject* context,
                                              std::function<void(const QList<DebtWithContact>&)> onData,
                                              std::function<void(const QString&)> onError) const
{
    sql::Select<Debt> query = sql::select(_database.debts());
    // The outer join keeps a debt whose contact row is missing; its contact is then read as none.
    query.leftOuterJoin(_database.contacts(), QStringLiteral("contacts.id = debts.contact_id"))
        .where(QStringLiteral("debts.tenant_id = ? AND debts.deleted_at IS NULL AND debts.debt_type = ?"),
               tenantId,
               debtType)
        .orderBy(QStringLiteral("debts.debt_date DESC"));
    // The job may run many times after this call returns, so it holds its own copies of the query
    // and the tables.
    std::function<QList<DebtWithContact>(sql::Executor&)> read
        = [query, debts = _database.debts(), contacts = _database.contacts()](sql::Executor& executor) {
              QList<DebtWithContact> result;
              // Decimals are looked up once per currency and read: 300 debts in two currencies
              // take two lookups. The map lives inside the job, so nothing found in one run is
              // carried over to the next.
              QHash<QString, int> decimalsByCurrency;
              for (const sql::JoinedRow& row : executor.getJoined(query)) {
                  DebtWithContact debt {row.read(debts), row.readOrNull(contacts)};
                  // This refers into the debt itself, so it must not be used after the debt is
                  // moved into the list below.
                  const QString& currency = debt.debt.currency;
                  if (!decimalsByCurrency.contains(currency))
                      decimalsByCurrency.insert(currency,
                                                CurrencyRepository::decimalsOf(executor, CurrenciesTable(), currency));
                  debt.decimals = decimalsByCurrency.value(currency);
                  result.append(std::move(debt));
              }
              return result;
          };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

QCoro::Task<std::optional<Debt>> DebtRepository::getDebt(QString id)
{
    // Asks for the id alone, so a debt marked deleted is found as well, unlike in watchDebts. An
    // unknown id gives none.
    auto query = sql::select(_database.debts()).where(QStringLiteral("id = ?"), id);
    co_return co_await _database.getSingleOrNull(std::move(query));
}

QCoro::Task<Debt> DebtRepository::createDebt(NewDebt debt)
{
    // These checks need no database, so bad input is refused before a transaction is opened.
    checkAmount(debt.amount);
    checkDebtType(debt.debtType);
    const QString id = newDebtRowId();
    const QDateTime now = Clock::now();
    // Both amounts are still as typed here; the write below replaces them with the held amount.
    // They start equal because nothing has been paid yet.
    const DebtsCompanion row {
        .id = id,
        .tenantId = debt.tenantId,
        .contactId = debt.contactId,
        .debtType = debt.debtType,
        .originalAmount = debt.amount,
        .remainingAmount = debt.amount,
        .currency = debtDefaultCurrency,
        .description = debt.description,
        .dueDate = debt.dueDate,
        .debtDate = debt.debtDate,
        .status = debtStatusText(DebtStatus::Open),
        .transactionId = std::optional<QString>(),
        .createdAt = now,
        .updatedAt = now,
    };
    auto write = [debts = _database.debts(),
                  contacts = _database.contacts(),
                  sync = _syncDao,
                  typed = row,
                  tenantId = debt.tenantId,
                  contactId = debt.contactId,
                  id,
                  now](sql::Executor& executor) {
        // Looked up by tenant as well as by id, so a debt cannot be tied to another tenant's
        // contact. Being in the same transaction as the insert, the check still holds when the
        // debt is stored.
        const std::optional<Contact> contact = executor.getSingleOrNull(
            sql::select(contacts).where(QStringLiteral("id = ? AND tenant_id = ?"), contactId, tenantId));
        if (!contact)
            throw DataRefusal(DataErrorKind::ContactNotFound, "Contact not found");
        // A copy, because what a lambda captures by value is const unless it is declared mutable.
        DebtsCompanion stored = typed;
        const double amount = heldAmount(executor, typed.originalAmount.value(), debtDefaultCurrency);
        stored.originalAmount = amount;
        stored.remainingAmount = amount;
        executor.insert(debts, stored);
        // The stored row is queued, not the typed one, so the server is sent the same amounts as
        // are held here.
        queueRow(executor, sync, syncedtables::debts(), debtCreateOperation, id, stored, now);
        // Read back inside the transaction, so the caller gets the debt as the table holds it,
        // before another write can touch it.
        return executor.getSingle(sql::select(debts).where(QStringLiteral("id = ?"), id));
    };
    co_return co_await _database.transaction(std::move(write));
}

QCoro::Task<DebtPayment> DebtRepository::recordPayment(NewDebtPayment payment)
{
    // Refuses a bad amount before a transaction is opened. The overload called below checks again,
    // because it can also be called directly within a transaction already running.
    checkAmount(payment.amount);
    // The job holds a copy of the repository and the time of the call, so the row's timestamps do
    // not depend on how long the job waits its turn.
    auto write = [repository = *this, payment = std::move(payment), now = Clock::now()](sql::Executor& executor) {
        return repository.recordPayment(executor, payment, now);
    };
    co_return co_await _database.transaction(std::move(write));
}

// Works out the remainder and status one payment leaves, without touching the database. The status
// is judged from the new remainder against the original amount: if 15 paid on a debt of 100 with
// 40 left gives 25, and that stands as Partial, the result is 25 and Partial.
DebtAfterPayment DebtRepository::afterPayment(const Debt& debt, double amount, int decimals)
{
    const double remaining = Money::remaining(debt.remainingAmount, amount, decimals);
    switch (Money::standing(debt.originalAmount, remaining, decimals)) {
    case Money::Standing::Paid:
        // Exactly 0.0 and not the computed remainder, so a paid debt never keeps a leftover
        // fraction or a negative amount.
        return {0.0, DebtStatus::Paid};
    case Money::Standing::Partial:
        return {remaining, DebtStatus::Partial};
    case Money::Standing::Open:
        break;
    }
    return {remaining, DebtStatus::Open};
}

// Must run inside a transaction of the caller's: the payment, the debt's change and the queue
// entry belong together, and a throw part way has to undo them all.
DebtPayment
DebtRepository::recordPayment(sql::Executor& executor, const NewDebtPayment& payment, const QDateTime& now) const
{
    checkAmount(payment.amount);
    // Read inside the transaction, so that two payments never both start from the same remainder.
    const std::optional<Debt> debt
        = executor.getSingleOrNull(sql::select(_database.debts()).where(QStringLiteral("id = ?"), payment.debtId));
    if (!debt)
        throw DataRefusal(DataErrorKind::DebtNotFound, "Debt not found");
    const QString id = newDebtRowId();
    // The amount is held at the unit of the debt's own currency, which is why the debt has to be
    // read before this row can be built.
    const DebtPaymentsCompanion row {
        .id = id,
        .debtId = payment.debtId,
        .amount = heldAmount(executor, payment.amount, debt->currency),
        .paymentMethod = payment.paymentMethod,
        .notes = payment.notes,
        .paymentDate = payment.paymentDate,
        .transactionId = std::optional<QString>(),
        .createdAt = now,
    };
    // Has to come before settlePayments, which works from the payments the debt holds; settled
    // first, the remainder would leave this payment out.
    executor.insert(_database.debtPayments(), row);
    // Names only the two columns to change. The remainder and the status are left to the settling
    // below.
    const DebtsCompanion touched {.updatedAt = now, .isSynced = false};
    executor.update(_database.debts(), touched, sql::where(QStringLiteral("id = ?"), payment.debtId));
    // What remains, here and on the invoice the debt was made for, is what the payments it holds leave.
    settlePayments(executor, {payment.debtId}, now);

    // The debt's new remainder is not queued: the server lowers it from the payment.
    queueRow(executor, _syncDao, syncedtables::debtPayments(), debtCreateOperation, id, row, now);
    return executor.getSingle(sql::select(_database.debtPayments()).where(QStringLiteral("id = ?"), id));
}

QCoro::Task<QList<CurrencyTotal>> DebtRepository::getTotalReceivables(QString tenantId)
{
    // One entry per currency, never one sum across them; the list is empty when nothing is owed to
    // the tenant.
    auto read
        = [tenantId](sql::Executor& executor) { return owedPerCurrency(executor, tenantId, DebtType::Receivable); };
    co_return co_await _database.run(std::move(read));
}

QCoro::Task<QList<CurrencyTotal>> DebtRepository::getTotalPayables(QString tenantId)
{
    auto read = [tenantId](sql::Executor& executor) { return owedPerCurrency(executor, tenantId, DebtType::Payable); };
    co_return co_await _database.run(std::move(read));
}

sql::Subscription* DebtRepository::watchDebtTotals(const QString& tenantId,
                                                   QObject* context,
                                                   std::function<void(const DebtTotals&)> onData,
                                                   std::function<void(const QString&)> onError) const
{
    // Both sides are read in one job and delivered together, so a listener is not handed a new
    // receivables figure beside an old payables one.
    std::function<DebtTotals(sql::Executor&)> read = [tenantId](sql::Executor& executor) {
        return DebtTotals {owedPerCurrency(executor, tenantId, DebtType::Receivable),
                           owedPerCurrency(executor, tenantId, DebtType::Payable)};
    };
    return _database.watchJob(std::move(read), context, std::move(onData), std::move(onError));
}

sql::Subscription* DebtRepository::watchContacts(const QString& tenantId,
                                                 QObject* context,
                                                 std::function<void(const QList<Contact>&)> onData,
                                                 std::function<void(const QString&)> onError) const
{
    sql::Select<Contact> query = sql::select(_database.contacts());
    // Contacts marked deleted are left out here, while getContact, which asks by id alone, still
    // finds them.
    query.where(QStringLiteral("tenant_id = ? AND deleted_at IS NULL"), tenantId).orderBy(QStringLiteral("name ASC"));
    return _database.watch(std::move(query), context, std::move(onData), std::move(onError));
}

QCoro::Task<std::optional<Contact>> DebtRepository::getContact(QString id)
{
    auto query = sql::select(_database.contacts()).where(QStringLiteral("id = ?"), id);
    co_return co_await _database.getSingleOrNull(std::move(query));
}

QCoro::Task<QList<PaymentWithDebt>>
DebtRepository::getPaymentsByDateRange(QString tenantId, QDateTime start, QDateTime end)
{
    sql::Select<DebtPayment> query = sql::select(_database.debtPayments());
    // A payment row is tied to its tenant only through its debt, hence the join. As an inner join
    // it gives only payments whose debt exists, so the debt can be read below without a null case.
    // The start is included and the end is not: for 3 July 00:00 to 4 July 00:00, a payment at
    // exactly 4 July 00:00 belongs to the next range, and back-to-back ranges count it once.
    query.innerJoin(_database.debts(), QStringLiteral("debts.id = debt_payments.debt_id"))
        .where(QStringLiteral(
                   "debts.tenant_id = ? AND debt_payments.payment_date >= ? AND debt_payments.payment_date < ?"),
               tenantId,
               start,
               end)
        .orderBy(QStringLiteral("debt_payments.payment_date DESC"));
    auto read = [query, payments = _database.debtPayments(), debts = _database.debts()](sql::Executor& executor) {
        QList<PaymentWithDebt> result;
        for (const sql::JoinedRow& row : executor.getJoined(query))
            result.append(PaymentWithDebt {row.read(payments), row.read(debts)});
        return result;
    };
    co_return co_await _database.run(std::move(read));
}

} // namespace ledrovo
