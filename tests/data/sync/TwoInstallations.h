#pragma once

// Two installations (two database files) signed in to one account on the stand-in server, for the tests that move
// a business's records between them.

#include "SyncInstallation.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{

// Registers the test account on the server and signs both installations in to it; answers the business's id.
inline QString signInBoth(testsupport::CloudServerProcess& server, SyncInstallation& first, SyncInstallation& second)
{
    server.registerAccount(accountEmail);
    first.logIn(accountEmail);
    second.logIn(accountEmail);
    return first.tenantId();
}

class TwoInstallations : public ::testing::Test
{
protected:
    void SetUp() override { tenantId = signInBoth(server, first, second); }

    // The first installation syncs, then the second, `rounds` times over; every run must succeed.
    void syncBoth(int rounds = 2)
    {
        for (int round = 0; round < rounds; ++round) {
            for (SyncInstallation* installation : {&first, &second}) {
                const SyncResult result = installation->sync();
                ASSERT_TRUE(result.success) << result.message.toStdString();
            }
        }
    }

    testsupport::CloudServerProcess server;
    SyncInstallation first {server.baseUrl()};
    SyncInstallation second {server.baseUrl()};
    QString tenantId;
};

// The same two, the first talking to the server through a proxy that passes everything until a test tells it to hold,
// cut or refuse; `Base` is the test framework's fixture (a parameterised one for a table of cases).
template <typename Base = ::testing::Test>
class ProxiedInstallations : public Base
{
protected:
    void SetUp() override { tenantId = signInBoth(server, first, second); }

    testsupport::CloudServerProcess server;
    testsupport::FaultProxy proxy {server.port()};
    SyncInstallation first {proxy.baseUrl()};
    SyncInstallation second {server.baseUrl()};
    QString tenantId;
};

} // namespace ledrovo::testing
