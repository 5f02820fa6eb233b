/*
 * Builds and runs the dialog that lists the warehouses, adds new ones and changes which one is the
 * default. Control starts in the coroutine at the end, which wires the add form, the list and the
 * close button together and then waits for the dialog's answer. Writes run as detached tasks and
 * never touch the list; the rows are rebuilt when warehousesProvider reports a value. The form's
 * widgets travel as a small struct of pointers that the handlers copy, so every copy drives the
 * same form.
 */
#include "data/database/tables/TextLimits.h"
#include "data/database/tables/Warehouses.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AsyncStateView.h"
#include "kit/KitDialog.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/inventory/InventoryDialogSupport.h"
#include "presentation/screens/inventory/InventoryDialogs.h"
#include "providers/DatabaseProviders.h"
#include "providers/inventory/InventoryForms.h"
#include "providers/inventory/InventoryList.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/warehouses/WarehouseWrites.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

using namespace InventoryDialogSupport;

namespace InventoryDialogs
{

namespace
{

// The form that adds a warehouse, opened and closed by the toggle above it; closing it clears it.
struct WarehouseQuickForm
{
    // Plain pointers without ownership: the layouts give the widgets to Qt parents, which delete
    // them. A copy of the struct must therefore not be used once the dialog is gone.
    QWidget* form;
    QToolButton* toggle;
    TextField* code;
    TextField* nameAr;
    TextField* name;
    TextField* address;
    QCheckBox* isDefault;
    QPushButton* addButton;

    // Used for opening, closing and the state at the start, so that the form's visibility and the
    // toggle's icon cannot drift apart. Opening leaves the fields as they are; only closing
    // empties them.
    void show(bool isShown) const
    {
        if (!isShown) {
            for (TextField* field : {code, nameAr, name, address})
                field->setText(QString());
            isDefault->setChecked(false);
        }
        form->setVisible(isShown);
        toggle->setIcon(Icons::icon(isShown ? IconName::Close : IconName::Add));
    }

    // Takes the texts as they stand in the fields; addWarehouse does the checking on this
    // snapshot, so what was checked is also what is stored.
    QuickStockForms::WarehouseFields fields() const
    {
        return {.code = code->text(),
                .name = name->text(),
                .nameAr = nameAr->text(),
                .address = address->text(),
                .isDefault = isDefault->isChecked()};
    }
};

// Creates the widgets without connecting them, because the handlers need the dialog and the
// container, which are known only to the caller. The caller must place both the form and the
// toggle in a layout, as neither has a parent yet.
WarehouseQuickForm warehouseQuickForm()
{
    WarehouseQuickForm quick {};
    quick.toggle = new QToolButton;
    quick.toggle->setObjectName(QStringLiteral("warehouseFormToggleButton"));
    quick.toggle->setAutoRaise(true);
    quick.code = new TextField({QStringLiteral("warehouseCode"),
                                tr("رمز المستودع *"),
                                tr("مثال: WH01"),
                                std::nullopt,
                                TextField::Script::Latin});
    quick.nameAr = new TextField({QStringLiteral("warehouseNameAr"), tr("اسم المستودع (عربي) *")});
    quick.name = new TextField({QStringLiteral("warehouseName"),
                                tr("اسم المستودع (إنجليزي)"),
                                QString(),
                                std::nullopt,
                                TextField::Script::Latin});
    quick.address = new TextField({QStringLiteral("warehouseAddress"), tr("العنوان")});
    // The limits are looked up by table and column instead of being repeated here as numbers. The
    // lengths are checked once more in addWarehouse before anything is written.
    quick.code->setMaximumLength(textLimit<Warehouse>("code"));
    quick.nameAr->setMaximumLength(textLimit<Warehouse>("nameAr"));
    quick.name->setMaximumLength(textLimit<Warehouse>("name"));
    quick.isDefault = new QCheckBox(tr("مستودع افتراضي"));
    quick.isDefault->setObjectName(QStringLiteral("warehouseDefaultCheckBox"));
    quick.addButton = new QPushButton(tr("إضافة المستودع"));
    quick.addButton->setObjectName(QStringLiteral("addWarehouseButton"));
    quick.addButton->setProperty("tone", QStringLiteral("primary"));
    quick.form = new QWidget;
    quick.form->setObjectName(QStringLiteral("warehouseFormWidget"));
    auto* formColumn = new QVBoxLayout(quick.form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    // The toggle is left out of this column: inside the form it would be hidden along with it, and
    // nothing in the row above could open the form again.
    for (QWidget* part : std::initializer_list<QWidget*> {
             quick.code, quick.nameAr, quick.name, quick.address, quick.isDefault, quick.addButton, divider()})
        formColumn->addWidget(part);
    return quick;
}

// What the list's place holds when there are no warehouses. Its button opens the same form as the
// toggle, but only ever opens it, so a second press does not close the form or clear what was
// typed.
QWidget* noWarehouses(KitDialog* dialog, const WarehouseQuickForm& quick)
{
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addWidget(iconLabel(IconName::Storage, 56, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    emptyColumn->addWidget(centredText(tr("لا توجد مستودعات"), QStringLiteral("noWarehousesLabel")));
    auto* addFirst = new QPushButton(Icons::icon(IconName::Add), tr("إضافة مستودع"));
    addFirst->setObjectName(QStringLiteral("showWarehouseFormButton"));
    addFirst->setProperty("variant", QStringLiteral("text"));
    QObject::connect(addFirst, &QPushButton::clicked, dialog, [quick] { quick.show(true); });
    emptyColumn->addWidget(addFirst, 0, Qt::AlignCenter);
    return empty;
}

// Sends an update that names only the warehouse, the default flag and the tenant. The tile is not
// changed here: badge and star move when the provider reports the list again and the rows are
// rebuilt.
void setDefault(ProviderContainer& container, QToolButton* button, const QString& warehouseId)
{
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    const WarehouseUpdate update {.warehouseId = warehouseId, .isDefault = true, .tenantId = tenantId};
    // The write runs after this function may have returned, so the update is held by value. The
    // container is held by pointer and has to outlive the task.
    std::function<QCoro::Task<>()> write
        = [providers = &container, update] { return WarehouseWrites::updateWarehouse(*providers, update); };
    startDetached(
        runWrite(button,
                 std::move(write),
                 {tr("تم تعيين المستودع الافتراضي"), tr("خطأ: "), QStringLiteral("Error setting default warehouse")}),
        QStringLiteral("Setting the default warehouse"));
}

// A warehouse of the list: the default one with its badge, the others with a star that makes them the default.
ListTile* warehouseTile(ProviderContainer& container, const Warehouse& warehouse)
{
    auto* tile = new ListTile(warehouse.isDefault ? IconName::Star : IconName::Storage,
                              InventoryList::warehouseName(warehouse),
                              warehouse.code);
    tile->setObjectName(QStringLiteral("warehouseTile"));
    tile->setProperty("warehouseId", warehouse.id);
    // The default warehouse gets no button, so there is no way here to leave the tenant without a
    // default by pressing its star.
    if (warehouse.isDefault) {
        QLabel* chip = badge(tr("افتراضي"), Tone::Warning);
        chip->setObjectName(QStringLiteral("defaultWarehouseBadgeLabel"));
        tile->setTrailing(chip);
        return tile;
    }
    auto* star = new QToolButton;
    star->setObjectName(QStringLiteral("setDefaultWarehouseButton"));
    star->setIcon(Icons::icon(IconName::Star, IconStyle::Outlined, AppTheme::current().onSurfaceVariant));
    star->setToolTip(tr("تعيين كافتراضي"));
    star->setAutoRaise(true);
    // The star is also the context of its connection, so the handler goes with the tile when the
    // rows are rebuilt. The id is copied because the list the tile was made from does not last.
    QObject::connect(
        star, &QToolButton::clicked, star, [&container, star, id = warehouse.id] { setDefault(container, star, id); });
    tile->setTrailing(star);
    return tile;
}

// Checks run from the cheapest to the write itself, and each one that fails returns with the form
// still open and its text kept, so the user can correct it.
void addWarehouse(ProviderContainer& container, const WarehouseQuickForm& quick)
{
    const QuickStockForms::WarehouseFields fields = quick.fields();
    if (!QuickStockForms::canAddWarehouse(fields)) {
        messengerOf(quick.addButton)->showMessage(tr("الرجاء إدخال الرمز والاسم"), Tone::Warning);
        return;
    }
    if (const std::optional<QString> tooLong = QuickStockForms::warehouseLengthError(fields)) {
        messengerOf(quick.addButton)->showMessage(*tooLong, Tone::Warning);
        return;
    }
    // The tenant is read at the moment of the press rather than when the dialog opens. A new
    // warehouse needs one, so without it nothing is written.
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    if (!tenantId)
        return;
    const NewWarehouse warehouse = QuickStockForms::newWarehouse(fields, *tenantId);
    std::function<QCoro::Task<>()> store
        = [providers = &container, warehouse] { return WarehouseWrites::createWarehouse(*providers, warehouse); };
    // The code field goes along with the write as a guarded pointer, since the dialog may be
    // closed while the write is still running.
    std::function<QCoro::Task<>()> write
        = [store, field = QPointer<TextField>(quick.code)] { return writeCode(store, field); };
    // This lambda is a coroutine and captures nothing on purpose. Captures would live in the
    // lambda object, which is gone once addWarehouse returns, while parameters taken by value are
    // kept in the coroutine's own frame across the wait.
    const auto run = [](QPointer<QWidget> formShown,
                        QPushButton* button,
                        std::function<QCoro::Task<>()> add,
                        WarehouseQuickForm shown) -> QCoro::Task<> {
        WriteMessages messages {tr("تمت إضافة المستودع"), tr("خطأ: "), QStringLiteral("Error adding warehouse")};
        const bool isAdded = co_await runWrite(button, std::move(add), std::move(messages));
        // The guarded pointer turns null if the form was deleted during the wait, and only then
        // are the plain pointers in the struct unusable. A failed write leaves the form open with
        // its text.
        if (isAdded && formShown)
            shown.show(false);
    };
    startDetached(run(QPointer<QWidget>(quick.form), quick.addButton, std::move(write), quick),
                  QStringLiteral("Adding a warehouse"));
}

// The form stays above the list, out of its scrolling, so that its button is in sight on a short window.
QWidget* dialogContent(const WarehouseQuickForm& quick, QWidget* place)
{
    auto* toggleRow = new QHBoxLayout;
    toggleRow->addStretch();
    toggleRow->addWidget(quick.toggle);
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(place);
    listColumn->addStretch();
    QScrollArea* scrolling = scrollingPage(list);
    scrolling->setMinimumHeight(160);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->addLayout(toggleRow);
    contentColumn->addWidget(quick.form);
    // The list alone takes the spare height; the toggle row and the form keep the height they
    // need.
    contentColumn->addWidget(scrolling, 1);
    return content;
}

} // namespace

// The container is captured by reference in the handlers below and so must outlive the dialog. The
// coroutine ends when the dialog has been answered.
QCoro::Task<> warehouses(ProviderContainer& container, QWidget* parent)
{
    auto* dialog
        = new KitDialog(QStringLiteral("warehousesDialog"), tr("المستودعات"), IconName::Storage, Tone::Normal, parent);
    followDirection(dialog, parent);
    dialog->setMinimumWidth(440);
    const WarehouseQuickForm quick = warehouseQuickForm();
    // Starts the form closed through the same path as the toggle, which also gives the toggle its
    // first icon.
    quick.show(false);
    QObject::connect(quick.toggle, &QToolButton::clicked, dialog, [quick] { quick.show(!quick.form->isVisible()); });

    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    auto* place = new AsyncStateView(QStringLiteral("warehouses"), rows, noWarehouses(dialog, quick));
    place->setErrorPrefix(tr("خطأ: "));
    container.listen(
        warehousesProvider,
        dialog,
        [&container, place, rowsColumn](const AsyncValue<QList<Warehouse>>& warehouses) {
            // The old rows are removed on every report, also when loading or an error follows.
            // takeAt hands over only the layout item, so the widget has to be deleted separately,
            // and before the item that leads to it.
            while (QLayoutItem* item = rowsColumn->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            // The list counts as empty only when data is there, so loading is not mistaken for
            // having no warehouses and value() is not asked for data that is missing.
            if (!place->show(warehouses, warehouses.hasData() && warehouses.value().isEmpty()))
                return;
            for (const Warehouse& warehouse : warehouses.value())
                rowsColumn->addWidget(warehouseTile(container, warehouse));
        },
        true);
    QObject::connect(
        quick.addButton, &QPushButton::clicked, dialog, [&container, quick] { addWarehouse(container, quick); });

    dialog->addContent(dialogContent(quick, place));
    dialog->addButton(QStringLiteral("warehousesDialogCloseButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);
    // Return in the form adds the warehouse (a hidden default button is passed over while the form is closed).
    dialog->setDefaultButton(quick.addButton);
    co_await dialog->answer();
}

} // namespace InventoryDialogs

} // namespace ledrovo
