#pragma once

// A book with stock for the stock screen's tests: items, warehouses and categories made through the repository,
// the stored rows read back, and the widgets of the screen, its sheet and its dialogs found by name.

#include "data/database/AppDatabase.h"
#include "gui/theme/AppTheme.h"
#include "kit/DataTableView.h"
#include "kit/KitDialog.h"
#include "kit/ListPage.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "presentation/screens/inventory/InventoryScreen.h"
#include "providers/inventory/InventoryProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace ledrovo
{

class InventoryScreenFixture : public testsupport::ScreenFixture
{
protected:
    std::shared_ptr<InventoryRepository> repository() { return container().read(inventoryRepositoryProvider); }

    Warehouse addWarehouse(const QString& code, const QString& name, bool isDefault)
    {
        const NewWarehouse warehouse {.tenantId = tenantId(), .code = code, .name = name, .isDefault = isDefault};
        return testsupport::waitForTask(repository()->createWarehouse(warehouse));
    }

    InventoryCategory addCategory(const QString& name)
    {
        const NewInventoryCategory category {.tenantId = tenantId(), .name = name, .nameAr = name};
        return testsupport::waitForTask(repository()->createCategory(category));
    }

    InventoryItem addItem(NewInventoryItem item)
    {
        item.tenantId = tenantId();
        return testsupport::waitForTask(repository()->createItem(item));
    }

    InventoryItem storedItem(const QString& id)
    {
        const std::optional<InventoryItem> row = testsupport::waitForTask(repository()->getItem(id));
        EXPECT_TRUE(row.has_value());
        return row.value_or(InventoryItem {});
    }

    QList<InventoryMovement> storedMovements()
    {
        std::shared_ptr<AppDatabase> db = database();
        auto query = sql::select(db->inventoryMovements());
        return testsupport::waitForTask(db->get(query));
    }

    QList<InventoryItem> storedItems()
    {
        std::shared_ptr<AppDatabase> db = database();
        auto query = sql::select(db->inventoryItems());
        query.where(QStringLiteral("tenant_id = ?"), tenantId()).orderBy(QStringLiteral("sku ASC"));
        return testsupport::waitForTask(db->get(query));
    }

    // The tenant's warehouses by code, active or not.
    QList<Warehouse> storedWarehouses()
    {
        std::shared_ptr<AppDatabase> db = database();
        auto query = sql::select(db->warehouses());
        query.where(QStringLiteral("tenant_id = ?"), tenantId()).orderBy(QStringLiteral("code ASC"));
        return testsupport::waitForTask(db->get(query));
    }

    template <typename T = QWidget>
    T* find(const QString& name)
    {
        return window().findChild<T*>(name);
    }

    KitDialog* dialog(const QString& name) { return find<KitDialog>(name); }

    QString labelText(const QString& name)
    {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }

    void type(QWidget* within, const QString& name, const QString& text)
    {
        auto* edit = within->findChild<QLineEdit*>(name + QStringLiteral("LineEdit"));
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setText(text);
    }

    void click(QWidget* within, const QString& name)
    {
        auto* button = within->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Clicks and waits until the write the button started is over (it is enabled again, or gone).
    void clickAndWait(QWidget* within, const QString& name)
    {
        auto* button = within->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QPointer<QAbstractButton> guard(button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return !guard || guard->isEnabled(); }));
    }

    // A dialog is a window of its own, which the window's picture leaves out: it is drawn centred over the dimmed
    // window at both sizes, as the user sees it, into LEDROVO_SCREENSHOT_DIR when that is set.
    void saveDialogScreenshots(QWidget* shown, const QString& name)
    {
        const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
        for (const QSize size : {desktopSize, mobileSize}) {
            resizeTo(size);
            QApplication::processEvents();
            QPixmap picture = window().grab();
            const QPixmap dialogPicture = shown->grab();
            QPainter painter(&picture);
            painter.fillRect(picture.rect(), QColor(0, 0, 0, 90));
            painter.drawPixmap((picture.width() - dialogPicture.width()) / 2,
                               qMax(0, (picture.height() - dialogPicture.height()) / 2),
                               dialogPicture);
            painter.end();
            if (folder.isEmpty())
                continue;
            const QString file = QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height());
            EXPECT_TRUE(picture.save(QDir(folder).filePath(file)));
        }
        resizeTo(desktopSize);
    }

    ListPage* listPage() { return find<ListPage>(QStringLiteral("inventoryPage")); }

    // The view the user sees: the table on a wide window, the list of tiles on a narrow one (both over one model).
    QAbstractItemView* itemList()
    {
        ListPage* page = listPage();
        return page->isWide() ? static_cast<QAbstractItemView*>(page->table()->tableView()) : page->list();
    }

    QStringList shownNames()
    {
        QStringList names;
        QAbstractItemModel* model = itemList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }

    void clickItem(int row)
    {
        QAbstractItemView* list = itemList();
        const QRect place = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    // Types into the search field as the user does; an empty text clears it.
    void search(const QString& text)
    {
        QLineEdit* field = listPage()->searchLineEdit();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    bool isFlaggedLow(int row)
    {
        return itemList()->model()->index(row, 3).data(Qt::ForegroundRole).value<QColor>()
            == AppTheme::current().warning.foreground;
    }
};

} // namespace ledrovo
