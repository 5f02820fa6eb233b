/*
 * Hands out one device id, kept in the secure store and cached in memory after the first
 * successful lookup. Concurrent callers wait on a flag and a signal, so a single lookup touches
 * the store at a time.
 */
#include "data/services/DeviceService.h"

#include "platform/services/AppLogger.h"

#include <QCoro/QCoroSignal>
#include <QUuid>

namespace ledrovo
{

DeviceService::DeviceService(std::shared_ptr<SecureStore> store)
    : _store(std::move(store))
{
}

QCoro::Task<QString> DeviceService::getDeviceId()
{
    AppLogger::d(QStringLiteral("DeviceService.getDeviceId: Starting..."));
    // A loop, because several waiters can wake together and one may already have started a new
    // lookup after a failed one.
    while (_lookingUp)
        co_await qCoro(this, &DeviceService::lookupFinished);
    if (_deviceId) {
        AppLogger::d(QStringLiteral("DeviceService.getDeviceId: Using cached ID"));
        co_return QString(*_deviceId);
    }

    _lookingUp = true;
    try {
        AppLogger::d(QStringLiteral("DeviceService.getDeviceId: Reading from storage..."));
        std::optional<QString> stored = co_await _store->read(QString::fromLatin1(deviceIdKey));
        AppLogger::d(QStringLiteral("DeviceService.getDeviceId: Storage read complete, storedId=")
                     + stored.value_or(QStringLiteral("null")));
        if (!stored || stored->isEmpty()) {
            stored = co_await _generateDeviceId();
            co_await _store->write(QString::fromLatin1(deviceIdKey), *stored);
        }
        // Cached only after the store has accepted the id; if the write throws, the next call
        // starts again.
        _deviceId = stored;
    } catch (...) {
        _lookingUp = false;
        Q_EMIT lookupFinished();
        throw;
    }
    // Cleared before the signal, otherwise a woken waiter would see it set and wait again.
    _lookingUp = false;
    Q_EMIT lookupFinished();
    co_return QString(*_deviceId);
}

QCoro::Task<QString> DeviceService::_generateDeviceId()
{
    // The salt is stored on its own and reused, so a retry after a failed id write builds the same
    // id.
    std::optional<QString> salt = co_await _store->read(QString::fromLatin1(deviceSaltKey));
    if (!salt || salt->isEmpty()) {
        salt = QUuid::createUuid().toString(QUuid::WithoutBraces);
        co_await _store->write(QString::fromLatin1(deviceSaltKey), *salt);
    }
    co_return QStringLiteral("ledrovee_") + *salt;
}

} // namespace ledrovo
