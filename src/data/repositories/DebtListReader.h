#pragma once

// The debts list read a page at a time: the debts of a type, status, contact and search text, in the
// order the list asks for, with their contacts, and the counts and open amounts of the same debts from
// one grouped query, per currency (never added up from loaded rows). Reads run on the database worker.
//
//     DebtListQuery query {.tenantId = tenantId, .debtType = DebtType::Receivable};
//     QList<DebtWithContact> rows = co_await reader.page(query, 0, 200);
//     DebtListTotals totals = co_await reader.totals(query);
//     totals.openByCurrency(DebtType::Payable);   // the other tab's figure, from the same read

#include "data/database/tables/Contacts.h"
#include "data/database/tables/Debts.h"
#include "data/repositories/DebtWithContact.h"
#include "platform/sql/Database.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

namespace ledrovo
{

class AppDatabase;

enum class DebtSortKey
{
    Date, // debt date
    DueDate, // no due date sorts as the earliest
    Contact, // the contact's name, then the date
    Amount, // the original amount
    Remaining,
};

struct DebtListQuery
{
    QString tenantId {};
    // None keeps both types.
    std::optional<DebtType> debtType {};
    // A stored status ("open", "partial", "paid", ...); none keeps every status.
    std::optional<QString> status {};
    // One contact's debts only.
    std::optional<QString> contactId {};
    // A piece of the contact's name or of the description, ASCII letters in any case; empty keeps all.
    QString search {};
    DebtSortKey sortKey = DebtSortKey::Date;
    bool descending = true;

    bool operator==(const DebtListQuery&) const = default;
};

// The debts of one type, status and currency among those a query keeps.
struct DebtTotalsGroup
{
    QString debtType {};
    QString status {};
    QString currency {};
    // Whether these debts are still owed (the rule of balances and open totals).
    bool isStillOwed = false;
    qint64 count = 0;
    double original = 0.0;
    double remaining = 0.0;

    bool operator==(const DebtTotalsGroup&) const = default;
};

// The counts and amounts of the live debts a query keeps, its type and status left out, so that both tabs
// and every status chip have their figures. Amounts are never added across currencies.
struct DebtListTotals
{
    QList<DebtTotalsGroup> groups {}; // by type, status, currency
    // The decimals of each currency of the groups (its smallest unit), which their amounts are shown with.
    QMap<QString, int> decimals {};

    qint64 count(const std::optional<DebtType>& type = std::nullopt,
                 const std::optional<QString>& status = std::nullopt) const;
    // What the debts still owed leave open (the list's open total).
    QMap<QString, double> openByCurrency(DebtType type) const;
    QMap<QString, double> originalByCurrency(DebtType type, const std::optional<QString>& status = std::nullopt) const;

    bool operator==(const DebtListTotals&) const = default;
};

class DebtListReader
{
public:
    explicit DebtListReader(AppDatabase& database);

    // The tables its reads depend on: a write to one of them (sql::Database::tablesWritten) calls for a
    // reload of the pages and totals.
    static const QSet<QString>& tables();

    QCoro::Task<QList<DebtWithContact>> page(DebtListQuery query, qint64 offset, int count);
    QCoro::Task<DebtListTotals> totals(DebtListQuery query);
    // The totals again after every change to the debts or the contacts, until `context` is deleted.
    sql::Subscription* watchTotals(const DebtListQuery& query,
                                   QObject* context,
                                   std::function<void(const DebtListTotals&)> onData,
                                   std::function<void(const QString&)> onError = {}) const;

    QList<DebtWithContact> page(sql::Executor& executor, const DebtListQuery& query, qint64 offset, int count) const;
    DebtListTotals totals(sql::Executor& executor, const DebtListQuery& query) const;
    sql::Statement pageStatement(const DebtListQuery& query, qint64 offset, int count) const;
    sql::Statement totalsStatement(const DebtListQuery& query) const;

private:
    sql::Select<Debt> _pageSelect(const DebtListQuery& query, qint64 offset, int count) const;

    AppDatabase& _database;
    DebtsTable _debts;
    ContactsTable _contacts;
};

} // namespace ledrovo
