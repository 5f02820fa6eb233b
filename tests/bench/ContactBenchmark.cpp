// The contacts list with open balances, a contact's statement and the debt totals over a book of
// 2,000 contacts with 10 debts and 5 payments each, in a temporary file, beside the floor: the
// plain contact list that the balances are added to.

#include "data/database/AppDatabase.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

using namespace ledrovo;

namespace
{

// Book size, and also the row count the balance benchmark expects and the modulus the statement
// benchmark wraps at. With the two counts below, seeding writes 2,000 contacts, 20,000 debts and
// 10,000 payments.
constexpr int contactCount = 2'000;
constexpr int debtsPerContact = 10;
// Acts as a threshold on the debt index, so a value above debtsPerContact would add no further
// payments.
constexpr int paymentsPerContact = 5;
// Seeding and the reads must use the same tenant, or the reads would not match the seeded rows.
const QString tenant = QStringLiteral("bench-tenant");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Debts alternate between receivable and payable and cycle through the statuses; every other
// debt of a contact has one payment.
QStringList buildBook(AppDatabase& database)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(9, 0));
    const QStringList statuses {QStringLiteral("open"), QStringLiteral("partial"), QStringLiteral("paid")};
    QStringList contactIds;
    // Ids are made up front so that position in the list equals the contact's index, both in the
    // inserts and for the caller.
    for (int index = 0; index < contactCount; ++index)
        contactIds << newId();

    const ContactsTable contacts = database.contacts();
    const DebtsTable debts = database.debts();
    const DebtPaymentsTable payments = database.debtPayments();
    // One transaction covers all the inserts, which avoids a commit per row. The lambda captures
    // locals by reference; this holds because waitFor blocks until the task has finished.
    QCoro::waitFor(database.transaction([&](sql::Executor& executor) {
        for (int index = 0; index < contactCount; ++index) {
            executor.insert(
                contacts,
                ContactsCompanion {.id = contactIds[index],
                                   .tenantId = tenant,
                                   .name = QStringLiteral("Contact %1").arg(index, 5, 10, QLatin1Char('0')),
                                   .contactType = index % 2 ? QStringLiteral("customer") : QStringLiteral("both"),
                                   .createdAt = start,
                                   .updatedAt = start});
            for (int debtIndex = 0; debtIndex < debtsPerContact; ++debtIndex) {
                const QString debtId = newId();
                // Spreads debts a week apart and shifts them by contact: debt 9 of contact 6 falls
                // 63 + 6 = 69 days after the start, on 10 March 2024.
                const QDateTime date = start.addDays(debtIndex * 7 + index % 7);
                // Type, amounts and status all follow from the index. Debt 5 is payable, with 105
                // original, 55 remaining and status "paid", since 5 % 3 = 2.
                executor.insert(debts,
                                DebtsCompanion {.id = debtId,
                                                .tenantId = tenant,
                                                .contactId = contactIds[index],
                                                .debtType = debtIndex % 2 ? QStringLiteral("payable")
                                                                          : QStringLiteral("receivable"),
                                                .originalAmount = 100.0 + debtIndex,
                                                .remainingAmount = 50.0 + debtIndex,
                                                .debtDate = date,
                                                .status = statuses[debtIndex % statuses.size()],
                                                .createdAt = date,
                                                .updatedAt = date});
                // Debts 0 to 4 get one payment each, so three receivables and two payables per
                // contact have one.
                if (debtIndex < paymentsPerContact) {
                    executor.insert(payments,
                                    DebtPaymentsCompanion {.id = newId(),
                                                           .debtId = debtId,
                                                           .amount = 50.0,
                                                           .paymentDate = date.addDays(3),
                                                           .createdAt = date});
                }
            }
        }
    }));
    return contactIds;
}

// The first result of a watched read.
template <typename T, typename Watch>
T firstResult(Watch watch)
{
    // The callback writes to these locals by reference, so it must not run after this function
    // returns.
    QEventLoop loop;
    QObject context;
    T result {};
    // The value has to arrive once exec is running, because a quit before that has no effect.
    // There is no timeout: if nothing is delivered, the wait does not end. T must be default
    // constructible and assignable.
    watch(&context, [&](const T& value) {
        result = value;
        loop.quit();
    });
    loop.exec();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first wait, since the waits below run Qt event loops.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Declared before the database so that it is destroyed after it; its destructor removes the
    // directory with the database file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
    AppDatabase database([path] { return path; });
    ContactRepository contacts(database);
    DebtRepository debts(database);
    // Seeded once, before any benchmark runs, so its cost stays out of the timings.
    const QStringList contactIds = buildBook(database);

    // The work runs on the database's worker thread, so the figures that count are wall-clock
    // times (UseRealTime).

    benchmark::RegisterBenchmark("Floor/getContacts",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(QCoro::waitFor(contacts.getContacts(tenant)));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Registration only stores the lambda. Its reference captures stay valid because the
    // benchmarks run while main's locals are alive.
    benchmark::RegisterBenchmark(
        "Contacts/watchContactsWithBalance",
        [&](benchmark::State& state) {
            for (auto _ : state) {
                // Each iteration starts a new watch, so the time includes setting it up as well as
                // the read.
                const auto rows = firstResult<QList<ContactWithBalance>>([&](QObject* context, auto onData) {
                    contacts.watchContactsWithBalance(tenant, std::nullopt, context, onData);
                });
                // Guards against timing an empty or partial list.
                if (rows.size() != contactCount)
                    state.SkipWithError("not every contact was listed");
                benchmark::DoNotOptimize(rows);
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Contacts/getContactStatement",
                                 [&](benchmark::State& state) {
                                     // Restarts at 0 whenever the library calls this function,
                                     // then steps through the contacts so that successive reads
                                     // differ; after contact 1,999 it wraps to contact 0.
                                     int index = 0;
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(QCoro::waitFor(
                                             contacts.getContactStatement(contactIds[index++ % contactCount])));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Debts/getTotalReceivables",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(QCoro::waitFor(debts.getTotalReceivables(tenant)));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Waits for the close to finish while the application and the folder still exist.
    QCoro::waitFor(database.close());
    return 0;
}
