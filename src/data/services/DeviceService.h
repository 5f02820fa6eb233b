#pragma once

#include "platform/services/SecureStore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace ledrovo
{

// A stable id of this installation ("ledrovee_" and a UUID), kept in the secure store for good. The root scope
// holds the program's one instance (deviceServiceProvider). UI thread only.
class DeviceService : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* deviceIdKey = "ledrovee_device_id";
    static constexpr const char* deviceSaltKey = "ledrovee_device_salt";

    explicit DeviceService(std::shared_ptr<SecureStore> store);

    // Two first calls at the same moment share one lookup and get the same id.
    QCoro::Task<QString> getDeviceId();

Q_SIGNALS:
    void lookupFinished();

private:
    QCoro::Task<QString> _generateDeviceId();

    std::shared_ptr<SecureStore> _store;
    std::optional<QString> _deviceId;
    bool _lookingUp = false;
};

} // namespace ledrovo
