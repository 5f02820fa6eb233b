#pragma once

#include "data/database/tables/Tenants.h"
#include "platform/services/FilePicker.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class ProviderContainer;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class Router;

namespace ledrovo
{

class AuthService;
struct CompanyProfile;

// The profile of the current business: names, currency, line of business, contacts, address, legal numbers and
// logo, kept in its tenants row. A picked logo is copied into "logos" of the documents directory at once; the
// logo it replaces is deleted only when the profile that points to the new one is saved. After a save the
// profile is offered to the server with the signed-in user's token.
class CompanySettingsScreen : public QWidget
{
    Q_OBJECT

public:
    // Wider than this (strictly) the logo card stands beside the fields.
    static constexpr int stackedLayoutMaximumWidth = 800;
    static const QStringList currencyChoices;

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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> _load();
    QCoro::Task<> _showLogoOptions();
    // Offers the saved profile to the server; answers the failure's text, or nothing when it went or was skipped.
    static QCoro::Task<std::optional<QString>> _offerToServer(std::shared_ptr<AuthService> account,
                                                              CompanyProfile profile);
    // After a save: the files of logos that no saved row points to any more go.
    void _forgetReplacedLogos(const std::optional<QString>& savedLogoPath);

    QWidget* _buildLogoCard();
    QWidget* _buildFieldSection();
    QLineEdit* _addField(QBoxLayout* layout,
                         const QString& objectName,
                         const QString& label,
                         const QString& hint,
                         QLabel** errorLabel = nullptr);
    void _fillFields(const CompanyProfile& profile);
    CompanyProfile _typedProfile() const;
    bool _validate();
    void _setLoading(bool isLoading);
    void _setSaving(bool isSaving);
    void _applyLayout();
    void _showLogo();

    ProviderContainer& _container;
    QPointer<Router> _router;
    bool _isLoading = false;
    bool _isSaving = false;
    bool _isWideLayout = false;
    std::optional<Tenant> _loadedRow;
    std::optional<QString> _logoPath;
    // The logo path of the stored row, and the copies picked since that nobody saved.
    std::optional<QString> _storedLogoPath;
    QStringList _unsavedLogoCopies;

    QStackedWidget* _bodyStack;
    QProgressBar* _loadingIndicator;
    QBoxLayout* _contentLayout;
    QPushButton* _appBarSaveButton;
    QProgressBar* _appBarSavingIndicator;
    QPushButton* _bottomSaveButton;
    QPushButton* _logoBoxButton;
    QPushButton* _addLogoButton;
    QPushButton* _removeLogoButton;
    QLineEdit* _companyNameLineEdit;
    QLabel* _companyNameErrorLabel;
    QLineEdit* _companyNameArLineEdit;
    QComboBox* _currencyComboBox;
    QLineEdit* _industryLineEdit;
    QLineEdit* _emailLineEdit;
    QLineEdit* _phoneLineEdit;
    QLineEdit* _websiteLineEdit;
    QPlainTextEdit* _addressTextEdit;
    QLineEdit* _cityLineEdit;
    QLineEdit* _countryLineEdit;
    QLineEdit* _taxNumberLineEdit;
    QLineEdit* _commercialRegisterLineEdit;
};

} // namespace ledrovo
