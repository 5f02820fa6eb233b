#pragma once

// Services the root scope holds once for the program; tests override them with services over their own stores.
//
//     const QString deviceId = co_await container.read(deviceServiceProvider)->getDeviceId();

#include "data/services/DeviceService.h"
#include "platform/state/Providers.h"

#include <memory>

namespace ledrovo
{

// The installation's id, kept in the program's secure store.
inline const Provider<std::shared_ptr<DeviceService>> deviceServiceProvider([](Ref&) {
    return std::make_shared<DeviceService>(SecureStore::shared());
});

} // namespace ledrovo
