#pragma once

#include "data/sync/AccountSession.h"

namespace ledrovo
{

class AuthService;
class DeviceService;

// The program's account session for the sync service: the signed-in account of the authentication service and
// the installation id of the device service. Both must outlive it.
class AccountServicesSession : public AccountSession
{
public:
    AccountServicesSession(AuthService& auth, DeviceService& device);

    QCoro::Task<> restore() override;
    bool isSignedIn() const override;
    QString tenantId() const override;
    QCoro::Task<QString> deviceId() override;

private:
    AuthService& _auth;
    DeviceService& _device;
};

} // namespace ledrovo
