// The point of sale's catalogue on the window's thread, over 20,000 products: what each answer of the search
// costs there (the model takes the found products, the grid lays its cards out and paints those in view), and
// marking the cart's quantities on the cards, beside the floor of the same run: one walk over the catalogue
// that reads every name. The search itself runs on the database worker (ProductSearchBenchmark).

#include "SampleCatalogue.h"
#include "presentation/screens/pos/PosProductGrid.h"

#include <QApplication>
#include <QHash>

#include <benchmark/benchmark.h>

using namespace ledrovo;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QList<Product> products = bench::sampleCatalogue();
    const QList<Product> found = products.mid(0, 50);

    PosProductModel model;
    PosProductGrid grid;
    grid.setModel(&model);
    grid.resize(840, 620);
    grid.show();

    benchmark::RegisterBenchmark("Floor/WalkNames", [&](benchmark::State& state) {
        for (auto _ : state) {
            qsizetype total = 0;
            for (const Product& product : products)
                total += product.name.size();
            benchmark::DoNotOptimize(total);
        }
    })->Unit(benchmark::kMillisecond);
    const auto show = [&](const QList<Product>& shown) {
        return [&, shown](benchmark::State& state) {
            for (auto _ : state) {
                model.setProducts(shown);
                grid.doItemsLayout();
                benchmark::DoNotOptimize(grid.viewport()->grab());
            }
        };
    };
    benchmark::RegisterBenchmark("Grid/ShowWholeCatalogue", show(products))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Grid/ShowFiftyFound", show(found))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Grid/MarkCartQuantities", [&](benchmark::State& state) {
        model.setProducts(products);
        grid.doItemsLayout();
        QHash<QString, double> quantities;
        for (int index = 0; index < 10; ++index)
            quantities.insert(QString::number(index * 97), index + 1);
        for (auto _ : state) {
            model.setCartQuantities(quantities);
            benchmark::DoNotOptimize(grid.viewport()->grab());
        }
    })->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
