/*
 * Shows the stock categories in a dialog, with a field above them to add one. The list follows the
 * watched categories and is rebuilt at each answer. Adding checks the name, needs a tenant and
 * runs as a detached write, so the click returns at once and the dialog stays open.
 */
#include "data/database/tables/InventoryCategories.h"
#include "data/database/tables/TextLimits.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AsyncStateView.h"
#include "kit/KitDialog.h"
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
#include "providers/inventory/StockWrites.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QToolButton>

namespace ledrovo
{

using namespace InventoryDialogSupport;

namespace InventoryDialogs
{

QCoro::Task<> categories(ProviderContainer& container, QWidget* parent)
{
    auto* dialog
        = new KitDialog(QStringLiteral("categoriesDialog"), tr("فئات المخزون"), IconName::Filter, Tone::Normal, parent);
    followDirection(dialog, parent);
    auto* nameField = new TextField({QStringLiteral("categoryName"), tr("اسم الفئة (عربي)")});
    nameField->setMaximumLength(textLimit<InventoryCategory>("nameAr"));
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
            // Emptied before the state is shown, so that entries of an earlier answer do not
            // remain when show() returns false and the refill is skipped.
            rows->clear();
            // Emptiness is claimed only for an answer with data: a load in progress or a failure
            // must not pass for a list without categories.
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
        const std::optional<QString> tooLong = QuickStockForms::categoryLengthError(typed);
        // Set before the return, and also when there is no error, which takes away the message of
        // an earlier attempt.
        nameField->setError(tooLong);
        if (tooLong)
            return;
        const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
        if (!tenantId)
            return;
        const NewInventoryCategory category = QuickStockForms::newCategory(typed, *tenantId);
        // The category is copied into the closure, so the write does not depend on the field; the
        // container is a pointer and must outlive the write.
        std::function<QCoro::Task<>()> write
            = [providers = &container, category] { return StockWrites::createCategory(*providers, category); };
        const QPointer<TextField> field(nameField);
        // Captures nothing: a lambda's captures live in the closure, not in the coroutine frame,
        // and this closure is gone once the click handler returns. What is needed after the
        // co_await is passed as parameters, which the frame keeps.
        const auto run
            = [](QPointer<TextField> shown, QToolButton* button, std::function<QCoro::Task<>()> add) -> QCoro::Task<> {
            WriteMessages messages {tr("تمت إضافة الفئة"), tr("خطأ: "), QStringLiteral("Error adding category")};
            const bool isAdded = co_await runWrite(button, std::move(add), std::move(messages));
            // The name is cleared only after a successful write, so a refused one can be
            // corrected. The field may have gone with the dialog meanwhile.
            if (isAdded && shown)
                shown->setText(QString());
        };
        startDetached(run(field, addButton, std::move(write)), QStringLiteral("Adding a stock category"));
    });
    co_await dialog->answer();
}

} // namespace InventoryDialogs

} // namespace ledrovo
