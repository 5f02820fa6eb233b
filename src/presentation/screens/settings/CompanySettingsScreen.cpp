#include "presentation/screens/settings/CompanySettingsScreen.h"

#include "data/database/tables/TextLimits.h"
#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/ImageThumbnail.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/BusyButton.h"
#include "kit/FormField.h"
#include "kit/FormGuard.h"
#include "kit/FormSection.h"
#include "kit/FormValidators.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/PageScaffold.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/AppLogger.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/InputLimits.h"
#include "providers/DatabaseProviders.h"
#include "providers/PlatformProviders.h"
#include "providers/settings/CompanyProfileProviders.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextOption>
#include <QVBoxLayout>

#include <memory>

namespace ledrovo
{

namespace
{

using Spacing = ThemeData::Spacing;

constexpr int logoCardWidthPixels = 280;
constexpr int logoBoxPixels = 200;
constexpr int logoImagePixels = logoBoxPixels - 16;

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
    , _page(new PageScaffold(tr("إعدادات الشركة"), this))
    , _contentLayout(new QBoxLayout(QBoxLayout::TopToBottom))
{
    setObjectName(QStringLiteral("companySettingsScreen"));
    _appBarSaveButton = new BusyButton(tr("حفظ"), IconName::Save);
    _appBarSaveButton->setObjectName(QStringLiteral("appBarSaveButton"));
    _page->addAction(_appBarSaveButton);

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    setUniformMargins(formLayout, Spacing::extraLarge);
    _contentLayout->setSpacing(Spacing::extraLarge);
    _contentLayout->addWidget(_buildLogoCard(), 0, Qt::AlignTop);
    _contentLayout->addWidget(_buildFields(), 1, Qt::AlignTop);
    formLayout->addLayout(_contentLayout);
    formLayout->addStretch(1);
    auto* scroll = scrollingPage(form);
    scroll->setObjectName(QStringLiteral("companyFormScrollArea"));
    _page->setBody(scroll);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_page);

    new FormGuard(this, {_appBarSaveButton, _bottomSaveButton});
    connect(_appBarSaveButton, &QPushButton::clicked, this, [this] {
        startDetached(save(), QStringLiteral("CompanySettingsScreen::save"));
    });
    connect(_bottomSaveButton, &QPushButton::clicked, this, [this] {
        startDetached(save(), QStringLiteral("CompanySettingsScreen::save"));
    });
    connect(_logoBoxButton, &QPushButton::clicked, this, [this] {
        startDetached(_showLogoOptions(), QStringLiteral("CompanySettingsScreen::_showLogoOptions"));
    });
    connect(_addLogoButton, &QPushButton::clicked, this, [this] {
        startDetached(_showLogoOptions(), QStringLiteral("CompanySettingsScreen::_showLogoOptions"));
    });
    connect(_removeLogoButton, &QPushButton::clicked, this, &CompanySettingsScreen::removeLogo);

    _applyLayout();
    startDetached(_showLogo(), QStringLiteral("CompanySettingsScreen::_showLogo"));
    startDetached(_load(), QStringLiteral("CompanySettingsScreen::_load"));
}

CompanySettingsScreen::~CompanySettingsScreen() = default;

QWidget* CompanySettingsScreen::_buildLogoCard()
{
    const ThemeData& theme = AppTheme::current();
    auto* title = new QLabel(tr("شعار الشركة"));
    setTextStyle(title, TextStyle::SectionHeader);
    title->setAlignment(Qt::AlignCenter);

    // The box is one button; what it shows is laid out inside it, so that the picture, or the icon over its
    // caption, stays in the middle in either reading direction.
    _logoBoxButton = new QPushButton;
    _logoBoxButton->setObjectName(QStringLiteral("logoBoxButton"));
    _logoBoxButton->setFixedSize(logoBoxPixels, logoBoxPixels);
    _logoBoxButton->setCursor(Qt::PointingHandCursor);
    _logoBoxButton->setAccessibleName(tr("شعار الشركة"));
    _logoImageLabel = new QLabel;
    _logoImageLabel->setObjectName(QStringLiteral("logoImageLabel"));
    _logoImageLabel->setAlignment(Qt::AlignCenter);
    _logoIconLabel = iconLabel(IconName::Business, 48, theme.onSurfaceVariant);
    _logoPlaceholderLabel = new QLabel(tr("اضغط لإضافة شعار"));
    _logoPlaceholderLabel->setObjectName(QStringLiteral("logoPlaceholderLabel"));
    _logoPlaceholderLabel->setAlignment(Qt::AlignCenter);
    _logoPlaceholderLabel->setWordWrap(true);
    _logoPlaceholderLabel->setProperty("textColor", QStringLiteral("dimmed"));
    auto* boxColumn = new QVBoxLayout(_logoBoxButton);
    setUniformMargins(boxColumn, Spacing::small);
    boxColumn->addStretch(1);
    boxColumn->addWidget(_logoImageLabel, 0, Qt::AlignCenter);
    boxColumn->addWidget(_logoIconLabel, 0, Qt::AlignCenter);
    boxColumn->addWidget(_logoPlaceholderLabel);
    boxColumn->addStretch(1);
    for (QWidget* part : {static_cast<QWidget*>(_logoImageLabel),
                          static_cast<QWidget*>(_logoIconLabel),
                          static_cast<QWidget*>(_logoPlaceholderLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    _addLogoButton
        = new QPushButton(Icons::icon(IconName::AddPhoto, IconStyle::Outlined, theme.onPrimary), tr("إضافة"));
    _addLogoButton->setObjectName(QStringLiteral("addLogoButton"));
    _removeLogoButton
        = new QPushButton(Icons::icon(IconName::Delete, IconStyle::Outlined, theme.danger.foreground), tr("حذف"));
    _removeLogoButton->setObjectName(QStringLiteral("removeLogoButton"));
    _removeLogoButton->setProperty("variant", QStringLiteral("outlined"));
    Tones::apply(_removeLogoButton, Tone::Danger);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing::small);
    buttons->addStretch(1);
    buttons->addWidget(_addLogoButton);
    buttons->addWidget(_removeLogoButton);
    buttons->addStretch(1);

    auto* caption = new QLabel(tr("الحد الأقصى: 512x512 بكسل"));
    caption->setObjectName(QStringLiteral("logoSizeCaptionLabel"));
    setTextStyle(caption, TextStyle::BodySmall);
    caption->setAlignment(Qt::AlignCenter);

    QFrame* logoCard = card({});
    logoCard->setObjectName(QStringLiteral("logoCard"));
    logoCard->setFixedWidth(logoCardWidthPixels);
    auto* column = static_cast<QVBoxLayout*>(logoCard->layout());
    setUniformMargins(column, Spacing::large);
    column->setSpacing(Spacing::medium);
    column->addWidget(title);
    column->addWidget(_logoBoxButton, 0, Qt::AlignHCenter);
    column->addLayout(buttons);
    column->addWidget(caption);
    return logoCard;
}

QWidget* CompanySettingsScreen::_buildFields()
{
    const auto field
        = [](const char* name, const QString& label, const QString& placeholder, TextField::Script script) {
              return new TextField({QString::fromLatin1(name), label, placeholder, std::nullopt, script});
          };
    constexpr TextField::Script native = TextField::Script::Native;
    constexpr TextField::Script latin = TextField::Script::Latin;

    auto* basics = new FormSection(QStringLiteral("basicInfo"), tr("المعلومات الأساسية"), IconName::Info);
    _companyNameField = field("companyName", tr("اسم الشركة (بالإنجليزية) *"), QStringLiteral("Company Name"), latin);
    _companyNameArField = field("companyNameAr", tr("اسم الشركة (بالعربية)"), tr("اسم الشركة"), native);
    _currencyComboBox = new QComboBox;
    _currencyComboBox->setObjectName(QStringLiteral("currencyComboBox"));
    _currencyComboBox->addItems(currencyChoices);
    _industryField = field("industry", tr("قطاع العمل"), tr("مثال: تجارة، صناعة، خدمات"), native);
    basics->addField(_companyNameField);
    basics->addField(_companyNameArField);
    basics->addField(new FormField(QStringLiteral("currency"), tr("العملة الافتراضية"), _currencyComboBox));
    basics->addField(_industryField);

    auto* contact = new FormSection(QStringLiteral("contactInfo"), tr("معلومات الاتصال"), IconName::Email);
    _emailField = field("email", tr("البريد الإلكتروني"), QStringLiteral("info@company.com"), latin);
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _phoneField = field("phone", tr("رقم الهاتف"), QStringLiteral("+249 XXX XXX XXX"), latin);
    _phoneField->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _websiteField = field("website", tr("الموقع الإلكتروني"), QStringLiteral("www.company.com"), latin);
    _websiteField->lineEdit()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    contact->addField(_emailField);
    contact->addField(_phoneField);
    contact->addField(_websiteField);

    auto* address = new FormSection(QStringLiteral("address"), tr("العنوان"), IconName::Location);
    _addressTextEdit = new QPlainTextEdit;
    _addressTextEdit->setObjectName(QStringLiteral("addressTextEdit"));
    // Tab moves to the next field, as in every other field of the form.
    _addressTextEdit->setTabChangesFocus(true);
    _addressTextEdit->setPlaceholderText(tr("الشارع، الحي"));
    // Lines start on the reading side whatever script they begin with. The plain-text layout takes a leading
    // alignment as the left, so the side is given absolutely.
    QTextOption lines = _addressTextEdit->document()->defaultTextOption();
    lines.setTextDirection(QGuiApplication::layoutDirection());
    lines.setAlignment((QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    _addressTextEdit->document()->setDefaultTextOption(lines);
    _addressTextEdit->setFixedHeight(2 * _addressTextEdit->fontMetrics().lineSpacing() + 28);
    _cityField = field("city", tr("المدينة"), tr("الخرطوم"), native);
    _countryField = field("country", tr("الدولة"), tr("السودان"), native);
    _addressField = new FormField(QStringLiteral("address"), tr("العنوان"), _addressTextEdit);
    address->addField(_addressField);
    address->addRow({_cityField, _countryField});

    auto* legal = new FormSection(QStringLiteral("legalInfo"), tr("المعلومات القانونية"), IconName::Gavel);
    _taxNumberField = field("taxNumber", tr("الرقم الضريبي"), tr("الرقم الضريبي"), native);
    _commercialRegisterField = field("commercialRegister", tr("السجل التجاري"), tr("رقم السجل التجاري"), native);
    legal->addField(_taxNumberField);
    legal->addField(_commercialRegisterField);

    _bottomSaveButton = new BusyButton(tr("حفظ معلومات الشركة"), IconName::Save);
    _bottomSaveButton->setObjectName(QStringLiteral("bottomSaveButton"));
    _bottomSaveButton->setBusyText(tr("جاري الحفظ..."));

    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("companyFieldSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::large);
    for (QWidget* part : {static_cast<QWidget*>(basics),
                          static_cast<QWidget*>(contact),
                          static_cast<QWidget*>(address),
                          static_cast<QWidget*>(legal)})
        column->addWidget(part);
    column->addSpacing(Spacing::small);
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

QCoro::Task<> CompanySettingsScreen::_showLogo()
{
    QPointer<CompanySettingsScreen> self(this);
    const std::optional<QString> path = _logoPath;
    const bool hasLogo = path.has_value();
    _addLogoButton->setText(hasLogo ? tr("تغيير") : tr("إضافة"));
    _removeLogoButton->setVisible(hasLogo);
    // Read and scaled on a worker: a large photo must not hold the window up.
    QImage logo;
    if (path && !path->isEmpty()) {
        const QString file = *path;
        const QSize box(logoImagePixels, logoImagePixels);
        logo = co_await ImageThumbnail::load(file, box);
        // Another logo may have been picked meanwhile; only the latest is shown.
        if (!self || _logoPath != path)
            co_return;
    }
    _logoImageLabel->setPixmap(QPixmap::fromImage(logo));
    _logoImageLabel->setVisible(!logo.isNull());
    _logoIconLabel->setVisible(logo.isNull());
    _logoPlaceholderLabel->setVisible(logo.isNull());
    emit logoShown();
}

void CompanySettingsScreen::_setSaving(bool isSaving)
{
    _isSaving = isSaving;
    _appBarSaveButton->setBusy(isSaving);
    _bottomSaveButton->setBusy(isSaving);
}

void CompanySettingsScreen::_fillFields(const CompanyProfile& profile)
{
    _companyNameField->setText(profile.companyName);
    _companyNameArField->setText(profile.companyNameAr);
    _emailField->setText(profile.email);
    _phoneField->setText(profile.phone);
    _addressTextEdit->setPlainText(profile.address);
    _cityField->setText(profile.city);
    _countryField->setText(profile.country);
    _taxNumberField->setText(profile.taxNumber);
    _commercialRegisterField->setText(profile.commercialRegister);
    _websiteField->setText(profile.website);
    _industryField->setText(profile.industry);
    // A stored code outside the usual six is shown as one more choice rather than replaced.
    if (_currencyComboBox->findText(profile.currency) < 0)
        _currencyComboBox->addItem(profile.currency);
    _currencyComboBox->setCurrentText(profile.currency);
    _logoPath = profile.logoPath;
    startDetached(_showLogo(), QStringLiteral("CompanySettingsScreen::_showLogo"));
}

CompanyProfile CompanySettingsScreen::_typedProfile() const
{
    return CompanyProfile {
        .companyName = _companyNameField->text(),
        .companyNameAr = _companyNameArField->text(),
        .email = _emailField->text(),
        .phone = _phoneField->text(),
        .address = _addressTextEdit->toPlainText(),
        .city = _cityField->text(),
        .country = _countryField->text(),
        .taxNumber = _taxNumberField->text(),
        .commercialRegister = _commercialRegisterField->text(),
        .website = _websiteField->text(),
        .industry = _industryField->text(),
        .currency = _currencyComboBox->currentText(),
        .logoPath = _logoPath,
    };
}

bool CompanySettingsScreen::_validate()
{
    const std::optional<QString> error
        = FormValidators::required(_companyNameField->text(), tr("الرجاء إدخال اسم الشركة"));
    _companyNameField->setError(error);
    bool isValid = !error;
    // Each text as its column takes it, measured as stored: trimmed.
    const auto checkLength = [&isValid](FormField* field, const QString& text, const char* column) {
        const std::optional<QString> tooLong = InputLimits::textLengthError(text.trimmed(), textLimit<Tenant>(column));
        field->setError(tooLong);
        isValid = isValid && !tooLong;
    };
    if (!error)
        checkLength(_companyNameField, _companyNameField->text(), "companyName");
    const QList<std::pair<TextField*, const char*>> texts {{_companyNameArField, "companyNameAr"},
                                                           {_industryField, "industry"},
                                                           {_emailField, "email"},
                                                           {_phoneField, "phone"},
                                                           {_websiteField, "website"},
                                                           {_cityField, "city"},
                                                           {_countryField, "country"},
                                                           {_taxNumberField, "taxNumber"},
                                                           {_commercialRegisterField, "commercialRegister"}};
    for (const auto& [field, column] : texts)
        checkLength(field, field->text(), column);
    checkLength(_addressField, _addressTextEdit->toPlainText(), "address");
    return isValid;
}

QCoro::Task<> CompanySettingsScreen::_load()
{
    QPointer<CompanySettingsScreen> self(this);
    _isLoading = true;
    _page->showLoading();
    try {
        const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
        if (tenantId) {
            std::shared_ptr<CompanyProfileService> profiles = _container.read(companyProfileServiceProvider);
            const QString tenant = *tenantId;
            const LoadedCompanyProfile loaded = co_await profiles->load(tenant);
            if (!self)
                co_return;
            _hasStoredRow = loaded.row.has_value();
            _logoFiles->setStoredLogoPath(loaded.row ? loaded.row->logoPath : std::nullopt);
            _fillFields(loaded.profile);
        }
    } catch (const std::exception& error) {
        AppLogger::e(QStringLiteral("Error loading tenant"), error);
    }
    if (!self)
        co_return;
    _isLoading = false;
    _page->showContent();
    // Ready for typing; the first button of the bar would otherwise hold the keyboard.
    if (!isAncestorOf(QApplication::focusWidget()))
        _companyNameField->lineEdit()->setFocus(Qt::OtherFocusReason);
    emit loadFinished();
}

QCoro::Task<> CompanySettingsScreen::save()
{
    if (_isSaving || !_validate())
        co_return;
    QPointer<CompanySettingsScreen> self(this);
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId) {
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: لم يتم العثور على معرف الشركة"), Tone::Danger);
        emit saveFinished(false);
        co_return;
    }
    // Everything the write needs is copied now: the page may close while it runs.
    const QString tenant = *tenantId;
    const CompanyProfile profile = _typedProfile();
    const bool hasStoredRow = _hasStoredRow;
    std::shared_ptr<CompanyProfileService> profiles = _container.read(companyProfileServiceProvider);
    auto serverFailure = std::make_shared<std::optional<QString>>();
    const std::function<QCoro::Task<>()> write
        = [self, profiles, tenant, profile, hasStoredRow, serverFailure]() -> QCoro::Task<> {
        // Runs at once, before anything is awaited: the page is still there.
        self->_setSaving(true);
        *serverFailure = co_await profiles->save(tenant, profile, hasStoredRow);
    };
    const WriteMessages messages {
        .success = {}, .failurePrefix = {}, .logContext = QStringLiteral("Error saving company info")};
    BusyButton* const button = _appBarSaveButton;
    const bool isSaved = co_await runWrite(button, write, messages);
    if (!self)
        co_return;
    if (isSaved) {
        _hasStoredRow = true;
        // Held here: the files are put right even if the page closes meanwhile.
        const std::shared_ptr<CompanyLogoFiles> logos = _logoFiles;
        co_await logos->saved(profile.logoPath);
        if (!self)
            co_return;
        SnackBarMessenger* messenger = SnackBarMessenger::of(this);
        if (*serverFailure)
            messenger->showMessage(tr("تم حفظ معلومات الشركة محلياً، وتعذّر تحديثها على الخادم: ") + **serverFailure,
                                   Tone::Warning);
        else
            messenger->showMessage(tr("تم حفظ معلومات الشركة بنجاح ✓"), Tone::Success);
    }
    _setSaving(false);
    emit saveFinished(isSaved);
    if (isSaved && _router)
        _router->pop();
}

QCoro::Task<> CompanySettingsScreen::_showLogoOptions()
{
    QPointer<CompanySettingsScreen> self(this);
    auto* options = new QWidget;
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, Spacing::small, 0, Spacing::large);
    column->setSpacing(0);
    const auto addOption = [options, column](const QString& objectName, IconName icon, const QString& text, Tone tone) {
        auto* tile = new ListTile(icon, text, {}, tone);
        tile->setObjectName(objectName);
        column->addWidget(tile);
        QObject::connect(tile, &ListTile::clicked, options, [options, objectName] {
            if (BottomSheet* sheet = BottomSheet::of(options))
                sheet->close(objectName);
        });
    };
    addOption(QStringLiteral("galleryOptionTile"), IconName::PhotoLibrary, tr("اختيار من المعرض"), Tone::Normal);
    addOption(QStringLiteral("cameraOptionTile"), IconName::Camera, tr("التقاط صورة"), Tone::Normal);
    if (_logoPath)
        addOption(QStringLiteral("removeLogoOptionTile"), IconName::Delete, tr("حذف الشعار"), Tone::Danger);
    const QVariant choice = co_await BottomSheet::show(this, options);
    if (!self)
        co_return;
    const QString chosen = choice.toString();
    if (chosen == QLatin1String("galleryOptionTile"))
        co_await pickLogo(ImageSource::gallery);
    else if (chosen == QLatin1String("cameraOptionTile"))
        co_await pickLogo(ImageSource::camera);
    else if (chosen == QLatin1String("removeLogoOptionTile"))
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
        const QString pickedPath = *picked;
        // Held here: a copy that lands after the page closed is still known, and deleted as never saved.
        const std::shared_ptr<CompanyLogoFiles> logos = _logoFiles;
        const QString copy = co_await logos->import(pickedPath);
        if (!self)
            co_return;
        _logoPath = copy;
        startDetached(_showLogo(), QStringLiteral("CompanySettingsScreen::_showLogo"));
    } catch (const std::exception& error) {
        if (self)
            SnackBarMessenger::of(this)->showMessage(
                tr("خطأ: ") + ErrorMessages::report(QStringLiteral("Error picking logo"), error), Tone::Danger);
    }
}

void CompanySettingsScreen::removeLogo()
{
    _logoPath.reset();
    startDetached(_showLogo(), QStringLiteral("CompanySettingsScreen::_showLogo"));
}

} // namespace ledrovo
