// The state and actions of the sync and backup screen, driven without widgets.

#include "providers/sync/CloudSyncNotifier.h"

#include "SyncInstallation.h"
#include "data/errors/ErrorMessages.h"
#include "platform/services/Paths.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

// One row of the age table. A negative secondsAgo puts the last sync in the future, as happens
// when the device's clock was set back.
struct LastSyncCase
{
    const char* name;
    qint64 secondsAgo;
    const char* text;
};

class LastSyncText : public ::testing::TestWithParam<LastSyncCase>
{
};

TEST_P(LastSyncText, readsAsAgeOrDate)
{
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 30));
    const QDateTime time = now.addSecs(-GetParam().secondsAgo);
    EXPECT_EQ(CloudSyncNotifier::formatLastSync(time, now).toStdString(), GetParam().text);
}

// The rows sit on the edges of each unit, and the division rounds down: 3599 seconds are 59
// minutes, 3600 are 1 hour, 86399 are 23 hours. From 86400 seconds on, the text changes from an
// age to the date and time.
INSTANTIATE_TEST_SUITE_P(Cases,
                         LastSyncText,
                         ::testing::Values(LastSyncCase {"justNow", 59, "الآن"},
                                           LastSyncCase {"inTheFuture", -600, "الآن"},
                                           LastSyncCase {"fiftyNineMinutes", 59 * 60 + 59, "منذ 59 دقيقة"},
                                           LastSyncCase {"sixtyMinutes", 60 * 60, "منذ 1 ساعة"},
                                           LastSyncCase {"almostADay", 24 * 3600 - 1, "منذ 23 ساعة"},
                                           LastSyncCase {"aDay", 24 * 3600, "2026/03/14 10:30"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct IndicatorCase
{
    const char* name;
    SyncStatus status;
    SyncIndicatorTone tone;
    const char* text;
};

class SyncIndicatorRule : public ::testing::TestWithParam<IndicatorCase>
{
};

// Several conditions can hold at once, so the order in which indicatorFor tests them is part of
// the contract, and the rows below set conditions that compete.
TEST_P(SyncIndicatorRule, takesTheFirstRuleThatMatches)
{
    const SyncIndicator indicator = CloudSyncNotifier::indicatorFor(GetParam().status);
    EXPECT_EQ(indicator.tone, GetParam().tone);
    EXPECT_EQ(indicator.text.toStdString(), GetParam().text);
}

// Syncing beats offline, offline beats 3 pending changes, and a conflict beats never having
// synced. With nothing pending, lastSyncTime decides between synced and not yet synced; the latter
// shares the Pending tone but has its own text. A progress of 0 out of 0 drops the counts instead
// of showing them.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SyncIndicatorRule,
    ::testing::Values(
        IndicatorCase {"syncingWinsOverOffline",
                       SyncStatus {.isOnline = false, .isSyncing = true},
                       SyncIndicatorTone::Syncing,
                       "جاري المزامنة..."},
        IndicatorCase {"pushingTellsHowFar",
                       SyncStatus {.isOnline = true, .isSyncing = true, .pushProgress = PushProgress {120, 500}},
                       SyncIndicatorTone::Syncing,
                       "جاري المزامنة... أُرسل 120 من 500"},
        IndicatorCase {"aPushOfNothingSaysSyncing",
                       SyncStatus {.isOnline = true, .isSyncing = true, .pushProgress = PushProgress {0, 0}},
                       SyncIndicatorTone::Syncing,
                       "جاري المزامنة..."},
        IndicatorCase {"offline",
                       SyncStatus {.isOnline = false, .pendingCount = 3},
                       SyncIndicatorTone::Offline,
                       "وضع عدم الاتصال"},
        IndicatorCase {"conflictsWithNothingPending",
                       SyncStatus {.isOnline = true, .conflictCount = 1},
                       SyncIndicatorTone::Conflicts,
                       "يوجد تعارضات"},
        IndicatorCase {"synced",
                       SyncStatus {.isOnline = true, .lastSyncTime = QDateTime(QDate(2026, 3, 1), QTime(9, 0))},
                       SyncIndicatorTone::Synced,
                       "متزامن"},
        IndicatorCase {"nothingWaitingButNeverSynced",
                       SyncStatus {.isOnline = true},
                       SyncIndicatorTone::Pending,
                       "لم تتم المزامنة بعد"},
        IndicatorCase {
            "pending", SyncStatus {.isOnline = true, .pendingCount = 2}, SyncIndicatorTone::Pending, "تغييرات معلقة"}),
    [](const auto& row) { return std::string(row.param.name); });

// Runs the notifier against a real sync service and database, talking to a server process of the
// test's own, with the program's paths moved to a temporary folder.
class CloudSyncNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The account has to exist on the server before the installation can log in with it.
        server.registerAccount(QStringLiteral("owner@example.com"));
        installation.logIn(QStringLiteral("owner@example.com"));
        // The installation owns the service and the database, so these shared pointers get
        // deleters that do nothing; the default ones would destroy both objects a second time.
        notifier = std::make_shared<CloudSyncNotifier>(
            std::shared_ptr<SyncService>(&installation.service(), [](SyncService*) {}),
            std::shared_ptr<AppDatabase>(&installation.database(), [](AppDatabase*) {}));
    }

    // The order of these members matters. The path scope needs the folder and the installation
    // needs the server's address, so each is declared after what it uses. Destruction runs in
    // reverse, so the notifier lets go before the service and database it points to are gone.
    CloudServerProcess server;
    testsupport::TemporaryFolder documents;
    PathsRootScope paths {documents.path()};
    SyncInstallation installation {server.baseUrl()};
    std::shared_ptr<CloudSyncNotifier> notifier;
};

TEST_F(CloudSyncNotifierTest, aManualSyncShowsItsOutcomeAndASecondPressDoesNothing)
{
    int runs = 0;
    QObject::connect(&installation.service(), &SyncService::syncFinished, &installation.service(), [&runs] { ++runs; });
    server.setFault(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), std::nullopt, {}, 300);
    // A QCoro task starts at once and runs to its first suspension, so the busy flag can be read
    // on the next line. Waiting first would let the run finish and clear it.
    QCoro::Task<> first = notifier->performSync();
    const bool busyDuringTheRun = notifier->state().isSyncing;
    QCoro::Task<> second = notifier->performSync();
    // The second press is awaited while the first run may still be going; the count of
    // syncFinished signals then shows that it started no run of its own.
    waitForTask(std::move(second));
    waitForTask(std::move(first));

    EXPECT_TRUE(busyDuringTheRun);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(notifier->state().isSyncing);
    EXPECT_EQ(notifier->state().syncMessage, std::optional<QString>(QStringLiteral("تمت المزامنة بنجاح ✓")));
    notifier->clearMessage();
    EXPECT_FALSE(notifier->state().syncMessage.has_value());

    // The message was cleared above, so the failure text checked next must come from this offline
    // attempt.
    installation.connectivity().changeState(ConnectivityState::none);
    waitForTask(notifier->performSync());
    EXPECT_EQ(notifier->state().syncMessage, std::optional<QString>(QStringLiteral("فشل: الجهاز غير متصل بالإنترنت")));
}

TEST_F(CloudSyncNotifierTest, aCloudBackupDuringARunFailsWithTheRunsAnswer)
{
    // This run starts on the service itself, not through the notifier, so it is the service that
    // refuses the backup as already running.
    QCoro::Task<SyncResult> running = installation.service().sync();
    const CloudSyncNotice notice = waitForTask(notifier->startCloudBackup());
    // The run is waited for before the test ends, because it still uses the installation that the
    // fixture will destroy.
    waitForTask(std::move(running));

    EXPECT_EQ(notice, (CloudSyncNotice {QStringLiteral("فشل النسخ الاحتياطي: المزامنة جارية بالفعل"), true, 4000}));
    EXPECT_FALSE(notifier->state().isSyncing);
    // The refusal comes back as a notice for the caller and must not also appear as the screen's
    // sync message.
    EXPECT_FALSE(notifier->state().syncMessage.has_value());
}

TEST_F(CloudSyncNotifierTest, aLocalBackupWritesACopyAndTheRestoreEntryChangesNothing)
{
    NewContact contact {
        .tenantId = installation.tenantId(), .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")};
    waitForTask(installation.contacts().createContact(contact));

    const CloudSyncNotice saved = waitForTask(notifier->startLocalBackup());
    const CloudSyncNotice restore = CloudSyncNotifier::restoreNotice();

    EXPECT_FALSE(saved.isError) << saved.text.toStdString();
    // The path reads left to right inside the right-to-left message: its leading "/" stays in front.
    const QString isolatedPath = saved.text.section(QLatin1Char('\n'), 1);
    // U+2066 opens a left-to-right isolate and U+2069 closes it. This has to be an ASSERT, since
    // the next step cuts one character from each end and would damage a path without the marks.
    ASSERT_TRUE(isolatedPath.startsWith(QChar(0x2066)) && isolatedPath.endsWith(QChar(0x2069)))
        << isolatedPath.toStdString();
    const QString path = isolatedPath.mid(1, isolatedPath.size() - 2);
    EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    EXPECT_EQ(restore.text, QStringLiteral("ميزة الاستعادة قيد التطوير"));
    EXPECT_EQ(installation.count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 1);
}

// Every way a run can end reads in Arabic: the run's own message, in English for the log, never shows.
TEST(CloudSyncOutcomeText, namesEveryFailureWithoutALatinLetter)
{
    const std::runtime_error server("Unexpected token < in JSON at position 0");
    // The kinds are listed by hand, so a new SyncFailure value is not covered until it is added
    // here. None is left out because it is no failure.
    for (const SyncFailure kind : {SyncFailure::AlreadyRunning,
                                   SyncFailure::Stopped,
                                   SyncFailure::Offline,
                                   SyncFailure::NotSignedIn,
                                   SyncFailure::NoBusiness,
                                   SyncFailure::SessionExpired,
                                   SyncFailure::AccessDenied,
                                   SyncFailure::NoConnection,
                                   SyncFailure::ServerError,
                                   SyncFailure::ServerTooSlow,
                                   SyncFailure::ServerUnreachable,
                                   SyncFailure::Incomplete,
                                   SyncFailure::Other}) {
        // The message holds Latin letters on purpose: if outcomeText let it through, the pattern
        // below would match.
        SyncResult result {false, QStringLiteral("Sync failed: Unexpected token < in JSON"), 2, 1, kind};
        // A server error carries its status as digits, which pass the check for Latin letters; the
        // other kinds carry the text made for the user from an English exception.
        result.failureDetail
            = kind == SyncFailure::ServerError ? QStringLiteral("502") : ErrorMessages::forUser(server);
        const QString shown = CloudSyncNotifier::outcomeText(result);
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("فشل: "))) << shown.toStdString();
    }
}

// A run that found the server without the business's data says so, in Arabic, whichever way it ended.
TEST(CloudSyncOutcomeText, tellsThatTheBookWentAgainToAServerThatLostIt)
{
    for (const bool success : {true, false}) {
        SyncResult result {success,
                           QStringLiteral("Sync completed"),
                           0,
                           0,
                           success ? SyncFailure::None : SyncFailure::ServerUnreachable};
        result.serverLostData = true;
        const QString shown = CloudSyncNotifier::outcomeText(result);
        EXPECT_TRUE(shown.contains(QStringLiteral("أُعيد إرسال بيانات الدفتر"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
        // The same result is read again with just the flag turned off, so the sentence is tied to
        // serverLostData and not to how the run ended.
        result.serverLostData = false;
        EXPECT_FALSE(CloudSyncNotifier::outcomeText(result).contains(QStringLiteral("أُعيد إرسال")));
    }
}

// What the server kept waiting is named under the run's outcome, each on its own line, as the run noted it; an
// access refusal reads as the sentence the run carries.
TEST(CloudSyncOutcomeText, namesWhatTheServerKeptWaiting)
{
    SyncResult result {false, QStringLiteral("Sync incomplete - 2 changes waiting"), 2, 0, SyncFailure::Incomplete};
    result.waitingNotes = {QStringLiteral("تغيير على فاتورة «INV-0001» ينتظر الإرسال: أكبر مما يقبله الخادم (413)"),
                           QStringLiteral("و1 تغييرات أخرى تنتظر الإرسال لأسباب من الخادم")};
    // Splitting first makes contains() compare whole lines, so a note joined to another text on
    // its line would fail.
    const QStringList lines = CloudSyncNotifier::outcomeText(result).split(QLatin1Char('\n'));
    for (const QString& note : result.waitingNotes)
        EXPECT_TRUE(lines.contains(note)) << lines.join(QLatin1Char('\n')).toStdString();

    // The detail must stand in the failure line itself, right after the prefix, in place of a
    // general text for the kind.
    SyncResult denied {false, QStringLiteral("Access denied"), 3, 0, SyncFailure::AccessDenied};
    denied.failureDetail = QStringLiteral("ليس لديك صلاحية لهذا الإجراء.");
    EXPECT_TRUE(
        CloudSyncNotifier::outcomeText(denied).startsWith(QStringLiteral("فشل: ليس لديك صلاحية لهذا الإجراء.")));
}

} // namespace
} // namespace ledrovo
