// The stock list's filters over 20,000 items held in memory (what the stock screen holds once the watched item
// list has delivered them), beside the floor of the same run: one walk over the items that reads every name. The
// filter runs on a worker thread in the screen; this measures the work it hands there, and the window's share of
// a keystroke: the model taking the kept rows and the tiles drawn for one screenful.

#include "kit/RecordTableModel.h"
#include "kit/TileDelegate.h"
#include "presentation/screens/inventory/InventoryColumns.h"
#include "providers/inventory/InventoryList.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <benchmark/benchmark.h>

using namespace ledrovo;

namespace
{

constexpr int itemCount = 20'000;

QList<InventoryItemWithCategory> stock()
{
    const QStringList words {QStringLiteral("Sugar"),
                             QStringLiteral("Tea"),
                             QStringLiteral("Rice"),
                             QStringLiteral("Soap"),
                             QStringLiteral("Flour"),
                             QStringLiteral("Oil")};
    QList<InventoryItemWithCategory> items;
    items.reserve(itemCount);
    for (int index = 0; index < itemCount; ++index) {
        InventoryItemWithCategory row;
        row.item.id = QString::number(index);
        row.item.name = words.at(index % words.size()) + QLatin1Char(' ') + QString::number(index);
        row.item.nameAr = QStringLiteral("صنف ") + QString::number(index);
        row.item.sku = QStringLiteral("SKU-%1").arg(index, 5, 10, QLatin1Char('0'));
        row.item.unit = QStringLiteral("piece");
        row.item.currency = QStringLiteral("SDG");
        row.item.quantity = index % 50;
        row.item.reorderLevel = 10.0;
        row.item.warehouseId = QStringLiteral("warehouse-%1").arg(index % 4);
        if (index % 2 == 0) {
            InventoryCategory category;
            category.id = QStringLiteral("category-%1").arg(index % 8);
            category.name = category.id;
            row.category = category;
            row.item.categoryId = category.id;
        }
        items.append(row);
    }
    return items;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QList<InventoryItemWithCategory> items = stock();

    benchmark::RegisterBenchmark("Floor/WalkNames", [&](benchmark::State& state) {
        for (auto _ : state) {
            qsizetype total = 0;
            for (const InventoryItemWithCategory& row : items)
                total += row.item.name.size();
            benchmark::DoNotOptimize(total);
        }
    })->Unit(benchmark::kMillisecond);
    const QList<std::pair<const char*, InventoryFilter>> filters {
        {"Filter/search-s", {.searchText = QStringLiteral("s")}},
        {"Filter/search-sugar-1", {.searchText = QStringLiteral("sugar 1")}},
        {"Filter/search-sku-0001", {.searchText = QStringLiteral("sku-0001")}},
        {"Filter/search-none", {.searchText = QStringLiteral("zzz")}},
        {"Filter/warehouse-and-category",
         {.categoryId = QStringLiteral("category-2"), .warehouseId = QStringLiteral("warehouse-2")}},
    };
    for (const auto& [name, filter] : filters)
        benchmark::RegisterBenchmark(name, [&, filter](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(InventoryList::filter(items, filter));
        })->Unit(benchmark::kMillisecond);

    // The window's thread: the model takes every item, then the tiles of one screen (eight) are drawn.
    benchmark::RegisterBenchmark("Window/setRecordsAndDrawOneScreen", [&](benchmark::State& state) {
        RecordTableModel<InventoryItemWithCategory> model(inventoryColumns());
        const auto column = [](InventoryColumn shown) { return static_cast<int>(shown); };
        TileDelegate delegate(TileColumns {.title = column(InventoryColumn::Name),
                                           .subtitle = column(InventoryColumn::SkuLine),
                                           .trailing = column(InventoryColumn::Quantity),
                                           .detail = column(InventoryColumn::Category)});
        QImage canvas(1280, 720, QImage::Format_ARGB32_Premultiplied);
        QStyleOptionViewItem option;
        option.direction = Qt::RightToLeft;
        option.font = QApplication::font();
        for (auto _ : state) {
            model.setRecords(items);
            QPainter painter(&canvas);
            for (int row = 0; row < 8; ++row) {
                const QModelIndex index = model.index(row, 0);
                option.rect = QRect(QPoint(0, row * 88), delegate.sizeHint(option, index));
                option.rect.setWidth(canvas.width());
                delegate.paint(&painter, option, index);
            }
        }
    })->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
