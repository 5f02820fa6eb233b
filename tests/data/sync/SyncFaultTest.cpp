// Two installations of one business against the stand-in behind a proxy that cuts one request of a
// sync run, at every position of the run. After the cut, clean runs must leave both books equal in
// every business column, ids included, with nothing lost, doubled or set aside.

#include "BookComparison.h"
#include "SampleBook.h"
#include "SyncInstallation.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::FaultProxy;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

struct FaultCase
{
    const char* name;
    FaultProxy::Cut cut;
    bool serverDies;
};

// Every position of a run is cut in a test of its own: a run of the book below makes fewer requests than
// this, which the first position's test checks.
constexpr int positionsCovered = 41;

class SyncFault : public ::testing::TestWithParam<std::tuple<FaultCase, int>>
{
protected:
    // One stand-in and one proxy for every case: each case opens a business of its own on it, and the proxy's
    // cut is what fails, never the stand-in itself.
    static void SetUpTestSuite()
    {
        server = std::make_unique<CloudServerProcess>();
        proxy = std::make_unique<FaultProxy>(server->port());
    }
    static void TearDownTestSuite()
    {
        proxy.reset();
        server.reset();
    }
    // A case that stopped half-way leaves no cut waiting and no dead server behind.
    void SetUp() override
    {
        ASSERT_NE(proxy, nullptr) << "the stand-in did not start";
        proxy->heal();
    }

    // A business of its own on the shared server, with two signed-in installations behind the proxy.
    struct Business
    {
        QString tenantId;
        std::unique_ptr<SyncInstallation> first;
        std::unique_ptr<SyncInstallation> second;
    };

    static Business openBusiness()
    {
        static int opened = 0;
        const QString email = QStringLiteral("owner%1@example.com").arg(++opened);
        server->registerAccount(email);
        Business business;
        business.first = std::make_unique<SyncInstallation>(proxy->baseUrl());
        business.second = std::make_unique<SyncInstallation>(proxy->baseUrl());
        business.first->logIn(email);
        business.second->logIn(email);
        business.tenantId = business.first->tenantId();
        return business;
    }

    // Clean runs on both sides until both finish with nothing left; false when four rounds do not get there.
    static bool settle(Business& business, std::string& trace)
    {
        for (int round = 0; round < 4; ++round) {
            const SyncResult first = business.first->sync();
            const SyncResult second = business.second->sync();
            trace += "round " + std::to_string(round) + ": " + first.message.toStdString() + " / "
                + second.message.toStdString() + "\n";
            if (first.success && second.success) {
                const SyncResult again = business.first->sync();
                return again.success;
            }
        }
        return false;
    }

    static inline std::unique_ptr<CloudServerProcess> server;
    static inline std::unique_ptr<FaultProxy> proxy;
};

TEST_P(SyncFault, theNextCleanRunsLeaveBothBooksEqual)
{
    const auto& [fault, position] = GetParam();
    Business business = openBusiness();
    testing::makeSampleBook(*business.second, business.tenantId, QStringLiteral("02"));
    ASSERT_TRUE(business.second->sync().success);
    testing::makeSampleBook(*business.first, business.tenantId, QStringLiteral("01"));

    proxy->cutAt(position, fault.cut, fault.serverDies);
    const SyncResult cutRun = business.first->sync();
    const QStringList requests = proxy->requests();
    if (position == 1) {
        EXPECT_LT(requests.size(), positionsCovered) << requests.join(QLatin1Char('\n')).toStdString();
    }
    if (!proxy->hasCut())
        GTEST_SKIP() << "the run made " << requests.size() << " requests";
    SCOPED_TRACE("cut " + requests.value(position - 1).toStdString() + ", the run said "
                 + cutRun.message.toStdString());
    if (fault.serverDies) {
        EXPECT_FALSE(cutRun.success);
    }
    proxy->heal();

    std::string trace;
    ASSERT_TRUE(settle(business, trace)) << trace;
    const testing::BookDifference difference = testing::compareBooks(*business.first, *business.second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
    if (position == 1)
        std::cout << difference.summary().toStdString() << std::endl;
    for (SyncInstallation* installation : {business.first.get(), business.second.get()}) {
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM pending_syncs")), 0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts")), 0);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM contacts")), 2);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM transaction_lines")), 4);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM debt_payments")), 2);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM invoice_lines")), 2);
        // Each side's movement stays in its own book; the counts travel with the items.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM inventory_movements")), 1);
        EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM inventory_items WHERE quantity = 26")), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SyncFault,
    ::testing::Combine(::testing::Values(FaultCase {"serverKilledBeforeHandling", FaultProxy::Cut::DropRequest, true},
                                         FaultCase {"serverKilledAfterHandling", FaultProxy::Cut::DropAnswer, true},
                                         FaultCase {
                                             "connectionDroppedAfterHandling", FaultProxy::Cut::DropAnswer, false}),
                       ::testing::Range(1, positionsCovered)),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) + "_atRequest" + std::to_string(std::get<1>(row.param));
    });

} // namespace
} // namespace ledrovo
