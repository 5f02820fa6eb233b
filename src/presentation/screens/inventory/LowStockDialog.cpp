/*
 * Shows the low-stock items in a dialog, as a list of tiles read page by page. The query restricts
 * the reader to low-stock rows of the current tenant, the column descriptors turn each row into
 * texts, and the tile delegate places them. The coroutine ends when the dialog is answered.
 */
#include "gui/theme/AppTheme.h"
#include "kit/KitDialog.h"
#include "kit/RecordTableModel.h"
#include "kit/TileDelegate.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/inventory/InventoryDialogSupport.h"
#include "presentation/screens/inventory/InventoryDialogs.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/inventory/InventoryForms.h"
#include "providers/inventory/InventoryList.h"

#include <QListView>

namespace ledrovo
{

using namespace InventoryDialogSupport;

namespace
{

// The columns of the low-stock list, a tile each.
enum class LowStockColumn
{
    Name,
    Quantity,
    ReorderLevel,
    // Being last, its value, 3, is the number of real columns.
    Count,
};

} // namespace

namespace InventoryDialogs
{

// The count only sizes the list; the rows come from the reader, so the two may differ if stock has
// changed since it was counted.
QCoro::Task<> lowStock(ProviderContainer& container, qint64 count, QWidget* parent)
{
    std::shared_ptr<StockListReader> reader = container.read(stockListReaderProvider);
    const StockListQuery query {.tenantId = container.read(currentTenantIdProvider).value_or(QString()),
                                .lowStockOnly = true};
    auto* dialog = new KitDialog(
        QStringLiteral("lowStockDialog"), tr("أصناف منخفضة المخزون"), IconName::Warning, Tone::Warning, parent);
    followDirection(dialog, parent);
    using Column = ColumnDescriptor<InventoryItemWithCategory>;
    using enum LowStockColumn;
    const QList<Column> columns = columnsInOrder<LowStockColumn, InventoryItemWithCategory>({
        {Name,
         Column::text(tr("الاسم"),
                      [](const InventoryItemWithCategory& row) { return InventoryList::itemName(row.item); })},
        {Quantity,
         Column::text(tr("الكمية"),
                      [](const InventoryItemWithCategory& row) {
                          // The caption is part of the text because a list view has no column
                          // headers.
                          return tr("الكمية: ") + InventoryList::plainNumberText(row.item.quantity);
                      })},
        {ReorderLevel,
         Column::text(tr("الحد"),
                      [](const InventoryItemWithCategory& row) {
                          return tr("الحد: ") + InventoryList::plainNumberText(row.item.reorderLevel.value_or(0.0));
                      })
             .withRole([](const InventoryItemWithCategory&, int role) {
                 // The colour is looked up at each request, not stored when the columns are built.
                 return role == Qt::ForegroundRole ? QVariant(AppTheme::current().warning.foreground) : QVariant();
             })},
    });
    auto* model = new RecordTableModel<InventoryItemWithCategory>(columns, dialog);
    // The loader holds a shared pointer, so the reader lives as long as the model can ask for
    // pages.
    model->setLoader([reader, query](qint64 offset, int rows) { return reader->page(query, offset, rows); });
    auto* list = new QListView;
    list->setObjectName(QStringLiteral("lowStockListView"));
    list->setItemDelegate(new TileDelegate(
        TileParts<LowStockColumn> {.title = Name, .subtitle = Quantity, .trailing = ReorderLevel}, list));
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setModel(model);
    // Grows with the count up to a limit: 0 is treated as 1 and gives 64, 3 gives 192, and 6 would
    // give 384 but is cut to 360. The limit is applied in 64 bits, before the cast to int.
    list->setMinimumHeight(int(qMin<qint64>(360, qMax<qint64>(1, count) * 64)));
    dialog->addContent(list);
    dialog->addButton(QStringLiteral("lowStockDialogCloseButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);
    co_await dialog->answer();
}

} // namespace InventoryDialogs

} // namespace ledrovo
