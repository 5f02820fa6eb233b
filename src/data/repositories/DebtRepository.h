#pragma once

// The local side of debts and their payments: creates debts receivable and payable, records
// payments together with the debt's new remaining amount and status, watches a tenant's debts
// and open totals, and lists the payments of a period. New debts and payments are queued for the
// server in the same database transaction as their rows. It also serves the debts screen's quick
// contact creation, queued the same way.
//
// Status after a payment, with exact comparisons: nothing left (or less) is "paid"; something left
// below the original amount is "partial"; at least the original amount left is "open". The
// remaining amount never goes below 0, while the payment keeps its full amount.

#include "data/database/dao/SyncDao.h"
#include "data/repositories/DebtRecords.h"
#include "data/repositories/DebtTotals.h"
#include "data/repositories/DebtWithContact.h"
#include "data/repositories/PaymentWithDebt.h"
#include "data/sync/SyncRun.h"
#include "platform/http/Json.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;
class HttpClient;

// What a payment leaves of a debt: the remainder rounded to the debt's currency, never below 0, and its status.
struct DebtAfterPayment
{
    double remainingAmount = 0.0;
    DebtStatus status = DebtStatus::Open;
};

class DebtRepository
{
public:
    // "paid" once nothing is left at the smallest unit of the debt's currency (1.00 paid 0.70 and then 0.30),
    // "partial" while something is left below the original amount, else "open". The one rule for every payment on
    // a debt, the invoices' included.
    static DebtAfterPayment afterPayment(const Debt& debt, double amount, int decimals);

    // Without an HTTP client the repository works locally only.
    explicit DebtRepository(AppDatabase& database, HttpClient* http = nullptr);

    // The tenant's live debts of the type, each status included, newest debt date first, each with
    // its contact; again after every change to the debts or the contacts, until `context` is deleted.
    sql::Subscription* watchDebts(const QString& tenantId,
                                  const QString& debtType,
                                  QObject* context,
                                  std::function<void(const QList<DebtWithContact>&)> onData,
                                  std::function<void(const QString&)> onError = {}) const;
    // The debt of that id, deleted ones too; none when there is none.
    QCoro::Task<std::optional<Debt>> getDebt(QString id);

    // Stores an "open" debt in "SDG" and queues ("debt", "create"), both or neither. An amount that
    // is not a finite number above 0, an unknown debt type, and a contact that is unknown or of
    // another tenant are refused before anything is stored.
    QCoro::Task<Debt> createDebt(NewDebt debt);
    // Stores the payment, lowers its debt (marked not synced) and queues ("debt_payment", "create"),
    // all or nothing. "Debt not found" for an unknown debt; a bad amount is refused as above.
    QCoro::Task<DebtPayment> recordPayment(NewDebtPayment payment);
    // The same on the worker, inside the caller's database transaction; `now` stamps the rows.
    DebtPayment recordPayment(sql::Executor& executor, const NewDebtPayment& payment, const QDateTime& now) const;

    // What the tenant's live "open" and "partial" debts of each type still leave open, per currency
    // ("SDG" first); empty for none.
    QCoro::Task<QList<CurrencyTotal>> getTotalReceivables(QString tenantId);
    QCoro::Task<QList<CurrencyTotal>> getTotalPayables(QString tenantId);
    // Both totals, again after every change to the debts.
    sql::Subscription* watchDebtTotals(const QString& tenantId,
                                       QObject* context,
                                       std::function<void(const DebtTotals&)> onData,
                                       std::function<void(const QString&)> onError = {}) const;

    // The tenant's contacts that are not deleted, of every type, active or not, by name; again
    // after every change to the contacts.
    sql::Subscription* watchContacts(const QString& tenantId,
                                     QObject* context,
                                     std::function<void(const QList<Contact>&)> onData,
                                     std::function<void(const QString&)> onError = {}) const;
    QCoro::Task<std::optional<Contact>> getContact(QString id);

    // The payments of the tenant's debts dated from `start` (inclusive) to `end` (exclusive), newest
    // first, each with its debt; deleted payments and debts are not left out.
    QCoro::Task<QList<PaymentWithDebt>> getPaymentsByDateRange(QString tenantId, QDateTime start, QDateTime end);

private:
    AppDatabase& _database;
    HttpClient* _http = nullptr;
    SyncDao _syncDao;
};

} // namespace ledrovo
