// The uniqueness check of a product's code and the point of sale's barcode scan, over 20,000 products in a
// temporary file, both typed in other digits so that the normal form is made each time, beside the floor of the
// same run: a plain look-up of the code as stored through the table's own unique index. Each runs once per
// iteration on the database worker, with the hop there and back.

#include "SampleCatalogue.h"
#include "data/database/AppDatabase.h"
#include "data/repositories/CodeChecks.h"
#include "data/repositories/ProductRepository.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace ledrovo;

namespace
{

// The seeded rows and all four benchmarks share this tenant; a look-up under another one would
// find nothing and end in the error branch.
const QString tenant = QStringLiteral("bench-tenant");

// Inserts every sample product in one transaction, so the rows are committed together instead of
// one by one. It blocks until the worker is done, which keeps the locals captured by reference
// alive while the lambda runs.
void buildCatalogue(AppDatabase& database)
{
    const QDateTime created(QDate(2025, 1, 1), QTime(9, 0));
    const ProductsTable products = database.products();
    QCoro::waitFor(database.transaction([&](sql::Executor& executor) {
        for (const Product& product : bench::sampleCatalogue())
            executor.insert(products,
                            ProductsCompanion {.id = product.id,
                                               .tenantId = tenant,
                                               .productType = product.productType,
                                               .code = product.code,
                                               .name = product.name,
                                               .barcode = product.barcode,
                                               .createdAt = created,
                                               .updatedAt = created});
    }));
}

// The same text in Arabic-Indic digits.
QString inArabicDigits(const QString& text)
{
    QString written = text;
    for (QChar& character : written) {
        // Only ASCII digits change; letters and the hyphen stay, so "PRD-07919" keeps its prefix.
        // For '7', digitValue() is 7 and the result is U+0667.
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            character = QChar(0x0660 + character.digitValue());
    }
    return written;
}

// A code of the catalogue for each iteration, in turn.
QString codeAt(qint64 iteration)
{
    // 7919 shares no factor with 20,000, so the walk jumps about the catalogue and meets each
    // product once before it repeats. Iteration 1 gives PRD-07919; iteration 3 gives 23757 % 20000
    // = 3757, so PRD-03757.
    return QStringLiteral("PRD-%1").arg((iteration * 7919) % bench::sampleProductCount, 5, 10, QLatin1Char('0'));
}

QString barcodeAt(qint64 iteration)
{
    // Takes the same walk as codeAt, padded to ten digits after the prefix: iteration 1 gives
    // 620000007919.
    return QStringLiteral("62%1").arg((iteration * 7919) % bench::sampleProductCount, 10, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Declared before the database so that it is destroyed after it, when the file is no longer in
    // use.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledrovo.db"));
    AppDatabase database([path] { return path; });
    ProductRepository products(database);
    // Seeding is finished before any benchmark is registered, so its cost stays out of the
    // timings.
    buildCatalogue(database);
    const ProductsTable table = database.products();

    // The benchmark bodies hold main's locals by reference and run only inside
    // RunSpecifiedBenchmarks, while those locals still exist.
    benchmark::RegisterBenchmark("Floor/ProductByCodeAsStored", [&](benchmark::State& state) {
        qint64 iteration = 0;
        for (auto _ : state) {
            const std::optional<Product> found = QCoro::waitFor(database.getSingleOrNull(
                sql::select(table).where(QStringLiteral("tenant_id = ? AND code = ?"), tenant, codeAt(iteration++))));
            if (!found)
                state.SkipWithError("the code was not found");
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Scan/BarcodeInArabicDigits", [&](benchmark::State& state) {
        qint64 iteration = 0;
        for (auto _ : state) {
            // The barcode is built and its digits swapped inside the timed loop, so that small
            // cost is part of the figure.
            const std::optional<Product> found
                = QCoro::waitFor(products.getProductByBarcode(tenant, inArabicDigits(barcodeAt(iteration++))));
            if (!found)
                state.SkipWithError("the barcode was not found");
        }
    })->Unit(benchmark::kMicrosecond);

    benchmark::RegisterBenchmark("Floor/CodeTakenAsStored", [&](benchmark::State& state) {
        qint64 iteration = 0;
        for (auto _ : state) {
            const QString code = codeAt(iteration++);
            // Asks only whether a row exists, so no Product is read. The lambda holds its own copy
            // of the code for the worker.
            const bool taken = QCoro::waitFor(database.run([code](sql::Executor& executor) {
                return !executor
                            .select(QStringLiteral("SELECT 1 FROM products WHERE tenant_id = ? AND code = ? LIMIT 1"),
                                    sql::values(tenant, code))
                            .isEmpty();
            }));
            if (!taken)
                state.SkipWithError("the code was not taken");
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Check/CodeTakenInArabicDigits", [&](benchmark::State& state) {
        qint64 iteration = 0;
        for (auto _ : state) {
            const QString typed = inArabicDigits(codeAt(iteration++));
            // One run call per iteration, as in the floor above, so the hop weighs the same in
            // both and the difference comes from isTaken and the digit swap.
            const bool taken = QCoro::waitFor(database.run([typed](sql::Executor& executor) {
                return codechecks::isTaken(executor, QStringLiteral("products"), QStringLiteral("code"), tenant, typed);
            }));
            if (!taken)
                state.SkipWithError("the code was not taken");
        }
    })->Unit(benchmark::kMicrosecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Waits for the close while the application object and the folder still exist.
    QCoro::waitFor(database.close());
    return 0;
}
