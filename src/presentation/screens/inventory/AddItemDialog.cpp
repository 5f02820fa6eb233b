/*
 * Builds the dialog that adds one stock item and runs it until it is answered. The widgets are
 * made first, then placed in one column, and only then do the warehouse and category lists start
 * to fill the combos. The add button reads the fields into a draft, has it checked, and either
 * shows the errors or starts a detached write that closes the dialog on success. Copies of one
 * form struct travel into the callbacks, so what they share about the warehouses sits behind
 * shared pointers.
 */
#include "data/database/tables/InventoryItems.h"
#include "data/database/tables/TextLimits.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/Icons.h"
#include "kit/FormDialog.h"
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
#include "providers/inventory/StockWrites.h"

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

namespace
{

// The fields of a new stock item, one typed member each.
struct ItemForm
{
    CircularProgressIndicator* warehouseSpinner;
    QPushButton* addWarehouseFirst;
    QComboBox* warehouseBox;
    FormField* warehouseField;
    TextField* sku;
    TextField* nameAr;
    TextField* name;
    CircularProgressIndicator* categorySpinner;
    QComboBox* categoryBox;
    FormField* categoryField;
    TextField* costPrice;
    TextField* sellingPrice;
    TextField* quantity;
    TextField* reorderLevel;
    // Whether the tenant has a warehouse, and the one the list marks as the default, as last read.
    std::shared_ptr<bool> hasWarehouses = std::make_shared<bool>(false);
    // Shared pointers, because each callback captures its own copy of the form: what
    // showWarehouses() writes through one copy is what the add check and the preselection read
    // through theirs.
    std::shared_ptr<QString> currentDefaultId = std::make_shared<QString>();

    // Takes a snapshot of the fields as raw text, so that the check and the new item work from the
    // same values. A warehouse is passed on only while the list has one, and an entry without a
    // value comes out as none.
    AddItemDraft draft() const
    {
        return {.sku = sku->text(),
                .name = name->text(),
                .nameAr = nameAr->text(),
                .costPrice = costPrice->text(),
                .sellingPrice = sellingPrice->text(),
                .quantity = quantity->text(),
                .reorderLevel = reorderLevel->text(),
                .categoryId = selectedData(categoryBox),
                .warehouseId = *hasWarehouses ? selectedData(warehouseBox) : std::nullopt};
    }

    // Called after each check, a passing one included, so that a field put right since the last
    // attempt does not keep its old message.
    void showErrors(const AddItemErrors& errors) const
    {
        warehouseField->setError(errors.warehouse);
        sku->setError(errors.sku);
        name->setError(errors.name);
        nameAr->setError(errors.nameAr);
        costPrice->setError(errors.costPrice);
        sellingPrice->setError(errors.sellingPrice);
        quantity->setError(errors.quantity);
        reorderLevel->setError(errors.reorderLevel);
    }

    // Gives the parts one parent, in the order they are read on screen. It is meant for one call
    // per form: a second call would pull the same fields out of the first column.
    QWidget* column() const
    {
        auto* form = new QWidget;
        auto* layout = new QVBoxLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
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
            layout->addWidget(part);
        layout->addStretch();
        return form;
    }
};

ItemForm itemForm()
{
    ItemForm form {};
    form.warehouseSpinner = new CircularProgressIndicator;
    form.addWarehouseFirst = new QPushButton(Icons::icon(IconName::Business), tr("أضف مستودع أولاً"));
    form.addWarehouseFirst->setObjectName(QStringLiteral("addWarehouseFirstButton"));
    form.addWarehouseFirst->setProperty("variant", QStringLiteral("outlined"));
    form.warehouseBox = new QComboBox;
    form.warehouseBox->setObjectName(QStringLiteral("warehouseComboBox"));
    form.warehouseField = new FormField(QStringLiteral("warehouse"), tr("المستودع *"), form.warehouseBox);
    form.sku = new TextField(
        {QStringLiteral("sku"), tr("رمز الصنف (SKU) *"), QString(), std::nullopt, TextField::Script::Latin});
    form.nameAr = new TextField({QStringLiteral("nameAr"), tr("اسم الصنف (عربي) *")});
    form.name = new TextField(
        {QStringLiteral("name"), tr("اسم الصنف (إنجليزي)"), QString(), std::nullopt, TextField::Script::Latin});
    form.sku->setMaximumLength(textLimit<InventoryItem>("sku"));
    form.nameAr->setMaximumLength(textLimit<InventoryItem>("nameAr"));
    form.name->setMaximumLength(textLimit<InventoryItem>("name"));
    form.categorySpinner = new CircularProgressIndicator;
    form.categoryBox = new QComboBox;
    form.categoryBox->setObjectName(QStringLiteral("categoryComboBox"));
    form.categoryField = new FormField(QStringLiteral("category"), tr("الفئة"), form.categoryBox);
    form.costPrice = numberField(QStringLiteral("costPrice"), tr("سعر التكلفة"));
    form.sellingPrice = numberField(QStringLiteral("sellingPrice"), tr("سعر البيع *"));
    form.quantity = numberField(QStringLiteral("quantity"), tr("الكمية المبدئية"));
    // Starts with an explicit zero, so leaving the field alone gives the check a number rather
    // than empty text.
    form.quantity->setText(QStringLiteral("0"));
    form.reorderLevel = numberField(QStringLiteral("reorderLevel"), tr("حد إعادة الطلب"));
    return form;
}

// The warehouses to choose from, the default one starred; with none, the way to add one first.
void showWarehouses(const ItemForm& form, const AsyncValue<QList<Warehouse>>& rows)
{
    // The choice is read before the combo is cleared, because clearing drops it. It is put back at
    // the end by id, as positions may shift between two answers.
    const std::optional<QString> chosen = selectedData(form.warehouseBox);
    const QList<Warehouse> list = rows.hasData() ? rows.value() : QList<Warehouse>();
    *form.hasWarehouses = !list.isEmpty();
    // The parts follow the state of the answer: the spinner while it loads, the button only for an
    // answer that holds no warehouse, the combo as soon as there is one. A failed read without
    // data shows neither button nor combo.
    form.warehouseSpinner->setVisible(rows.isLoading());
    form.addWarehouseFirst->setVisible(rows.hasData() && list.isEmpty());
    form.warehouseField->setVisible(!list.isEmpty());
    // A combo filled from empty selects its first entry by itself. With two warehouses and no
    // earlier choice, selectData() at the end therefore sets the index back to -1; a chosen id
    // that has gone from the list ends the same way.
    form.warehouseBox->clear();
    form.currentDefaultId->clear();
    const QIcon star = Icons::icon(IconName::Star, IconStyle::Filled, AppTheme::current().warning.foreground);
    for (const Warehouse& warehouse : list) {
        // The starred id is kept for the preselection, which compares it with a default read
        // separately. It was cleared above, so a list without a default leaves it empty.
        if (warehouse.isDefault) {
            *form.currentDefaultId = warehouse.id;
            form.warehouseBox->addItem(star, InventoryList::warehouseName(warehouse), warehouse.id);
        } else {
            form.warehouseBox->addItem(InventoryList::warehouseName(warehouse), warehouse.id);
        }
    }
    // With one warehouse there is nothing to choose: it is the answer to start from.
    if (!chosen && list.size() == 1)
        form.warehouseBox->setCurrentIndex(0);
    else
        selectData(form.warehouseBox, chosen);
}

void showCategories(const ItemForm& form, const AsyncValue<QList<InventoryCategory>>& rows)
{
    const std::optional<QString> chosen = selectedData(form.categoryBox);
    form.categorySpinner->setVisible(rows.isLoading());
    form.categoryField->setVisible(rows.hasData());
    form.categoryBox->clear();
    form.categoryBox->addItem(tr("بدون فئة"), QString());
    if (rows.hasData())
        for (const InventoryCategory& category : rows.value())
            form.categoryBox->addItem(InventoryList::categoryName(category), category.id);
    // Index 0 is the entry without a category. A chosen id found at index 2 stays there; one no
    // longer listed gives -1 from findData(), which qMax() turns into 0.
    form.categoryBox->setCurrentIndex(chosen ? qMax(0, form.categoryBox->findData(*chosen)) : 0);
}

// The check of the add button: the write starts once every field passes, and closes the dialog when it went through.
bool saveItem(ProviderContainer& container, QPointer<KitDialog> guard, QPushButton* add, const ItemForm& form)
{
    const AddItemDraft draft = form.draft();
    const AddItemErrors errors = AddItemForm::errors(draft, *form.hasWarehouses);
    form.showErrors(errors);
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    // Without a tenant nothing is written, since the new item needs its id; the dialog stays open,
    // as it does for a field error.
    if (!errors.isEmpty() || !tenantId)
        return false;
    const NewInventoryItem item = AddItemForm::newItem(draft, *tenantId);
    // The closure owns a copy of the item, so later typing does not reach the write. It holds only
    // a pointer to the container, which must outlive it.
    std::function<QCoro::Task<>()> store
        = [providers = &container, item] { return StockWrites::createItem(*providers, item); };
    std::function<QCoro::Task<>()> write
        = [store, field = QPointer<TextField>(form.sku)] { return writeCode(store, field); };
    // The accept check has to answer at once and cannot await, so the write runs detached.
    startDetached(writeAndClose(guard,
                                add,
                                std::move(write),
                                {tr("تمت إضافة الصنف"), tr("خطأ: "), QStringLiteral("Error adding stock item")}),
                  QStringLiteral("Adding a stock item"));
    // Refuses the immediate close even when the fields pass: writeAndClose() closes the dialog
    // later, and a failed write leaves it open with the input kept.
    return false;
}

} // namespace

// Suspends until the dialog is answered. The container is taken by reference and the callbacks use
// it all that time, so the caller must keep it alive.
QCoro::Task<> addItem(ProviderContainer& container, QWidget* parent)
{
    auto* dialog
        = new KitDialog(QStringLiteral("addItemDialog"), tr("إضافة صنف جديد"), IconName::Add, Tone::Normal, parent);
    followDirection(dialog, parent);
    dialog->setMinimumWidth(460);
    const QPointer<KitDialog> guard(dialog);
    const QPointer<QWidget> opener(parent);
    const ItemForm form = itemForm();
    // The parts are placed before the lists are watched: the first answer shows or hides some of them at once, and
    // one shown before it is placed would open as a window of its own.
    QWidget* column = form.column();
    // This dialog is rejected first, and the warehouses then open on the page behind it. Both
    // pointers are weak, as either widget may be gone by the time of the click.
    QObject::connect(form.addWarehouseFirst, &QPushButton::clicked, dialog, [guard, opener, &container] {
        if (guard)
            guard->reject();
        if (opener)
            startDetached(warehouses(container, opener), QStringLiteral("AddItemDialog::warehouses"));
    });
    container.listen(
        warehousesProvider,
        dialog,
        [form](const AsyncValue<QList<Warehouse>>& rows) { showWarehouses(form, rows); },
        true);
    container.listen(
        inventoryCategoriesProvider,
        dialog,
        [form](const AsyncValue<QList<InventoryCategory>>& rows) { showCategories(form, rows); },
        true);

    QScrollArea* scrolling = scrollingPage(column);
    // A column that asks for 430 pixels gets 430; one that asks for 700 gets a minimum of 520 and
    // scrolls.
    scrolling->setMinimumHeight(qMin(520, column->sizeHint().height()));
    dialog->addContent(scrolling);
    dialog->addButton(QStringLiteral("addItemDialogCancelButton"), tr("إلغاء"), KitDialog::ButtonRole::Cancel);
    QPushButton* add
        = dialog->addButton(QStringLiteral("addItemDialogAcceptButton"), tr("إضافة"), KitDialog::ButtonRole::Accept);
    dialog->setAcceptCheck([&container, guard, add, form] { return saveItem(container, guard, add, form); });

    // Once the dialog is drawn, the default warehouse as it is known now (read, not watched) is preselected.
    QTimer::singleShot(0, dialog, [&container, form] {
        // The timer is bound to the dialog, so it does not fire once that is gone. If the default
        // is not known by now, or there is none, the combo keeps what it shows; this is not tried
        // again.
        const AsyncValue<std::optional<Warehouse>> preset = container.read(defaultWarehouseProvider);
        // Only while the list still marks it as the default: the read value may be older than the list.
        if (preset.hasData() && preset.value() && *form.currentDefaultId == preset.value()->id)
            selectData(form.warehouseBox, preset.value()->id);
    });
    co_await dialog->answer();
}

} // namespace InventoryDialogs

} // namespace ledrovo
