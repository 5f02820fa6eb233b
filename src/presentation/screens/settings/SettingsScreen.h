#pragma once

#include "data/sync/SyncStatus.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class Router;
class SettingsTile;

namespace ledrovo
{

// The settings behind "/settings": profile, business, appearance and preferences, data and backup, about and the
// account, with the flows to log out, delete all local data and delete the cloud account. The desktop layout (a
// sidebar of sections beside the selected one) shows from 1200 pixels of window width, the mobile list below.
// After any of the three flows the router goes to the dashboard, so the next sign-in opens there.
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

    // "معرف: " and the first 8 characters of the id with "...", or "غير محدد" without one.
    static QString tenantLine(const std::optional<QString>& tenantId);
    // The line under "المزامنة السحابية": loading, error, offline, in step, or the changes waiting.
    static QString syncLine(const AsyncValue<SyncStatus>& status);

    bool isDesktopLayout() const;
    Section selectedSection() const { return _selectedSection; }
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildDesktopLayout();
    QWidget* _buildMobileLayout();
    QWidget* _buildSection(Section section);
    QWidget* _sectionPage(const QString& title, const QList<QWidget*>& content);
    QWidget* _sidebar();
    // Each layout has its own copy of the shared entries; these keep them in step.
    SettingsTile* _businessTile(bool isDesktop);
    SettingsTile* _companySettingsTile();
    SettingsTile* _themeTile();
    SettingsTile* _languageTile();
    SettingsTile* _currencyTile();
    SettingsTile* _linkTile(const QString& objectName, const QString& title, const QIcon& icon);
    SettingsTile* _supportTile(bool isDesktop);
    SettingsTile* _logoutTile();
    QWidget* _aboutCard();
    QWidget* _profileSection();

    void _loadPackageInfo();
    void _showTenant(const std::optional<QString>& tenantId);
    void _onThemeSwitchToggled(QCheckBox* themeSwitch);
    void _applyLayout();
    QDialog* _newDialog(const QString& objectName, const QString& title, const QIcon& titleIcon = {});
    QCoro::Task<> _logout();
    QCoro::Task<> _deleteAllData();
    QCoro::Task<> _performDeleteAccount();
    void _closeOpenDialog();
    void _leaveForSignIn();

    ProviderContainer& _container;
    QPointer<Router> _router;
    Section _selectedSection = Section::Profile;
    std::optional<QString> _version;
    QStackedWidget* _layouts;
    QStackedWidget* _desktopSections = nullptr;
    QList<QPushButton*> _sidebarItems;
    QList<QLabel*> _versionLabels;
    QList<SettingsTile*> _businessTiles;
    QList<QCheckBox*> _themeSwitches;
    QPointer<QDialog> _openDialog;
};

} // namespace ledrovo
