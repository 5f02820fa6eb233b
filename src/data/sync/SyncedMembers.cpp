#include "data/sync/SyncedMembers.h"

#include <QHash>

namespace ledrovo
{

QCoro::Task<> pullGroup(AppDatabase& database, HttpClient& http, SyncRun& run, const PullGroup& group)
{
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
