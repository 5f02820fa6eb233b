#include "presentation/screens/settings/CompanySettingsScreen.h"

#include "core/services/AuthService.h"
#include "core/utils/AppLogger.h"
#include "core/utils/ErrorMessages.h"
#include "data/api/ApiClient.h"
#include "platform/router/Router.h"
#include "platform/services/Clock.h"
#include "platform/services/FileException.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/BottomSheet.h"
#include "platform/ui/Icons.h"
#include "presentation/screens/settings/CompanyProfile.h"
#include "presentation/screens/settings/SettingsWidgets.h"
#include "providers/AuthProvider.h"
#include "providers/DatabaseProviders.h"
#include "providers/PlatformProviders.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int logoCardWidthPixels = 280;
constexpr int logoBoxPixels = 200;

QProgressBar* smallProgressCircle(const QString& objectName)
{
    auto* indicator = new QProgressBar;
    indicator->setObjectName(objectName);
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedSize(24, 6);
    return indicator;
}

QWidget* sectionHeading(const QIcon& icon, const QString& title)
{
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 8, 0, 0);
    row->addWidget(SettingsWidgets::iconLabel(icon, 20));
    auto* label = new QLabel(title);
    label->setProperty("role", QStringLiteral("sectionHeader"));
    row->addWidget(label, 1);
    return heading;
}

void deleteFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.remove())
        AppLogger::e(QStringLiteral("Error deleting old logo"), file.errorString());
}

} // namespace

const QStringList CompanySettingsScreen::currencyChoices {QStringLiteral("SDG"),
                                                          QStringLiteral("USD"),
                                                          QStringLiteral("EUR"),
                                                          QStringLiteral("SAR"),
                                                          QStringLiteral("AED"),
                                                          QStringLiteral("EGP")};

CompanySettingsScreen::CompanySettingsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(&router)
{
    setObjectName(QStringLiteral("companySettingsScreen"));
    setStyleSheet(SettingsWidgets::styleSheet());

    auto* appBar = new QFrame;
    appBar->setObjectName(QStringLiteral("appBar"));
    auto* appBarRow = new QHBoxLayout(appBar);
    appBarRow->setContentsMargins(16, 0, 16, 0);
    auto* title = new QLabel(QStringLiteral("إعدادات الشركة"));
    title->setObjectName(QStringLiteral("appBarTitleLabel"));
    title->setAlignment(Qt::AlignCenter);
    _appBarSaveButton = new QPushButton(Icons::icon(IconName::Save), QStringLiteral("حفظ"));
    _appBarSaveButton->setObjectName(QStringLiteral("appBarSaveButton"));
    _appBarSavingIndicator = smallProgressCircle(QStringLiteral("appBarSavingIndicator"));
    _appBarSavingIndicator->hide();
    // A spacer as wide as the action keeps the title centred.
    auto* balance = new QWidget;
    balance->setFixedWidth(_appBarSaveButton->sizeHint().width());
    appBarRow->addWidget(balance);
    appBarRow->addWidget(title, 1);
    appBarRow->addWidget(_appBarSavingIndicator);
    appBarRow->addWidget(_appBarSaveButton);

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(24, 24, 24, 24);
    _contentLayout = new QBoxLayout(QBoxLayout::TopToBottom);
    _contentLayout->setSpacing(24);
    _contentLayout->addWidget(_buildLogoCard(), 0, Qt::AlignTop);
    _contentLayout->addWidget(_buildFieldSection(), 1, Qt::AlignTop);
    formLayout->addLayout(_contentLayout);
    formLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("companyFormScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);

    _loadingIndicator = new QProgressBar;
    _loadingIndicator->setObjectName(QStringLiteral("loadingIndicator"));
    _loadingIndicator->setRange(0, 0);
    _loadingIndicator->setTextVisible(false);
    _loadingIndicator->setFixedWidth(120);
    auto* loadingPage = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(_loadingIndicator, 0, Qt::AlignCenter);

    _bodyStack = new QStackedWidget;
    _bodyStack->addWidget(loadingPage);
    _bodyStack->addWidget(scroll);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(_bodyStack, 1);

    connect(_appBarSaveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(_bottomSaveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(_logoBoxButton, &QPushButton::clicked, this, [this] { _showLogoOptions(); });
    connect(_addLogoButton, &QPushButton::clicked, this, [this] { _showLogoOptions(); });
    connect(_removeLogoButton, &QPushButton::clicked, this, &CompanySettingsScreen::removeLogo);

    _applyLayout();
    _showLogo();
    _load();
}

CompanySettingsScreen::~CompanySettingsScreen()
{
    // Copies picked but never saved belong to nobody.
    for (const QString& copy : std::as_const(_unsavedLogoCopies))
        QFile::remove(copy);
}

QWidget* CompanySettingsScreen::_buildLogoCard()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("logoCard"));
    card->setProperty("card", true);
    card->setFixedWidth(logoCardWidthPixels);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("شعار الشركة"));
    title->setProperty("role", QStringLiteral("sectionHeader"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    _logoBoxButton = new QPushButton;
    _logoBoxButton->setObjectName(QStringLiteral("logoBoxButton"));
    _logoBoxButton->setFixedSize(logoBoxPixels, logoBoxPixels);
    _logoBoxButton->setCursor(Qt::PointingHandCursor);
    column->addWidget(_logoBoxButton, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    _addLogoButton = new QPushButton(Icons::icon(IconName::AddPhoto, IconStyle::Outlined, Qt::white), QString());
    _addLogoButton->setObjectName(QStringLiteral("addLogoButton"));
    _removeLogoButton
        = new QPushButton(Icons::icon(IconName::Delete, {}, SettingsWidgets::Colors::red), QStringLiteral("حذف"));
    _removeLogoButton->setObjectName(QStringLiteral("removeLogoButton"));
    _removeLogoButton->setProperty("tone", QStringLiteral("dangerOutlined"));
    buttons->addStretch(1);
    buttons->addWidget(_addLogoButton);
    buttons->addWidget(_removeLogoButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* caption = new QLabel(QStringLiteral("الحد الأقصى: 512x512 بكسل"));
    caption->setObjectName(QStringLiteral("logoSizeCaptionLabel"));
    caption->setProperty("textStyle", QStringLiteral("bodySmall"));
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return card;
}

QLineEdit* CompanySettingsScreen::_addField(
    QBoxLayout* layout, const QString& objectName, const QString& label, const QString& hint, QLabel** errorLabel)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(new QLabel(label));
    auto* input = new QLineEdit;
    input->setObjectName(objectName);
    input->setPlaceholderText(hint);
    column->addWidget(input);
    if (errorLabel) {
        *errorLabel = new QLabel;
        (*errorLabel)->setProperty("fieldError", true);
        (*errorLabel)->hide();
        column->addWidget(*errorLabel);
    }
    layout->addLayout(column);
    return input;
}

QWidget* CompanySettingsScreen::_buildFieldSection()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("companyFieldSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    column->addWidget(sectionHeading(Icons::icon(IconName::Info), QStringLiteral("المعلومات الأساسية")));
    _companyNameLineEdit = _addField(column,
                                     QStringLiteral("companyNameLineEdit"),
                                     QStringLiteral("اسم الشركة (بالإنجليزية) *"),
                                     QStringLiteral("Company Name"),
                                     &_companyNameErrorLabel);
    _companyNameLineEdit->setLayoutDirection(Qt::LeftToRight);
    _companyNameArLineEdit = _addField(column,
                                       QStringLiteral("companyNameArLineEdit"),
                                       QStringLiteral("اسم الشركة (بالعربية)"),
                                       QStringLiteral("اسم الشركة"));
    _companyNameArLineEdit->setLayoutDirection(Qt::RightToLeft);
    auto* currencyColumn = new QVBoxLayout;
    currencyColumn->setSpacing(4);
    currencyColumn->addWidget(new QLabel(QStringLiteral("العملة الافتراضية")));
    _currencyComboBox = new QComboBox;
    _currencyComboBox->setObjectName(QStringLiteral("currencyComboBox"));
    _currencyComboBox->addItems(currencyChoices);
    currencyColumn->addWidget(_currencyComboBox);
    column->addLayout(currencyColumn);
    _industryLineEdit = _addField(column,
                                  QStringLiteral("industryLineEdit"),
                                  QStringLiteral("قطاع العمل"),
                                  QStringLiteral("مثال: تجارة، صناعة، خدمات"));

    column->addWidget(sectionHeading(Icons::icon(IconName::Email), QStringLiteral("معلومات الاتصال")));
    _emailLineEdit = _addField(column,
                               QStringLiteral("emailLineEdit"),
                               QStringLiteral("البريد الإلكتروني"),
                               QStringLiteral("info@company.com"));
    _emailLineEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _emailLineEdit->setLayoutDirection(Qt::LeftToRight);
    _phoneLineEdit = _addField(
        column, QStringLiteral("phoneLineEdit"), QStringLiteral("رقم الهاتف"), QStringLiteral("+249 XXX XXX XXX"));
    _phoneLineEdit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phoneLineEdit->setLayoutDirection(Qt::LeftToRight);
    _websiteLineEdit = _addField(column,
                                 QStringLiteral("websiteLineEdit"),
                                 QStringLiteral("الموقع الإلكتروني"),
                                 QStringLiteral("www.company.com"));
    _websiteLineEdit->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    _websiteLineEdit->setLayoutDirection(Qt::LeftToRight);

    column->addWidget(sectionHeading(Icons::icon(IconName::Location), QStringLiteral("العنوان")));
    auto* addressColumn = new QVBoxLayout;
    addressColumn->setSpacing(4);
    addressColumn->addWidget(new QLabel(QStringLiteral("العنوان")));
    _addressTextEdit = new QPlainTextEdit;
    _addressTextEdit->setObjectName(QStringLiteral("addressTextEdit"));
    // Tab moves to the next field, as in every other field of the form.
    _addressTextEdit->setTabChangesFocus(true);
    _addressTextEdit->setPlaceholderText(QStringLiteral("الشارع، الحي"));
    _addressTextEdit->setFixedHeight(2 * _addressTextEdit->fontMetrics().lineSpacing() + 28);
    addressColumn->addWidget(_addressTextEdit);
    column->addLayout(addressColumn);
    auto* cityCountry = new QHBoxLayout;
    cityCountry->setSpacing(16);
    _cityLineEdit
        = _addField(cityCountry, QStringLiteral("cityLineEdit"), QStringLiteral("المدينة"), QStringLiteral("الخرطوم"));
    _countryLineEdit
        = _addField(cityCountry, QStringLiteral("countryLineEdit"), QStringLiteral("الدولة"), QStringLiteral("Sudan"));
    column->addLayout(cityCountry);

    column->addWidget(sectionHeading(Icons::icon(IconName::Gavel), QStringLiteral("المعلومات القانونية")));
    _taxNumberLineEdit = _addField(
        column, QStringLiteral("taxNumberLineEdit"), QStringLiteral("الرقم الضريبي"), QStringLiteral("Tax Number"));
    _commercialRegisterLineEdit = _addField(column,
                                            QStringLiteral("commercialRegisterLineEdit"),
                                            QStringLiteral("السجل التجاري"),
                                            QStringLiteral("Commercial Register Number"));

    _bottomSaveButton = new QPushButton(Icons::icon(IconName::Save), QStringLiteral("حفظ معلومات الشركة"));
    _bottomSaveButton->setObjectName(QStringLiteral("bottomSaveButton"));
    column->addSpacing(8);
    column->addWidget(_bottomSaveButton);
    return section;
}

void CompanySettingsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void CompanySettingsScreen::_applyLayout()
{
    _isWideLayout = usesWideLayout(window()->width());
    // Under a right-to-left layout a left-to-right box runs from the right: the logo card stands first.
    _contentLayout->setDirection(_isWideLayout ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _contentLayout->itemAt(0)->setAlignment(_isWideLayout ? Qt::AlignTop : Qt::AlignTop | Qt::AlignHCenter);
    _bottomSaveButton->setVisible(!_isWideLayout);
}

void CompanySettingsScreen::_showLogo()
{
    const bool hasLogo = _logoPath.has_value();
    const QPixmap logo = _logoPath && !_logoPath->isEmpty() ? QPixmap(*_logoPath) : QPixmap();
    if (!logo.isNull()) {
        _logoBoxButton->setText({});
        _logoBoxButton->setIcon(QIcon(logo));
        _logoBoxButton->setIconSize(QSize(logoBoxPixels - 16, logoBoxPixels - 16));
    } else {
        _logoBoxButton->setIcon(Icons::icon(IconName::Business, IconStyle::Outlined, SettingsWidgets::Colors::grey));
        _logoBoxButton->setIconSize(QSize(48, 48));
        _logoBoxButton->setText(QStringLiteral("\nاضغط لإضافة شعار"));
    }
    _addLogoButton->setText(hasLogo ? QStringLiteral("تغيير") : QStringLiteral("إضافة"));
    _removeLogoButton->setVisible(hasLogo);
}

void CompanySettingsScreen::_setLoading(bool isLoading)
{
    _isLoading = isLoading;
    _bodyStack->setCurrentIndex(isLoading ? 0 : 1);
}

void CompanySettingsScreen::_setSaving(bool isSaving)
{
    _isSaving = isSaving;
    _appBarSaveButton->setVisible(!isSaving);
    _appBarSavingIndicator->setVisible(isSaving);
    _bottomSaveButton->setEnabled(!isSaving);
    _bottomSaveButton->setText(isSaving ? QStringLiteral("جاري الحفظ...") : QStringLiteral("حفظ معلومات الشركة"));
}

void CompanySettingsScreen::_fillFields(const CompanyProfile& profile)
{
    _companyNameLineEdit->setText(profile.companyName);
    _companyNameArLineEdit->setText(profile.companyNameAr);
    _emailLineEdit->setText(profile.email);
    _phoneLineEdit->setText(profile.phone);
    _addressTextEdit->setPlainText(profile.address);
    _cityLineEdit->setText(profile.city);
    _countryLineEdit->setText(profile.country);
    _taxNumberLineEdit->setText(profile.taxNumber);
    _commercialRegisterLineEdit->setText(profile.commercialRegister);
    _websiteLineEdit->setText(profile.website);
    _industryLineEdit->setText(profile.industry);
    // A stored code outside the usual six is shown as one more choice rather than replaced.
    if (_currencyComboBox->findText(profile.currency) < 0)
        _currencyComboBox->addItem(profile.currency);
    _currencyComboBox->setCurrentText(profile.currency);
    _logoPath = profile.logoPath;
    _showLogo();
}

CompanyProfile CompanySettingsScreen::_typedProfile() const
{
    return CompanyProfile {
        .companyName = _companyNameLineEdit->text(),
        .companyNameAr = _companyNameArLineEdit->text(),
        .email = _emailLineEdit->text(),
        .phone = _phoneLineEdit->text(),
        .address = _addressTextEdit->toPlainText(),
        .city = _cityLineEdit->text(),
        .country = _countryLineEdit->text(),
        .taxNumber = _taxNumberLineEdit->text(),
        .commercialRegister = _commercialRegisterLineEdit->text(),
        .website = _websiteLineEdit->text(),
        .industry = _industryLineEdit->text(),
        .currency = _currencyComboBox->currentText(),
        .logoPath = _logoPath,
    };
}

bool CompanySettingsScreen::_validate()
{
    const bool isValid = !_companyNameLineEdit->text().trimmed().isEmpty();
    _companyNameErrorLabel->setText(isValid ? QString() : QStringLiteral("الرجاء إدخال اسم الشركة"));
    _companyNameErrorLabel->setVisible(!isValid);
    _companyNameLineEdit->setProperty("error", !isValid);
    _companyNameLineEdit->style()->unpolish(_companyNameLineEdit);
    _companyNameLineEdit->style()->polish(_companyNameLineEdit);
    return isValid;
}

QCoro::Task<> CompanySettingsScreen::_load()
{
    QPointer<CompanySettingsScreen> self(this);
    _setLoading(true);
    try {
        const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
        if (tenantId) {
            std::shared_ptr<AppDatabase> database = _container.read(databaseProvider);
            const std::optional<Tenant> row = co_await database->getSingleOrNull(
                sql::select(database->tenants()).where(QStringLiteral("id = ?"), *tenantId));
            if (!self)
                co_return;
            if (row) {
                _loadedRow = row;
                _storedLogoPath = row->logoPath;
                _fillFields(CompanyProfile::fromTenant(*row));
            } else {
                _countryLineEdit->setText(QStringLiteral("Sudan"));
            }
        }
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Error loading tenant"), error);
    }
    if (!self)
        co_return;
    _setLoading(false);
    emit loadFinished();
}

QCoro::Task<> CompanySettingsScreen::save()
{
    if (_isSaving || !_validate())
        co_return;
    QPointer<CompanySettingsScreen> self(this);
    _setSaving(true);
    bool isSaved = false;
    try {
        const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
        if (!tenantId) {
            SettingsWidgets::showSnack(this, QStringLiteral("خطأ: لم يتم العثور على معرف الشركة"));
            _setSaving(false);
            emit saveFinished(false);
            co_return;
        }
        const QDateTime now = Clock::now();
        const CompanyProfile profile = _typedProfile();
        std::shared_ptr<AppDatabase> database = _container.read(databaseProvider);
        std::shared_ptr<AuthService> account = _container.read(authServiceProvider);
        if (!_loadedRow) {
            const TenantsCompanion row = profile.toInsert(*tenantId, now);
            co_await database->insert(database->tenants(), row);
        } else {
            const TenantsCompanion row = profile.toUpdate(now);
            co_await database->update(database->tenants(), row, sql::where(QStringLiteral("id = ?"), _loadedRow->id));
        }
        isSaved = true;
        if (self)
            _forgetReplacedLogos(profile.logoPath);

        const std::optional<QString> serverFailure = co_await _offerToServer(account, profile);
        if (self) {
            if (serverFailure)
                SettingsWidgets::showSnack(
                    this, QStringLiteral("تم حفظ معلومات الشركة محلياً، وتعذّر تحديثها على الخادم: ") + *serverFailure);
            else
                SettingsWidgets::showSnack(
                    this, QStringLiteral("تم حفظ معلومات الشركة بنجاح ✓"), SettingsWidgets::SnackTone::success);
        }
    } catch (const std::exception& error) {
        const QString message = ErrorMessages::report(QStringLiteral("Error saving company info"), error);
        if (self)
            SettingsWidgets::showSnack(this, QStringLiteral("حدث خطأ: ") + message);
    }
    if (!self)
        co_return;
    _setSaving(false);
    emit saveFinished(isSaved);
    if (isSaved && _router)
        _router->pop();
}

QCoro::Task<std::optional<QString>> CompanySettingsScreen::_offerToServer(std::shared_ptr<AuthService> account,
                                                                          CompanyProfile profile)
{
    try {
        // The signed-in user's token from the account service (nothing in the program keeps one in the settings).
        const std::optional<QString> token = co_await account->getAccessToken();
        if (!token || token->isEmpty()) {
            AppLogger::d(QStringLiteral("No auth token, skipping server sync"));
            co_return std::nullopt;
        }
        ApiClient client(token, account->httpClient().options());
        co_await client.patch(QStringLiteral("/tenant"), profile.toServerBody());
        AppLogger::d(QStringLiteral("Tenant data synced to server"));
        co_return std::nullopt;
    } catch (const std::exception& error) {
        co_return ErrorMessages::report(QStringLiteral("Failed to sync to server"), error);
    }
}

void CompanySettingsScreen::_forgetReplacedLogos(const std::optional<QString>& savedLogoPath)
{
    // The stored logo goes only when a newly picked one took its place; removing the logo keeps its file.
    const bool pickedNewLogo = savedLogoPath && _unsavedLogoCopies.contains(*savedLogoPath);
    if (pickedNewLogo && _storedLogoPath && *_storedLogoPath != *savedLogoPath)
        deleteFile(*_storedLogoPath);
    for (const QString& copy : std::as_const(_unsavedLogoCopies)) {
        if (copy != savedLogoPath)
            deleteFile(copy);
    }
    _unsavedLogoCopies.clear();
    _storedLogoPath = savedLogoPath;
    if (_loadedRow)
        _loadedRow->logoPath = savedLogoPath;
}

QCoro::Task<> CompanySettingsScreen::_showLogoOptions()
{
    QPointer<CompanySettingsScreen> self(this);
    auto* options = new QWidget;
    auto* column = new QVBoxLayout(options);
    const auto addOption = [options, column](const QString& objectName, const QIcon& icon, const QString& text) {
        auto* button = new QPushButton(icon, text);
        button->setObjectName(objectName);
        button->setFlat(true);
        column->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, options, [options, objectName] {
            if (BottomSheet* sheet = BottomSheet::of(options))
                sheet->close(objectName);
        });
        return button;
    };
    addOption(
        QStringLiteral("galleryOptionButton"), Icons::icon(IconName::PhotoLibrary), QStringLiteral("اختيار من المعرض"));
    addOption(QStringLiteral("cameraOptionButton"), Icons::icon(IconName::Camera), QStringLiteral("التقاط صورة"));
    if (_logoPath) {
        QPushButton* remove = addOption(QStringLiteral("removeLogoOptionButton"),
                                        Icons::icon(IconName::Delete, {}, SettingsWidgets::Colors::red),
                                        QStringLiteral("حذف الشعار"));
        remove->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsWidgets::Colors::red.name()));
    }
    const QVariant choice = co_await BottomSheet::show(this, options);
    if (!self)
        co_return;
    const QString chosen = choice.toString();
    if (chosen == QLatin1String("galleryOptionButton"))
        co_await pickLogo(ImageSource::gallery);
    else if (chosen == QLatin1String("cameraOptionButton"))
        co_await pickLogo(ImageSource::camera);
    else if (chosen == QLatin1String("removeLogoOptionButton"))
        removeLogo();
}

QCoro::Task<> CompanySettingsScreen::pickLogo(ImageSource source)
{
    QPointer<CompanySettingsScreen> self(this);
    std::shared_ptr<FilePicker> picker = _container.read(imagePickerProvider);
    const std::optional<QString> picked = co_await picker->pickImage(source);
    if (!self || !picked)
        co_return;
    try {
        const QString folder = CompanyLogo::folder();
        if (!QDir().mkpath(folder))
            throw FileException(FileException::Operation::CreateFolder, folder, {});
        const QString copy = QDir(folder).filePath(CompanyLogo::newFileName(*picked));
        QFile pickedFile(*picked);
        if (!pickedFile.copy(copy))
            throw FileException(FileException::Operation::CopyFile, copy, pickedFile.errorString());
        // A copy picked earlier and never saved is replaced; the stored logo stays until the save.
        if (_logoPath && _unsavedLogoCopies.contains(*_logoPath)) {
            deleteFile(*_logoPath);
            _unsavedLogoCopies.removeAll(*_logoPath);
        }
        _unsavedLogoCopies.append(copy);
        _logoPath = copy;
        _showLogo();
    } catch (const std::exception& error) {
        SettingsWidgets::showSnack(
            this, QStringLiteral("خطأ: ") + ErrorMessages::report(QStringLiteral("Error picking logo"), error));
    }
}

void CompanySettingsScreen::removeLogo()
{
    _logoPath.reset();
    _showLogo();
}

} // namespace ledrovo
