/*
 * Runs the manual sync and the two backups and words their results in Arabic. The manual sync
 * leaves its sentence in the state, while each backup returns a notice to its caller. The sync and
 * the cloud backup share the busy flag, raised before the wait and lowered after it; the local
 * backup does not touch the state. Each action catches standard exceptions around its wait, so
 * such a failure reaches the user as text. The static functions only turn a status, a result or a
 * time into words.
 */
#include "providers/sync/CloudSyncNotifier.h"

#include "data/errors/ErrorMessages.h"
#include "platform/services/AppLogger.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"

#include <QCoreApplication>
#include <QPointer>

namespace ledrovo
{

namespace
{

// Translations are looked up by this context, so changing it would lose them and show the source
// texts.
QString cloudSyncNotifierText(const char* source)
{
    return QCoreApplication::translate("CloudSyncScreen", source);
}

} // namespace

CloudSyncNotifier::CloudSyncNotifier(std::shared_ptr<SyncService> sync, std::shared_ptr<AppDatabase> database)
    : StateNotifier(CloudSyncState {})
    , _sync(std::move(sync))
    , _database(std::move(database))
{
}

void CloudSyncNotifier::clearMessage()
{
    // The state is copied and only the message dropped, so a run under way keeps its busy flag.
    CloudSyncState next = state();
    next.syncMessage.reset();
    setState(next);
}

QCoro::Task<> CloudSyncNotifier::performSync()
{
    // Nothing is awaited between this test and setting the flag, so a second call during a run
    // returns at once and leaves the state alone. The flag raised by startCloudBackup stops it
    // too.
    if (state().isSyncing)
        co_return;
    // The fresh state also drops the message of the previous run.
    setState(CloudSyncState {true, std::nullopt});
    // The notifier may be destroyed while the sync runs. The pointer then turns null and the state
    // is left alone, while the local share keeps the service alive to the end of the wait.
    const QPointer<CloudSyncNotifier> self(this);
    std::shared_ptr<SyncService> sync = _sync;
    QString message;
    try {
        const SyncResult result = co_await sync->sync();
        message = outcomeText(result);
    } catch (const std::exception& error) {
        // The exception's details go to the log; the user gets a fixed sentence.
        AppLogger::e(QStringLiteral("Manual sync failed"), error);
        message = cloudSyncNotifierText("فشل: حدث خطأ أثناء المزامنة");
    }
    if (self)
        setState(CloudSyncState {false, message});
}

QCoro::Task<CloudSyncNotice> CloudSyncNotifier::startCloudBackup()
{
    // Copying the state, rather than building a new one as performSync does, is what keeps the
    // message card.
    CloudSyncState busy = state();
    busy.isSyncing = true;
    setState(busy);
    const QPointer<CloudSyncNotifier> self(this);
    std::shared_ptr<SyncService> sync = _sync;
    CloudSyncNotice notice;
    try {
        const SyncResult result = co_await sync->forceSync();
        notice = result.success
            ? CloudSyncNotice {cloudSyncNotifierText("تم النسخ الاحتياطي بنجاح ✓"), false, 4000}
            : CloudSyncNotice {cloudSyncNotifierText("فشل النسخ الاحتياطي: ") + failureText(result), true, 4000};
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Cloud backup failed"), error);
        notice = CloudSyncNotice {cloudSyncNotifierText("حدث خطأ أثناء النسخ الاحتياطي"), true, 4000};
    }
    if (self) {
        // The state is read again after the wait instead of reusing busy: the message may have
        // been cleared meanwhile, and the old copy would bring it back.
        CloudSyncState done = state();
        done.isSyncing = false;
        setState(done);
    }
    co_return notice;
}

QCoro::Task<CloudSyncNotice> CloudSyncNotifier::startLocalBackup()
{
    std::shared_ptr<AppDatabase> database = _database;
    try {
        const QString path = co_await database->createBackup();
        // The path is set left to right so that its parts keep their order inside the Arabic text.
        co_return CloudSyncNotice {cloudSyncNotifierText("تم حفظ النسخة الاحتياطية:") + QLatin1Char('\n')
                                       + BidiText::leftToRight(path),
                                   false,
                                   5000};
    } catch (const std::exception& error) {
        co_return CloudSyncNotice {cloudSyncNotifierText("فشل النسخ الاحتياطي: ")
                                       + ErrorMessages::report(QStringLiteral("Local backup failed"), error),
                                   true,
                                   4000};
    }
}

CloudSyncNotice CloudSyncNotifier::restoreNotice()
{
    return CloudSyncNotice {cloudSyncNotifierText("ميزة الاستعادة قيد التطوير"), false, 4000};
}

SyncIndicator CloudSyncNotifier::indicatorFor(const SyncStatus& status)
{
    // With 3 sent and 10 waiting the text ends in "أُرسل 3 من 10". Progress with nothing waiting
    // falls through to the plain syncing text.
    if (status.isSyncing && status.pushProgress && status.pushProgress->waiting > 0)
        return {SyncIndicatorTone::Syncing,
                cloudSyncNotifierText("جاري المزامنة... أُرسل %1 من %2")
                    .arg(status.pushProgress->sent)
                    .arg(status.pushProgress->waiting)};
    if (status.isSyncing)
        return {SyncIndicatorTone::Syncing, cloudSyncNotifierText("جاري المزامنة...")};
    if (!status.isOnline)
        return {SyncIndicatorTone::Offline, cloudSyncNotifierText("وضع عدم الاتصال")};
    // Conflicts outrank pending changes: with 1 conflict and 5 pending, the indicator speaks of
    // the conflict.
    if (status.conflictCount >= 1)
        return {SyncIndicatorTone::Conflicts, cloudSyncNotifierText("يوجد تعارضات")};
    if (status.pendingCount >= 1)
        return {SyncIndicatorTone::Pending, cloudSyncNotifierText("تغييرات معلقة")};
    // In step only once a run of this business finished with nothing left behind: failed runs never
    // write the time of the last sync.
    if (!status.lastSyncTime)
        return {SyncIndicatorTone::Pending, cloudSyncNotifierText("لم تتم المزامنة بعد")};
    return {SyncIndicatorTone::Synced, cloudSyncNotifierText("متزامن")};
}

QString CloudSyncNotifier::failureText(const SyncResult& result)
{
    // There is no default case, so a compiler that checks enum switches can point out a failure
    // added without a sentence. The cases that break use the result's own detail, or a general
    // sentence when it is empty.
    switch (result.failure) {
    case SyncFailure::AlreadyRunning:
        return cloudSyncNotifierText("المزامنة جارية بالفعل");
    case SyncFailure::Stopped:
        return cloudSyncNotifierText("توقفت المزامنة");
    case SyncFailure::Offline:
        return cloudSyncNotifierText("الجهاز غير متصل بالإنترنت");
    case SyncFailure::NotSignedIn:
        return cloudSyncNotifierText("لم يتم تسجيل الدخول");
    case SyncFailure::NoBusiness:
        return cloudSyncNotifierText("لم يتم اختيار نشاط تجاري");
    case SyncFailure::SessionExpired:
        return cloudSyncNotifierText("انتهت الجلسة، يرجى تسجيل الدخول مرة أخرى");
    case SyncFailure::NoConnection:
        return cloudSyncNotifierText("تعذّر الاتصال بالخادم، تحقق من الإنترنت");
    case SyncFailure::ServerError:
        return cloudSyncNotifierText("خطأ في الخادم (%1)").arg(result.failureDetail);
    case SyncFailure::ServerTooSlow:
        return cloudSyncNotifierText("لم تكتمل المزامنة: لم يُجب الخادم في الوقت المحدد");
    case SyncFailure::ServerUnreachable:
        return cloudSyncNotifierText("لم تكتمل المزامنة: تعذّر الوصول إلى الخادم");
    case SyncFailure::Incomplete:
        return cloudSyncNotifierText("لم تكتمل المزامنة");
    // The server's refusal, already worded for the user (its access refusal among them).
    case SyncFailure::AccessDenied:
    case SyncFailure::Other:
    case SyncFailure::None:
        break;
    }
    // An already mapped sentence, bounded: whatever a failure quotes, the label shows its start only.
    return result.failureDetail.isEmpty() ? cloudSyncNotifierText("حدث خطأ أثناء المزامنة")
                                          : ErrorMessages::bounded(result.failureDetail);
}

QString CloudSyncNotifier::outcomeText(const SyncResult& result)
{
    // Told whichever way the run ended: the book's rows go to the server again.
    const QString lostData = result.serverLostData ? QLatin1Char('\n')
            + cloudSyncNotifierText("الخادم لا يحمل بيانات هذا النشاط كلها (فقد بياناته أو هو خادم آخر)؛ "
                                    "أُعيد إرسال بيانات الدفتر إليه")
                                                   : QString();
    // A successful run ends here; the counts and notes below are added to failed runs only.
    if (result.success)
        return cloudSyncNotifierText("تمت المزامنة بنجاح ✓") + lostData;
    QString outcome = cloudSyncNotifierText("فشل: ") + failureText(result) + lostData;
    // Each count gets a line only when above zero: 4 waiting and 0 refused add the single line
    // "تغييرات بانتظار الإرسال: 4".
    if (result.waitingCount > 0)
        outcome += QLatin1Char('\n') + cloudSyncNotifierText("تغييرات بانتظار الإرسال: %1").arg(result.waitingCount);
    if (result.refusedCount > 0)
        outcome += QLatin1Char('\n')
            + cloudSyncNotifierText("تغييرات رفضها الخادم واحتُفظ بها كتعارضات: %1").arg(result.refusedCount);
    for (const QString& note : result.waitingNotes)
        outcome += QLatin1Char('\n') + ErrorMessages::bounded(note);
    return outcome;
}

QString CloudSyncNotifier::formatLastSync(const QDateTime& time, const QDateTime& now)
{
    // Whole minutes, the rest cut off: 59 seconds give 0 and read "الآن", as does a time later
    // than now, whose difference is negative. 90 minutes read as 1 hour, 23 hours 59 minutes as 23
    // hours, and from 24 hours on the date is shown.
    const qint64 minutes = time.secsTo(now) / 60;
    if (minutes < 1)
        return cloudSyncNotifierText("الآن");
    if (minutes < 60)
        return cloudSyncNotifierText("منذ %1 دقيقة").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return cloudSyncNotifierText("منذ %1 ساعة").arg(hours);
    return Formatters::dateTime(time, QStringLiteral("yyyy/MM/dd HH:mm"));
}

} // namespace ledrovo
