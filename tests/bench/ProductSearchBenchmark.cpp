// The product search as the cashier types, over a catalogue of 20,000 products in a temporary file,
// beside two measures of the same run: the floor, one aggregate query that scans the products table, and
// the whole active catalogue read through the watched list (what a search filtering on the caller's side
// would have to receive before filtering).

#include "data/database/AppDatabase.h"
#include "data/repositories/ProductRepository.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <functional>

using namespace ledrovo;

namespace
{

// The codes are padded to five digits, so they keep one width up to 99,999 products; here they run
// from PRD00001 to PRD20000.
constexpr int productCount = 20'000;
const QString tenant = QStringLiteral("bench-tenant");

// Dealt out in turn by index % 8, so each word names 2,500 of the 20,000 products: index 0 is
// "Sugar 0", index 1 "Tea 1", index 8 "Sugar 8".
const QStringList words {QStringLiteral("Sugar"),
                         QStringLiteral("Tea"),
                         QStringLiteral("Rice"),
                         QStringLiteral("Soap"),
                         QStringLiteral("Flour"),
                         QStringLiteral("Oil"),
                         QStringLiteral("Salt"),
                         QStringLiteral("Milk")};

// Fills the book with one tenant's products, the same on each run but for their random ids. Index
// 12345, for example, becomes "Tea 12345" with code PRD12346 and barcode 6280000012345.
void buildCatalogue(AppDatabase& database)
{
    const QDateTime created(QDate(2025, 1, 1), QTime(9, 0));
    const ProductsTable products = database.products();
    // One transaction for all the rows, since a commit for each insert would make the setup far
    // slower. The lambda borrows locals by reference, which holds because waitFor returns only
    // when the transaction is done.
    QCoro::waitFor(database.transaction([&](sql::Executor& executor) {
        for (int index = 0; index < productCount; ++index) {
            const QString word = words.at(index % words.size());
            executor.insert(products,
                            ProductsCompanion {
                                .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                                .tenantId = tenant,
                                .productType = producttype::goods,
                                .code = std::optional(QStringLiteral("PRD%1").arg(index + 1, 5, 10, QLatin1Char('0'))),
                                .name = QStringLiteral("%1 %2").arg(word).arg(index),
                                .nameAr = std::optional(QStringLiteral("صنف %1").arg(index)),
                                .barcode = std::optional(QStringLiteral("628%1").arg(index, 10, 10, QLatin1Char('0'))),
                                .createdAt = created,
                                .updatedAt = created});
        }
    }));
}

// The first result of a watched read; the subscription ends with its context.
QList<Product> firstResult(const std::function<void(QObject*, std::function<void(const QList<Product>&)>)>& watch)
{
    QObject context;
    // An optional rather than a bare list, so that an empty answer (a search that finds nothing)
    // still counts as an answer and ends the wait.
    std::optional<QList<Product>> result;
    watch(&context, [&result](const QList<Product>& list) { result = list; });
    // Sleeps until an event arrives instead of spinning. There is no timeout: a watch that never
    // delivers would keep this loop running forever.
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Declared before the database, so it is destroyed after it and the folder is removed only
    // once the database object is gone.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
    AppDatabase database([path] { return path; });
    ProductRepository products(database);
    buildCatalogue(database);

    // The work runs on the database's worker thread: the figures that count are wall-clock times.
    benchmark::RegisterBenchmark(
        "Floor/ScanProducts",
        [&](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(QCoro::waitFor(database.customSelect(
                    QStringLiteral("SELECT COUNT(*) FROM products WHERE tenant_id = ?"), sql::values(tenant))));
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // From broad to empty: "s" begins three of the eight words, "0000012345" is the tail of one
    // barcode, and "zzz" occurs in no name, code or barcode. Index 1999 is a Milk, so the one name
    // that begins with "sugar 1999" is "Sugar 19992".
    for (const char* text : {"s", "sug", "sugar 1999", "0000012345", "zzz"}) {
        const QString typed = QString::fromLatin1(text);
        // The benchmarks run only after this loop has ended, so the typed text is captured by
        // value; the repository, which outlives the run, by reference.
        benchmark::RegisterBenchmark((std::string("Search/") + text).c_str(),
                                     [&, typed](benchmark::State& state) {
                                         // Each pass subscribes anew and drops the subscription
                                         // with its context, so the time covers setting up the
                                         // watch as well as the query and the delivery.
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(firstResult([&](QObject* context, auto onData) {
                                                 products.watchProductSearch(tenant, typed, context, onData);
                                             }));
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("WholeCatalogue/watchProducts",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(firstResult([&](QObject* context, auto onData) {
                                             products.watchProducts(tenant, std::nullopt, context, onData);
                                         }));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Waits for the close while the application still stands, because waitFor turns its event
    // loop.
    QCoro::waitFor(database.close());
    return 0;
}
