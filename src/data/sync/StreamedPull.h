#pragma once

// A group's pull as its answers arrive (pullGroup): each answer read from its stream of pieces, the rows of a piece
// picked for the group's members on a worker, and gathered rows handed on to the members while the next pieces, and
// the next answer, are read.

#include "data/sync/ChangePages.h"
#include "data/sync/PageBatch.h"
#include "data/sync/SyncedMembers.h"
#include "data/sync/VersionedUpsert.h"
#include "platform/http/JsonObjectStream.h"
#include "platform/services/AppLogger.h"

#include <QHash>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ledrovo
{

// The longest text one row of a pull answer may have: a row of the book is a few kilobytes, and what is longer
// comes from no server of ours.
inline constexpr qsizetype maxPulledRowBytes = 8 * 1024 * 1024;

// The members' rows of one piece of an answer, picked on a worker.
struct PieceRows
{
    QList<QList<Json>> shares {};
    std::optional<Json> version {};
    std::optional<Json> dataId {};
    qsizetype rows = 0;
    // The answer's text the piece was.
    qsizetype bytes = 0;
    // Values of the answer the piece completed, picked or not: what shows the answer moving on.
    qsizetype values = 0;
};

// One group's pull as its answers arrive: the reading of the current answer, and each member's share on its way to
// the database, in the group's order.
struct StreamedPull
{
    StreamedPull(const PullGroup& pullGroup, SyncRun& syncRun)
        : group(pullGroup)
        , run(syncRun)
    {
        for (qsizetype index = 0; index < group.members.size(); ++index) {
            const SyncedMember& member = group.members.at(index);
            memberOfType.insert(member.entityType, index);
            if (!member.snapshotKey.empty())
                memberOfKey.emplace(member.snapshotKey, index);
        }
    }

    // A new answer, to the pull asked from `sinceVersion`.
    void startAnswer(qint64 sinceVersion)
    {
        since = sinceVersion;
        reader = std::make_unique<JsonObjectStream>(maxPulledRowBytes);
        version.reset();
        rows = 0;
        shares = QList<QList<Json>>(group.members.size());
        waiting = 0;
        waitingBytes = 0;
    }

    // The rows of a piece's values, for each member (worker side: reads nothing that changes while it runs).
    PieceRows pick(std::vector<JsonStreamValue> values) const
    {
        PieceRows picked;
        picked.shares.resize(group.members.size());
        picked.values = qsizetype(values.size());
        for (JsonStreamValue& value : values) {
            if (value.key == "current_version") {
                picked.version = std::move(value.value);
                continue;
            }
            if (value.key == "server_data_id") {
                picked.dataId = std::move(value.value);
                continue;
            }
            const auto snapshot = memberOfKey.find(value.key);
            const bool isRead = group.snapshot ? snapshot != memberOfKey.end() : value.key == "changes";
            if (!isRead)
                continue;
            if (!value.isElement) {
                // Not a list: null counts as empty, anything else fails as a whole answer would.
                Json member = Json::object();
                member[value.key] = std::move(value.value);
                serverjson::listOf(member, value.key.c_str());
                continue;
            }
            if (group.snapshot) {
                Json change = Json::object();
                change["operation"] = "update";
                change["payload"] = std::move(value.value);
                picked.shares[snapshot->second].append(std::move(change));
                ++picked.rows;
                continue;
            }
            serverjson::requireObject(value.value, "A change entry");
            const auto type = value.value.find("entity_type");
            if (type == value.value.end() || !type->is_string()) {
                if (group.typeRequired)
                    throw serverjson::ServerDataError("A change entry has no \"entity_type\"");
                continue;
            }
            const auto member = memberOfType.constFind(fromUtf8(type->get<std::string>()));
            if (member == memberOfType.cend())
                continue;
            picked.shares[*member].append(std::move(value.value));
            ++picked.rows;
        }
        return picked;
    }

    // The rows gathered and not handed on yet, taken from the pull.
    struct Gathered
    {
        QList<QList<Json>> shares {};
        qsizetype rows = 0;
        qsizetype bytes = 0;
    };

    Gathered takeGathered()
    {
        return Gathered {std::exchange(shares, QList<QList<Json>>(group.members.size())),
                         std::exchange(waiting, 0),
                         std::exchange(waitingBytes, 0)};
    }

    // Hands the members the rows, in the group's order (parents first), each share with its part of the text it came
    // as.
    QCoro::Task<> passOn(Gathered gathered)
    {
        for (qsizetype index = 0; index < gathered.shares.size(); ++index) {
            if (gathered.shares[index].isEmpty())
                continue;
            QList<Json> share = std::move(gathered.shares[index]);
            gathered.shares[index] = QList<Json>();
            const qsizetype bytes
                = gathered.rows > 0 ? qsizetype(double(gathered.bytes) * share.size() / gathered.rows) : 0;
            QCoro::Task<> taking = sinks[size_t(index)]->take(std::move(share), bytes);
            co_await std::move(taking);
        }
    }

    // Starts handing on what has gathered once the hand-on before is done: its rows are read and written while the
    // answer's next pieces, or the next answer, are read. One hand-on at a time keeps the members' order and the
    // memory bounded. With `progress` (the answer is read whole), the answer's progress is added to the batch after
    // its rows.
    QCoro::Task<> startPassingOn(std::optional<PageNote> progress = std::nullopt)
    {
        QCoro::Task<> before = finishWriting(passing);
        co_await std::move(before);
        passing.emplace(passOnThen(takeGathered(), std::move(progress)));
    }

    // Waits for every hand-on; throws what failed.
    QCoro::Task<> passed()
    {
        QCoro::Task<> last = finishWriting(passing);
        co_await std::move(last);
    }

    // The pull failed: waits for the hand-on under way whatever becomes of it, so that nothing reads the pull after.
    QCoro::Task<> settlePassing()
    {
        try {
            QCoro::Task<> before = finishWriting(passing);
            co_await std::move(before);
        } catch (const std::exception& error) {
            AppLogger::w(QStringLiteral("Sync: rows of a failed pull were not handed on"), error);
        } catch (...) {
            AppLogger::w(QStringLiteral("Sync: rows of a failed pull were not handed on"));
        }
    }

    // Hands on the rows, then adds the progress of the answer they end, if any, to the batch.
    QCoro::Task<> passOnThen(Gathered gathered, std::optional<PageNote> progress)
    {
        QCoro::Task<> handing = passOn(std::move(gathered));
        co_await std::move(handing);
        if (progress) {
            QCoro::Task<> adding = batch->add(std::move(*progress));
            co_await std::move(adding);
        }
    }

    const PullGroup& group;
    SyncRun& run;
    QHash<QString, qsizetype> memberOfType {};
    std::map<std::string, qsizetype> memberOfKey {};
    std::vector<std::unique_ptr<PulledChanges>> sinks {};
    // The batch the members' rows are written in.
    std::shared_ptr<PageBatch> batch {};

    // The current answer.
    qint64 since = 0;
    std::unique_ptr<JsonObjectStream> reader {};
    std::optional<qint64> version {};
    qint64 rows = 0;
    QList<QList<Json>> shares {};
    qsizetype waiting = 0;
    qsizetype waitingBytes = 0;
    // The rows gathered before, on their way to the members (startPassingOn).
    std::optional<QCoro::Task<>> passing {};
};

} // namespace ledrovo
