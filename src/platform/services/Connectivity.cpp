/*
 * Reports the kind of network connection, on request and as change signals. The system
 * implementation translates Qt's reachability and transport medium into one state and loads Qt's
 * backend only when first needed, by a check or by a listener. The recording implementation serves
 * a state set by hand instead. The function at the end publishes the system one through the plugin
 * registrar.
 */
#include "platform/services/Connectivity.h"

#include "platform/services/PluginRegistry.h"

#include <QMetaMethod>

#include <stdexcept>
#include <utility>

namespace ledrovo
{

QString connectivityStateName(ConnectivityState state)
{
    switch (state) {
    case ConnectivityState::mobile:
        return QStringLiteral("mobile");
    case ConnectivityState::wifi:
        return QStringLiteral("wifi");
    case ConnectivityState::ethernet:
        return QStringLiteral("ethernet");
    case ConnectivityState::bluetooth:
        return QStringLiteral("bluetooth");
    case ConnectivityState::vpn:
        return QStringLiteral("vpn");
    case ConnectivityState::other:
        return QStringLiteral("other");
    case ConnectivityState::none:
        return QStringLiteral("none");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn about a newly added state.
    return QStringLiteral("other");
}

std::optional<ConnectivityState> connectivityStateFrom(QNetworkInformation::Reachability reachability,
                                                       QNetworkInformation::TransportMedium medium)
{
    using Reachability = QNetworkInformation::Reachability;
    using Medium = QNetworkInformation::TransportMedium;
    // Reachability decides first: the medium counts only when there is some connection.
    // Disconnected with WiFi gives none, while Site with an unknown medium gives other.
    switch (reachability) {
    case Reachability::Unknown:
        // Not knowing is not being offline: callers treat a failed query as online.
        return std::nullopt;
    case Reachability::Disconnected:
        return ConnectivityState::none;
    case Reachability::Local:
    case Reachability::Site:
    case Reachability::Online:
        break;
    }
    switch (medium) {
    case Medium::Ethernet:
        return ConnectivityState::ethernet;
    case Medium::Cellular:
        return ConnectivityState::mobile;
    case Medium::WiFi:
        return ConnectivityState::wifi;
    case Medium::Bluetooth:
        return ConnectivityState::bluetooth;
    case Medium::Unknown:
        break;
    }
    return ConnectivityState::other;
}

SystemConnectivity::SystemConnectivity(QObject* parent)
    : Connectivity(parent)
{
}

void SystemConnectivity::connectNotify(const QMetaMethod& signal)
{
    // The first listener triggers the load, so constructing the object stays cheap and a listener
    // need not call checkConnectivity() first.
    if (signal == QMetaMethod::fromSignal(&Connectivity::connectivityChanged))
        _loadBackend();
}

void SystemConnectivity::_loadBackend()
{
    // The flag is set before loading, so a failed load is not tried again and the change signals
    // are connected only once.
    if (std::exchange(_hasLoadedBackend, true))
        return;
    if (QNetworkInformation::loadDefaultBackend())
        _information = QNetworkInformation::instance();
    if (!_information)
        return;
    // The starting state is recorded without being emitted, so listeners hear only of later
    // changes; they get the current state from checkConnectivity().
    _lastEmitted = connectivityStateFrom(_information->reachability(), _information->transportMedium());
    connect(_information, &QNetworkInformation::reachabilityChanged, this, &SystemConnectivity::_emitCurrent);
    connect(_information, &QNetworkInformation::transportMediumChanged, this, &SystemConnectivity::_emitCurrent);
}

QCoro::Task<ConnectivityState> SystemConnectivity::checkConnectivity()
{
    _loadBackend();
    // Inside a coroutine the exception is kept in the task and reaches the caller when it awaits
    // the result.
    if (!_information)
        throw std::runtime_error("Connectivity unknown: no network information backend");
    const auto state = connectivityStateFrom(_information->reachability(), _information->transportMedium());
    if (!state)
        throw std::runtime_error("Connectivity unknown: the network information backend cannot tell");
    co_return *state;
}

void SystemConnectivity::_emitCurrent()
{
    // Reachability and medium change in two signals; report the state they make together, once.
    const auto state = connectivityStateFrom(_information->reachability(), _information->transportMedium());
    // When WiFi drops, the reachability signal emits none; a following medium signal computes none
    // again and is ignored. An unknown state also leaves _lastEmitted alone, so returning to the
    // same state stays silent.
    if (!state || state == _lastEmitted)
        return;
    _lastEmitted = state;
    emit connectivityChanged(*state);
}

RecordingConnectivity::RecordingConnectivity(ConnectivityState state, QObject* parent)
    : Connectivity(parent)
    , _state(state)
{
}

QCoro::Task<ConnectivityState> RecordingConnectivity::checkConnectivity()
{
    // Counted before the failure test, so failing checks are included.
    ++_checkCount;
    if (_isFailing)
        throw std::runtime_error("Connectivity unknown");
    co_return _state;
}

void RecordingConnectivity::changeState(ConnectivityState state)
{
    _state = state;
    // Emits even when the state is unchanged, unlike the system implementation.
    emit connectivityChanged(state);
}

} // namespace ledrovo

void ConnectivityPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar)
{
    ledrovo::fromRegistrarRef(registrar).publish(std::make_unique<ledrovo::SystemConnectivity>());
}
