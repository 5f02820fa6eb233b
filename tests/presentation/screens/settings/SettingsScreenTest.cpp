/*
 * Drives the settings screen through its own widgets, with a session, a server and a router
 * supplied by the fixture, and checks what the user reads and where the program ends up. A
 * destructive action takes one path: a test opens the question, runFlow presses its confirm button
 * and waits for the screen's flowFinished signal, and then the snack text, the sign-in state and
 * the router's path are compared. The dialog has to be open before runFlow is called, and provider
 * overrides that the screen should start with go in before it is opened. Separate parameterised
 * suites cover the sync line, the layout width and the word that unlocks account deletion.
 */
#include "presentation/screens/settings/SettingsScreen.h"

#include "SettingsScreenFixture.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Switch.h"
#include "kit/ListTile.h"
#include "platform/text/BidiText.h"
#include "presentation/screens/ScreenGrab.h"
#include "providers/UnopenableDatabase.h"
#include "providers/settings/SettingsLines.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace ledrovo::testing
{
namespace
{

// Shared by the screen tests below, the parameterised ones included. It adds the steps that every
// confirmation dialog needs, so a test names only the button it presses.
class SettingsScreenTest : public SettingsScreenFixture
{
protected:
    SettingsScreen* open(int widthPixels = 1300) { return show<SettingsScreen>(widthPixels); }

    // Searches the dialog that is open at the moment of the call, so a test asks again after
    // reopening one and does not keep the old pointer. The result is null when no dialog is open
    // or when it holds no button of that name. runFlow asserts on that, while direct callers rely
    // on the dialog being there.
    static QPushButton* dialogButton(SettingsScreen* screen, const char* objectName)
    {
        QDialog* dialog = screen->openDialog();
        return dialog ? dialog->findChild<QPushButton*>(QString::fromUtf8(objectName)) : nullptr;
    }

    // Presses the confirm button and returns once the screen reports the end of its flow. An
    // ASSERT in here leaves only this helper: the calling test goes on to its own expectations,
    // which then fail as well.
    void runFlow(SettingsScreen* screen, const char* confirmButton)
    {
        bool isFinished = false;
        // Connected before the click, so a flow that ends while the click is still being handled
        // is noticed too.
        QObject::connect(screen, &SettingsScreen::flowFinished, screen, [&] { isFinished = true; });
        QPushButton* confirm = dialogButton(screen, confirmButton);
        ASSERT_NE(confirm, nullptr) << confirmButton;
        QTest::mouseClick(confirm, Qt::LeftButton);
        // A whole flow may take several requests and database steps, so it is given a limit of its
        // own; the other waits here use the default.
        ASSERT_TRUE(testsupport::waitUntil([&] { return isFinished; }, 15000));
    }

    // Read from the container and not from the screen, so it tells the real session state whatever
    // the screen displays.
    AuthStatus authStatus() { return _container->read(authProvider).status; }
};

// One state of the sync provider with the line and tone it must give. The name becomes the suffix
// of the test's name, so it has to be unique and made of letters, digits or underscores.
struct SyncLineCase
{
    const char* name;
    AsyncValue<SyncStatus> status;
    const char* text;
    Tone tone;
};

// Needs neither the screen nor its fixture: the line is computed from the status alone and painted
// by a single tile.
class SettingsScreenSyncLine : public ::testing::TestWithParam<SyncLineCase>
{
};

// Checked in two steps: first the text and tone that are computed, then the colour that reaches
// the label, since a style sheet could override a correct tone.
TEST_P(SettingsScreenSyncLine, saysWhereTheSyncStandsInItsColour)
{
    EXPECT_EQ(SettingsLines::syncLine(GetParam().status).toStdString(), GetParam().text);
    EXPECT_EQ(SettingsLines::syncLineTone(GetParam().status), GetParam().tone);

    // The line as the tile paints it under the program's style sheet: the theme's green, orange or muted grey.
    applyProgramLook();
    const ThemeData& theme = AppTheme::current();
    // Tone::Normal has its own branch: a quiet subtitle takes the muted surface colour and not a
    // foreground from the tone table.
    const QColor expected
        = GetParam().tone == Tone::Normal ? theme.onSurfaceVariant : theme.tone(GetParam().tone).foreground;
    ListTile tile(IconName::CloudSync, QStringLiteral("المزامنة السحابية"));
    tile.setSubtitle(SettingsLines::syncLine(GetParam().status), SettingsLines::syncLineTone(GetParam().status));
    // The tile is never shown, and Qt applies a style sheet when a widget is polished, which
    // normally happens on showing. Without these two calls the palette read below could still hold
    // the default colour.
    tile.ensurePolished();
    tile.subtitleLabel()->ensurePolished();
    // Compared as "#rrggbb" text, which leaves alpha out and makes a failure readable.
    EXPECT_EQ(tile.subtitleLabel()->palette().color(QPalette::WindowText).name(), expected.name());
}

// The rows also fix which fact wins. Offline hides the three waiting changes, and three waiting
// changes are reported even though that row has no last sync time either. Only when nothing waits
// does the sync time decide between "متزامن" and "لم تتم المزامنة بعد". An error gives the general
// word, never the exception's own "x".
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SettingsScreenSyncLine,
    ::testing::Values(SyncLineCase {"loading", AsyncValue<SyncStatus>::loading(), "جاري التحميل...", Tone::Normal},
                      SyncLineCase {"failed",
                                    AsyncValue<SyncStatus>::error(std::make_exception_ptr(std::runtime_error("x"))),
                                    "خطأ",
                                    Tone::Normal},
                      SyncLineCase {"offlineWithChangesWaiting",
                                    AsyncValue<SyncStatus>::data(SyncStatus {.isOnline = false, .pendingCount = 3}),
                                    "غير متصل",
                                    Tone::Normal},
                      SyncLineCase {"inStep",
                                    AsyncValue<SyncStatus>::data(SyncStatus {
                                        .isOnline = true, .lastSyncTime = QDateTime(QDate(2026, 3, 1), QTime(9, 0))}),
                                    "متزامن",
                                    Tone::Success},
                      SyncLineCase {"nothingWaitingButNeverSynced",
                                    AsyncValue<SyncStatus>::data(SyncStatus {.isOnline = true}),
                                    "لم تتم المزامنة بعد",
                                    Tone::Warning},
                      SyncLineCase {"threeWaiting",
                                    AsyncValue<SyncStatus>::data(SyncStatus {.isOnline = true, .pendingCount = 3}),
                                    "3 تغيير معلق",
                                    Tone::Warning}),
    [](const auto& row) { return std::string(row.param.name); });

// Changes the tenant under an open screen, so it covers the live update as well as the first
// reading.
TEST_F(SettingsScreenTest, bothLayoutsFollowTheCurrentTenant)
{
    _container->overrideWith(currentTenantIdProvider, [](Ref&) { return std::optional<QString>(); });
    SettingsScreen* screen = open();
    // Only the form in use stands: each is looked at in turn, before and after the tenant changes.
    const auto subtitleAt = [this, screen](int widthPixels, const char* name) {
        _window.resize(widthPixels, 800);
        // The switch between the two forms follows the resize, so pending events are run before
        // the tile is looked up.
        QApplication::processEvents();
        auto* tile = screen->findChild<ListTile*>(QString::fromUtf8(name));
        return tile ? tile->subtitle() : QStringLiteral("(no tile)");
    };
    EXPECT_EQ(subtitleAt(1300, "desktopBusinessTile"), QStringLiteral("غير محدد"));
    EXPECT_EQ(subtitleAt(500, "mobileBusinessTile"), QStringLiteral("غير محدد"));

    // The window still has the phone width from the line above, so the mobile form is asked first:
    // it has to follow the change while standing. The desktop form is then brought back and must
    // show the new tenant too.
    _container->overrideWith(currentTenantIdProvider,
                             [](Ref&) { return std::optional<QString>(QStringLiteral("8d2f4c1e-aaaa")); });
    // The identifier is cut to its first eight characters: "8d2f4c1e-aaaa" reads "8d2f4c1e...".
    EXPECT_EQ(subtitleAt(500, "mobileBusinessTile"), QStringLiteral("معرف: 8d2f4c1e..."));
    EXPECT_EQ(subtitleAt(1300, "desktopBusinessTile"), QStringLiteral("معرف: 8d2f4c1e..."));
}

struct LayoutCase
{
    const char* name;
    int widthPixels;
    bool isDesktop;
};

// The fixture already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second copy of that base.
class SettingsScreenLayout : public SettingsScreenTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(SettingsScreenLayout, showsTheDesktopLayoutFrom1200)
{
    SettingsScreen* screen = open(GetParam().widthPixels);
    EXPECT_EQ(screen->isDesktopLayout(), GetParam().isDesktop);
    screen->selectSection(SettingsScreen::Section::Data);
    auto* deleteAll = screen->findChild<ListTile*>(QStringLiteral("deleteAllDataTile"));
    // A tile that does not exist and one that is hidden both count as absent, so the narrow layout
    // is free to do either.
    EXPECT_EQ(deleteAll && deleteAll->isVisible(), GetParam().isDesktop) << "data and backup entries are desktop only";
}

// The limit is inclusive: 1200 itself is already the desktop layout, while a tablet at 1000 still
// gets the mobile one.
INSTANTIATE_TEST_SUITE_P(Widths,
                         SettingsScreenLayout,
                         ::testing::Values(LayoutCase {"mobile", 500, false},
                                           LayoutCase {"tablet", 1000, false},
                                           LayoutCase {"desktop", 1200, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// The text is held as UTF-8 bytes and converted in the test, because the word to type is Arabic.
struct ConfirmationCase
{
    const char* name;
    const char* typed;
    bool isEnabled;
};

class DeleteAccountConfirmation : public SettingsScreenTest, public ::testing::WithParamInterface<ConfirmationCase>
{
};

TEST_P(DeleteAccountConfirmation, enablesTheButtonOnlyForTheExactWord)
{
    SettingsScreen* screen = open();
    screen->showDeleteAccountDialog();
    // The dialog is used straight after the call that shows it, so that call has to return with
    // the dialog open and must not block until it is answered.
    auto* field = screen->openDialog()->findChild<QLineEdit*>(QStringLiteral("deleteAccountConfirmationLineEdit"));
    field->setText(QString::fromUtf8(GetParam().typed)); // (QTest::keyClicks types Latin-1 only)
    EXPECT_EQ(dialogButton(screen, "deleteAccountConfirmButton")->isEnabled(), GetParam().isEnabled);
}

// The comparison does not trim: a blank before or after the word keeps the button disabled, as do
// a part of the word and its English counterpart.
INSTANTIATE_TEST_SUITE_P(Texts,
                         DeleteAccountConfirmation,
                         ::testing::Values(ConfirmationCase {"empty", "", false},
                                           ConfirmationCase {"exact", "حذف", true},
                                           ConfirmationCase {"trailingBlank", "حذف ", false},
                                           ConfirmationCase {"leadingBlank", " حذف", false},
                                           ConfirmationCase {"partial", "حذ", false},
                                           ConfirmationCase {"english", "delete", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsScreenTest, theDeleteAccountDialogStartsEmptyEveryTime)
{
    SettingsScreen* screen = open();
    screen->showDeleteAccountDialog();
    auto* field = screen->openDialog()->findChild<QLineEdit*>(QStringLiteral("deleteAccountConfirmationLineEdit"));
    // setText leaves the cursor at the end, so one Backspace removes the trailing blank and leaves
    // exactly the word. The button must follow that key press, not just a text set from code.
    field->setText(QStringLiteral("حذف "));
    EXPECT_FALSE(dialogButton(screen, "deleteAccountConfirmButton")->isEnabled());
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(dialogButton(screen, "deleteAccountConfirmButton")->isEnabled());

    // Cancelled while the exact word stands in the field. If the text survived, the next dialog
    // would open with its delete button already enabled.
    QTest::mouseClick(dialogButton(screen, "deleteAccountCancelButton"), Qt::LeftButton);
    screen->showDeleteAccountDialog();
    // Looked up again, because the earlier pointer belongs to the dialog that was cancelled.
    field = screen->openDialog()->findChild<QLineEdit*>(QStringLiteral("deleteAccountConfirmationLineEdit"));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(dialogButton(screen, "deleteAccountConfirmButton")->isEnabled());
}

TEST_F(SettingsScreenTest, aFailingDeleteAllShowsTheErrorAndKeepsTheUserSignedIn)
{
    // Put in place before the sign-in and the screen, so both already work with the database that
    // cannot be opened.
    overrideWithUnopenableDatabase(*_container, _folder.path());
    registerAndSignIn();
    SettingsScreen* screen = open();
    screen->selectSection(SettingsScreen::Section::Data);
    screen->showDeleteAllDataDialog();
    runFlow(screen, "deleteAllDataConfirmButton");

    // Only the prefix is compared, since the rest of the sentence depends on the error.
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("حدث خطأ: "))) << snackText().toStdString();
    EXPECT_EQ(_messenger->currentTone(), Tone::Danger) << "a red snack bar";
    // The sign-out belongs to a successful deletion; after a failure the session must be as it
    // was.
    EXPECT_EQ(authStatus(), AuthStatus::Authenticated);
    // Waited for and not checked at once, because the dialog may close after the flow has reported
    // its end.
    EXPECT_TRUE(testsupport::waitUntil([screen] { return screen->openDialog() == nullptr; }))
        << "the progress indicator closed";
}

TEST_F(SettingsScreenTest, deletingAllDataEmptiesTheBookAndSignsOutToTheDashboard)
{
    const QString tenantId = registerAndSignIn();
    auto db = database();
    const auto journal = JournalsCompanion {.id = QStringLiteral("j1"),
                                            .tenantId = tenantId,
                                            .code = QStringLiteral("GJ"),
                                            .nameEn = QStringLiteral("General Journal"),
                                            .createdAt = Clock::now(),
                                            .updatedAt = Clock::now()};
    // One stored row is needed, or the empty table checked at the end would prove nothing.
    wait(db->insert(db->journals(), journal));
    SettingsScreen* screen = open();
    screen->showDeleteAllDataDialog();
    runFlow(screen, "deleteAllDataConfirmButton");

    EXPECT_EQ(snackText(), QStringLiteral("تم حذف جميع البيانات بنجاح"));
    // The query has no tenant filter, so the whole table has to be empty, not just this tenant's
    // part.
    EXPECT_TRUE(wait(db->get(sql::select(db->journals()))).isEmpty());
    EXPECT_EQ(authStatus(), AuthStatus::Unauthenticated);
    EXPECT_EQ(_router.currentState().path, QStringLiteral("/")) << "the next sign-in opens the dashboard";
}

TEST_F(SettingsScreenTest, theProfileShowsWhoIsSignedInAtBothWidths)
{
    registerAndSignIn(QStringLiteral("amna@example.com"));
    SettingsScreen* screen = open();
    // Reads the tile when it is visible and the label otherwise, so the same expectation serves
    // both widths. The fallback text makes a missing profile fail with a readable message.
    const auto profileAt = [this, screen](int widthPixels) {
        _window.resize(widthPixels, 800);
        QApplication::processEvents();
        if (auto* tile = screen->findChild<ListTile*>(QStringLiteral("userTile")); tile && tile->isVisible())
            return tile->subtitle();
        auto* label = screen->findChild<QLabel*>(QStringLiteral("profileUserLabel"));
        return label ? label->text() : QStringLiteral("(no profile)");
    };
    // Not "مستخدم محلي": the name and the address the user signed in with.
    // Each typed part in an isolate of its own, the address read left to right.
    const QString shown = BidiText::isolate(QStringLiteral("Owner")) + QStringLiteral(" · ")
        + BidiText::leftToRight(QStringLiteral("amna@example.com"));
    EXPECT_EQ(profileAt(1300), shown);
    EXPECT_EQ(profileAt(500), shown);

    screen->showLogoutDialog();
    runFlow(screen, "logoutConfirmButton");
    // The same screen is read after the logout: it must drop the name and address without being
    // opened again.
    EXPECT_EQ(profileAt(500), QStringLiteral("مستخدم محلي"));
}

// Runs the logout at phone width and checks the session and the route together.
TEST_F(SettingsScreenTest, loggingOutLeavesForTheDashboard)
{
    registerAndSignIn();
    SettingsScreen* screen = open(500);
    screen->showLogoutDialog();
    runFlow(screen, "logoutConfirmButton");
    EXPECT_EQ(authStatus(), AuthStatus::Unauthenticated);
    EXPECT_EQ(_router.currentState().path, QStringLiteral("/"));
}

TEST_F(SettingsScreenTest, deletingTheAccountReportsTheOutcome)
{
    registerAndSignIn();
    SettingsScreen* screen = open();
    // Nothing here clears the fault, yet the second attempt below is expected to succeed: it
    // answers one request and is then used up.
    _server.setFault(QStringLiteral("DELETE"), QStringLiteral("/api/v1/auth/me"), 500);
    screen->showDeleteAccountDialog();
    // The confirm button stays disabled until the word is in the field. Without it the click would
    // do nothing and runFlow would wait in vain.
    screen->openDialog()
        ->findChild<QLineEdit*>(QStringLiteral("deleteAccountConfirmationLineEdit"))
        ->setText(SettingsScreen::deleteConfirmationWord);
    runFlow(screen, "deleteAccountConfirmButton");
    EXPECT_FALSE(snackText().isEmpty());
    EXPECT_EQ(_messenger->currentTone(), Tone::Danger);
    // An empty stack means that no navigation took place, so the user can try again from here.
    EXPECT_TRUE(_router.stack().isEmpty()) << "the screen stays";

    // The dialog is opened and filled again, because it starts empty each time.
    screen->showDeleteAccountDialog();
    screen->openDialog()
        ->findChild<QLineEdit*>(QStringLiteral("deleteAccountConfirmationLineEdit"))
        ->setText(SettingsScreen::deleteConfirmationWord);
    runFlow(screen, "deleteAccountConfirmButton");
    EXPECT_EQ(_messenger->currentTone(), Tone::Success) << snackText().toStdString();
    EXPECT_EQ(authStatus(), AuthStatus::Unauthenticated);
    EXPECT_EQ(_router.currentState().path, QStringLiteral("/"));
}

TEST_F(SettingsScreenTest, theDarkModeSwitchKeepsTheThemeInForce)
{
    SettingsScreen* screen = open();
    screen->selectSection(SettingsScreen::Section::Appearance);
    const QList<Switch*> switches = screen->findChildren<Switch*>(QStringLiteral("darkModeSwitch"));
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(switches.isEmpty());
    for (Switch* themeSwitch : switches) {
        const bool before = themeSwitch->isChecked();
        // click() runs the connected handlers before it returns, so the switch has to be back in
        // its old position with no events processed in between.
        themeSwitch->click();
        EXPECT_EQ(themeSwitch->isChecked(), before);
    }
    EXPECT_EQ(snackText(), QStringLiteral("سيتم تفعيل تبديل المظهر قريباً"));
}

} // namespace
} // namespace ledrovo::testing
