#pragma once

#include <QString>
#include <QStringList>

namespace ledrovo
{

// Why a run did not finish; screens turn it into the user's sentence, the message keeps the log's wording.
enum class SyncFailure
{
    None,
    AlreadyRunning,
    Stopped,
    Offline,
    NotSignedIn,
    NoBusiness,
    SessionExpired, // the server refused the session (401)
    AccessDenied, // the server refused this account the business (403)
    NoConnection,
    ServerError, // detail: the answer's status
    ServerTooSlow, // the run ran out of time; the rest stays queued
    ServerUnreachable, // the push stopped at a server that could not be reached; the rest stays queued
    Incomplete, // changes still waiting or refused; the counts say which
    Other, // detail: the user's sentence for the failure, already mapped
};

// The outcome of one sync run; failures inside a run end up here rather than as exceptions.
struct SyncResult
{
    bool success = false;
    QString message {};
    // The tenant's changes still waiting for the server after the run.
    qint64 waitingCount = 0;
    // The tenant's changes the server refused in the run, kept aside as conflicts.
    qint64 refusedCount = 0;
    SyncFailure failure = SyncFailure::None;
    // What the failure's sentence needs: a status number, or the mapped sentence of another failure.
    QString failureDetail {};
    // The server no longer held this business's data (it lost it, or it is another server): the run sent the
    // book's rows to it again and pulled from the beginning.
    bool serverLostData = false;
    // Changes an answer of the server kept waiting in the run (not a refusal of what they hold), named in Arabic,
    // a few at most, and a line for the rest.
    QStringList waitingNotes {};
};

} // namespace ledrovo
