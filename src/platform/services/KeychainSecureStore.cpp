/*
 * Holds a map of strings in memory and mirrors it as one JSON object in one keyring entry. Reads,
 * writes and removals first await _ensureLoaded, which fills the map; changes then go through
 * _persist, which rewrites the whole entry. A caller that finds a load or save running waits for
 * its signal and then checks the state again, so these jobs never overlap their own kind.
 */
#include "platform/services/KeychainSecureStore.h"

#include "platform/services/AppLogger.h"

#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <qt6keychain/keychain.h>

namespace ledrovo
{

namespace
{

QCoro::Task<> finish(QKeychain::Job& job)
{
    // The job is a local of the awaiting coroutine, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

SecureStoreException failure(const char* what, const QKeychain::Job& job)
{
    return SecureStoreException(std::string("Secure store: ") + what + " failed: " + job.errorString().toStdString());
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, QString entry)
    : _service(std::move(service))
    , _entry(std::move(entry))
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    co_await _ensureLoaded();
    const auto found = _entries.constFind(key);
    if (found == _entries.constEnd())
        co_return std::nullopt;
    co_return QString(*found); // a copy: QCoro 0.8 moves from an lvalue given to co_return
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    // Loading comes first: saving a map that was never filled would replace the stored entry with
    // this key alone.
    co_await _ensureLoaded();
    _entries.insert(key, value);
    co_await _persist();
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    co_await _ensureLoaded();
    // An absent key leaves the map unchanged, so no keyring write is needed.
    if (_entries.remove(key) == 0)
        co_return;
    co_await _persist();
}

QCoro::Task<> KeychainSecureStore::clear()
{
    QKeychain::DeletePasswordJob job(_service);
    job.setKey(_entry);
    co_await finish(job);
    // A missing entry is already the state asked for, so it counts as success.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        throw failure("delete", job);
    _entries.clear();
    _loaded = true;
}

QCoro::Task<> KeychainSecureStore::_ensureLoaded()
{
    // A loop, because the load a caller waited for may have failed; _loaded is then still false
    // and the waiter starts a read of its own.
    while (!_loaded) {
        if (_loading) {
            co_await qCoro(this, &KeychainSecureStore::loadFinished);
            continue;
        }
        _loading = true;
        QKeychain::ReadPasswordJob job(_service);
        job.setKey(_entry);
        co_await finish(job);
        // Lowered before loadFinished is emitted, or a woken waiter would see a load still running
        // and wait for a signal that has already passed.
        _loading = false;
        if (job.error() == QKeychain::EntryNotFound) {
            _loaded = true;
        } else if (job.error() != QKeychain::NoError) {
            // Emitted before the throw as well, so that waiters are not left suspended.
            Q_EMIT loadFinished();
            throw failure("read", job);
        } else {
            const QJsonDocument document = QJsonDocument::fromJson(job.textData().toUtf8());
            if (!document.isObject()) {
                // Unreadable content cannot be used by anyone; start afresh rather than lock the user out.
                AppLogger::e(QStringLiteral(
                    "Secure store: the stored entry is not a JSON object; starting with an empty store"));
            }
            const QJsonObject object = document.object();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                if (it.value().isString())
                    _entries.insert(it.key(), it.value().toString());
            }
            _loaded = true;
        }
        Q_EMIT loadFinished();
    }
}

QCoro::Task<> KeychainSecureStore::_persist()
{
    // Numbers this change. If changes 2 and 3 arrive while 1 is being saved, both wait; the first
    // to wake writes the map with writing = 3, and the other then finds _savedGeneration at 3 and
    // returns without a write.
    const quint64 generation = ++_changeGeneration;
    while (_savedGeneration < generation) {
        if (_saving) {
            co_await qCoro(this, &KeychainSecureStore::saveFinished);
            continue;
        }
        _saving = true;
        // Taken together with the map's contents, before the wait: a change made during the write
        // is not in it and must not count as saved.
        const quint64 writing = _changeGeneration;
        QJsonObject object;
        for (auto it = _entries.constBegin(); it != _entries.constEnd(); ++it)
            object.insert(it.key(), it.value());
        QKeychain::WritePasswordJob job(_service);
        job.setKey(_entry);
        job.setTextData(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
        co_await finish(job);
        _saving = false;
        if (job.error() != QKeychain::NoError) {
            Q_EMIT saveFinished();
            // The change stays in _entries, so a later successful write still carries it.
            throw failure("write", job);
        }
        _savedGeneration = std::max(_savedGeneration, writing);
        Q_EMIT saveFinished();
    }
}

} // namespace ledrovo
