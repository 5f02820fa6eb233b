/*
 * Runs the stock dialogs: adding an item, the categories, the warehouses and the items running
 * low. Each entry coroutine builds its widgets and then waits for the dialog's answer. The first
 * three fill their lists from watched providers and write through runWrite(), which takes the
 * messages to show and tells whether the write succeeded. Writes that affect the stock value or
 * the default warehouse invalidate that provider afterwards, since it is read rather than watched
 * here. Steps that follow a write hold weak pointers, as the dialog may be closed by then.
 */
#include "presentation/screens/inventory/InventoryDialogs.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/AsyncStateView.h"
#include "core/widgets/FormField.h"
#include "core/widgets/KitDialog.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/ListTile.h"
#include "core/widgets/RecordTableModel.h"
#include "core/widgets/TextField.h"
#include "core/widgets/TileDelegate.h"
#include "core/widgets/WriteAction.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/CircularProgressIndicator.h"
#include "platform/ui/Icons.h"
#include "platform/ui/SnackBarMessenger.h"
#include "providers/DatabaseProviders.h"
#include "providers/InventoryProviders.h"
#include "providers/inventory/InventoryForms.h"
#include "providers/inventory/InventoryList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Free functions have no tr() of a QObject, so the context is named here; translations are looked
// up under exactly this name.
QString tr(const char* text)
{
    return QCoreApplication::translate("ledrovo::InventoryDialogs", text);
}

// Adapts a write that returns a value to the Task<> that runWrite() takes. The task is taken by
// value, so it lives in this coroutine's frame until it is done; an exception passes through to
// the awaiting caller.
template <typename T>
QCoro::Task<> discardResult(QCoro::Task<T> written)
{
    co_await std::move(written);
}

QLabel* centredText(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

TextField* numberField(const QString& name, const QString& label)
{
    auto* field = new TextField({name, label, QString(), std::nullopt, TextField::Script::Latin});
    // A hint to on-screen keyboards, not a validator: a hardware keyboard can still enter letters,
    // so the text still goes through AddItemForm::errors().
    field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

QWidget* pair(QWidget* first, QWidget* second)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Equal stretch gives both fields half the width. Both are aligned to the top, so that one
    // growing taller, as with an error under it, does not move the other.
    layout->addWidget(first, 1, Qt::AlignTop);
    layout->addWidget(second, 1, Qt::AlignTop);
    return row;
}

// Shows the combo's entry whose value is the id, or none.
void selectData(QComboBox* box, const std::optional<QString>& id)
{
    box->setCurrentIndex(id ? box->findData(*id) : -1);
}

std::optional<QString> selectedData(const QComboBox* box)
{
    // No current entry gives an invalid variant, and the entry for no category carries an empty
    // string. Both come back as none, so callers get either an id or nothing.
    const QVariant data = box->currentData();
    return data.isValid() && !data.toString().isEmpty() ? std::optional<QString>(data.toString()) : std::nullopt;
}

// A dialog is a window of its own: it reads in the direction of the page that opened it.
void followDirection(QWidget* dialog, const QWidget* parent)
{
    if (parent)
        dialog->setLayoutDirection(parent->layoutDirection());
}

// The main window's messenger: a dialog is a window of its own, without one.
SnackBarMessenger* messengerOf(QWidget* widget)
{
    // For a field in a dialog opened from a page, window() is the dialog, its parent the page, and
    // the page's window the main window, which has no parent and ends the loop. A dialog over a
    // dialog takes one more turn.
    QWidget* outermost = widget->window();
    while (outermost->parentWidget())
        outermost = outermost->parentWidget()->window();
    return SnackBarMessenger::of(outermost);
}

// Runs the dialog's write from its button; closes the dialog when it went through.
QCoro::Task<> writeAndClose(QPointer<KitDialog> dialog,
                            QPushButton* button,
                            std::function<QCoro::Task<>()> write,
                            WriteMessages messages)
{
    // The arguments are held in the coroutine's frame, as the caller returns before the write
    // ends. On failure runWrite() gives false and the dialog stays open with its input; on success
    // it may already be gone, hence the weak pointer.
    const bool isSaved = co_await runWrite(button, std::move(write), std::move(messages));
    if (isSaved && dialog)
        dialog->accept();
}

} // namespace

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
        // This dialog is rejected before the warehouses open on the page that opened it, so the
        // two do not stack and the new one does not hang on a parent that is going away.
        if (guard)
            guard->reject();
        if (opener)
            warehouses(container, opener);
    });
    // Shared by the list callback, which writes it, and the add check, which reads it; a plain
    // bool captured by copy would stay false in the check.
    auto hasWarehouses = std::make_shared<bool>(false);
    container.listen(
        warehousesProvider,
        dialog,
        [=](const AsyncValue<QList<Warehouse>>& rows) {
            // Read before clear(), which drops the choice. The id is kept, not the index, since a
            // new warehouse can shift the positions.
            const std::optional<QString> chosen = selectedData(warehouseBox);
            // Without data the list counts as empty, but the button to add a first warehouse needs
            // hasData() as well: while loading or after a failure it is not known that there are
            // none.
            const QList<Warehouse> list = rows.hasData() ? rows.value() : QList<Warehouse>();
            *hasWarehouses = !list.isEmpty();
            warehouseSpinner->setVisible(rows.isLoading());
            addWarehouseFirst->setVisible(rows.hasData() && list.isEmpty());
            warehouseField->setVisible(!list.isEmpty());
            warehouseBox->clear();
            const QIcon star = Icons::icon(IconName::Star, IconStyle::Filled, AppTheme::current().warning.foreground);
            for (const Warehouse& warehouse : list) {
                if (warehouse.isDefault)
                    warehouseBox->addItem(star, InventoryList::warehouseName(warehouse), warehouse.id);
                else
                    warehouseBox->addItem(InventoryList::warehouseName(warehouse), warehouse.id);
            }
            // The first addItem() into an empty combo selects that entry by itself. Restoring the
            // choice last overrides this: with two warehouses and nothing chosen, the index goes
            // back to -1 and only the preselection of the default can fill it.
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
            // A choice found at index 3 stays at 3. A category that is gone gives -1, which is
            // raised to 0, the entry without a category, so the combo is not left blank as the
            // warehouse one can be.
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
    // A form that asks for 480 pixels gets them all; one that asks for 700 gets a minimum of 520
    // and scrolls.
    scrolling->setMinimumHeight(qMin(520, form->sizeHint().height()));
    dialog->addContent(scrolling);
    dialog->addButton(QStringLiteral("addItemDialogCancelButton"), tr("إلغاء"), KitDialog::ButtonRole::Cancel);
    QPushButton* add
        = dialog->addButton(QStringLiteral("addItemDialogAcceptButton"), tr("إضافة"), KitDialog::ButtonRole::Accept);

    // The widgets are captured as pointers, so each press reads the text as it is then. The draft
    // is the one snapshot that is both checked and saved.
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
        nameAr->setError(errors.nameAr);
        costPrice->setError(errors.costPrice);
        sellingPrice->setError(errors.sellingPrice);
        quantity->setError(errors.quantity);
        reorderLevel->setError(errors.reorderLevel);
        const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
        // Tested after the errors are set, so the user sees what to correct. Without a tenant
        // there is no owner for the item and nothing is written.
        if (!errors.isEmpty() || !tenantId)
            return false;
        const NewInventoryItem item = AddItemForm::newItem(draft, *tenantId);
        ProviderContainer* providers = &container;
        // The closure keeps the repository by shared pointer and the item by copy, so neither
        // depends on the dialog. The container is a bare pointer and must live until the write is
        // done.
        std::function<QCoro::Task<>()> write
            = [repository = container.read(inventoryRepositoryProvider), item, providers] {
                  // The inner coroutine lambda captures nothing and gets its values as parameters:
                  // those are kept in its frame, while captures would belong to a closure that is
                  // destroyed as soon as this expression ends.
                  return [](std::shared_ptr<InventoryRepository> items,
                            NewInventoryItem created,
                            ProviderContainer* values) -> QCoro::Task<> {
                      // Awaited before the invalidation, so that the value is computed from stored
                      // data. If the write throws, the invalidation is skipped and the old value
                      // stands.
                      co_await items->createItem(created);
                      // The stock value is not watched: it is computed again after a write that changes it.
                      values->invalidate(totalInventoryValueProvider);
                  }(repository, item, providers);
              };
        writeAndClose(guard,
                      add,
                      std::move(write),
                      {tr("تمت إضافة الصنف"), tr("خطأ: "), QStringLiteral("Error adding stock item")});
        // Keeps the dialog open for now; writeAndClose() accepts it once the item is stored, and a
        // failure leaves the input in place.
        return false;
    });

    // Once the dialog is drawn, the default warehouse as it is known now (read, not watched) is preselected.
    QTimer::singleShot(0, dialog, [=, &container] {
        // Read once, in a later turn of the event loop; a default not loaded by then is not
        // applied afterwards.
        const AsyncValue<std::optional<Warehouse>> preset = container.read(defaultWarehouseProvider);
        // The id must be in the combo: for an unlisted one selectData() would set -1 and clear a
        // choice instead of making one.
        if (preset.hasData() && preset.value() && warehouseBox->findData(preset.value()->id) >= 0)
            selectData(warehouseBox, preset.value()->id);
    });
    co_await dialog->answer();
}

QCoro::Task<> categories(ProviderContainer& container, QWidget* parent)
{
    auto* dialog
        = new KitDialog(QStringLiteral("categoriesDialog"), tr("فئات المخزون"), IconName::Filter, Tone::Normal, parent);
    followDirection(dialog, parent);
    auto* nameField = new TextField({QStringLiteral("categoryName"), tr("اسم الفئة (عربي)")});
    auto* addButton = new QToolButton;
    addButton->setObjectName(QStringLiteral("addCategoryButton"));
    addButton->setIcon(Icons::icon(IconName::Add, IconStyle::Filled, AppTheme::current().primary));
    addButton->setAutoRaise(true);
    auto* entry = new QWidget;
    auto* entryRow = new QHBoxLayout(entry);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->addWidget(nameField, 1);
    entryRow->addWidget(addButton, 0, Qt::AlignVCenter);

    auto* rows = new QListWidget;
    rows->setObjectName(QStringLiteral("categoriesListWidget"));
    rows->setFrameShape(QFrame::NoFrame);
    auto* place = new AsyncStateView(
        QStringLiteral("categories"), rows, centredText(tr("لا توجد فئات"), QStringLiteral("noCategoriesLabel")));
    place->setErrorPrefix(tr("خطأ: "));
    place->setMinimumHeight(220);
    container.listen(
        inventoryCategoriesProvider,
        dialog,
        [place, rows](const AsyncValue<QList<InventoryCategory>>& categories) {
            // Cleared first, as the callback may return at show(), and the entries of the last
            // answer would otherwise stay in the list.
            rows->clear();
            // The second argument says that the list is known to be empty; hasData() is tested
            // first, so value() is not read without data.
            if (!place->show(categories, categories.hasData() && categories.value().isEmpty()))
                return;
            for (const InventoryCategory& category : categories.value())
                rows->addItem(
                    new QListWidgetItem(Icons::icon(IconName::Filter), InventoryList::categoryName(category)));
        },
        true);

    dialog->addContent(entry);
    dialog->addContent(place);
    dialog->addButton(QStringLiteral("categoriesDialogCloseButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);

    QObject::connect(addButton, &QToolButton::clicked, dialog, [nameField, addButton, &container] {
        const QString typed = nameField->text();
        if (typed.isEmpty()) {
            messengerOf(nameField)->showMessage(tr("الرجاء إدخال اسم الفئة"), Tone::Warning);
            return;
        }
        const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
        if (!tenantId)
            return;
        const NewInventoryCategory category = QuickStockForms::newCategory(typed, *tenantId);
        // discardResult() fits the task of createCategory() to the Task<> that a write has to
        // return. The closure shares the repository and copies the category, so typing on does not
        // change what is stored.
        std::function<QCoro::Task<>()> write = [repository = container.read(inventoryRepositoryProvider), category] {
            return discardResult(repository->createCategory(category));
        };
        const QPointer<TextField> field(nameField);
        // Called on the spot, so the closure is gone before the write ends; the coroutine
        // therefore captures nothing and works from its parameters.
        [](QPointer<TextField> shown, QToolButton* button, std::function<QCoro::Task<>()> add) -> QCoro::Task<> {
            WriteMessages messages {tr("تمت إضافة الفئة"), tr("خطأ: "), QStringLiteral("Error adding category")};
            const bool isAdded = co_await runWrite(button, std::move(add), std::move(messages));
            // Only a stored name is cleared; after a failure it stays for another try.
            if (isAdded && shown)
                shown->setText(QString());
        }(field, addButton, std::move(write));
    });
    co_await dialog->answer();
}

QCoro::Task<> warehouses(ProviderContainer& container, QWidget* parent)
{
    auto* dialog
        = new KitDialog(QStringLiteral("warehousesDialog"), tr("المستودعات"), IconName::Storage, Tone::Normal, parent);
    followDirection(dialog, parent);
    dialog->setMinimumWidth(440);

    auto* toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("warehouseFormToggleButton"));
    toggle->setAutoRaise(true);
    auto* toggleRow = new QHBoxLayout;
    toggleRow->addStretch();
    toggleRow->addWidget(toggle);

    auto* code = new TextField({QStringLiteral("warehouseCode"),
                                tr("رمز المستودع *"),
                                tr("مثال: WH01"),
                                std::nullopt,
                                TextField::Script::Latin});
    auto* nameAr = new TextField({QStringLiteral("warehouseNameAr"), tr("اسم المستودع (عربي) *")});
    auto* name = new TextField({QStringLiteral("warehouseName"),
                                tr("اسم المستودع (إنجليزي)"),
                                QString(),
                                std::nullopt,
                                TextField::Script::Latin});
    auto* address = new TextField({QStringLiteral("warehouseAddress"), tr("العنوان")});
    auto* isDefault = new QCheckBox(tr("مستودع افتراضي"));
    isDefault->setObjectName(QStringLiteral("warehouseDefaultCheckBox"));
    auto* addButton = new QPushButton(tr("إضافة المستودع"));
    addButton->setObjectName(QStringLiteral("addWarehouseButton"));
    addButton->setProperty("tone", QStringLiteral("primary"));
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("warehouseFormWidget"));
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : std::initializer_list<QWidget*> {code, nameAr, name, address, isDefault, addButton, divider()})
        formColumn->addWidget(part);

    const auto clearForm = [code, nameAr, name, address, isDefault] {
        for (TextField* field : {code, nameAr, name, address})
            field->setText(QString());
        isDefault->setChecked(false);
    };
    // The one place that changes the form's visibility, so that the toggle's icon stays in step
    // with it. The toggle, the button of the empty view and a successful add go through here.
    // Hiding also clears the fields, so the form opens blank the next time.
    const auto showForm = [form, toggle, clearForm](bool isShown) {
        if (!isShown)
            clearForm();
        form->setVisible(isShown);
        toggle->setIcon(Icons::icon(isShown ? IconName::Close : IconName::Add));
    };
    // An explicit hide before the form is placed: it then stays hidden when the dialog shows its
    // children, and the toggle gets its first icon.
    showForm(false);
    QObject::connect(toggle, &QToolButton::clicked, dialog, [form, showForm] { showForm(!form->isVisible()); });

    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addWidget(iconLabel(IconName::Storage, 56, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    emptyColumn->addWidget(centredText(tr("لا توجد مستودعات"), QStringLiteral("noWarehousesLabel")));
    auto* addFirst = new QPushButton(Icons::icon(IconName::Add), tr("إضافة مستودع"));
    addFirst->setObjectName(QStringLiteral("showWarehouseFormButton"));
    addFirst->setProperty("variant", QStringLiteral("text"));
    // Opens rather than toggles, so a press while the form is already open does not close it and
    // lose the input.
    QObject::connect(addFirst, &QPushButton::clicked, dialog, [showForm] { showForm(true); });
    emptyColumn->addWidget(addFirst, 0, Qt::AlignCenter);

    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    auto* place = new AsyncStateView(QStringLiteral("warehouses"), rows, empty);
    place->setErrorPrefix(tr("خطأ: "));

    // Marks one warehouse as the default. It captures only the container, so it can be copied into
    // the list callback and from there into each star button.
    const auto setDefault = [&container](QToolButton* button, const QString& warehouseId) {
        const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
        const WarehouseUpdate update {.warehouseId = warehouseId, .isDefault = true, .tenantId = tenantId};
        ProviderContainer* providers = &container;
        std::function<QCoro::Task<>()> write
            = [repository = container.read(inventoryRepositoryProvider), update, providers] {
                  return [](std::shared_ptr<InventoryRepository> stock,
                            WarehouseUpdate changed,
                            ProviderContainer* values) -> QCoro::Task<> {
                      co_await stock->updateWarehouse(changed);
                      // addItem() reads the default without watching it, so it is invalidated here
                      // to be read anew. A throw from the update skips this, as nothing has
                      // changed then.
                      values->invalidate(defaultWarehouseProvider);
                  }(repository, update, providers);
              };
        runWrite(button,
                 std::move(write),
                 {tr("تم تعيين المستودع الافتراضي"), tr("خطأ: "), QStringLiteral("Error setting default warehouse")});
    };
    container.listen(
        warehousesProvider,
        dialog,
        [place, rowsColumn, setDefault](const AsyncValue<QList<Warehouse>>& warehouses) {
            // The rows are rebuilt from nothing at each answer. takeAt() hands over the layout
            // item but does not delete the widget it holds, so both are deleted, the widget first
            // because it is reached through the item.
            while (QLayoutItem* item = rowsColumn->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            if (!place->show(warehouses, warehouses.hasData() && warehouses.value().isEmpty()))
                return;
            const ThemeData& theme = AppTheme::current();
            for (const Warehouse& warehouse : warehouses.value()) {
                auto* tile = new ListTile(warehouse.isDefault ? IconName::Star : IconName::Storage,
                                          InventoryList::warehouseName(warehouse),
                                          warehouse.code);
                tile->setObjectName(QStringLiteral("warehouseTile"));
                tile->setProperty("warehouseId", warehouse.id);
                // The default has a badge in the place of the star button, so it offers no way to
                // set it again; the others get the button.
                if (warehouse.isDefault) {
                    QLabel* chip = badge(tr("افتراضي"), Tone::Warning);
                    chip->setObjectName(QStringLiteral("defaultWarehouseBadgeLabel"));
                    tile->setTrailing(chip);
                } else {
                    auto* star = new QToolButton;
                    star->setObjectName(QStringLiteral("setDefaultWarehouseButton"));
                    star->setIcon(Icons::icon(IconName::Star, IconStyle::Outlined, theme.onSurfaceVariant));
                    star->setToolTip(tr("تعيين كافتراضي"));
                    star->setAutoRaise(true);
                    // The star is also the context object, so the connection ends with it when the
                    // rows are rebuilt. The id is copied because the loop's reference is gone by
                    // the time of a click.
                    QObject::connect(star, &QToolButton::clicked, star, [star, setDefault, id = warehouse.id] {
                        setDefault(star, id);
                    });
                    tile->setTrailing(star);
                }
                rowsColumn->addWidget(tile);
            }
        },
        true);

    QObject::connect(addButton, &QPushButton::clicked, dialog, [=, &container] {
        const QuickStockForms::WarehouseFields fields {.code = code->text(),
                                                       .name = name->text(),
                                                       .nameAr = nameAr->text(),
                                                       .address = address->text(),
                                                       .isDefault = isDefault->isChecked()};
        // Stops with one message for the whole form instead of errors at the fields; nothing is
        // written and the input stays.
        if (!QuickStockForms::canAddWarehouse(fields)) {
            messengerOf(addButton)->showMessage(tr("الرجاء إدخال الرمز والاسم"), Tone::Warning);
            return;
        }
        const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
        if (!tenantId)
            return;
        const NewWarehouse warehouse = QuickStockForms::newWarehouse(fields, *tenantId);
        ProviderContainer* providers = &container;
        std::function<QCoro::Task<>()> write
            = [repository = container.read(inventoryRepositoryProvider), warehouse, providers] {
                  return [](std::shared_ptr<InventoryRepository> stock,
                            NewWarehouse created,
                            ProviderContainer* values) -> QCoro::Task<> {
                      // A new warehouse can also become the default, as the form has a check box
                      // for it; hence the invalidation below, once the row is stored.
                      co_await stock->createWarehouse(created);
                      values->invalidate(defaultWarehouseProvider);
                  }(repository, warehouse, providers);
              };
        // Stands for the widgets that showForm touches: form, toggle and fields lie in the same
        // dialog and go with it, so a live form means that the pointers inside showForm can be
        // used.
        const QPointer<QWidget> shownForm(form);
        // Everything arrives by parameter, showForm as a std::function, since this lambda is
        // destroyed right after the call while the coroutine goes on.
        [](QPointer<QWidget> formShown,
           QPushButton* button,
           std::function<QCoro::Task<>()> add,
           std::function<void(bool)> show) -> QCoro::Task<> {
            WriteMessages messages {tr("تمت إضافة المستودع"), tr("خطأ: "), QStringLiteral("Error adding warehouse")};
            const bool isAdded = co_await runWrite(button, std::move(add), std::move(messages));
            // Hiding also empties the fields; after a failure the form stays open with its text.
            if (isAdded && formShown)
                show(false);
        }(shownForm, addButton, std::move(write), showForm);
    });

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    // The toggle stands above the form, so it keeps its place when the form opens and closes.
    contentColumn->addLayout(toggleRow);
    contentColumn->addWidget(form);
    contentColumn->addWidget(place);
    contentColumn->addStretch();
    QScrollArea* scrolling = scrollingPage(content);
    scrolling->setMinimumHeight(360);
    dialog->addContent(scrolling);
    dialog->addButton(QStringLiteral("warehousesDialogCloseButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);
    co_await dialog->answer();
}

// Shows a fixed copy of the list: the items are taken by value because the coroutine suspends
// while the dialog is open, and nothing here watches for changes meanwhile.
QCoro::Task<> lowStock(QList<InventoryItemWithCategory> items, QWidget* parent)
{
    auto* dialog = new KitDialog(
        QStringLiteral("lowStockDialog"), tr("أصناف منخفضة المخزون"), IconName::Warning, Tone::Warning, parent);
    followDirection(dialog, parent);
    using Column = ColumnDescriptor<InventoryItemWithCategory>;
    // The order matters: TileColumns below addresses these by position, 0 for the name, 1 for the
    // quantity and 2 for the limit.
    const QList<Column> columns {
        Column::text(tr("الاسم"),
                     [](const InventoryItemWithCategory& row) { return InventoryList::itemName(row.item); }),
        Column::text(tr("الكمية"),
                     [](const InventoryItemWithCategory& row) {
                         // The caption is part of the text, as a list view has no header to name
                         // the value.
                         return tr("الكمية: ") + InventoryList::plainNumberText(row.item.quantity);
                     }),
        Column::text(tr("الحد"),
                     [](const InventoryItemWithCategory& row) {
                         // An item without a reorder level is shown with a limit of 0.
                         return tr("الحد: ") + InventoryList::plainNumberText(row.item.reorderLevel.value_or(0.0));
                     })
            .withRole([](const InventoryItemWithCategory&, int role) {
                return role == Qt::ForegroundRole ? QVariant(AppTheme::current().warning.foreground) : QVariant();
            }),
    };
    // Given the dialog as parent, since a view does not take ownership of its model; the delegate
    // below gets the list as parent for the same reason.
    auto* model = new RecordTableModel<InventoryItemWithCategory>(columns, dialog);
    model->setRecords(std::move(items));
    auto* list = new QListView;
    list->setObjectName(QStringLiteral("lowStockListView"));
    list->setItemDelegate(new TileDelegate(TileColumns {.title = 0, .subtitle = 1, .trailing = 2}, list));
    // Lets the view measure one tile and use that size for the rest, so the tiles must keep the
    // same height.
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setModel(model);
    // Reserves 64 pixels a row, from one row up to 360: 0 items give 64, 3 give 192, and 6 would
    // need 384 but are held to 360, so a longer list may scroll.
    list->setMinimumHeight(qMin(360, qMax(1, model->rowCount()) * 64));
    dialog->addContent(list);
    dialog->addButton(QStringLiteral("lowStockDialogCloseButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);
    co_await dialog->answer();
}

} // namespace InventoryDialogs

} // namespace ledrovo
