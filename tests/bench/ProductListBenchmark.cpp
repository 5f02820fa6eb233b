// The products list's search over a catalogue of 20,000 products held in memory (what the screen holds after
// the watched list delivered it), beside the floor of the same run: one walk over the catalogue that reads
// every name. The search runs on a worker thread in the screen; this measures the work it hands there, and
// the model taking the found rows on the window's thread.

#include "SampleCatalogue.h"
#include "kit/RecordTableModel.h"
#include "providers/products/ProductList.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace ledrovo;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QList<Product> products = bench::sampleCatalogue();

    benchmark::RegisterBenchmark("Floor/WalkNames", [&](benchmark::State& state) {
        for (auto _ : state) {
            qsizetype total = 0;
            for (const Product& product : products)
                total += product.name.size();
            benchmark::DoNotOptimize(total);
        }
    })->Unit(benchmark::kMillisecond);
    for (const char* text : {"s", "sugar 1", "prd-0001", "zzz"}) {
        const QString typed = QString::fromLatin1(text);
        benchmark::RegisterBenchmark((std::string("Search/") + text).c_str(), [&, typed](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(ProductList::search(products, typed));
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Model/setRecords", [&](benchmark::State& state) {
        using Column = ColumnDescriptor<Product>;
        RecordTableModel<Product> model(
            {Column::text(QStringLiteral("name"), [](const Product& p) { return p.name; })});
        for (auto _ : state)
            model.setRecords(products);
    })->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
