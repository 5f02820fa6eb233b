#include "LoginBudget.h"

#include <algorithm>

namespace cloudserver
{

LoginBudget::LoginBudget(int capacity, qint64 refillMs, qsizetype maxTrackedKeys)
    : _capacity(std::max(1, capacity))
    , _refillMs(std::max<qint64>(1, refillMs))
    , _maxTrackedKeys(maxTrackedKeys)
{
}

void LoginBudget::_refill(Bucket& bucket, qint64 nowMs) const
{
    const qint64 regained = (nowMs - bucket.refilledAtMs) / _refillMs;
    if (regained <= 0)
        return;
    if (bucket.tries + regained >= _capacity) {
        bucket.tries = _capacity;
        bucket.refilledAtMs = nowMs;
        return;
    }
    bucket.tries += static_cast<int>(regained);
    bucket.refilledAtMs += regained * _refillMs;
}

bool LoginBudget::take(const QString& key, qint64 nowMs)
{
    auto found = _buckets.find(key);
    if (found == _buckets.end()) {
        // Keys tried at random must not grow the table without end: past the cap a new key is not
        // tracked until the next purge (the other budget of the attempt still applies).
        if (_buckets.size() >= _maxTrackedKeys)
            return true;
        found = _buckets.insert(key, Bucket {_capacity, nowMs});
    }
    _refill(*found, nowMs);
    if (found->tries <= 0)
        return false;
    found->tries -= 1;
    return true;
}

void LoginBudget::giveBack(const QString& key, qint64 nowMs)
{
    const auto found = _buckets.find(key);
    if (found == _buckets.end())
        return;
    _refill(*found, nowMs);
    found->tries = std::min(_capacity, found->tries + 1);
}

void LoginBudget::purge(qint64 nowMs)
{
    for (auto bucket = _buckets.begin(); bucket != _buckets.end();) {
        _refill(*bucket, nowMs);
        if (bucket->tries >= _capacity)
            bucket = _buckets.erase(bucket);
        else
            ++bucket;
    }
}

} // namespace cloudserver
