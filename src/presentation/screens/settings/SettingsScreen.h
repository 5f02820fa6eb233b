#pragma once

#include "data/sync/SyncStatus.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"
#include "kit/ConfirmDialog.h"
#include "platform/state/AsyncValue.h"
#include "providers/auth/AuthState.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QDialog;

namespace ledrovo
{

class ProviderContainer;
class Router;

class SectionedPage;
class SettingsFlows;

// The settings behind "/settings": profile, business, appearance and preferences, data and backup, about and the
// account, with the flows to log out, delete all local data and delete the cloud account. A sectioned page: the
// sidebar beside the selected section from 1200 pixels of window width, one grouped list below; the two forms
// offer different entries. What the entries show (tenant, version) is kept here and handed to whichever form
// stands. After any of the three flows the router goes to the dashboard, so the next sign-in opens there.
class SettingsScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Section
    {
        Profile,
        Business,
        Appearance,
        Data,
        About,
        Account,
    };

    // The word the delete-account dialog asks for, exactly as typed.
    static const QString deleteConfirmationWord;

    SettingsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    bool isDesktopLayout() const;
    Section selectedSection() const;
    void selectSection(Section section);
    // The dialog open now, for tests and tools; nullptr when none is.
    QDialog* openDialog() const;

    void showLogoutDialog();
    void showDeleteAllDataDialog();
    void showDeleteAccountDialog();
    void showSupportDialog();

signals:
    // A flow ended: its last snack bar or route change has happened.
    void flowFinished();
    // What the entries show changed; the entries of the form in use follow.
    void tenantLineChanged(const QString& line);
    void userLineChanged(const QString& line);
    void versionChanged(const QString& version);

private:
    QList<QWidget*> _profile(bool isDesktop);
    QList<QWidget*> _business(bool isDesktop);
    QList<QWidget*> _appearance(bool isDesktop);
    QList<QWidget*> _data(bool isDesktop);
    QList<QWidget*> _about(bool isDesktop);
    QList<QWidget*> _account(bool isDesktop);

    void _loadPackageInfo();
    void _push(const QString& location);

    ProviderContainer& _container;
    QPointer<Router> _router;
    SectionedPage* _page;
    QString _tenantLine;
    QString _userLine;
    QString _version;
    SettingsFlows* _flows;
};

} // namespace ledrovo
