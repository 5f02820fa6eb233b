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
    const auto showForm = [form, toggle, clearForm](bool isShown) {
        if (!isShown)
            clearForm();
        form->setVisible(isShown);
        toggle->setIcon(Icons::icon(isShown ? IconName::Close : IconName::Add));
    };
    showForm(false);
    QObject::connect(toggle, &QToolButton::clicked, dialog, [form, showForm] { showForm(!form->isVisible()); });

    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addWidget(iconLabel(IconName::Storage, 56, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    emptyColumn->addWidget(centredText(tr("لا توجد مستودعات"), QStringLiteral("noWarehousesLabel")));
    auto* addFirst = new QPushButton(Icons::icon(IconName::Add), tr("إضافة مستودع"));
    addFirst->setObjectName(QStringLiteral("showWarehouseFormButton"));
    addFirst->setProperty("variant", QStringLiteral("text"));
    QObject::connect(addFirst, &QPushButton::clicked, dialog, [showForm] { showForm(true); });
    emptyColumn->addWidget(addFirst, 0, Qt::AlignCenter);

    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    auto* place = new AsyncStateView(QStringLiteral("warehouses"), rows, empty);
    place->setErrorPrefix(tr("خطأ: "));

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
                      values->invalidate(defaultWarehouseProvider);
                  }(repository, update, providers);
              };
        startDetached(
            runWrite(
                button,
                std::move(write),
                {tr("تم تعيين المستودع الافتراضي"), tr("خطأ: "), QStringLiteral("Error setting default warehouse")}),
            QStringLiteral("Setting the default warehouse"));
    };
    container.listen(
        warehousesProvider,
        dialog,
        [place, rowsColumn, setDefault](const AsyncValue<QList<Warehouse>>& warehouses) {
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
        if (!QuickStockForms::canAddWarehouse(fields)) {
            messengerOf(addButton)->showMessage(tr("الرجاء إدخال الرمز والاسم"), Tone::Warning);
            return;
        }
        if (const std::optional<QString> tooLong = QuickStockForms::warehouseLengthError(fields)) {
            messengerOf(addButton)->showMessage(*tooLong, Tone::Warning);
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
                      co_await stock->createWarehouse(created);
                      values->invalidate(defaultWarehouseProvider);
                  }(repository, warehouse, providers);
              };
        const QPointer<QWidget> shownForm(form);
        const auto run = [](QPointer<QWidget> formShown,
                            QPushButton* button,
                            std::function<QCoro::Task<>()> add,
                            std::function<void(bool)> show) -> QCoro::Task<> {
            WriteMessages messages {tr("تمت إضافة المستودع"), tr("خطأ: "), QStringLiteral("Error adding warehouse")};
            const bool isAdded = co_await runWrite(button, std::move(add), std::move(messages));
            if (isAdded && formShown)
                show(false);
        };
        startDetached(run(shownForm, addButton, std::move(write), showForm), QStringLiteral("Adding a warehouse"));
    });

    // The form stays above the list, out of its scrolling, so that its button is in sight on a short window.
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
    contentColumn->addWidget(form);
    contentColumn->addWidget(scrolling, 1);
    dialog->addContent(content);
    dialog->addButton(QStringLiteral("warehousesDialogCloseButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);
    // Return in the form adds the warehouse (a hidden default button is passed over while the form is closed).
    dialog->setDefaultButton(addButton);
    co_await dialog->answer();
}

} // namespace InventoryDialogs

} // namespace ledrovo
