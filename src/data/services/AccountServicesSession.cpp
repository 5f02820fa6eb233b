/*
 * Answers the session questions of the sync service straight from the authentication and device
 * services, keeping no state of its own.
 */
#include "data/services/AccountServicesSession.h"

#include "data/services/AuthService.h"
#include "data/services/DeviceService.h"

namespace ledrovo
{

AccountServicesSession::AccountServicesSession(AuthService& auth, DeviceService& device)
    : _auth(auth)
    , _device(device)
{
}

QCoro::Task<> AccountServicesSession::restore()
{
    // A session already in memory is kept; the stored one is read only while no access token is
    // held.
    if (!_auth.accessToken())
        co_await _auth.initialize();
}

bool AccountServicesSession::isSignedIn() const
{
    return _auth.accessToken().has_value();
}

QString AccountServicesSession::tenantId() const
{
    return _auth.currentTenant() ? _auth.currentTenant()->id : QString();
}

QCoro::Task<QString> AccountServicesSession::deviceId()
{
    return _device.getDeviceId();
}

} // namespace ledrovo
