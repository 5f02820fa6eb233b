#pragma once

#include <QHash>
#include <QString>

namespace cloudserver
{

// The failed log-ins one key (an e-mail address, a client address) may still make: a bucket of
// `capacity` tries that regains one try every `refillMs`. An attempt takes its try before its
// password is checked, so attempts sent in parallel draw on the same bucket instead of each waiting
// on its own; an attempt that succeeds gives its try back. Times are milliseconds of a steady clock.
class LoginBudget
{
public:
    LoginBudget(int capacity, qint64 refillMs, qsizetype maxTrackedKeys);

    // Takes one try of the key; false, taking nothing, when its tries are spent.
    bool take(const QString& key, qint64 nowMs);
    void giveBack(const QString& key, qint64 nowMs);
    // The key starts again with a full bucket.
    void forget(const QString& key) { _buckets.remove(key); }
    // Drops the buckets that have refilled, which behave as untracked keys.
    void purge(qint64 nowMs);

private:
    struct Bucket
    {
        int tries = 0;
        qint64 refilledAtMs = 0;
    };

    void _refill(Bucket& bucket, qint64 nowMs) const;

    int _capacity;
    qint64 _refillMs;
    qsizetype _maxTrackedKeys;
    QHash<QString, Bucket> _buckets;
};

} // namespace cloudserver
