// The sync and backup screen over the stand-in server: what it shows before and after a manual sync, and
// the local backup it writes. Pictures of both moments go to LEDROVO_SCREENSHOT_DIR when it is set.

#include "presentation/screens/settings/CloudSyncScreen.h"

#include "SettingsScreenFixture.h"
#include "data/repositories/ContactRepository.h"
#include "data/services/SharedClientAuthInterceptor.h"
#include "kit/AppBar.h"
#include "kit/BusyButton.h"
#include "kit/DesktopToolbar.h"
#include "kit/PageScaffold.h"
#include "presentation/screens/ScreenGrab.h"
#include "providers/ServiceProviders.h"
#include "providers/sync/SyncProviders.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace ledrovo::testing
{
namespace
{

// Searches all top-level widgets instead of the screen's children, so a button in a separate
// dialog window is found too. That list also holds hidden windows, hence the visibility check. The
// result is null until a match is on show, which lets a test poll for the button before it clicks.
QPushButton* visibleButton(const QString& objectName)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* button = top->findChild<QPushButton*>(objectName);
        if (button && button->isVisible())
            return button;
    }
    return nullptr;
}

// The constructor replaces providers in the container before a test calls show, so the screen and
// the services it reads are built on the replacements. Repository traffic then reaches the same
// _server that the tests program with faults and question about request counts.
class CloudSyncScreenTest : public SettingsScreenFixture
{
protected:
    CloudSyncScreenTest()
    {
        applyProgramLook();
        // The store is created once, outside the provider's lambda, and captured by shared
        // pointer. A DeviceService that is built again therefore finds what an earlier one stored.
        auto store = std::make_shared<MemorySecureStore>();
        _container->overrideWith(deviceServiceProvider,
                                 [store](Ref&) { return std::make_shared<DeviceService>(store); });
        // The repositories' client talks to the stand-in too.
        _container->overrideWith(httpClientProvider, [this](Ref& ref) -> std::shared_ptr<HttpClient> {
            std::shared_ptr<AuthService> account = ref.watch(authServiceProvider);
            HttpOptions options;
            options.baseUrl = _server.baseUrl();
            // The client is built on a reference to the AuthService, so the deleter captures the
            // shared pointer to it. This keeps the account alive until the last owner of the
            // client lets go; a plain shared_ptr would leave that to the container.
            return std::shared_ptr<HttpClient>(createSharedHttpClient(*account, options).release(),
                                               [account](HttpClient* client) { delete client; });
        });
        _container->overrideWith(connectivityProvider, [](Ref&) -> std::shared_ptr<Connectivity> {
            return std::make_shared<RecordingConnectivity>();
        });
    }

    // A missing label reads as an empty string, so a wait for an exact text goes on polling
    // instead of dereferencing null. A comparison with "not this text" holds for a missing label
    // as well.
    QString text(CloudSyncScreen* screen, const char* objectName)
    {
        auto* label = screen->findChild<QLabel*>(QString::fromUtf8(objectName));
        return label ? label->text() : QString();
    }

    // Signs in with one change waiting, so that a run has something to send.
    void signInWithOneChangeWaiting()
    {
        // The contact has to belong to the tenant that was just registered, so signing in comes
        // first and hands over the id.
        const QString tenantId = registerAndSignIn();
        ContactRepository contacts(*database());
        // The contact's name comes back in the failure text that
        // theLastRunShowsHowItEndedWhoeverStartedIt compares in full; change both together.
        NewContact contact {
            .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("آمنة")};
        // Waits for the local write to finish, so the change is already queued when the caller
        // builds the screen or starts a run.
        testsupport::waitForTask(contacts.createContact(contact));
    }

    // The tests expect 1 here after a successful run: 0 would mean the waiting contact never left,
    // 2 that it was sent twice.
    int contactPosts() { return _server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts")); }
};

struct CloudSyncLayoutCase
{
    // Becomes the suffix of the generated test name, so it must be unique among the cases and hold
    // just letters, digits and underscores, as GoogleTest demands.
    const char* name;
    int widthPixels;
    // The layout expected at this width, compared with what the screen reports; it does not force
    // a layout.
    bool isDesktop;
};

// The base is already a GoogleTest fixture, so the parameter comes in through WithParamInterface.
// A class of its own keeps the TEST_P cases apart from the TEST_F tests of CloudSyncScreenTest,
// which take no parameter.
class CloudSyncScreenLayout : public CloudSyncScreenTest, public ::testing::WithParamInterface<CloudSyncLayoutCase>
{
};

TEST_P(CloudSyncScreenLayout, wideWindowsTakeTheToolbarAndACentredColumnNarrowOnesTheAppBar)
{
    registerAndSignIn();
    auto* screen = show<CloudSyncScreen>(GetParam().widthPixels, 800);
    // Waits until the loading text has gone, so the measurements below see the cards with their
    // loaded content.
    ASSERT_TRUE(
        testsupport::eventually([&] { return text(screen, "pendingTextLabel") != QStringLiteral("جاري التحميل..."); }));
    const bool isDesktop = GetParam().isDesktop;
    EXPECT_EQ(screen->isDesktopLayout(), isDesktop);
    // Both bars exist in either layout and are switched by visibility, so findChild is expected to
    // return each of them at any width and exactly one may be showing.
    EXPECT_EQ(screen->findChild<DesktopToolbar*>()->isVisible(), isDesktop);
    EXPECT_EQ(screen->findChild<PageScaffold*>()->appBar()->isVisible(), !isDesktop);
    EXPECT_EQ(screen->findChild<QToolButton*>(QStringLiteral("refreshToolButton"))->isVisible(), !isDesktop);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("toolbarTitleLabel"))->text(),
              QStringLiteral("المزامنة والنسخ الاحتياطي"));

    // The cards stand in a column of at most 800 pixels in the middle of a wide window, across a narrow one.
    const QWidget* content = screen->findChild<QWidget*>(QStringLiteral("cloudSyncContent"));
    if (isDesktop) {
        // The toolbar's back button closes the screen.
        _router.go(QStringLiteral("/"));
        // A second entry goes on the stack first, so that the back button has something to pop:
        // the stack goes from 2 entries to 1.
        auto pushed = _router.push(QStringLiteral("/"));
        ASSERT_EQ(_router.stack().size(), 2);
        QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("backToolbarButton")), Qt::LeftButton);
        EXPECT_EQ(_router.stack().size(), 1);
        // The window is wider than the limit, so the column must be exactly at its maximum width,
        // not just below it.
        EXPECT_EQ(content->width(), CloudSyncScreen::contentMaximumWidthPixels);
        const QPoint left = content->mapTo(screen, QPoint(0, 0));
        // Compares the left margin with the right one. With a screen of 1280 and a column of 800,
        // a left edge at 240 leaves 1280 - (240 + 800) = 240 on the right. The tolerance of 20
        // accepts a slightly shifted column, such as 232 against 248.
        EXPECT_NEAR(left.x(), screen->width() - (left.x() + content->width()), 20);
    } else {
        // The column may lose less than three large spacings of the window's width, which leaves
        // room for side padding but not for a capped or centred column.
        EXPECT_GT(content->width(), GetParam().widthPixels - 3 * ThemeData::Spacing::large);
    }
}

// The 900 case pins the tablet to the narrow layout, so the switch to the desktop layout must lie
// above 900 and no higher than 1280.
INSTANTIATE_TEST_SUITE_P(Widths,
                         CloudSyncScreenLayout,
                         ::testing::Values(CloudSyncLayoutCase {"desktop", 1280, true},
                                           CloudSyncLayoutCase {"tablet", 900, false},
                                           CloudSyncLayoutCase {"mobile", 500, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CloudSyncScreenTest, theToolbarButtonRunsOneSyncAndSpinsWhileItRuns)
{
    signInWithOneChangeWaiting();
    auto* screen = show<CloudSyncScreen>(desktopGrab.widthPixels, desktopGrab.heightPixels);
    // The run waits on its first pull, so the button can be seen busy and pressed again.
    _server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), std::nullopt, {}, 1500);
    auto* button = screen->findChild<BusyButton*>(QStringLiteral("toolbarSyncButton"));

    QTest::mouseClick(button, Qt::LeftButton);
    // The busy state is awaited before anything else is pressed; otherwise the second click could
    // land before the run had begun and prove nothing.
    ASSERT_TRUE(testsupport::eventually([&] { return button->isBusy(); }));
    EXPECT_FALSE(button->isEnabled());
    // Both buttons reflect the same run, although just the toolbar's was clicked.
    EXPECT_TRUE(screen->findChild<BusyButton*>(QStringLiteral("syncNowButton"))->isBusy());
    // Neither this click nor F5 may start or queue another run. The pull count at the end of the
    // test would exceed 9 if one did.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(screen, Qt::Key_F5);

    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "syncMessageLabel") == QStringLiteral("تمت المزامنة بنجاح ✓"); }));
    EXPECT_FALSE(button->isBusy());
    EXPECT_EQ(contactPosts(), 1);
    // One run: a pull for each of the eight groups, the contacts' asked once more from the version its answer
    // reached, since it brought a row.
    EXPECT_EQ(_server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull")), 9);
}

TEST_F(CloudSyncScreenTest, f5AndTheRefreshButtonSyncAndAResizeKeepsTheMessage)
{
    signInWithOneChangeWaiting();
    auto* screen = show<CloudSyncScreen>(mobileGrab.widthPixels, mobileGrab.heightPixels);
    // Qt matches shortcuts against the active window, so the window has to be active before F5 is
    // sent.
    _window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));

    QTest::keyClick(screen, Qt::Key_F5);
    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "syncMessageLabel") == QStringLiteral("تمت المزامنة بنجاح ✓"); }));
    EXPECT_EQ(contactPosts(), 1);

    // The message is the screen's state, not the layout's: it stays when the window widens.
    _window.resize(desktopGrab.widthPixels, desktopGrab.heightPixels);
    ASSERT_TRUE(testsupport::eventually([&] { return screen->isDesktopLayout(); }));
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("syncMessageLabel"))->isVisible());

    // Clears the counts of the first run, so the pulls counted below belong to the refresh
    // button's run.
    _server.resetRequestLog();
    _window.resize(mobileGrab.widthPixels, mobileGrab.heightPixels);
    ASSERT_TRUE(testsupport::eventually([&] { return !screen->isDesktopLayout(); }));
    QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("refreshToolButton")), Qt::LeftButton);
    // Both conditions are needed. The eighth pull can be counted while the run is still finishing,
    // and the button is also idle before the run starts. The total is 8 and not 9 because no group
    // needs a second pull this time.
    ASSERT_TRUE(testsupport::eventually([&] {
        return _server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull")) == 8
            && !screen->findChild<BusyButton*>(QStringLiteral("syncNowButton"))->isBusy();
    }));
    // The writes of the runs may have started an automatic one: it ends before the book and the service go.
    const std::shared_ptr<SyncService> sync = _container->read(syncServiceProvider);
    // The wait follows because a run already under way can outlast the call to stop.
    sync->stop();
    ASSERT_TRUE(testsupport::eventually([&] { return !sync->isSyncing(); }));
}

TEST_F(CloudSyncScreenTest, aManualSyncSendsTheWaitingChangeAndSaysSo)
{
    const QString tenantId = registerAndSignIn();
    ContactRepository contacts(*database());
    NewContact contact {
        .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("آمنة")};
    testsupport::waitForTask(contacts.createContact(contact));
    auto* screen = show<CloudSyncScreen>(desktopGrab.widthPixels, desktopGrab.heightPixels);
    // The indicator is filled in after the screen appears, so its text is awaited before the other
    // labels are read.
    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "statusIndicatorLabel") == QStringLiteral("تغييرات معلقة"); }));
    EXPECT_EQ(text(screen, "pendingTextLabel"), QStringLiteral("لديك 1 تغيير ينتظر المزامنة مع الخادم."));
    EXPECT_EQ(text(screen, "lastSyncValueLabel"), QStringLiteral("لم تتم المزامنة بعد"));
    grabAndCheck(&_window, QStringLiteral("cloud-sync-before"), desktopGrab);
    _window.resize(mobileGrab.widthPixels, mobileGrab.heightPixels);
    grabAndCheck(&_window, QStringLiteral("cloud-sync-before"), mobileGrab);
    // Back to the desktop size, so the click and the first picture after the sync happen in the
    // same layout as the first picture before it.
    _window.resize(desktopGrab.widthPixels, desktopGrab.heightPixels);

    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("syncNowButton")), Qt::LeftButton);

    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "syncMessageLabel") == QStringLiteral("تمت المزامنة بنجاح ✓"); }));
    // The message, the pending text and the indicator are awaited one by one, since they need not
    // change in the same turn of the event loop.
    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "pendingTextLabel") == QStringLiteral("جميع التغييرات متزامنة"); }));
    ASSERT_TRUE(
        testsupport::eventually([&] { return text(screen, "statusIndicatorLabel") == QStringLiteral("متزامن"); }));
    EXPECT_EQ(text(screen, "lastSyncValueLabel"), QStringLiteral("الآن"));
    EXPECT_EQ(_server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts")), 1);
    grabAndCheck(&_window, QStringLiteral("cloud-sync-after"), desktopGrab);
    _window.resize(mobileGrab.widthPixels, mobileGrab.heightPixels);
    grabAndCheck(&_window, QStringLiteral("cloud-sync-after"), mobileGrab);
}

// A run started elsewhere (the periodic run, the dashboard) that leaves a change behind shows here with the
// count waiting, and the next complete run replaces it; the screen's own message card stays for its own runs.
TEST_F(CloudSyncScreenTest, theLastRunShowsHowItEndedWhoeverStartedIt)
{
    signInWithOneChangeWaiting();
    auto* screen = show<CloudSyncScreen>(desktopGrab.widthPixels, desktopGrab.heightPixels);
    EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("lastRunValueLabel"))->isVisible()) << "no run yet";
    // Reads the service from the container the screen was built with, so a run started here is one
    // the screen can observe without any of its buttons being pressed.
    const std::shared_ptr<SyncService> sync = _container->read(syncServiceProvider);
    // No automatic run may come between: the runs below are the only ones.
    sync->stop();
    ASSERT_TRUE(testsupport::eventually([&] { return !sync->isSyncing(); }));
    // The 500 chosen here reappears in brackets at the end of the expected outcome text.
    _server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), 500, {}, 0);

    const SyncResult failed = testsupport::waitForTask(sync->sync());

    ASSERT_FALSE(failed.success);
    ASSERT_TRUE(testsupport::eventually(
        [&] { return screen->findChild<QLabel*>(QStringLiteral("lastRunValueLabel"))->isVisible(); }));
    // Three lines are expected: the verdict, the number of changes still waiting, and the waiting
    // change with the reason it was not accepted.
    EXPECT_EQ(text(screen, "lastRunValueLabel"),
              QStringLiteral("فشل: لم تكتمل المزامنة\nتغييرات بانتظار الإرسال: 1\n"
                             "تغيير على جهة اتصال «آمنة» ينتظر الإرسال: لم يقبله الخادم الآن (500)"));
    EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("syncMessageLabel"))->isVisible());
    // A failed run does not count as a sync, so the last sync time still says there has been none.
    EXPECT_EQ(text(screen, "lastSyncValueLabel"), QStringLiteral("لم تتم المزامنة بعد"));
    // Both of its lines get the room they need.
    auto* outcome = screen->findChild<QLabel*>(QStringLiteral("lastRunValueLabel"));
    // heightForWidth gives the height the wrapped text needs at the label's current width. The
    // layout catches up after the text is set, so the check is polled; a smaller height would cut
    // lines off.
    EXPECT_TRUE(
        testsupport::eventually([&] { return outcome->height() >= outcome->heightForWidth(outcome->width()); }));
    grabAndCheck(&_window, QStringLiteral("cloud-sync-failed-run"), desktopGrab);
    _window.resize(mobileGrab.widthPixels, mobileGrab.heightPixels);
    grabAndCheck(&_window, QStringLiteral("cloud-sync-failed-run"), mobileGrab);

    _server.clearFaults();
    // The contact left over from the failed run is still queued, so this run succeeds by sending
    // it, with no new change made.
    ASSERT_TRUE(testsupport::waitForTask(sync->sync()).success);
    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "lastRunValueLabel") == QStringLiteral("تمت المزامنة بنجاح ✓"); }));
}

// A change the server refuses is not reported as sent: the outcome counts it, and the conflicts row names it.
TEST_F(CloudSyncScreenTest, aRefusedChangeIsCountedAndNamed)
{
    signInWithOneChangeWaiting();
    // A 409 is a refusal, unlike the 500 in the test above: the change is kept as a conflict
    // instead of waiting to be sent again. The fault is set before the screen exists, so no run
    // can deliver the contact first.
    _server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts"), 409);
    auto* screen = show<CloudSyncScreen>(desktopGrab.widthPixels, desktopGrab.heightPixels);

    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("syncNowButton")), Qt::LeftButton);

    ASSERT_TRUE(
        testsupport::eventually([&] { return text(screen, "syncMessageLabel").startsWith(QStringLiteral("فشل")); }));
    // Checks for the conflict line within the message, whatever lines stand around it; the full
    // text is printed if the check fails.
    EXPECT_TRUE(
        text(screen, "syncMessageLabel").contains(QStringLiteral("تغييرات رفضها الخادم واحتُفظ بها كتعارضات: 1")))
        << text(screen, "syncMessageLabel").toStdString();
    // The conflicts row is awaited separately, as it may be filled in after the message appears.
    ASSERT_TRUE(testsupport::eventually([&] { return !text(screen, "conflictNotesLabel").isEmpty(); }));
    EXPECT_TRUE(text(screen, "conflictNotesLabel").contains(QStringLiteral("جهة اتصال")));
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("conflictNotesLabel"))->isVisible());
    EXPECT_EQ(text(screen, "conflictsValueLabel"), QStringLiteral("1 تعارض"));
    // The lines just set are laid out before the picture.
    QTest::qWait(200);
    grabAndCheck(&_window, QStringLiteral("cloud-sync-refused"), desktopGrab);
    _window.resize(mobileGrab.widthPixels, mobileGrab.heightPixels);
    grabAndCheck(&_window, QStringLiteral("cloud-sync-refused"), mobileGrab);
}

TEST_F(CloudSyncScreenTest, theLocalBackupWritesACopyAndTheRestoreEntryOnlySaysItIsNotThereYet)
{
    registerAndSignIn();
    auto* screen = show<CloudSyncScreen>(mobileGrab.widthPixels, mobileGrab.heightPixels);

    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("localBackupTile")), Qt::LeftButton);
    // The tile opens a confirmation first, so the test waits for its button to show before
    // pressing it.
    ASSERT_TRUE(
        testsupport::eventually([] { return visibleButton(QStringLiteral("localBackupConfirmButton")) != nullptr; }));
    QTest::mouseClick(visibleButton(QStringLiteral("localBackupConfirmButton")), Qt::LeftButton);
    // Matches just the start of the message, since what follows the colon is left open; the
    // restore message below is compared in full.
    ASSERT_TRUE(
        testsupport::eventually([&] { return snackText().startsWith(QStringLiteral("تم حفظ النسخة الاحتياطية:")); }));

    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("restoreBackupTile")), Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::eventually([] { return visibleButton(QStringLiteral("restoreBackupConfirmButton")) != nullptr; }));
    QTest::mouseClick(visibleButton(QStringLiteral("restoreBackupConfirmButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return snackText() == QStringLiteral("ميزة الاستعادة قيد التطوير"); }));
}

} // namespace
} // namespace ledrovo::testing
