#include "data/sync/PushFailures.h"

#include "data/sync/PushAnswers.h"
#include "data/sync/PushRefusal.h"
#include "data/sync/ReassertedColumns.h"
#include "platform/services/AppLogger.h"

#include <utility>

namespace ledrovo::pushloop
{

void setAside(PushPass& pass, const PendingSync& record, Json localData, Json serverData)
{
    ++pass.run.refusedCount;
    pass.done.append(Bookkeeping {
        record.id, record.entityId, false, std::make_pair(std::move(localData), std::move(serverData)), std::nullopt});
}

namespace
{

// A record the server refused: the member settles it itself (its rows may change, so the rows ahead are read
// again), or it is set aside as a conflict.
QCoro::Task<> settleOrSetAside(PushPass& pass, const PendingSync& record, const HttpException& failure, Json stored)
{
    bool isSettled = false;
    if (pass.member.settleConflict) {
        const PendingSync copy = record;
        Json answer = conflictBody(failure);
        isSettled = co_await pass.member.settleConflict(copy, std::move(answer));
    }
    if (isSettled) {
        pass.done.append(Bookkeeping {record.id, record.entityId, false, std::nullopt, std::nullopt});
        pass.aheadUntil = 0;
        pass.recordAhead.reset();
        co_await dropNextRows(pass);
        co_return;
    }
    AppLogger::w(QStringLiteral("Sync: %1 %2 set aside as a conflict").arg(pass.member.entityType, record.operation),
                 failure);
    if (statusOf(failure) == 404)
        pass.run.refusedAsMissing.append({pass.member.entityType, record.entityId});
    setAside(pass, record, std::move(stored), conflictBody(failure));
}

} // namespace

QCoro::Task<Outcome>
handleFailure(PushPass& pass, const PendingSync& record, SentRecord sent, Json stored, std::optional<Json> sentRow)
{
    const PushMember& member = pass.member;
    const QString& entityType = member.entityType;
    const HttpException& failure = *sent.failure;
    if (!member.traceName.isEmpty()) {
        const std::optional<int> status = failure.statusCode();
        AppLogger::d(QStringLiteral("%1: failure kind %2, status %3: %4")
                         .arg(member.traceName)
                         .arg(int(failure.kind()))
                         .arg(status ? QString::number(*status) : QStringLiteral("null"), failure.message()));
    }
    // A server that does not answer in time ends the run: every later request would wait as long.
    if (failure.kind() == HttpFailureKind::ReceiveTimeout) {
        pass.run.timedOut = true;
        pass.run.pushStopped = true;
        AppLogger::w(QStringLiteral("Sync: %1 push timed out; the run ends").arg(entityType), failure);
        co_return Outcome::Stopped;
    }
    if (member.stopKinds.contains(failure.kind())) {
        pass.run.pushStopped = true;
        AppLogger::w(QStringLiteral("Sync: %1 push stopped").arg(entityType), failure);
        co_return Outcome::Stopped;
    }
    if (sent.answered.operation == createOperation && serverHoldsTheRow(failure, sent.answered)) {
        AppLogger::i(QStringLiteral("Sync: the server already had %1 %2").arg(entityType, record.entityId));
        // The earlier send stored the create without what follows it: its copy is in the answer.
        const Json& answer = failure.response()->body;
        const auto existing = answer.find("existing");
        Json held = existing != answer.end() && existing->is_object() ? *existing : answer;
        co_await reassertMissing(pass.syncDao, pass.http, pass.run, member, record, std::move(held));
        if (!member.traceName.isEmpty())
            AppLogger::d(QStringLiteral("%1: Successfully pushed %2").arg(member.traceName, record.entityId));
        pass.done.append(Bookkeeping {record.id, record.entityId, true, std::nullopt, std::move(sentRow)});
        co_return Outcome::Handled;
    }
    const SentRequest request {sent.answered.operation, sent.answered.entityId, sent.path};
    switch (pushRefusalOf(failure, request, member.dropsRecord)) {
    case PushRefusal::SetAside:
        co_await settleOrSetAside(pass, record, failure, std::move(stored));
        co_return Outcome::Handled;
    case PushRefusal::EndsRun:
        // The session or the access refused: every later request would be refused alike. What was sent is written
        // down, the rest waits, and the run ends on this failure.
        pass.run.pushStopped = true;
        AppLogger::w(
            QStringLiteral("Sync: session or access refused at %1 %2; the run ends").arg(entityType, record.operation),
            failure);
        throw HttpException(failure);
    case PushRefusal::StaysQueued:
        break;
    }
    if (isRedirect(failure))
        noteUnconfirmed(pass.run, QStringLiteral("the server answered with a redirect"));
    else if (const std::optional<int> status = statusOf(failure))
        noteWaiting(pass.run, WaitingRecord {entityType, recordLabel(stored), *status});
    pass.run.heldBackIds.insert(record.entityId);
    AppLogger::w(QStringLiteral("Sync: %1 %2 stays queued").arg(entityType, record.operation), failure);
    co_return Outcome::Handled;
}

} // namespace ledrovo::pushloop
