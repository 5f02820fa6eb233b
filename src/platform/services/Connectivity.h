#pragma once

// Network connectivity: the current state and a signal on each change. The real implementation
// follows QNetworkInformation, whose backend it loads when first asked or listened to (loading it
// reaches the system bus, which a program's start need not wait for); the recording one is driven
// by tests. UI thread only.

#include "platform/services/PluginRegistry.h"

#include <QCoro/QCoroTask>
#include <QNetworkInformation>
#include <QObject>
#include <QString>

#include <optional>

namespace ledrovo
{

enum class ConnectivityState
{
    mobile,
    wifi,
    ethernet,
    bluetooth,
    vpn,
    other,
    none,
};

QString connectivityStateName(ConnectivityState state);

// The state QNetworkInformation's two readings amount to; nothing when the backend cannot tell.
std::optional<ConnectivityState> connectivityStateFrom(QNetworkInformation::Reachability reachability,
                                                       QNetworkInformation::TransportMedium medium);

class Connectivity : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Throws std::runtime_error when the platform cannot tell the state.
    virtual QCoro::Task<ConnectivityState> checkConnectivity() = 0;

signals:
    void connectivityChanged(ledrovo::ConnectivityState state);
};

class SystemConnectivity : public Connectivity
{
    Q_OBJECT

public:
    explicit SystemConnectivity(QObject* parent = nullptr);

    QCoro::Task<ConnectivityState> checkConnectivity() override;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    // Loads the platform's backend and reads the state it starts from, once.
    void _loadBackend();
    void _emitCurrent();

    bool _hasLoadedBackend = false;

    QNetworkInformation* _information = nullptr;
    std::optional<ConnectivityState> _lastEmitted;
};

class RecordingConnectivity : public Connectivity
{
    Q_OBJECT

public:
    explicit RecordingConnectivity(ConnectivityState state = ConnectivityState::wifi, QObject* parent = nullptr);

    QCoro::Task<ConnectivityState> checkConnectivity() override;

    // Changes the state and emits connectivityChanged, as the platform would.
    void changeState(ConnectivityState state);
    // Makes the next checks throw (the platform cannot tell).
    void setFailing(bool isFailing) { _isFailing = isFailing; }
    int checkCount() const { return _checkCount; }

private:
    ConnectivityState _state;
    bool _isFailing = false;
    int _checkCount = 0;
};

} // namespace ledrovo

extern "C" {
void ConnectivityPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar);
}
