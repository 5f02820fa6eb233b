/*
 * Loads the current tenant's company profile into a form, lets the user change its texts and logo,
 * and writes it back, leaving the page once the save succeeds. The texts live in the form's
 * fields, while the logo's path is held here and joined to them only at saving. A picked logo is
 * imported at once, and the shared CompanyLogoFiles is told which path was stored at loading and
 * which was saved, so it can tell the copies apart. Loading, picking and saving are detached
 * coroutines that check a guarded pointer after a wait before touching the page, which may have
 * closed meanwhile.
 */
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
#include "presentation/screens/settings/CompanyLogoCard.h"
#include "presentation/screens/settings/CompanyProfileFields.h"
#include "providers/DatabaseProviders.h"
#include "providers/PlatformProviders.h"
#include "providers/currencies/CurrencyChoices.h"
#include "providers/settings/CompanyProfileActions.h"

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

} // namespace

// The bottom save button belongs to the fields widget and is only borrowed here, so _fields has to
// be declared before _bottomSaveButton in the class: members are initialised in declaration order.
CompanySettingsScreen::CompanySettingsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(&router)
    , _page(new PageScaffold(tr("إعدادات الشركة"), this))
    , _contentLayout(new QBoxLayout(QBoxLayout::TopToBottom))
    , _logoCard(new CompanyLogoCard)
    , _fields(new CompanyProfileFields)
    , _bottomSaveButton(_fields->saveButton())
{
    setObjectName(QStringLiteral("companySettingsScreen"));
    _appBarSaveButton = new BusyButton(tr("حفظ"), IconName::Save);
    _appBarSaveButton->setObjectName(QStringLiteral("appBarSaveButton"));
    _page->addAction(_appBarSaveButton);

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    setUniformMargins(formLayout, Spacing::extraLarge);
    _contentLayout->setSpacing(Spacing::extraLarge);
    // The card has a fixed width and no stretch; the fields take the remaining room.
    _contentLayout->addWidget(_logoCard, 0, Qt::AlignTop);
    _contentLayout->addWidget(_fields, 1, Qt::AlignTop);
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
    connect(_logoCard, &CompanyLogoCard::optionsRequested, this, [this] {
        startDetached(_showLogoOptions(), QStringLiteral("CompanySettingsScreen::_showLogoOptions"));
    });
    connect(_logoCard, &CompanyLogoCard::removeRequested, this, &CompanySettingsScreen::removeLogo);
    connect(_logoCard, &CompanyLogoCard::shown, this, &CompanySettingsScreen::logoShown);

    // The choices may come before or after the profile is loaded; showCurrencies keeps the
    // selected code in both cases.
    _container.listen(
        currencyChoicesProvider,
        this,
        [this](const QList<CurrencyChoice>& offered) { _fields->showCurrencies(offered); },
        true);
    _applyLayout();
    // The empty logo is set before loading starts. The other way round, it could replace the logo
    // that the load has just put in.
    _setLogo(std::nullopt);
    startDetached(_load(), QStringLiteral("CompanySettingsScreen::_load"));
}

CompanySettingsScreen::~CompanySettingsScreen() = default;

void CompanySettingsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void CompanySettingsScreen::_applyLayout()
{
    // The width of the whole window decides, not the page's own. While the page has no parent it
    // is its own window, and the next resize decides again.
    _isWideLayout = usesWideLayout(window()->width());
    // Under a right-to-left layout a left-to-right box runs from the right: the logo card stands first.
    _contentLayout->setDirection(_isWideLayout ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Item 0 is the logo card because the constructor adds it first; a widget put before it would
    // be aligned in its place. Being of fixed width, the card is centred when it stands above the
    // fields.
    _contentLayout->itemAt(0)->setAlignment(_isWideLayout ? Qt::AlignTop : Qt::AlignTop | Qt::AlignHCenter);
    // The app bar's save button stays in both layouts, so a wide page has one and a narrow page
    // two.
    _bottomSaveButton->setVisible(!_isWideLayout);
}

void CompanySettingsScreen::_setSaving(bool isSaving)
{
    // The flag is what stops a second save. Both buttons turn busy because either may have started
    // this one.
    _isSaving = isSaving;
    _appBarSaveButton->setBusy(isSaving);
    _bottomSaveButton->setBusy(isSaving);
}

// Without a tenant nothing is read and the form opens with its initial values; save then reports
// the missing tenant.
QCoro::Task<> CompanySettingsScreen::_load()
{
    QPointer<CompanySettingsScreen> self(this);
    _isLoading = true;
    _page->showLoading();
    try {
        const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
        if (tenantId) {
            const CompanyProfileActions profiles(_container);
            const QString tenant = *tenantId;
            const LoadedCompanyProfile loaded = co_await profiles.load(tenant);
            if (!self)
                co_return;
            // Handed to the save later, which has to know whether a row is already stored.
            _hasStoredRow = loaded.row.has_value();
            // Taken from the row and not from the profile, since a profile is returned even when
            // no row exists, and then no logo is stored.
            _logoFiles->setStoredLogoPath(loaded.row ? loaded.row->logoPath : std::nullopt);
            _fields->fill(loaded.profile);
            _setLogo(loaded.profile.logoPath);
        }
    } catch (const std::exception& error) {
        // A failure is logged and the page still leaves its loading state below. The check after
        // the block also covers a failure that arrives once the page is gone.
        AppLogger::e(QStringLiteral("Error loading tenant"), error);
    }
    if (!self)
        co_return;
    _isLoading = false;
    _page->showContent();
    // Ready for typing; the first button of the bar would otherwise hold the keyboard.
    if (!isAncestorOf(QApplication::focusWidget()))
        _fields->focusFirst();
    // Emitted after a success, a failure or a missing tenant alike, as long as the page is still
    // there.
    emit loadFinished();
}

QCoro::Task<> CompanySettingsScreen::save()
{
    // The flag comes first, so a click during a running save does nothing, not even mark fields.
    // Both of these refusals end without saveFinished.
    if (_isSaving || !_fields->validate())
        co_return;
    QPointer<CompanySettingsScreen> self(this);
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId) {
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: لم يتم العثور على معرف الشركة"), Tone::Danger);
        // Unlike the refusals above, a missing tenant counts as a finished, failed save.
        emit saveFinished(false);
        co_return;
    }
    // Everything the write needs is copied now: the page may close while it runs.
    const QString tenant = *tenantId;
    // The texts and the logo path meet here. Edits made while the write runs do not reach this
    // copy, which is also the one used after the write.
    const CompanyProfile profile = _fields->typed(_logoPath);
    const bool hasStoredRow = _hasStoredRow;
    const CompanyProfileActions profiles(_container);
    // Carries the server's failure text out of the write, since runWrite itself only tells whether
    // the write went through. It stays without a value when the server reported nothing. Shared,
    // so that the write and the code after it see the same value.
    auto serverFailure = std::make_shared<std::optional<QString>>();
    // The captures belong to this closure and not to the coroutine it starts, so the closure is
    // kept in a local that lasts until runWrite has finished.
    const std::function<QCoro::Task<>()> write
        = [self, profiles, tenant, profile, hasStoredRow, serverFailure]() -> QCoro::Task<> {
        // Runs at once, before anything is awaited: the page is still there.
        self->_setSaving(true);
        *serverFailure = co_await profiles.save(tenant, profile, hasStoredRow);
    };
    // The success text is left empty because the right message is known only below, once the
    // server's answer has been read.
    const WriteMessages messages {
        .success = {}, .failurePrefix = {}, .logContext = QStringLiteral("Error saving company info")};
    BusyButton* const button = _appBarSaveButton;
    const bool isSaved = co_await runWrite(button, write, messages);
    if (!self)
        co_return;
    if (isSaved) {
        // A row exists from now on, so another save from this page must not be told that there is
        // none.
        _hasStoredRow = true;
        // Held here: the files are put right even if the page closes meanwhile.
        const std::shared_ptr<CompanyLogoFiles> logos = _logoFiles;
        // The path that was written is passed, not _logoPath, which may have changed during the
        // wait.
        co_await logos->saved(profile.logoPath);
        if (!self)
            co_return;
        SnackBarMessenger* messenger = SnackBarMessenger::of(this);
        // The first star reaches the optional, the second its text. A server failure after a local
        // save is a warning only: the save still counts as done and the page closes.
        if (*serverFailure)
            messenger->showMessage(tr("تم حفظ معلومات الشركة محلياً، وتعذّر تحديثها على الخادم: ") + **serverFailure,
                                   Tone::Warning);
        else
            messenger->showMessage(tr("تم حفظ معلومات الشركة بنجاح ✓"), Tone::Success);
    }
    // Cleared after a failure too, so the user can try again with the texts still in place, and
    // before the signal, so that a listener finds the page ready.
    _setSaving(false);
    emit saveFinished(isSaved);
    // Leaving comes last because the page may not outlive it. A failed save stays on the page.
    if (isSaved && _router)
        _router->pop();
}

// Each tile closes the sheet with its own object name, and that name comes back as the result of
// the wait. A result that matches none of the names changes nothing.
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
        // The sheet is looked up at the click because it does not exist yet when the tiles are
        // built. The pointers are captured by value, since the click comes long after this lambda
        // has returned.
        QObject::connect(tile, &ListTile::clicked, options, [options, objectName] {
            if (BottomSheet* sheet = BottomSheet::of(options))
                sheet->close(objectName);
        });
    };
    addOption(QStringLiteral("galleryOptionTile"), IconName::PhotoLibrary, tr("اختيار من المعرض"), Tone::Normal);
    addOption(QStringLiteral("cameraOptionTile"), IconName::Camera, tr("التقاط صورة"), Tone::Normal);
    // Offered on the same condition as the card's own remove button: a logo path is set.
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

// Picks an image, turns it into a bounded PNG, imports that and shows it. Leaving at any step
// before the last keeps the current logo, and the profile itself changes only when save runs.
QCoro::Task<> CompanySettingsScreen::pickLogo(ImageSource source)
{
    QPointer<CompanySettingsScreen> self(this);
    // Held as a shared pointer, so the picker lasts through the wait even if its provider lets go
    // of it.
    std::shared_ptr<FilePicker> picker = _container.read(imagePickerProvider);
    const std::optional<QString> picked = co_await picker->pickImage(source);
    if (!self || !picked)
        co_return;
    const QString pickedPath = *picked;
    const QSize logoBox(CompanyLogo::maximumPixels, CompanyLogo::maximumPixels);
    // Read, checked and scaled on a worker: what is stored is what every invoice prints.
    const ImageThumbnail::Encoded logo = co_await ImageThumbnail::encodeAsPng(pickedPath, logoBox);
    if (!self)
        co_return;
    if (logo.problem != ImageThumbnail::Problem::None) {
        // Too large an image gets the limits named; any other problem is reported as an unreadable
        // image. The limits are divided as whole numbers: 20,971,520 bytes would read as 20 and
        // 2,500,000 pixels as 2.
        const QString refusal = logo.problem == ImageThumbnail::Problem::TooLarge
            ? tr("لم يُقبل الشعار: الصورة أكبر من أن تُقرأ، فاختر صورة أصغر من %1 ميغابايت و%2 مليون بكسل.")
                  .arg(ImageThumbnail::maximumFileBytes / (1024 * 1024))
                  .arg(ImageThumbnail::maximumPixels / 1'000'000)
            : tr("لم يُقبل الشعار: الملف المختار ليس صورة يمكن قراءتها.");
        SnackBarMessenger::of(this)->showMessage(refusal, Tone::Danger);
        co_return;
    }
    try {
        // Held here: a copy that lands after the page closed is still known, and deleted as never saved.
        const std::shared_ptr<CompanyLogoFiles> logos = _logoFiles;
        // From here on the page refers to the imported copy, so the picked file may be moved or
        // deleted without losing the logo.
        const QString copy = co_await logos->import(logo.png);
        if (!self)
            co_return;
        _setLogo(copy);
    } catch (const std::exception& error) {
        if (self)
            SnackBarMessenger::of(this)->showMessage(
                tr("خطأ: ") + ErrorMessages::report(QStringLiteral("Error picking logo"), error), Tone::Danger);
    }
}

// Clears the logo on the page only; the stored row keeps its path until save writes a profile
// without one.
void CompanySettingsScreen::removeLogo()
{
    _setLogo(std::nullopt);
}

void CompanySettingsScreen::_setLogo(std::optional<QString> path)
{
    // The one place that changes the path, so what the card shows and what save writes stay in
    // step. It is copied here before being moved into the card's call; the other order would keep
    // a moved-from value.
    _logoPath = path;
    // Not awaited: callers go on while the picture loads, and logoShown tells when the card is
    // done.
    startDetached(_logoCard->showLogo(std::move(path)), QStringLiteral("CompanySettingsScreen::_showLogo"));
}

} // namespace ledrovo
