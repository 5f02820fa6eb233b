#include "data/sync/SyncedMembers.h"

#include <QHash>

namespace ledrovo
{

QCoro::Task<QHash<QString, QList<Json>>> snapshotShares(Json answer, QList<QPair<QString, std::string>> keys)
{
    auto sharing = [answer = std::move(answer), keys = std::move(keys)]() mutable {
        QHash<QString, QList<Json>> shares;
        for (const auto& [entityType, key] : keys) {
            serverjson::listOf(answer, key.c_str());
            const auto found = answer.find(key);
            if (found == answer.end() || found->is_null())
                continue;
            QList<Json>& changes = shares[entityType];
            for (Json& row : *found) {
                Json change = Json::object();
                change["operation"] = "update";
                change["payload"] = std::move(row);
                changes.append(std::move(change));
            }
        }
        // The rest of the answer is let go here too.
        answer = Json();
        return shares;
    };
    co_return co_await runInWorker(std::move(sharing));
}

QCoro::Task<> pullGroup(AppDatabase& database, HttpClient& http, SyncRun& run, const PullGroup& group)
{
    if (group.snapshot) {
        Json answer = co_await requestPull(http, run, group.entityTypes);
        QList<QPair<QString, std::string>> keys;
        for (const SyncedMember& member : group.members)
            keys.append({member.entityType, member.snapshotKey});
        QHash<QString, QList<Json>> shares = co_await snapshotShares(std::move(answer), std::move(keys));
        for (const SyncedMember& member : group.members) {
            QList<Json> share = shares.take(member.entityType);
            co_await member.applyChanges(database, run.tenantId, std::move(share));
        }
        co_return;
    }
    QList<Json> changes = co_await requestChanges(http, run, group.entityTypes, group.typeRequired);
    // Each member's share, in the order the server gave them; moved, not copied, and on a worker: a pull of
    // thousands of changes takes the window's thread longer than a frame.
    auto sharing = [changes = std::move(changes)]() mutable {
        QHash<QString, QList<Json>> shares;
        for (Json& change : changes) {
            const QString type = fromUtf8(change["entity_type"].get<std::string>());
            shares[type].append(std::move(change));
        }
        return shares;
    };
    QHash<QString, QList<Json>> shares = co_await runInWorker(std::move(sharing));
    for (const SyncedMember& member : group.members) {
        QList<Json> share = shares.take(member.entityType);
        co_await member.applyChanges(database, run.tenantId, std::move(share));
        if (member.pullList)
            co_await member.pullList(database, http, run);
    }
}

} // namespace ledrovo
