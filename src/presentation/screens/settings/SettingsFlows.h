#pragma once

#include "kit/ConfirmDialog.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

namespace ledrovo
{

class ProviderContainer;
class Router;

// The flows the settings start, each behind its dialog: log out, delete all local data, delete the cloud account,
// and the support contacts. One dialog is open at a time, over the host page; after a flow that signs out the
// router goes to the dashboard, so the next sign-in opens there.
class SettingsFlows : public QObject
{
    Q_OBJECT

public:
    SettingsFlows(ProviderContainer& container, Router& router, QWidget* host);

    // The dialog open now; nullptr when none is.
    QDialog* openDialog() const;

    enum class Flow
    {
        Logout,
        DeleteAllData,
        DeleteAccount,
        Support,
    };

    // Closes the dialog open, if any, and starts the flow behind its own.
    void start(Flow flow);

signals:
    // The flow started last ended: its last snack bar or route change has happened.
    void finished();

private:
    // Asks, with the dialog known as the open one; false as well when the page went meanwhile.
    QCoro::Task<bool> _confirm(ConfirmOptions options);
    QCoro::Task<> _confirmLogout();
    QCoro::Task<> _confirmDeleteAllData();
    QCoro::Task<> _confirmDeleteAccount();
    QCoro::Task<> _logout();
    QCoro::Task<> _deleteAllData();
    QCoro::Task<> _performDeleteAccount();
    void _showSupportDialog();
    void _closeOpenDialog();
    void _leaveForSignIn();

    ProviderContainer& _container;
    QPointer<Router> _router;
    QWidget* _host;
    QPointer<QDialog> _openDialog;
};

} // namespace ledrovo
