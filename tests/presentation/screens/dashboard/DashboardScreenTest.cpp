/*
 * Opens the dashboard over a test database and checks the figures it shows, how often it reads and
 * styles them, and where its controls lead. A test may fill the book through a coroutine that
 * posts entries in one transaction, then opens the screen, waits for the load and the sync status
 * to settle, and looks widgets up by object name. Screen and test share one provider container, so
 * a provider is overridden before the screen opens. Reads are asynchronous, so figures are checked
 * after a wait, and tear-down waits for running work. One fixture fixes the sync status; the other
 * uses the sync service itself.
 */
#include "presentation/screens/dashboard/DashboardScreen.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "gui/ui/BottomSheet.h"
#include "platform/text/BidiText.h"
#include "presentation/screens/TypedText.h"
#include "presentation/widgets/dashboard/DashboardCharts.h"
#include "providers/DatabaseProviders.h"
#include "providers/dashboard/DashboardProviders.h"
#include "providers/sync/CloudSyncNotifier.h"
#include "providers/sync/SyncProviders.h"
#include "support/ScreenFixture.h"
#include "support/StylingCount.h"
#include "support/WaitForTask.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

using ledrovo::testing::StylingCount;
using testsupport::ScreenFixture;
using testsupport::waitForTask;
using testsupport::waitUntil;

// A code missing from the list throws and so ends the seeding; an invented id returned instead
// would go into the new account.
qint64 typeIdOf(const QList<AccountType>& types, const QString& code)
{
    for (const AccountType& type : types) {
        if (type.code == code)
            return type.id;
    }
    throw std::runtime_error("no account type " + code.toStdString());
}

// Six months of sales and four kinds of expense, paid from the cash box, plus money owed by customers; the latest
// entry, a cash sale, described as `latest`.
QCoro::Task<> seedMonths(AppDatabase& database, QString tenantId, QDateTime now, QString latest)
{
    // The strings and the date come in by value because the coroutine may suspend after its
    // caller's temporaries are gone. The database comes in by reference and must outlive the task:
    // seedBook holds the book until waitForTask returns.
    AccountRepository accounts(database);
    TransactionRepository transactions(database);
    const QList<AccountType> types = co_await accounts.getAccountTypes();
    // The Arabic name is decoded as UTF-8, since Latin-1 would turn each of its bytes into a
    // character of its own. The other strings are plain ASCII.
    const auto newAccount = [&](const char* type, const char* code, const char* english, const char* arabic) {
        return NewAccount {.tenantId = tenantId,
                           .accountTypeId = typeIdOf(types, QString::fromLatin1(type)),
                           .code = QString::fromLatin1(code),
                           .nameEn = QString::fromLatin1(english),
                           .nameAr = QString::fromUtf8(arabic)};
    };
    // Every write below uses the executor handed in by the transaction, so the journal, the
    // accounts and the entries belong to one unit. The lambda borrows the coroutine's locals by
    // reference, which holds because the coroutine awaits the transaction before it ends.
    const auto write = [&](sql::Executor& executor) {
        const QString journal = transactions
                                    .createJournal(executor,
                                                   NewJournal {.tenantId = tenantId,
                                                               .code = QStringLiteral("GJ"),
                                                               .nameEn = QStringLiteral("General Journal"),
                                                               .nameAr = QStringLiteral("اليومية العامة")},
                                                   now)
                                    .id;
        const QString cash = accounts.createAccount(executor, newAccount("asset", "1100", "Cash", "الصندوق"), now).id;
        const QString customers
            = accounts.createAccount(executor, newAccount("asset", "1200", "Accounts Receivable", "العملاء"), now).id;
        const QString sales
            = accounts.createAccount(executor, newAccount("revenue", "4100", "Sales", "المبيعات"), now).id;
        // The position in this list is `kind` in the amounts below: rent, at 0, is the largest
        // expense of each month and transport, at 3, the smallest.
        const QList<QString> expenses {
            accounts.createAccount(executor, newAccount("expense", "5100", "Rent", "الإيجار"), now).id,
            accounts.createAccount(executor, newAccount("expense", "5200", "Salaries", "الرواتب"), now).id,
            accounts.createAccount(executor, newAccount("expense", "5300", "Electricity", "الكهرباء"), now).id,
            accounts.createAccount(executor, newAccount("expense", "5400", "Transport", "النقل والمواصلات"), now).id};
        int number = 0;
        // Writes one balanced entry: the same amount as debit on the first account and as credit
        // on the second. The entry is created and then posted, both with the same stamp.
        const auto post = [&](const QDateTime& date,
                              const QString& debit,
                              const QString& credit,
                              double amount,
                              const QString& description) {
            const NewTransaction entry {.tenantId = tenantId,
                                        .journalId = journal,
                                        .transactionDate = date,
                                        .description = description,
                                        .reference = std::nullopt,
                                        .lines = {TransactionLineInput {debit, amount, 0.0, std::nullopt},
                                                  TransactionLineInput {credit, 0.0, amount, std::nullopt}}};
            // Each entry gets a stamp one millisecond after the one before, from now + 1 ms to now
            // + 32 ms, so the order of creation stays clear even where the five entries of a month
            // share one date.
            const QDateTime stamp = now.addMSecs(++number);
            transactions.postTransaction(
                executor, transactions.createTransaction(executor, entry, stamp).transaction.id, stamp);
        };
        // Goes from the oldest month to the current one, with sales rising from 40,000 at
        // monthsBack 5 to 70,000 at 0. The entries lie one or two days before now, so the expected
        // monthly figures need a now() that is not on the first two days of a month; otherwise
        // some entries would slip into the month before.
        for (int monthsBack = 5; monthsBack >= 0; --monthsBack) {
            const QDateTime day = now.addMonths(-monthsBack).addDays(-1);
            post(day, cash, sales, 40'000 + 6'000 * (5 - monthsBack), QStringLiteral("مبيعات الشهر"));
            // Each kind falls by 500 a month. At monthsBack 5 they are 11,500, 9,500, 7,500 and
            // 5,500, together 34,000; at 0 they come to 24,000.
            for (int kind = 0; kind < expenses.size(); ++kind)
                post(day, expenses[kind], cash, 9'000 - 2'000 * kind + 500 * monthsBack, QStringLiteral("مصروفات"));
        }
        // Debits the customers' account instead of cash, so the amount counts both as revenue and
        // as money still owed.
        post(now.addDays(-2), customers, sales, 12'500, QStringLiteral("فاتورة آجلة لعميل"));
        post(now.addSecs(-3 * 3600), cash, sales, 2'750.5, latest);
    };
    co_await database.transaction(write);
}

// Base for the tests that need no sync run: the status is a fixed value, so the waits below have
// an end state that nothing else disturbs.
class DashboardScreenTest : public ScreenFixture
{
protected:
    // Offline with two changes waiting; the sync service itself is never started.
    DashboardScreenTest()
    {
        // Done in the constructor, before a test body can open a screen. The fields not named here
        // keep their defaults; the sheet test relies on that for its zero conflicts and its
        // missing time of last sync.
        container().overrideWith(syncStatusProvider, [](Ref&) {
            return Stream<SyncStatus>::just(SyncStatus {.isOnline = false, .pendingCount = 2});
        });
    }

    // No read may still be running on the worker when the book closes.
    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([this] { return isIdle(); }));
    }

    // Not loading is not enough, because that can also hold before the first load starts;
    // lastRefresh shows that a load has ended. Before a second reading begins this can still be
    // true from the first, so tests that come back to the screen also wait for a figure or a
    // count.
    bool isIdle()
    {
        const DashboardState state = container().read(dashboardNotifierProvider);
        return !state.isLoading && state.lastRefresh && container().read(syncStatusProvider).hasData();
    }

    // Goes by whether the spinner exists, not by whether it is visible: a hidden one still counts
    // as waiting.
    static bool isWaiting(const QWidget* screen)
    {
        return screen->findChild<QWidget*>(QStringLiteral("dashboardProgressIndicator")) != nullptr;
    }

    // Blocks until the entries are stored, so a screen opened or shown afterwards finds all of
    // them. `latest` becomes the description of the newest entry.
    void seedBook(const QString& latest = QStringLiteral("بيع نقدي"))
    {
        const std::shared_ptr<AppDatabase> book = database();
        waitForTask(seedMonths(*book, tenantId(), now(), latest));
    }

    // The expectations here are not fatal: the screen is returned even when the wait runs out, and
    // the notifier's error is printed with the failure.
    DashboardScreen* openLoaded(QSize size)
    {
        // The tenant is settled first, so that one notifier serves the whole test (a new tenant id would start a
        // new one while the first one's reads still run).
        EXPECT_TRUE(waitUntil([this] { return container().read(currentTenantIdProvider).has_value(); }));
        auto* screen = open<DashboardScreen>(size);
        // The load and the sync counts have ended, and the figures stand in place of the spinner.
        EXPECT_TRUE(waitUntil([this, screen] { return isIdle() && !isWaiting(screen); }))
            << container().read(dashboardNotifierProvider).error.value_or(QStringLiteral("no error")).toStdString();
        EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("dashboardProgressIndicator")), nullptr);
        return screen;
    }

    // Records a failure with the name when the widget is missing, but still returns null. Callers
    // that go on to use the pointer stop with an ASSERT_NE of their own.
    template <typename Widget>
    Widget* find(const QWidget* screen, const QString& name)
    {
        Widget* widget = screen->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // The value labels share one object name, so the search starts at the named card and not at
    // the screen.
    QString valueOf(const QWidget* screen, const QString& cardName)
    {
        const QWidget* card = find<QWidget>(screen, cardName);
        return card ? card->findChild<QLabel*>(QStringLiteral("valueLabel"))->text() : QString();
    }
};

TEST_F(DashboardScreenTest, showsTheMonthsFiguresChartsAndLatestEntriesOfASeededBook)
{
    seedBook();
    auto* screen = openLoaded(desktopSize);
    EXPECT_TRUE(screen->isDesktopLayout());
    // July: 70,000 of sales, 12,500 on credit and 2,750.50 in cash; expenses 9,000 + 7,000 + 5,000 + 3,000.
    EXPECT_EQ(valueOf(screen, QStringLiteral("revenueStatCard")), QStringLiteral("85,250.50 ج.س"));
    EXPECT_EQ(valueOf(screen, QStringLiteral("expenseStatCard")), QStringLiteral("24,000.00 ج.س"));
    EXPECT_EQ(valueOf(screen, QStringLiteral("receivablesMiniStatCard")), QStringLiteral("12,500.00 ج.س"));
    const auto* plot = find<RevenueExpensePlot>(screen, QStringLiteral("revenueExpensePlot"));
    ASSERT_NE(plot, nullptr);
    // Two bars, revenue and expense, for each of the six seeded months.
    EXPECT_EQ(plot->barRects().size(), 12);
    const auto* pie = find<ExpensePie>(screen, QStringLiteral("expensePie"));
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->sliceAngles().size(), 4);
    // The book holds 32 entries, 6 × (1 sale + 4 expenses) + 2, and the list stops at the five
    // most recent.
    EXPECT_EQ(screen->findChildren<QWidget*>(QStringLiteral("recentEntryRow")).size(), 5);
    EXPECT_EQ(find<QLabel>(screen, QStringLiteral("lastRefreshLabel"))->text(), QStringLiteral("آخر تحديث: الآن"));
    EXPECT_EQ(find<QLabel>(screen, QStringLiteral("recentCountLabel"))->text(), QStringLiteral("5 قيد حديث"));
    EXPECT_EQ(find<QLabel>(screen, QStringLiteral("toolbarSyncLabel"))->text(), QStringLiteral("غير متصل"));
    saveScreenshots(QStringLiteral("dashboard"));

    // The same screen is resized instead of opened again, so this also checks that the figures
    // survive the change of layout.
    resizeTo(mobileSize);
    EXPECT_FALSE(screen->isDesktopLayout());
    EXPECT_EQ(valueOf(screen, QStringLiteral("revenueStatCard")), QStringLiteral("85,250.50 ج.س"));
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("quickAddButton")), nullptr);
    // Every quick action whole on a narrow window: the tiles wrap, none is cut at the edge.
    QApplication::processEvents();
    for (const char* name : {"debtsActionButton", "exchangeRatesActionButton", "verifyTransferActionButton"}) {
        auto* tile = find<QWidget>(screen, QString::fromLatin1(name));
        ASSERT_NE(tile, nullptr) << name;
        // Taken in window coordinates, because a tile's own x is relative to its parent and would
        // not show that it is cut at the window's edge.
        const int left = tile->mapTo(&window(), QPoint(0, 0)).x();
        EXPECT_GE(left, 0) << name;
        EXPECT_LE(left + tile->width(), window().width()) << name;
    }
}

class DashboardTypedTextTest : public DashboardScreenTest, public ::testing::WithParamInterface<testing::TypedText>
{
};

// The latest entry's description shows as typed among the recent entries at both widths: plain text, in an
// isolate of its own.
TEST_P(DashboardTypedTextTest, showsTheEntryDescriptionAsTyped)
{
    const QString typed = GetParam().text;
    seedBook(typed);
    auto* screen = openLoaded(desktopSize);
    // One screen goes through both widths, so the mobile pass also covers the change from the
    // desktop layout.
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        QApplication::processEvents();
        QList<QLabel*> titles;
        // Labels hidden in the current layout are left out. The match is a loose `contains`, so
        // that a title lacking its isolate is still found and fails at the exact comparison below,
        // where the difference is printed.
        for (QLabel* title : screen->findChildren<QLabel*>(QStringLiteral("entryTitleLabel"))) {
            if (title->isVisibleTo(&window()) && title->text().contains(typed))
                titles.append(title);
        }
        ASSERT_EQ(titles.size(), 1) << size.width();
        EXPECT_EQ(titles.first()->text(), BidiText::isolate(typed));
        EXPECT_EQ(titles.first()->textFormat(), Qt::PlainText);
    }
    saveScreenshots(QStringLiteral("dashboard-typed-") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Descriptions,
                         DashboardTypedTextTest,
                         ::testing::ValuesIn(testing::typedTexts()),
                         testing::typedTextName);

// Starts from an empty book, so the later amount can only come from a second reading.
TEST_F(DashboardScreenTest, comingBackToTheDashboardReadsTheFiguresAgain)
{
    auto* screen = openLoaded(desktopSize);
    EXPECT_EQ(valueOf(screen, QStringLiteral("revenueStatCard")), QStringLiteral("0.00 ج.س"));
    // A screen opened over the dashboard hides it; the sales made there are in the book when the user comes back.
    screen->hide();
    seedBook();
    screen->show();
    // The cards are rebuilt after the load: looked up afresh on every try.
    const auto revenueShown = [screen] {
        const auto* card = screen->findChild<QWidget*>(QStringLiteral("revenueStatCard"));
        const auto* value = card ? card->findChild<QLabel*>(QStringLiteral("valueLabel")) : nullptr;
        return value && value->text() == QStringLiteral("85,250.50 ج.س");
    };
    // The figure is awaited before isIdle, which could still be true from the first load and would
    // then end the wait too early.
    EXPECT_TRUE(waitUntil(revenueShown));
    EXPECT_TRUE(waitUntil([this] { return isIdle(); }));
}

// Styling is what a screen's opening costs most: the bars and the shortcuts are styled once, through the load and
// the sync counts that follow it and through a reading on coming back; the figures once per reading.
TEST_F(DashboardScreenTest, aReadingStylesOnlyTheFiguresAnew)
{
    // Created before the screen, so that the stylings of the opening itself are counted.
    const StylingCount styled;
    auto* screen = openLoaded(mobileSize);
    for (const char* name : {"settingsButton", "refreshButton", "posActionButton", "quickAddButton", "revenueStatCard"})
        EXPECT_EQ(styled.of(QString::fromLatin1(name)), 1) << name;

    screen->hide();
    seedBook();
    screen->show();
    // All the conditions are needed together: the first load alone satisfies isIdle, and the
    // amount proves that the second reading has reached the cards.
    EXPECT_TRUE(waitUntil([&] {
        const auto* card = screen->findChild<QWidget*>(QStringLiteral("revenueStatCard"));
        const auto* value = card ? card->findChild<QLabel*>(QStringLiteral("valueLabel")) : nullptr;
        return isIdle() && !isWaiting(screen) && value && value->text() == QStringLiteral("85,250.50 ج.س");
    }));
    for (const char* name : {"settingsButton", "refreshButton", "posActionButton", "quickAddButton"})
        EXPECT_EQ(styled.of(QString::fromLatin1(name)), 1) << name;
    // Once for the reading of the empty book and once for the reading on return.
    EXPECT_EQ(styled.of(QStringLiteral("revenueStatCard")), 2);
    // The empty book gave no rows, so the five rows of the second reading, styled once each, make
    // up the whole count.
    EXPECT_EQ(styled.of(QStringLiteral("recentEntryRow")), 5);
}

// Each showing reads the figures once: the first from the notifier the screen builds, each return from a screen
// opened over it once more.
TEST_F(DashboardScreenTest, readsTheFiguresOncePerShowing)
{
    // Shared and not a plain local, because the container keeps the lambdas that count and may
    // hold them after the test body has ended.
    auto loads = std::make_shared<int>(0);
    std::shared_ptr<DashboardService> service = container().read(dashboardServiceProvider);
    // Only the stats read is wrapped: it counts the call and passes it on to the service, while
    // the other reads stay as DashboardReads::of made them. The override must be set before
    // openLoaded, which makes the container build the notifier.
    container().overrideWith(dashboardNotifierProvider, [loads, service](Ref& ref) {
        DashboardReads reads = DashboardReads::of(service);
        reads.stats = [loads, service](QString tenantId) {
            ++*loads;
            return service->getDashboardStats(std::move(tenantId));
        };
        // Watching the tenant id means that a change of tenant builds a new notifier, which would
        // add a load. openLoaded lets the id settle first, so the count stays at one per showing.
        return std::make_shared<DashboardNotifier>(reads, ref.watch(currentTenantIdProvider));
    });
    auto* screen = openLoaded(desktopSize);
    // Whatever else the first frames bring (a layout, the sync counts), no second read.
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntil([this] { return isIdle(); }));
    EXPECT_EQ(*loads, 1);

    screen->hide();
    screen->show();
    // The count is part of the condition because isIdle alone may hold before the new read begins.
    // The passes that follow give a surplus third read the chance to show itself.
    EXPECT_TRUE(waitUntil([&] { return *loads == 2 && isIdle(); }));
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(*loads, 2);
}

TEST_F(DashboardScreenTest, anEmptyBookOffersTheFirstEntry)
{
    auto* screen = openLoaded(desktopSize);
    // Searched by type, without a name: with no expenses no pie is built at all.
    EXPECT_EQ(screen->findChild<ExpensePie*>(), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("alertsWidget"))->isHidden(), false);
    // Six months at zero draw an empty scale.
    const auto* plot = find<RevenueExpensePlot>(screen, QStringLiteral("revenueExpensePlot"));
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->gridValues().isEmpty());
    saveScreenshots(QStringLiteral("dashboard-empty"));
    auto* add = find<QAbstractButton>(screen, QStringLiteral("addFirstEntryButton"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return router().currentState().location == QStringLiteral("/transactions/new"); }));
}

// Offline: the sheet shows the counts of that moment and cannot sync.
TEST_F(DashboardScreenTest, theSyncSheetShowsTheQueueAndCannotSyncOffline)
{
    auto* screen = openLoaded(mobileSize);
    auto* indicator = find<QAbstractButton>(screen, QStringLiteral("syncIndicatorButton"));
    ASSERT_NE(indicator, nullptr);
    // Both lines come from the status fixed in the fixture: offline, with two entries pending.
    EXPECT_EQ(indicator->toolTip(), QStringLiteral("غير متصل\nقيود معلقة: 2"));
    QTest::mouseClick(indicator, Qt::LeftButton);
    // Looked up from the window and not from the screen, as the sheet opens over it.
    ASSERT_TRUE(waitUntil([this] { return window().findChild<QWidget*>(QStringLiteral("syncSheet")) != nullptr; }));
    EXPECT_EQ(window().findChild<QLabel*>(QStringLiteral("pendingCountLabel"))->text(),
              QStringLiteral("قيود معلقة: 2"));
    EXPECT_EQ(window().findChild<QLabel*>(QStringLiteral("conflictCountLabel"))->text(), QStringLiteral("تعارضات: 0"));
    // The fixed status holds no time of a last sync, so the label is left out and not shown empty.
    EXPECT_EQ(window().findChild<QLabel*>(QStringLiteral("lastSyncLabel")), nullptr);
    EXPECT_FALSE(window().findChild<QAbstractButton*>(QStringLiteral("syncNowButton"))->isEnabled());
    // Closed before the window goes, so that the screen's wait for the sheet ends.
    QPointer<BottomSheet> sheet = BottomSheet::of(window().findChild<QWidget*>(QStringLiteral("syncSheet")));
    ASSERT_NE(sheet, nullptr);
    sheet->close();
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions posted at this loop level, so they are
    // sent explicitly. The QPointer then turns null, which proves that the sheet is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sheet, nullptr);
}

// With the program's own sync service (signed in nowhere here, so every run fails): the run the refresh
// button starts ends on the sync button and in its sheet, from the service's state.
class DashboardSyncOutcomeTest : public ScreenFixture
{
protected:
    // Both the dashboard's read and a sync run can outlast the test body; each must end before the
    // fixture is taken down.
    void TearDown() override
    {
        EXPECT_TRUE(waitUntil([this] {
            return !container().read(dashboardNotifierProvider).isLoading
                && !container().read(syncServiceProvider)->isSyncing();
        }));
    }
};

TEST_F(DashboardSyncOutcomeTest, theSyncButtonShowsHowTheRunItStartedEnded)
{
    // Settled before the screen opens, as in openLoaded, so that the notifier is not replaced
    // while its first reads run.
    ASSERT_TRUE(waitUntil([this] { return container().read(currentTenantIdProvider).has_value(); }));
    auto* screen = open<DashboardScreen>(mobileSize);
    // Looked up on every use, because the button may be rebuilt when the status changes and a kept
    // pointer would dangle.
    const auto indicator = [&] { return screen->findChild<QAbstractButton*>(QStringLiteral("syncIndicatorButton")); };
    ASSERT_TRUE(waitUntil([&] { return indicator() != nullptr; }));
    // No automatic run may come between: the button's run is the one that ends.
    const std::shared_ptr<SyncService> sync = container().read(syncServiceProvider);
    sync->stop();
    // A run that began before the stop may still be under way. It has to end before the connection
    // below is made, or its result would be taken for that of the button's run.
    ASSERT_TRUE(waitUntil([&] { return !sync->isSyncing(); }));
    std::optional<SyncResult> ended;
    // Connected before the click, so that even a run that fails at once is caught.
    QObject::connect(
        sync.get(), &SyncService::syncFinished, screen, [&ended](const SyncResult& result) { ended = result; });

    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("refreshButton")), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }));
    const SyncResult result = *ended;
    ASSERT_FALSE(result.success);
    // The signal may arrive before the screen has taken up the new state, so the tooltip is
    // awaited. It is compared by its end, since the status lines come before the outcome.
    ASSERT_TRUE(waitUntil([&] {
        return indicator()
            && indicator()->toolTip().endsWith(QStringLiteral("\nفشل: ") + CloudSyncNotifier::failureText(result));
    })) << (indicator() ? indicator()->toolTip().toStdString() : "no button");
    QTest::mouseClick(indicator(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return window().findChild<QLabel*>(QStringLiteral("lastRunLabel")) != nullptr; }));
    EXPECT_EQ(window().findChild<QLabel*>(QStringLiteral("lastRunLabel"))->text(),
              QStringLiteral("فشل: ") + CloudSyncNotifier::failureText(result));
    QPointer<BottomSheet> sheet = BottomSheet::of(window().findChild<QWidget*>(QStringLiteral("syncSheet")));
    ASSERT_NE(sheet, nullptr);
    sheet->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The floating button's sheet: closing it runs nothing; a choice closes it, then opens its screen.
TEST_F(DashboardScreenTest, theNewItemSheetRunsOnlyTheChosenAction)
{
    auto* screen = openLoaded(mobileSize);
    const QString before = router().currentState().location;
    auto* quickAdd = find<QAbstractButton>(screen, QStringLiteral("quickAddButton"));
    ASSERT_NE(quickAdd, nullptr);
    // Opens the sheet and reaches it through one of its tiles. The result is a QPointer, so the
    // callers can see when the sheet has been deleted.
    const auto openSheet = [&] {
        QTest::mouseClick(quickAdd, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([this] { return window().findChild<QWidget*>(QStringLiteral("journalEntryTile")); }));
        return QPointer<BottomSheet>(BottomSheet::of(window().findChild<QWidget*>(QStringLiteral("journalEntryTile"))));
    };

    QPointer<BottomSheet> sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->close();
    QCoreApplication::processEvents();
    // Without this the closed sheet and its tile could still be in the window, and the next
    // openSheet would find the old tile instead of waiting for the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(router().currentState().location, before);

    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("journalEntryTile")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return router().currentState().location == QStringLiteral("/transactions/new"); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sheet, nullptr);
}

// One control and the route it opens. `name` becomes part of the test's name, so it has to be
// unique and made of letters and digits; `isDesktop` picks the window size and with it the layout
// searched.
struct ActionCase
{
    const char* name;
    bool isDesktop;
    const char* objectName;
    const char* location;
};

class DashboardActionsTest : public DashboardScreenTest, public ::testing::WithParamInterface<ActionCase>
{
};

TEST_P(DashboardActionsTest, opensItsScreen)
{
    const ActionCase& c = GetParam();
    auto* screen = openLoaded(c.isDesktop ? desktopSize : mobileSize);
    // Found as a plain QWidget, so the same test serves controls of different classes.
    auto* control = find<QWidget>(screen, QString::fromLatin1(c.objectName));
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    EXPECT_TRUE(waitUntil([this, &c] { return router().currentState().location == QString::fromLatin1(c.location); }))
        << router().currentState().location.toStdString();
}

// Some routes appear in both layouts because their controls differ: a new entry is reached from
// newEntryToolbarButton on the desktop and from newEntryActionButton on mobile. Others, such as
// the daily summary, use the same object name in both, and each layout is tried.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DashboardActionsTest,
    ::testing::Values(ActionCase {"desktopSettings", true, "settingsToolbarButton", "/settings"},
                      ActionCase {"desktopNewEntry", true, "newEntryToolbarButton", "/transactions/new"},
                      ActionCase {"desktopNewInvoice", true, "newInvoiceToolbarButton", "/invoices"},
                      ActionCase {"desktopPointOfSale", true, "posActionButton", "/pos"},
                      ActionCase {"desktopInventory", true, "inventoryActionButton", "/inventory"},
                      ActionCase {"desktopDebts", true, "debtsActionButton", "/debts"},
                      ActionCase {"desktopExchangeRates", true, "exchangeRatesActionButton", "/exchange-rates"},
                      ActionCase {"desktopDailySummary", true, "dailySummaryActionButton", "/daily-summary"},
                      ActionCase {"desktopVerifyTransfer", true, "verifyTransferActionButton", "/verify-transfer"},
                      ActionCase {"mobileSettings", false, "settingsButton", "/settings"},
                      ActionCase {"mobileNewEntry", false, "newEntryActionButton", "/transactions/new"},
                      ActionCase {"mobileInvoices", false, "invoicesActionButton", "/invoices"},
                      ActionCase {"mobileDailySummary", false, "dailySummaryActionButton", "/daily-summary"},
                      ActionCase {"mobileVerifyTransfer", false, "verifyTransferActionButton", "/verify-transfer"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
