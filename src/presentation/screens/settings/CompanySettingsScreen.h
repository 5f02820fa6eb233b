#pragma once

#include "data/services/CompanyLogoFiles.h"
#include "data/services/CompanyProfile.h"
#include "gui/desktop/FilePicker.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;

namespace ledrovo
{

class ProviderContainer;
class Router;

class BusyButton;
class CompanyLogoCard;
class CompanyProfileFields;
class PageScaffold;

// The profile of the current business: names, currency, line of business, contacts, address, legal numbers and
// logo, kept in its tenants row through the company-profile service. A picked logo is copied into "logos" of
// the documents directory at once; the logo it replaces is deleted only when the profile that points to the new
// one is saved. After a save the profile is offered to the server with the signed-in user's token.
class CompanySettingsScreen : public QWidget
{
    Q_OBJECT

public:
    // Wider than this (strictly) the logo card stands beside the fields.
    static constexpr int stackedLayoutMaximumWidth = 800;

    CompanySettingsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~CompanySettingsScreen() override;

    static bool usesWideLayout(int windowWidth) { return windowWidth > stackedLayoutMaximumWidth; }

    bool isLoading() const { return _isLoading; }
    bool isSaving() const { return _isSaving; }
    const std::optional<QString>& logoPath() const { return _logoPath; }
    bool isWideLayout() const { return _isWideLayout; }

    QCoro::Task<> save();
    QCoro::Task<> pickLogo(ImageSource source);
    void removeLogo();

signals:
    void loadFinished();
    // Whether the row was written.
    void saveFinished(bool isSaved);
    // The logo box shows the current logo (or the placeholder when it cannot be shown).
    void logoShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> _load();
    QCoro::Task<> _showLogoOptions();
    QCoro::Task<> _showLogo();

    void _setLogo(std::optional<QString> path);
    void _setSaving(bool isSaving);
    void _applyLayout();

    ProviderContainer& _container;
    QPointer<Router> _router;
    bool _isLoading = false;
    bool _isSaving = false;
    bool _isWideLayout = false;
    bool _hasStoredRow = false;
    std::optional<QString> _logoPath;
    std::shared_ptr<CompanyLogoFiles> _logoFiles = std::make_shared<CompanyLogoFiles>();

    PageScaffold* _page;
    QBoxLayout* _contentLayout;
    BusyButton* _appBarSaveButton;
    CompanyLogoCard* _logoCard;
    CompanyProfileFields* _fields;
    BusyButton* _bottomSaveButton;
};

} // namespace ledrovo
