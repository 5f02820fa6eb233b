// Every screen is reached the way a person reaches it, by mouse clicks from the dashboard (the shell's
// navigation, the dashboard's actions, buttons, list rows and menus), in a wide and in a narrow window.

#include "AppWalkFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <ostream>

namespace ledrovo::testing
{
namespace
{

// One step of a journey: the object name of what is clicked, or several separated by "|" when the wide and the
// narrow layout name their control apart (the first one shown is clicked). "name>action" clicks the button and
// then the named entry of the menu it opens; "row" clicks the first row of the list shown on the page; a step
// that starts with "?" is clicked only where the layout shows it (a section of a wide page).
struct Journey
{
    const char* name;
    QList<const char*> clicks;
    const char* routeName; // where the last click leads
};
struct JourneyAtSize
{
    Journey journey;
    QSize size;
};
void PrintTo(const JourneyAtSize& c, std::ostream* out)
{
    *out << c.journey.name << '@' << c.size.width();
}

QWidget* shownWidget(QWidget* root, const QString& names)
{
    for (const QString& name : names.split(QLatin1Char('|'))) {
        for (QWidget* widget : root->findChildren<QWidget*>(name)) {
            if (widget->isVisible() && widget->isEnabled())
                return widget;
        }
    }
    return nullptr;
}

QAbstractItemView* shownList(QWidget* page)
{
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->model() && view->model()->rowCount() > 0
            && !qobject_cast<QMenu*>(view->window()))
            return view;
    }
    return nullptr;
}

// Clicks the menu entry once the menu the button opens is up (it runs its own event loop while it shows).
void clickMenuEntryWhenShown(const QString& actionName)
{
    QTimer::singleShot(50, [actionName] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            clickMenuEntryWhenShown(actionName);
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->objectName() == actionName) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        ADD_FAILURE() << "the menu has no " << actionName.toStdString();
        menu->close();
    });
}

class ClickThrough : public AppWalkFixture, public ::testing::WithParamInterface<JourneyAtSize>
{
protected:
    // Clicks as a person would; false (with a failure) when the step's control is not on the screen.
    bool click(const QString& step)
    {
        if (step == QLatin1String("row")) {
            // A list may take more than one round of reads to fill.
            QAbstractItemView* list = nullptr;
            testsupport::waitUntil([this, &list] {
                list = currentPage() ? shownList(currentPage()) : nullptr;
                return list != nullptr;
            });
            if (!list) {
                ADD_FAILURE() << "no list with rows on " << appRouter().currentState().name.toStdString();
                return false;
            }
            const QString before = appRouter().currentState().path;
            // A tree lists groups first: the group opens, and its first record is clicked.
            QModelIndex first = list->model()->index(0, 0);
            if (auto* tree = qobject_cast<QTreeView*>(list); tree && list->model()->hasChildren(first)) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
                settleScreen();
                tree->expand(first); // a click on a group may toggle rather than open it
                settleScreen();
                first = list->model()->index(0, 0, first);
            }
            const QPoint point = list->visualRect(first).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
            settleScreen();
            // Tables open a record by a double click, lists of cards by one.
            if (appRouter().currentState().path == before)
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
            return true;
        }
        const bool isOptional = step.startsWith(QLatin1Char('?'));
        const QString buttonNames = step.mid(isOptional ? 1 : 0).section(QLatin1Char('>'), 0, 0);
        const QString actionName = step.section(QLatin1Char('>'), 1);
        QWidget* target = shownWidget(&window(), buttonNames);
        if (!target && isOptional)
            return true;
        if (!target) {
            ADD_FAILURE() << "nothing named " << buttonNames.toStdString() << " is shown on "
                          << appRouter().currentState().name.toStdString();
            return false;
        }
        if (!actionName.isEmpty())
            clickMenuEntryWhenShown(actionName);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        return true;
    }
};

TEST_P(ClickThrough, reachesTheScreenByClicks)
{
    const JourneyAtSize& c = GetParam();
    start(c.size);
    for (const char* step : c.journey.clicks) {
        ASSERT_TRUE(click(QString::fromUtf8(step)));
        settleScreen();
    }
    EXPECT_EQ(appRouter().currentState().name, QString::fromUtf8(c.journey.routeName));
    ASSERT_TRUE(currentPage());
    EXPECT_TRUE(currentPage()->isVisible());
    // One way back at most, in the page's own title bar rather than in a second bar above it.
    QStringList backButtons;
    for (const QWidget* button : currentPage()->findChildren<QWidget*>(QStringLiteral("routerBackButton"))) {
        if (button->isVisible())
            backButtons << button->parentWidget()->objectName();
    }
    EXPECT_LE(backButtons.size(), 1) << backButtons.join(QLatin1Char(' ')).toStdString();
    for (const QString& bar : backButtons)
        EXPECT_TRUE(bar == QLatin1String("appBar") || bar == QLatin1String("desktopToolbarBar")) << bar.toStdString();
}

// The shell's navigation: the side bar on a wide window, the rail on a middle one, the bottom bar on a narrow one.
#define NAVIGATION(index) "sidebarDestination" #index "|railDestination" #index "|bottomDestination" #index

const QList<Journey> journeys {
    {"accounts", {NAVIGATION(1)}, "accounts"},
    {"accountDetails", {NAVIGATION(1), "row"}, "account-details"},
    {"transactions", {NAVIGATION(2)}, "transactions"},
    {"transactionDetails", {NAVIGATION(2), "row"}, "transaction-details"},
    {"contacts", {NAVIGATION(3)}, "contacts"},
    {"contactNew", {NAVIGATION(3), "contactsAddToolButton|contactsAddButton"}, "contact-new"},
    {"contactDetails", {NAVIGATION(3), "row"}, "contact-details"},
    {"products", {NAVIGATION(4)}, "products"},
    {"productNew", {NAVIGATION(4), "newProductToolButton|mobileAddButton"}, "product-new"},
    {"productDetails", {NAVIGATION(4), "row"}, "product-details"},
    {"reports", {NAVIGATION(5)}, "reports"},
    {"backToDashboard", {NAVIGATION(5), NAVIGATION(0)}, "dashboard"},
    {"newEntry", {"newEntryActionButton"}, "new-transaction"},
    {"pointOfSale", {"posActionButton"}, "pos"},
    {"invoices", {"invoicesActionButton"}, "invoices"},
    {"inventory", {"inventoryActionButton"}, "inventory"},
    {"warehouses", {"inventoryActionButton", "warehouseMenuToolButton>manageWarehousesAction"}, "warehouses"},
    {"warehouseDetails",
     {"inventoryActionButton", "warehouseMenuToolButton>manageWarehousesAction", "warehouseTile"},
     "warehouse-details"},
    {"warehouseEdit",
     {"inventoryActionButton",
      "warehouseMenuToolButton>manageWarehousesAction",
      "warehouseTile",
      "editWarehouseButton"},
     "warehouse-edit"},
    {"warehouseNew",
     {"inventoryActionButton", "warehouseMenuToolButton>manageWarehousesAction", "newWarehouseButton"},
     "warehouse-new"},
    {"debts", {"debtsActionButton"}, "debts"},
    {"exchangeRates", {"exchangeRatesActionButton"}, "exchange-rates"},
    {"dailySummary", {"dailySummaryActionButton"}, "daily-summary"},
    {"transferVerifier", {"verifyTransferActionButton"}, "verify-transfer"},
    {"settings", {"settingsToolbarButton|settingsButton"}, "settings"},
    {"companySettings",
     {"settingsToolbarButton|settingsButton", "?businessSidebarItem", "companySettingsTile"},
     "company-settings"},
    {"cloudSync", {"settingsToolbarButton|settingsButton", "?dataSidebarItem", "cloudSyncTile"}, "cloud-sync"},
    {"backFromCompanySettings",
     {"settingsToolbarButton|settingsButton", "?businessSidebarItem", "companySettingsTile", "routerBackButton"},
     "settings"},
};

QList<JourneyAtSize> everyJourneyAtBothSizes()
{
    QList<JourneyAtSize> cases;
    for (const QSize size : {testsupport::ScreenFixture::desktopSize, testsupport::ScreenFixture::mobileSize}) {
        for (const Journey& journey : journeys)
            cases.append({journey, size});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BothSizes, ClickThrough, ::testing::ValuesIn(everyJourneyAtBothSizes()), [](const auto& row) {
    return std::string(row.param.journey.name) + "At" + std::to_string(row.param.size.width());
});

} // namespace
} // namespace ledrovo::testing
