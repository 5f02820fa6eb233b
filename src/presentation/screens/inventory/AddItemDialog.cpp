#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/Icons.h"
#include "kit/FormField.h"
#include "kit/KitDialog.h"
#include "kit/KitWidgets.h"
#include "kit/TextField.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/inventory/InventoryDialogSupport.h"
#include "presentation/screens/inventory/InventoryDialogs.h"
#include "providers/DatabaseProviders.h"
#include "providers/inventory/InventoryForms.h"
#include "providers/inventory/InventoryList.h"
#include "providers/inventory/InventoryProviders.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace ledrovo
{

using namespace InventoryDialogSupport;

namespace InventoryDialogs
{

QCoro::Task<> addItem(ProviderContainer& container, QWidget* parent)
{
    auto* dialog
        = new KitDialog(QStringLiteral("addItemDialog"), tr("إضافة صنف جديد"), IconName::Add, Tone::Normal, parent);
    followDirection(dialog, parent);
    dialog->setMinimumWidth(460);
    const QPointer<KitDialog> guard(dialog);
    const QPointer<QWidget> opener(parent);

    auto* warehouseBox = new QComboBox;
    warehouseBox->setObjectName(QStringLiteral("warehouseComboBox"));
    auto* warehouseField = new FormField(QStringLiteral("warehouse"), tr("المستودع *"), warehouseBox);
    auto* addWarehouseFirst = new QPushButton(Icons::icon(IconName::Business), tr("أضف مستودع أولاً"));
    addWarehouseFirst->setObjectName(QStringLiteral("addWarehouseFirstButton"));
    addWarehouseFirst->setProperty("variant", QStringLiteral("outlined"));
    auto* warehouseSpinner = new CircularProgressIndicator;
    QObject::connect(addWarehouseFirst, &QPushButton::clicked, dialog, [guard, opener, &container] {
        if (guard)
            guard->reject();
        if (opener)
            startDetached(warehouses(container, opener), QStringLiteral("AddItemDialog::warehouses"));
    });
    auto hasWarehouses = std::make_shared<bool>(false);
    auto currentDefaultId = std::make_shared<QString>();
    container.listen(
        warehousesProvider,
        dialog,
        [=](const AsyncValue<QList<Warehouse>>& rows) {
            const std::optional<QString> chosen = selectedData(warehouseBox);
            const QList<Warehouse> list = rows.hasData() ? rows.value() : QList<Warehouse>();
            *hasWarehouses = !list.isEmpty();
            warehouseSpinner->setVisible(rows.isLoading());
            addWarehouseFirst->setVisible(rows.hasData() && list.isEmpty());
            warehouseField->setVisible(!list.isEmpty());
            warehouseBox->clear();
            currentDefaultId->clear();
            const QIcon star = Icons::icon(IconName::Star, IconStyle::Filled, AppTheme::current().warning.foreground);
            for (const Warehouse& warehouse : list) {
                if (warehouse.isDefault) {
                    *currentDefaultId = warehouse.id;
                    warehouseBox->addItem(star, InventoryList::warehouseName(warehouse), warehouse.id);
                } else {
                    warehouseBox->addItem(InventoryList::warehouseName(warehouse), warehouse.id);
                }
            }
            // With one warehouse there is nothing to choose: it is the answer to start from.
            if (!chosen && list.size() == 1)
                warehouseBox->setCurrentIndex(0);
            else
                selectData(warehouseBox, chosen);
        },
        true);

    auto* sku = new TextField(
        {QStringLiteral("sku"), tr("رمز الصنف (SKU) *"), QString(), std::nullopt, TextField::Script::Latin});
    auto* nameAr = new TextField({QStringLiteral("nameAr"), tr("اسم الصنف (عربي) *")});
    auto* name = new TextField(
        {QStringLiteral("name"), tr("اسم الصنف (إنجليزي)"), QString(), std::nullopt, TextField::Script::Latin});

    auto* categoryBox = new QComboBox;
    categoryBox->setObjectName(QStringLiteral("categoryComboBox"));
    auto* categoryField = new FormField(QStringLiteral("category"), tr("الفئة"), categoryBox);
    auto* categorySpinner = new CircularProgressIndicator;
    container.listen(
        inventoryCategoriesProvider,
        dialog,
        [=](const AsyncValue<QList<InventoryCategory>>& rows) {
            const std::optional<QString> chosen = selectedData(categoryBox);
            categorySpinner->setVisible(rows.isLoading());
            categoryField->setVisible(rows.hasData());
            categoryBox->clear();
            categoryBox->addItem(tr("بدون فئة"), QString());
            if (rows.hasData())
                for (const InventoryCategory& category : rows.value())
                    categoryBox->addItem(InventoryList::categoryName(category), category.id);
            categoryBox->setCurrentIndex(chosen ? qMax(0, categoryBox->findData(*chosen)) : 0);
        },
        true);

    auto* costPrice = numberField(QStringLiteral("costPrice"), tr("سعر التكلفة"));
    auto* sellingPrice = numberField(QStringLiteral("sellingPrice"), tr("سعر البيع *"));
    auto* quantity = numberField(QStringLiteral("quantity"), tr("الكمية المبدئية"));
    quantity->setText(QStringLiteral("0"));
    auto* reorderLevel = numberField(QStringLiteral("reorderLevel"), tr("حد إعادة الطلب"));

    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : std::initializer_list<QWidget*> {warehouseSpinner,
                                                          addWarehouseFirst,
                                                          warehouseField,
                                                          sku,
                                                          nameAr,
                                                          name,
                                                          categorySpinner,
                                                          categoryField,
                                                          pair(costPrice, sellingPrice),
                                                          pair(quantity, reorderLevel)})
        column->addWidget(part);
    column->addStretch();
    QScrollArea* scrolling = scrollingPage(form);
    scrolling->setMinimumHeight(qMin(520, form->sizeHint().height()));
    dialog->addContent(scrolling);
    dialog->addButton(QStringLiteral("addItemDialogCancelButton"), tr("إلغاء"), KitDialog::ButtonRole::Cancel);
    QPushButton* add
        = dialog->addButton(QStringLiteral("addItemDialogAcceptButton"), tr("إضافة"), KitDialog::ButtonRole::Accept);

    dialog->setAcceptCheck([=, &container] {
        const AddItemDraft draft {.sku = sku->text(),
                                  .name = name->text(),
                                  .nameAr = nameAr->text(),
                                  .costPrice = costPrice->text(),
                                  .sellingPrice = sellingPrice->text(),
                                  .quantity = quantity->text(),
                                  .reorderLevel = reorderLevel->text(),
                                  .categoryId = selectedData(categoryBox),
                                  .warehouseId = *hasWarehouses ? selectedData(warehouseBox) : std::nullopt};
        const AddItemErrors errors = AddItemForm::errors(draft, *hasWarehouses);
        warehouseField->setError(errors.warehouse);
        sku->setError(errors.sku);
        name->setError(errors.name);
        nameAr->setError(errors.nameAr);
        costPrice->setError(errors.costPrice);
        sellingPrice->setError(errors.sellingPrice);
        quantity->setError(errors.quantity);
        reorderLevel->setError(errors.reorderLevel);
        const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
        if (!errors.isEmpty() || !tenantId)
            return false;
        const NewInventoryItem item = AddItemForm::newItem(draft, *tenantId);
        ProviderContainer* providers = &container;
        std::function<QCoro::Task<>()> write
            = [repository = container.read(inventoryRepositoryProvider), item, providers] {
                  return [](std::shared_ptr<InventoryRepository> items,
                            NewInventoryItem created,
                            ProviderContainer* values) -> QCoro::Task<> {
                      co_await items->createItem(created);
                      // The stock value is not watched: it is computed again after a write that changes it.
                      values->invalidate(totalInventoryValueProvider);
                  }(repository, item, providers);
              };
        startDetached(writeAndClose(guard,
                                    add,
                                    std::move(write),
                                    {tr("تمت إضافة الصنف"), tr("خطأ: "), QStringLiteral("Error adding stock item")}),
                      QStringLiteral("Adding a stock item"));
        return false;
    });

    // Once the dialog is drawn, the default warehouse as it is known now (read, not watched) is preselected.
    QTimer::singleShot(0, dialog, [=, &container] {
        const AsyncValue<std::optional<Warehouse>> preset = container.read(defaultWarehouseProvider);
        // Only while the list still marks it as the default: the read value may be older than the list.
        if (preset.hasData() && preset.value() && *currentDefaultId == preset.value()->id)
            selectData(warehouseBox, preset.value()->id);
    });
    co_await dialog->answer();
}

} // namespace InventoryDialogs

} // namespace ledrovo
