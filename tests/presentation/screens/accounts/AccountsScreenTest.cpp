/*
 * Exercises the chart of accounts screen from seeded data to what the user sees: the table and its
 * type filters on a wide window, the grouped tree on a narrow one, and the search page. Tests that
 * need accounts or entries before opening add them first and then call openChart, which waits for
 * the accounts, the types and the balances, so later assertions read a settled chart. Table
 * contents are read from the screen's record model, while clicks and selections go through the
 * real widgets. The refresh tests change data behind an open screen, invalidate the provider
 * concerned and wait for the views to catch up. Navigation is checked by the router's location
 * alone.
 */
#include "presentation/screens/accounts/AccountsScreen.h"

#include "../../../providers/accounts/AccountsFixture.h"
#include "gui/theme/AppTheme.h"
#include "kit/DataTableView.h"
#include "kit/GroupedTreeView.h"
#include "kit/ListPage.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "kit/RecordTreeModel.h"
#include "kit/TileDelegate.h"
#include "providers/DataProviders.h"
#include "providers/accounts/ChartOfAccountsNotifier.h"
#include "support/StylingCount.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace ledrovo::testing
{
namespace
{

class AccountsScreenTest : public AccountsFixture
{
protected:
    // Waits in two stages: first for the screen to finish opening in steps, then for its data. The
    // wait is checked with EXPECT because ASSERT returns without a value and cannot be used in a
    // function that returns a pointer; after a timeout the test therefore goes on with a
    // half-loaded screen and may fail further down as well.
    AccountsScreen* openChart(QSize size = desktopSize)
    {
        auto* screen = open<AccountsScreen>(size);
        EXPECT_TRUE(testsupport::waitUntil([screen] {
            if (screen->isOpening())
                return false;
            const ChartOfAccountsState& state = screen->chart().state();
            // Both values must be present before value() is read below; the types count too, since
            // the filters and groups are built from them.
            if (!state.accounts.hasData() || !state.types.hasData())
                return false;
            // Balances load apart from the accounts, so a loaded list is not enough. With no
            // accounts the loop does not run and the wait ends here, which lets the empty chart be
            // opened the same way.
            for (const Account& account : state.accounts.value()) {
                if (state.balanceOf(account.id).isLoading())
                    return false;
            }
            return true;
        }));
        return screen;
    }

    // Reads the records left after search and type filter, in model order, so comparing the list
    // checks the order of the rows as well as which ones remain.
    static QStringList tableCodes(AccountsScreen* screen)
    {
        QStringList codes;
        for (const AccountLine& line : screen->accountsModel()->records())
            codes.append(line.account.code);
        return codes;
    }

    // Gives an empty string in every state but Empty, so one comparison covers both the message
    // and whether the page is in the empty state at all.
    static QString emptyText(AccountsScreen* screen)
    {
        PageScaffold* area = screen->page();
        if (area->state() != PageScaffold::State::Empty)
            return {};
        return area->findChild<QLabel*>(QStringLiteral("pageEmptyLabel"))->text();
    }

    // Looks a row up by account code, because rows shift when accounts are added: 1200 stands in
    // row 1 of the seeded chart and in row 2 once 1150 exists. Gives -1 when the code is not
    // shown. The result is a row of accountsModel; tests that also use it on the table's own model
    // rely on both keeping the same order.
    static int balanceRow(AccountsScreen* screen, const QString& code)
    {
        const QList<AccountLine>& records = screen->accountsModel()->records();
        for (int row = 0; row < records.size(); ++row) {
            if (records.at(row).account.code == code)
                return row;
        }
        return -1;
    }
};

// One combination of search text and type filter, with the rows and the empty message it must
// leave.
struct ScreenFilterCase
{
    const char* name;
    const char* typed;
    // Without a value the combo box is not touched, and the filter label is expected to stay
    // hidden.
    std::optional<const char*> typeCode;
    // Expected account codes in table order; an empty list goes with the empty page.
    QStringList codes;
    const char* emptyText;
};

class AccountsScreenFilter : public AccountsScreenTest, public ::testing::WithParamInterface<ScreenFilterCase>
{
};

// Search and type filter narrow the chart together: a row must pass both. With type expense only
// 5100 is left, so "Rent" keeps it, while a text that matches nothing in that type gives the empty
// page.
TEST_P(AccountsScreenFilter, showsTheAccountsLeftByTheSearchAndTheTypeFilter)
{
    const ScreenFilterCase& c = GetParam();
    seedChart();
    AccountsScreen* screen = openChart();
    if (c.typeCode) {
        auto* types = screen->findChild<QComboBox*>(QStringLiteral("accountTypeFilterComboBox"));
        const int index = types->findData(QString::fromUtf8(*c.typeCode));
        // findData gives -1 for a code it does not hold; index 0 is refused too, since it would
        // not be one of the types.
        ASSERT_GE(index, 1);
        types->setCurrentIndex(index);
        // Changing the index from code does not emit activated, which Qt sends only for a choice
        // made by the user, so the signal is sent by hand as if the entry had been picked.
        emit types->activated(index);
    }
    // Key clicks carry Latin letters only; Arabic text is put in as an input method would.
    screen->findChild<QLineEdit*>(QStringLiteral("accountsSearchLineEdit"))->setText(QString::fromUtf8(c.typed));

    EXPECT_EQ(tableCodes(screen), c.codes);
    EXPECT_EQ(emptyText(screen), QString::fromUtf8(c.emptyText));
    // The type filters stay beside the table, also when it has nothing to show.
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("accountTypeTreeCard"))->isVisible());
    // The count ignores search and filter.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("accountsCountLabel"))->text(), QStringLiteral("6 حساب"));
    auto* filterLabel = screen->findChild<QLabel*>(QStringLiteral("accountsFilterLabel"));
    // isVisibleTo asks whether the label would show if the screen did, so the answer depends on
    // the label and the widgets between, not on the window.
    EXPECT_EQ(filterLabel->isVisibleTo(screen), c.typeCode.has_value());
    if (c.typeCode) {
        EXPECT_EQ(filterLabel->text(), QStringLiteral("تصفية: ") + QString::fromUtf8(*c.typeCode));
    }
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. The search beside the table minds case: "cash" finds nothing here, though
// the search page finds the cash account with the same word.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    AccountsScreenFilter,
    ::testing::Values(ScreenFilterCase {"all", "", std::nullopt, {"1100", "1200", "2100", "3100", "4100", "5100"}, ""},
                      ScreenFilterCase {"byType", "", "asset", {"1100", "1200"}, ""},
                      ScreenFilterCase {"byCodePrefix", "21", std::nullopt, {"2100"}, ""},
                      ScreenFilterCase {"byArabicName", "المال", std::nullopt, {"3100"}, ""},
                      ScreenFilterCase {"byEnglishName", "Bank", std::nullopt, {"1200"}, ""},
                      ScreenFilterCase {"lowerCaseEnglishFindsNothing", "cash", std::nullopt, {}, "لا توجد نتائج"},
                      ScreenFilterCase {"textOfAnotherType", "المبيعات", "expense", {}, "لا توجد نتائج"},
                      ScreenFilterCase {"typeAndName", "Rent", "expense", {"5100"}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Balances asked for again several times in one go change the chart each time: the table takes them in one
// render on the next turn, not one render per change while the window waits (a large chart stalled it).
// The screen opens a part a turn, each part placed before it is filled: what it builds around the kit's page is
// styled once, where it shows, and the chart reaches its rows and type filters as the screen settles.
TEST_F(AccountsScreenTest, opensInStepsStylingItsPartsOnce)
{
    seedChart();
    // Must exist before the screen is opened, so that styling done during the opening steps is
    // counted.
    const StylingCount styled;
    AccountsScreen* screen = openChart();
    EXPECT_FALSE(screen->isOpening());
    EXPECT_EQ(tableCodes(screen).size(), 6);
    // The item for one type exists only if the loaded types have reached the filter panel, not
    // just the table.
    ASSERT_NE(screen->findChild<QPushButton*>(QStringLiteral("assetTypeItem")), nullptr);
    // Exactly one is expected: zero would mean a part was not styled, and two that it was styled
    // again after being placed. The name is added to the message to tell which part failed.
    for (const char* name : {"accountTypeTreeCard",
                             "accountTypesPanel",
                             "accountsCountLabel",
                             "accountTypeFilterComboBox",
                             "accountsTable",
                             "accountGroupsTreeView"})
        EXPECT_EQ(styled.of(QString::fromLatin1(name)), 1) << name;
}

// Separates the change of the chart from the drawing of it: the state may change several times
// within one turn, while the table waits for the event loop.
TEST_F(AccountsScreenTest, balancesAskedForTogetherRenderOnce)
{
    seedChart();
    AccountsScreen* screen = openChart();
    const QList<Account> accounts = screen->chart().state().accounts.value();
    ASSERT_EQ(accounts.size(), 6);
    // Both spies start after the chart has settled, so the loading itself is not counted.
    QSignalSpy renders(screen->accountsModel(), &RecordTableModelBase::recordsChanged);
    QSignalSpy changes(&screen->chart(), &StateNotifierBase::stateChanged);
    // No event loop runs between the three rounds, so a render for each of them would show up as
    // more than one signal below.
    for (int burst = 0; burst < 3; ++burst)
        container().invalidate(accountBalancesProvider);
    EXPECT_GE(changes.count(), 1);
    // The state has already changed at this point, so zero renders shows that the table put its
    // work off rather than that there was nothing to do.
    EXPECT_EQ(renders.count(), 0);
    QCoreApplication::processEvents();
    // An upper bound, not an exact count: what matters is that the changes did not add up to
    // several renders.
    EXPECT_LE(renders.count(), 1);
    // The balances read again all show.
    ASSERT_TRUE(testsupport::waitUntil([screen, &accounts] {
        for (const Account& account : accounts) {
            if (screen->chart().state().balanceOf(account.id).isLoading())
                return false;
        }
        return true;
    }));
    // The table follows the chart a turn later, so its lines are waited for on their own after the
    // chart's balances have arrived.
    ASSERT_TRUE(testsupport::waitUntil([screen] {
        for (const AccountLine& line : screen->accountsModel()->records()) {
            if (line.balance.isLoading())
                return false;
        }
        return true;
    }));
}

// A click in the type panel must reach three places: the rows of the table, the selected mark of
// the item and the combo box, which offers the same filter.
TEST_F(AccountsScreenTest, typeTreeCountsAndSelects)
{
    seedChart();
    AccountsScreen* screen = openChart();
    auto* assets = screen->findChild<QPushButton*>(QStringLiteral("assetTypeItem"));
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("assetTypeItemCountLabel"))->text(), QStringLiteral("2"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("allAccountsTypeItemCountLabel"))->text(), QStringLiteral("6"));
    QTest::mouseClick(assets, Qt::LeftButton);

    EXPECT_EQ(tableCodes(screen), (QStringList {"1100", "1200"}));
    EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("assetTypeItem"))->property("selected").toBool());
    // The combo box is moved by the click in the panel, so the two controls cannot show different
    // types.
    EXPECT_EQ(screen->findChild<QComboBox*>(QStringLiteral("accountTypeFilterComboBox"))->currentData().toString(),
              QStringLiteral("asset"));
    // The item for all accounts takes the filter off again, bringing back the six seeded rows.
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("allAccountsTypeItem")), Qt::LeftButton);
    EXPECT_EQ(tableCodes(screen).size(), 6);
}

TEST_F(AccountsScreenTest, aNegativeBalanceIsDrawnInRed)
{
    seedChart();
    // Posted before the screen opens, so the first balances read include it. The first account
    // goes up by the amount and the second goes down: rent ends at 250.00 and cash at -250.00.
    addEntry(rent.id, book().cashAccountId, 250);
    AccountsScreen* screen = openChart();
    QAbstractItemModelTester tester(screen->accountsModel(), QAbstractItemModelTester::FailureReportingMode::Warning);

    const int balanceColumn = 3;
    const QModelIndex cash = screen->accountsModel()->index(balanceRow(screen, QStringLiteral("1100")), balanceColumn);
    EXPECT_EQ(cash.data().toString(), QStringLiteral("-250.00"));
    EXPECT_EQ(cash.data(Qt::ForegroundRole).value<QColor>(), AppTheme::current().danger.foreground);
    const QModelIndex rentBalance
        = screen->accountsModel()->index(balanceRow(screen, QStringLiteral("5100")), balanceColumn);
    EXPECT_EQ(rentBalance.data().toString(), QStringLiteral("250.00"));
    // A balance that is not negative gives no colour of its own, which leaves the view to draw it
    // in its normal text colour.
    EXPECT_FALSE(rentBalance.data(Qt::ForegroundRole).isValid());
}

// Checks the grouped form of the chart: types are the top rows, their accounts the child rows,
// with the name in column 0 and the balance in column 1.
TEST_F(AccountsScreenTest, mobileGroupsLeaveOutTypesWithoutAccounts)
{
    seedChart();
    addEntry(rent.id, book().cashAccountId, 1234.5);
    AccountsScreen* screen = openChart(mobileSize);
    EXPECT_FALSE(screen->isDesktopLayout());
    QAbstractItemModel* groups = screen->groupsModel();
    QAbstractItemModelTester tester(groups, QAbstractItemModelTester::FailureReportingMode::Warning);

    // asset, liability, equity, revenue, expense: all have accounts here.
    ASSERT_EQ(groups->rowCount(), 5);
    const QModelIndex assets = groups->index(0, 0);
    EXPECT_EQ(assets.data().toString(), QStringLiteral("الأصول\n2 حساب"));
    EXPECT_EQ(groups->index(0, 0, assets).data().toString(), QStringLiteral("النقدية\n1100"));
    // Amounts are written with two decimals and no thousands separator, so 1234.5 taken from cash
    // reads -1234.50.
    EXPECT_EQ(groups->index(0, 1, assets).data().toString(), QStringLiteral("-1234.50"));
    EXPECT_EQ(groups->index(0, 1, assets).data(Qt::ForegroundRole).value<QColor>(),
              AppTheme::current().danger.foreground);
    EXPECT_EQ(groups->index(1, 0, assets).data().toString(), QStringLiteral("Bank\n1200"));

    // Set on the chart and not through a widget, while the narrow layout is showing; the table has
    // to pick it up when the wide layout returns.
    screen->chart().setTypeFilter(QStringLiteral("expense"));
    resizeTo(desktopSize);
    EXPECT_TRUE(screen->isDesktopLayout());
    // The filter chosen is kept across the change of width.
    EXPECT_EQ(tableCodes(screen), QStringList {QStringLiteral("5100")});
}

TEST_F(AccountsScreenTest, theNarrowChartKeepsTheAccountTheUserIsOnAndTheClosedGroupsAcrossARefresh)
{
    seedChart();
    AccountsScreen* screen = openChart(mobileSize);
    RecordTreeModel<AccountGroup, AccountLine>* groups = screen->groupsModel();
    // In Fatal mode a model that breaks the rules for inserting, moving or changing rows aborts
    // the test at once, at the place where it happens.
    QAbstractItemModelTester tester(groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* tree = screen->findChild<QTreeView*>(QStringLiteral("accountGroupsTreeView"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return groups->rowCount() == 5; }));
    // Finds a group by its type code and returns a fresh index on each call, because a plain
    // QModelIndex must not be kept across changes to the model. An unknown code gives an invalid
    // index.
    const auto groupOf = [&](const QString& typeCode) {
        for (int row = 0; row < groups->rowCount(); ++row) {
            if (groups->groupAt(groups->index(row, 0)).type.code == typeCode)
                return groups->index(row, 0);
        }
        return QModelIndex();
    };
    const QModelIndex assets = groupOf(QStringLiteral("asset"));
    EXPECT_TRUE(tree->isExpanded(assets)) << "every group opens when it first shows";
    // One group is closed by hand so that the refresh has something to lose: opening every group
    // anew would show up in the last checks.
    tree->collapse(groupOf(QStringLiteral("liability")));
    tree->setCurrentIndex(groups->index(1, 0, assets)); // the bank
    ASSERT_EQ(groups->recordAt(tree->currentIndex()).account.id, bank.id);
    // Watches from here on, after the tree has been set up. A model reset makes a tree view forget
    // its current row and its open groups, so the refresh must do without one.
    QSignalSpy resets(groups, &QAbstractItemModel::modelReset);

    // A posted entry moves the bank's balance (read again as the posting screens ask for it); a new asset account
    // comes before it.
    addEntry(bank.id, capital.id, 75);
    // Only the bank's own balance is asked for again; the other accounts keep theirs.
    container().invalidate(accountBalanceProvider(bank.id));
    // Code 1150 falls between 1100 and 1200, which pushes the bank from row 1 to row 2 of its
    // group. A tree that kept the row number instead of the account would end up on the new one.
    addAccount(QStringLiteral("asset"), QStringLiteral("1150"), QStringLiteral("Petty cash"), std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const QModelIndex current = tree->currentIndex();
        // Read through the tree's current index, so the wait ends only when the new balance shows
        // on the row the user is on.
        return groups->rowCount(groupOf(QStringLiteral("asset"))) == 3 && current.isValid()
            && current.siblingAtColumn(1).data().toString() == QStringLiteral("75.00");
    }));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(groups->recordAt(tree->currentIndex()).account.id, bank.id);
    EXPECT_TRUE(tree->isExpanded(groupOf(QStringLiteral("asset"))));
    EXPECT_FALSE(tree->isExpanded(groupOf(QStringLiteral("liability"))));
    EXPECT_EQ(groupOf(QStringLiteral("asset")).data().toString(), QStringLiteral("الأصول\n3 حساب"));
}

// The wide table and the narrow tree each have their own current row; crossing the width limit
// must hand the chosen account over in both directions, by its id and not by its row.
TEST_F(AccountsScreenTest, aResizeKeepsTheChosenAccountAndABalanceChangesItsRowWithoutAReset)
{
    seedChart();
    AccountsScreen* screen = openChart();
    RecordTableModel<AccountLine>* accounts = screen->accountsModel();
    QAbstractItemModelTester tester(accounts, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The model the page gives its views is checked besides the screen's own, since a fault in
    // passing changes on would not show in the first.
    QAbstractItemModelTester shownTester(screen->page()->recordModel(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView* table = screen->page()->table()->tableView();
    auto* tree = screen->findChild<GroupedTreeView*>(QStringLiteral("accountGroupsTreeView"));
    // Turns the page's current row into an account id, or an empty string when no row is current,
    // so that checks hold while rows move.
    const auto chosenId = [&] {
        const int row = screen->page()->currentRow();
        return row < 0 ? QString() : accounts->record(row).account.id;
    };
    // Setting the current index with these flags also selects the whole row, as a click by the
    // user would.
    table->selectionModel()->setCurrentIndex(table->model()->index(balanceRow(screen, QStringLiteral("2100")), 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(chosenId(), loans.id);

    // Narrow: the tree stands on the same account; the user moves to the bank there, and the table follows.
    resizeTo(mobileSize);
    ASSERT_FALSE(screen->isDesktopLayout());
    EXPECT_EQ(screen->window()->width(), mobileSize.width()) << "the type filters do not hold the window wide";
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(tree->currentKey(), loans.id);
    ASSERT_TRUE(tree->setCurrentKey(bank.id));
    resizeTo(desktopSize);
    ASSERT_TRUE(screen->isDesktopLayout());
    EXPECT_EQ(chosenId(), bank.id);
    // Current row and selection are separate in Qt: moving one does not prove the other followed,
    // so both are checked.
    EXPECT_TRUE(table->selectionModel()->isRowSelected(table->currentIndex().row(), {}));

    // A posted entry moves the bank's balance and a new asset account comes before it: the rows change in place.
    QSignalSpy resets(accounts, &QAbstractItemModel::modelReset);
    QSignalSpy changes(accounts, &QAbstractItemModel::dataChanged);
    addEntry(bank.id, capital.id, 75);
    container().invalidate(accountBalanceProvider(bank.id));
    addAccount(QStringLiteral("asset"), QStringLiteral("1150"), QStringLiteral("Petty cash"), std::nullopt);
    const int balanceColumn = 3;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const int row = balanceRow(screen, QStringLiteral("1200"));
        // Seven rows are the six seeded ones and the new account; the balance is looked up by code
        // because the bank's row shifts meanwhile.
        return accounts->rowCount() == 7 && accounts->index(row, balanceColumn).data().toString() == u"75.00";
    }));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GE(changes.count(), 1) << "a balance read again redraws its row";
    EXPECT_EQ(chosenId(), bank.id);
    // The current index moved along with the bank when 1150 was inserted above it.
    EXPECT_EQ(table->currentIndex().row(), balanceRow(screen, QStringLiteral("1200")));
    EXPECT_TRUE(table->selectionModel()->isRowSelected(table->currentIndex().row(), {}));
}

TEST_F(AccountsScreenTest, aTypeWithoutAccountsHasNoGroup)
{
    // This leaves one asset and one revenue account, so the tree has two groups and the remaining
    // types get no empty heading.
    seed({});
    AccountsScreen* screen = openChart(mobileSize);
    QAbstractItemModel* groups = screen->groupsModel();
    ASSERT_EQ(groups->rowCount(), 2);
    EXPECT_EQ(groups->index(0, 0).data().toString(), QStringLiteral("الأصول\n1 حساب"));
    EXPECT_EQ(groups->index(1, 0).data().toString(), QStringLiteral("الإيرادات\n1 حساب"));
}

TEST_F(AccountsScreenTest, anEmptyChartOffersTheFirstAccount)
{
    // Nothing is seeded, so the wait in openChart ends as soon as the empty list and the types are
    // there.
    AccountsScreen* screen = openChart(mobileSize);
    EXPECT_EQ(screen->page()->state(), PageScaffold::State::Empty);
    auto* add = screen->findChild<QPushButton*>(QStringLiteral("addFirstAccountButton"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(router().currentState().location, QStringLiteral("/accounts/new"));
}

// The add button waits outside the page until the chart turns out empty; a screen closed before its chart loads
// must take it along.
TEST_F(AccountsScreenTest, aScreenClosedBeforeItsChartLoadsLeavesNoButtonBehind)
{
    // Created and deleted without a turn of the event loop between, so the chart has had no chance
    // to arrive.
    delete new AccountsScreen(container(), router());
    // allWidgets also lists widgets without a parent, which is where a button left behind by the
    // screen would be found.
    for (const QWidget* widget : QApplication::allWidgets()) {
        EXPECT_NE(widget->objectName(), QStringLiteral("addFirstAccountButton"));
    }
}

TEST_F(AccountsScreenTest, aTableRowOpensTheAccount)
{
    seedChart();
    AccountsScreen* screen = openChart();
    auto* table = screen->findChild<DataTableView*>(QStringLiteral("accountsTable"));
    const int row = balanceRow(screen, QStringLiteral("2100"));
    QTableView* view = table->tableView();
    // Item views take mouse events on their viewport, and visualRect gives positions in its
    // coordinates, so the click goes there.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 1)).center());
    // The address carries the account's id, not the code shown in the row.
    EXPECT_EQ(router().currentState().location, QStringLiteral("/accounts/") + loans.id);
}

TEST_F(AccountsScreenTest, theSearchPageFindsByNameRegardlessOfCase)
{
    seedChart();
    AccountsScreen* screen = openChart(mobileSize);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("accountSearchPage")), nullptr)
        << "the search page is built when it is first opened, not with the screen";
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("accountsSearchButton")), Qt::LeftButton);
    // This pointer is kept for the whole test; the check after reopening relies on the page being
    // reused, not built again.
    auto* query = screen->findChild<QLineEdit*>(QStringLiteral("accountSearchLineEdit"));
    ASSERT_TRUE(query->isVisible());
    // The field takes the bar's width, with room for its whole hint, not a 140-pixel box beside an empty title.
    QApplication::processEvents();
    EXPECT_GT(query->width(), mobileSize.width() / 2) << query->width();
    EXPECT_GT(query->width(), query->fontMetrics().horizontalAdvance(query->placeholderText()) + 16);
    saveScreenshots(QStringLiteral("accounts-search"));
    // Closed and opened again: the chart shows again, and then the same page with an empty query.
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("accountSearchBackButton")), Qt::LeftButton);
    EXPECT_FALSE(query->isVisible());
    EXPECT_TRUE(screen->page()->isVisible());
    saveScreenshots(QStringLiteral("accounts-search-closed"));
    // Put in while the page is closed, so that only opening it again can explain the empty field
    // below.
    query->setText(QStringLiteral("left over"));
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("accountsSearchButton")), Qt::LeftButton);
    ASSERT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("accountSearchLineEdit")), query);
    EXPECT_TRUE(query->isVisible());
    EXPECT_TRUE(query->text().isEmpty());
    auto* results = screen->findChild<PageScaffold*>(QStringLiteral("accountSearchResults"));
    EXPECT_EQ(results->state(), PageScaffold::State::Empty);

    QTest::keyClicks(query, QStringLiteral("cash"));
    // Results follow the typing with a delay, so the state is waited for instead of read at once.
    ASSERT_TRUE(testsupport::waitUntil([results] { return results->state() == PageScaffold::State::Content; }));
    auto* list = screen->findChild<MobileListView*>(QStringLiteral("accountSearchResultsList"));
    ASSERT_EQ(list->model()->rowCount(), 1);
    // The match was on the English name, yet the tile is headed by the Arabic one.
    EXPECT_EQ(list->tileDelegate()->texts(list->model()->index(0, 0)).at(0), QStringLiteral("النقدية"));

    query->setText(QStringLiteral("xyz"));
    ASSERT_TRUE(testsupport::waitUntil([results] { return results->state() == PageScaffold::State::Empty; }));
    EXPECT_TRUE(screen->findChildren<QLabel*>().size() > 0);
    bool saysNothingFound = false;
    // The message is searched for by its text, which includes the query as typed.
    for (QLabel* label : results->findChildren<QLabel*>())
        saysNothingFound = saysNothingFound || label->text() == QStringLiteral("لا توجد نتائج لـ \"xyz\"");
    EXPECT_TRUE(saysNothingFound);

    query->setText(QStringLiteral("1200"));
    // The state was Empty after "xyz", so Content can only come from the new query and not from
    // the earlier results.
    ASSERT_TRUE(testsupport::waitUntil([results] { return results->state() == PageScaffold::State::Content; }));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(router().currentState().location, QStringLiteral("/accounts/") + bank.id);
    // Choosing a result also closes the search page.
    EXPECT_FALSE(query->isVisible());
}

// The pictures show the chart: the table beside the type filters on a wide window, the groups on a narrow one.
TEST_F(AccountsScreenTest, screenshots)
{
    seedChart(40);
    // Gives two accounts a balance other than zero, with the bank below zero, so the picture
    // includes the colour for negative amounts.
    addEntry(rent.id, bank.id, 250);
    openChart(desktopSize);
    const QStringList files = saveScreenshots(QStringLiteral("accounts"));
    EXPECT_EQ(files.size(), 2);
    EXPECT_TRUE(pictured(QStringLiteral("accountsTable")));
    EXPECT_TRUE(pictured(QStringLiteral("accountTypeTreeCard")));
    // The same screen is made narrow instead of opening a second one, so the tree shown is the one
    // the resize brought up.
    resizeTo(mobileSize);
    EXPECT_TRUE(pictured(QStringLiteral("accountGroupsTreeView")));
}

} // namespace
} // namespace ledrovo::testing
