/*
 * Turns the way a sync run ended into what the log and the screens get. An escaped exception is
 * rethrown and sorted by type, HTTP status and failure kind; each branch logs it, then builds its
 * result through one shared helper that bounds the message and leaves both counts at zero. The
 * texts about waiting records are built apart from that, from a count or from what the run
 * gathered. Nothing here keeps state between calls.
 */
#include "data/sync/SyncResults.h"

#include "data/errors/ErrorMessages.h"
#include "data/sync/PushRefusal.h"
#include "platform/http/HttpException.h"
#include "platform/services/AppLogger.h"

namespace ledrovo::syncresults
{

namespace
{

// The most of a failure's own text the log keeps: a server can put megabytes into what a failure quotes.
constexpr qsizetype loggedLimit = 2000;

QString describe(const std::exception& error)
{
    return ErrorMessages::bounded(QString::fromUtf8(error.what()), loggedLimit);
}

} // namespace

// The fields are filled by position, so their order in SyncResult matters. An outcome with waiting
// or refused counts to report has to build its own SyncResult, as the run's steps do.
SyncResult failure(SyncFailure kind, const QString& message, const QString& detail)
{
    return SyncResult {false, ErrorMessages::bounded(message), 0, 0, kind, detail};
}

// Zero takes the plural too: "0 changes waiting" is what a push that stopped with nothing waiting
// or refused reports.
QString waitingText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 change waiting") : QStringLiteral("%1 changes waiting").arg(count);
}

// `error` must hold an exception, since rethrowing a null pointer is undefined.
SyncResult failureResult(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& http) {
        // Empty when the failure carries no status; the comparisons with 401 and 403 are then
        // false and the failure's kind decides.
        const std::optional<int> status = http.statusCode();
        if (status == 401) {
            AppLogger::e(QStringLiteral("Sync failed: not authenticated"), http);
            return failure(SyncFailure::SessionExpired,
                           QStringLiteral("Authentication failed - please login again"),
                           ErrorMessages::forUser(http));
        }
        if (status == 403) {
            AppLogger::e(QStringLiteral("Sync failed: access denied"), http);
            return failure(SyncFailure::AccessDenied,
                           QStringLiteral("Access denied - this account may not sync this business"),
                           ErrorMessages::forUser(http));
        }
        if (http.kind() == HttpFailureKind::ConnectionError || http.kind() == HttpFailureKind::ConnectionTimeout) {
            AppLogger::w(QStringLiteral("Sync failed: no connection"), http);
            return failure(SyncFailure::NoConnection, QStringLiteral("Connection failed - check internet"));
        }
        if (http.kind() == HttpFailureKind::AnswerCutShort) {
            AppLogger::w(QStringLiteral("Sync failed: an answer was cut short"), http);
            return failure(SyncFailure::Other,
                           QStringLiteral("Sync failed: an answer was cut short"),
                           ErrorMessages::syncAnswerCutShort());
        }
        // A redirect says what it is; other statuses go by their number.
        const bool isRedirect = status && *status >= 300 && *status < 400;
        // A 503 gives the detail "503" and ends as ServerError; a 302, or a failure with no
        // status, gives the exception's own message and ends as Other.
        const QString detail = status && !isRedirect ? QString::number(*status) : http.message();
        AppLogger::e(QStringLiteral("Sync failed: ") + detail);
        if (status && !isRedirect)
            return failure(SyncFailure::ServerError, QStringLiteral("Server error: ") + detail, detail);
        return failure(SyncFailure::Other, QStringLiteral("Server error: ") + detail, ErrorMessages::forUser(http));
    } catch (const std::exception& other) {
        AppLogger::e(QStringLiteral("Sync failed: ") + describe(other));
        return failure(SyncFailure::Other,
                       QStringLiteral("Sync failed: ") + QString::fromUtf8(other.what()),
                       ErrorMessages::forUser(other));
    } catch (...) {
        // Reached by exceptions not derived from std::exception, which have no what() to quote.
        AppLogger::e(QStringLiteral("Sync failed"), error);
        return failure(SyncFailure::Other,
                       QStringLiteral("Sync failed: ") + AppLogger::describe(error),
                       ErrorMessages::forUser(error));
    }
}

QStringList waitingNotesOf(const SyncRun& run)
{
    QStringList notes;
    for (const WaitingRecord& record : run.namedWaiting)
        notes.append(waitingNote(record));
    // With 5 records waiting and 3 named, the last line speaks of 2 more; when all are named, no
    // such line is added.
    const qint64 unnamed = run.waitingOnServer - run.namedWaiting.size();
    if (unnamed > 0)
        notes.append(QStringLiteral("و%1 تغييرات أخرى تنتظر الإرسال لأسباب من الخادم").arg(unnamed));
    return notes;
}

} // namespace ledrovo::syncresults
