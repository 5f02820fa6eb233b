#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace ledrovo
{

// The signed-in account as a sync run sees it: whether a session is held, which business it works in, and which
// installation this is. The sync service knows nothing more of accounts; the program hands in the account
// services (AccountServicesSession), tests may hand in their own.
class AccountSession
{
public:
    virtual ~AccountSession() = default;

    // Loads the session kept from an earlier start when none is loaded yet; does nothing otherwise.
    virtual QCoro::Task<> restore() = 0;
    virtual bool isSignedIn() const = 0;
    // The business the account works in; empty when none is chosen.
    virtual QString tenantId() const = 0;
    // This installation's id, made once and kept for good.
    virtual QCoro::Task<QString> deviceId() = 0;
};

} // namespace ledrovo
