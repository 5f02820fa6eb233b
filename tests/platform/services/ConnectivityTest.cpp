/*
 * Checks how reachability and medium become one connectivity state, and how a connectivity service
 * answers, fails and signals changes. A table of cases covers the pure mapping; the system service
 * is then asked once, and the recording one is stepped through states and a failure. Both services
 * are asked through one helper that turns the answer or the exception into a variant, so a failure
 * can be compared like a value.
 */
#include "platform/services/Connectivity.h"

#include "support/WaitForTask.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <string>
#include <variant>

using namespace ledrovo;
using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

namespace
{

// The state, or the failure's text. QCoro::waitFor never returns when the task throws, so the failure is
// caught inside a coroutine of our own.
std::variant<ConnectivityState, std::string> checkOnce(Connectivity& connectivity)
{
    // The closure has a name because the coroutine reads its capture through it. It stays alive
    // until the wait below has returned.
    auto check = [&connectivity]() -> QCoro::Task<std::variant<ConnectivityState, std::string>> {
        try {
            co_return co_await connectivity.checkConnectivity();
        } catch (const std::runtime_error& error) {
            // The text is copied into a string, since the exception is gone once the handler ends.
            co_return std::string(error.what());
        }
    };
    return testsupport::waitForTask(check());
}

struct ReadingCase
{
    const char* name;
    Reachability reachability;
    Medium medium;
    // No value means the reading gives no answer, which differs from the answer "none".
    std::optional<ConnectivityState> state;
};

class ConnectivityReading : public ::testing::TestWithParam<ReadingCase>
{
};

TEST_P(ConnectivityReading, mapsReachabilityAndMediumToOneState)
{
    const ReadingCase& c = GetParam();
    EXPECT_EQ(connectivityStateFrom(c.reachability, c.medium), c.state);
}

// The medium counts just while some network is reachable: Disconnected with WiFi is still none,
// while Local with WiFi is wifi, the same as Online. Unknown reachability gives no answer even
// when the medium is Ethernet.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ConnectivityReading,
    ::testing::Values(
        ReadingCase {"unknownIsNoAnswer", Reachability::Unknown, Medium::Ethernet, std::nullopt},
        ReadingCase {"disconnectedIsNone", Reachability::Disconnected, Medium::WiFi, ConnectivityState::none},
        ReadingCase {"onlineEthernet", Reachability::Online, Medium::Ethernet, ConnectivityState::ethernet},
        ReadingCase {"onlineWifi", Reachability::Online, Medium::WiFi, ConnectivityState::wifi},
        ReadingCase {"onlineCellularIsMobile", Reachability::Online, Medium::Cellular, ConnectivityState::mobile},
        ReadingCase {"onlineBluetooth", Reachability::Online, Medium::Bluetooth, ConnectivityState::bluetooth},
        ReadingCase {"onlineUnknownMediumIsOther", Reachability::Online, Medium::Unknown, ConnectivityState::other},
        ReadingCase {"localNetworkCountsByMedium", Reachability::Local, Medium::WiFi, ConnectivityState::wifi},
        ReadingCase {"siteNetworkCountsByMedium", Reachability::Site, Medium::Ethernet, ConnectivityState::ethernet}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SystemConnectivity, answersOrSaysItCannotTell)
{
    SystemConnectivity connectivity;
    // Build machines may have no network information backend; then the check must fail, not guess "none".
    const auto outcome = checkOnce(connectivity);
    // The pointer is null when a state came back, and any state is accepted, because it depends on
    // the machine. A failure has to carry the expected text.
    if (const auto* failure = std::get_if<std::string>(&outcome)) {
        EXPECT_NE(failure->find("Connectivity unknown"), std::string::npos) << *failure;
    }
}

TEST(RecordingConnectivity, reportsChangesAndFailures)
{
    RecordingConnectivity connectivity(ConnectivityState::none);
    // The spy is connected before the change, since it records just the signals sent after its
    // construction.
    QSignalSpy changes(&connectivity, &Connectivity::connectivityChanged);

    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(checkOnce(connectivity), (std::variant<ConnectivityState, std::string>(ConnectivityState::none)));
    connectivity.changeState(ConnectivityState::ethernet);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<ConnectivityState>(), ConnectivityState::ethernet);
    EXPECT_EQ(checkOnce(connectivity), (std::variant<ConnectivityState, std::string>(ConnectivityState::ethernet)));

    connectivity.setFailing(true);
    EXPECT_EQ(checkOnce(connectivity), (std::variant<ConnectivityState, std::string>("Connectivity unknown")));
    // The failed check counts too: none, ethernet and the failure make three.
    EXPECT_EQ(connectivity.checkCount(), 3);
}

} // namespace
