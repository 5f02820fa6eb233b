#include "presentation/screens/settings/SettingsScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Switch.h"
#include "kit/ConfirmDialog.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/ProgressDialog.h"
#include "kit/SectionedPage.h"
#include "platform/services/BuildConfig.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"
#include "providers/auth/AuthProvider.h"
#include "providers/sync/SyncProviders.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using Spacing = ThemeData::Spacing;

// The support contacts shown in the support dialog.
const QString supportEmail = QStringLiteral("support@ledrovee.com");
const QString supportPhone = QStringLiteral("+249 912 345 678");

const QList<SettingsScreen::Section> sectionOrder {SettingsScreen::Section::Profile,
                                                   SettingsScreen::Section::Business,
                                                   SettingsScreen::Section::Appearance,
                                                   SettingsScreen::Section::Data,
                                                   SettingsScreen::Section::About,
                                                   SettingsScreen::Section::Account};

// A deletion that cannot be undone: the red warning line over what goes, and a red button named as the title.
ConfirmOptions irreversibleDeletion(const QString& name, const QString& title, IconName icon, const QString& whatGoes)
{
    ConfirmOptions options {name, title};
    options.warning = QCoreApplication::translate("ledrovo::SettingsScreen", "تحذير: هذا الإجراء لا يمكن التراجع عنه!");
    options.lines = {whatGoes};
    options.confirmLabel = title;
    options.tone = Tone::Danger;
    options.icon = icon;
    return options;
}

QLabel* wrappedLabel(const QString& text, const QString& objectName = {})
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

QLabel* centredLabel(const QString& text, TextStyle style)
{
    QLabel* label = wrappedLabel(text);
    label->setAlignment(Qt::AlignCenter);
    setTextStyle(label, style);
    return label;
}

} // namespace

const QString SettingsScreen::deleteConfirmationWord = QStringLiteral("حذف");

SettingsScreen::SettingsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(&router)
    , _tenantLine(tenantLine(std::nullopt))
    , _userLine(userLine(AuthState {}))
    , _version(QStringLiteral("..."))
{
    setObjectName(QStringLiteral("settingsScreen"));
    const auto form = [this](QList<QWidget*> (SettingsScreen::*build)(bool)) {
        return [this, build](PageSection::Form shown) { return (this->*build)(shown == PageSection::Form::Desktop); };
    };
    _page = new SectionedPage(
        tr("الإعدادات"),
        {
            {QStringLiteral("profile"), tr("الملف الشخصي"), IconName::Person, form(&SettingsScreen::_profile)},
            {QStringLiteral("business"), tr("معلومات النشاط"), IconName::Business, form(&SettingsScreen::_business)},
            {QStringLiteral("appearance"),
             tr("المظهر والتفضيلات"),
             IconName::Palette,
             form(&SettingsScreen::_appearance),
             Tone::Normal,
             false,
             tr("التفضيلات")},
            {QStringLiteral("data"), tr("البيانات والنسخ الاحتياطي"), IconName::Storage, form(&SettingsScreen::_data)},
            {QStringLiteral("about"),
             tr("حول التطبيق"),
             IconName::Info,
             form(&SettingsScreen::_about),
             Tone::Normal,
             true},
            {QStringLiteral("account"),
             tr("الحساب"),
             IconName::Logout,
             form(&SettingsScreen::_account),
             Tone::Danger,
             true},
        },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_page);

    _container.listen(
        currentTenantIdProvider,
        this,
        [this](const std::optional<QString>& tenantId) {
            _tenantLine = tenantLine(tenantId);
            emit tenantLineChanged(_tenantLine);
        },
        true);
    _container.listen(
        authProvider,
        this,
        [this](const AuthState& auth) {
            _userLine = userLine(auth);
            emit userLineChanged(_userLine);
        },
        true);
    _loadPackageInfo();
}

SettingsScreen::~SettingsScreen() = default;

QString SettingsScreen::tenantLine(const std::optional<QString>& tenantId)
{
    if (!tenantId)
        return QCoreApplication::translate("ledrovo::SettingsScreen", "غير محدد");
    return QCoreApplication::translate("ledrovo::SettingsScreen", "معرف: ") + tenantId->left(8) + QStringLiteral("...");
}

QString SettingsScreen::userLine(const AuthState& auth)
{
    QStringList parts;
    if (auth.status == AuthStatus::Authenticated && auth.user) {
        for (const QString& part : {auth.user->fullName.trimmed(), auth.user->email.trimmed()}) {
            if (!part.isEmpty())
                parts << part;
        }
    }
    if (parts.isEmpty())
        return QCoreApplication::translate("ledrovo::SettingsScreen", "مستخدم محلي");
    return parts.join(QStringLiteral(" · "));
}

QString SettingsScreen::syncLine(const AsyncValue<SyncStatus>& status)
{
    const auto text = [](const char* source) { return QCoreApplication::translate("ledrovo::SettingsScreen", source); };
    if (status.isLoading())
        return text("جاري التحميل...");
    if (status.hasError())
        return text("خطأ");
    const SyncStatus& current = status.value();
    if (!current.isOnline)
        return text("غير متصل");
    if (current.pendingCount >= 1)
        return QString::number(current.pendingCount) + text(" تغيير معلق");
    // In step only after a complete run of this business (a failed run writes no last sync time).
    return current.lastSyncTime ? text("متزامن") : text("لم تتم المزامنة بعد");
}

Tone SettingsScreen::syncLineTone(const AsyncValue<SyncStatus>& status)
{
    const SyncStatus* current = status.valueOrNull();
    if (!current || !current->isOnline)
        return Tone::Normal;
    return current->pendingCount < 1 && current->lastSyncTime ? Tone::Success : Tone::Warning;
}

bool SettingsScreen::isDesktopLayout() const
{
    return _page->form() == PageSection::Form::Desktop;
}

SettingsScreen::Section SettingsScreen::selectedSection() const
{
    return sectionOrder.at(_page->selectedIndex());
}

void SettingsScreen::selectSection(Section section)
{
    _page->selectSection(static_cast<int>(sectionOrder.indexOf(section)));
}

QDialog* SettingsScreen::openDialog() const
{
    return _openDialog;
}

void SettingsScreen::_loadPackageInfo()
{
    // Asked once the screen stands, as the platform answers later; "..." shows until then.
    QTimer::singleShot(0, this, [this] {
        const QString version = QCoreApplication::applicationVersion();
        _version = version.isEmpty() ? QString::fromUtf8(BuildConfig::applicationVersion) : version;
        emit versionChanged(_version);
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Entries

ListTile* SettingsScreen::_businessTile(bool isDesktop)
{
    auto* tile = new ListTile(IconName::Business, tr("النشاط التجاري"), _tenantLine);
    tile->setObjectName(isDesktop ? QStringLiteral("desktopBusinessTile") : QStringLiteral("mobileBusinessTile"));
    // A green pill on the desktop; on mobile bold text on the primary container.
    QLabel* active = badge(tr("نشط"), isDesktop ? Tone::Success : Tone::Normal);
    active->setObjectName(QStringLiteral("activeBadgeLabel"));
    tile->setTrailing(active);
    connect(this, &SettingsScreen::tenantLineChanged, tile, [tile](const QString& line) { tile->setSubtitle(line); });
    return tile;
}

ListTile* SettingsScreen::_companySettingsTile()
{
    auto* tile = new ListTile(IconName::Settings, tr("إعدادات الشركة"), tr("تعديل معلومات الشركة والشعار"));
    tile->setObjectName(QStringLiteral("companySettingsTile"));
    tile->setTrailing(ListTile::chevron());
    connect(tile, &ListTile::clicked, this, [this] {
        if (_router)
            startDetached(_router->push(QStringLiteral("/settings/company")), QStringLiteral("Opening a page"));
    });
    return tile;
}

ListTile* SettingsScreen::_themeTile()
{
    const bool isDark = AppTheme::current().isDark;
    auto* tile = new ListTile(
        isDark ? IconName::DarkMode : IconName::LightMode, tr("الوضع الداكن"), isDark ? tr("مفعّل") : tr("معطّل"));
    tile->setObjectName(QStringLiteral("darkModeTile"));
    auto* themeSwitch = new Switch;
    themeSwitch->setObjectName(QStringLiteral("darkModeSwitch"));
    themeSwitch->setAccessibleName(tr("الوضع الداكن"));
    themeSwitch->setChecked(isDark);
    // Switching themes is not offered yet: the switch keeps showing the theme in force.
    connect(themeSwitch, &Switch::toggled, this, [this, themeSwitch] {
        const QSignalBlocker blocker(themeSwitch);
        themeSwitch->setChecked(AppTheme::current().isDark);
        SnackBarMessenger::of(this)->showMessage(tr("سيتم تفعيل تبديل المظهر قريباً"));
    });
    connect(tile, &ListTile::clicked, themeSwitch, &Switch::toggle);
    tile->setTrailing(themeSwitch);
    return tile;
}

ListTile* SettingsScreen::_linkTile(const QString& objectName, const QString& title, IconName icon)
{
    auto* tile = new ListTile(icon, title);
    tile->setObjectName(objectName);
    tile->setTrailing(ListTile::externalLink());
    return tile;
}

ListTile* SettingsScreen::_supportTile(bool isDesktop)
{
    auto* tile = new ListTile(IconName::Support, tr("الدعم الفني"), isDesktop ? QString() : tr("تواصل معنا"));
    tile->setObjectName(QStringLiteral("supportTile"));
    if (isDesktop)
        tile->setTrailing(ListTile::chevron());
    connect(tile, &ListTile::clicked, this, &SettingsScreen::showSupportDialog);
    return tile;
}

ListTile* SettingsScreen::_logoutTile(bool isDesktop)
{
    auto* tile = new ListTile(IconName::Logout, tr("تسجيل الخروج"), tr("الخروج من حسابك الحالي"), Tone::Danger);
    tile->setObjectName(QStringLiteral("logoutTile"));
    if (isDesktop)
        tile->setTrailing(ListTile::chevron());
    connect(tile, &ListTile::clicked, this, &SettingsScreen::showLogoutDialog);
    return tile;
}

QWidget* SettingsScreen::_aboutCard()
{
    auto* about = new QWidget;
    about->setObjectName(QStringLiteral("aboutCard"));
    auto* column = new QVBoxLayout(about);
    setUniformMargins(column, Spacing::large);
    column->addWidget(iconLabel(IconName::MenuBook, 64, AppTheme::current().primary), 0, Qt::AlignHCenter);
    column->addWidget(centredLabel(tr("ليدروفي"), TextStyle::TitleLarge));
    column->addWidget(centredLabel(tr("نظام المحاسبة للتجار"), TextStyle::Body));
    QLabel* version = centredLabel(tr("الإصدار ") + _version, TextStyle::BodySmall);
    version->setObjectName(QStringLiteral("aboutVersionLabel"));
    connect(this, &SettingsScreen::versionChanged, version, [version](const QString& text) {
        version->setText(QCoreApplication::translate("ledrovo::SettingsScreen", "الإصدار ") + text);
    });
    column->addWidget(version);
    return about;
}

QWidget* SettingsScreen::_profileCard()
{
    auto* profile = new QWidget;
    auto* column = new QVBoxLayout(profile);
    setUniformMargins(column, Spacing::large);
    column->addWidget(iconLabel(IconName::Person, 96, AppTheme::current().onSurfaceVariant), 0, Qt::AlignHCenter);
    column->addWidget(centredLabel(tr("المستخدم"), TextStyle::TitleLarge));
    QLabel* kind = centredLabel(_userLine, TextStyle::Body);
    kind->setObjectName(QStringLiteral("profileUserLabel"));
    kind->setProperty("textColor", QStringLiteral("dimmed"));
    connect(this, &SettingsScreen::userLineChanged, kind, &QLabel::setText);
    column->addWidget(kind);
    auto* edit
        = new QPushButton(Icons::icon(IconName::Edit, IconStyle::Outlined, AppTheme::current().primary), tr("تعديل"));
    edit->setObjectName(QStringLiteral("editProfileButton"));
    edit->setProperty("variant", QStringLiteral("outlined"));
    column->addWidget(edit, 0, Qt::AlignHCenter);
    return profile;
}

// ---------------------------------------------------------------------------------------------------------------
// Sections: the desktop page and the mobile group of each

QList<QWidget*> SettingsScreen::_profile(bool isDesktop)
{
    if (isDesktop)
        return {card({_profileCard()})};
    auto* user = new ListTile(IconName::Person, tr("المستخدم"), _userLine);
    user->setObjectName(QStringLiteral("userTile"));
    connect(this, &SettingsScreen::userLineChanged, user, [user](const QString& line) { user->setSubtitle(line); });
    user->setTrailing(ListTile::chevron());
    return {user};
}

QList<QWidget*> SettingsScreen::_business(bool isDesktop)
{
    if (isDesktop)
        return {card({_businessTile(true), divider(), _companySettingsTile()})};
    return {_businessTile(false), _companySettingsTile()};
}

QList<QWidget*> SettingsScreen::_appearance(bool isDesktop)
{
    auto* language = new ListTile(IconName::Language, tr("اللغة"), tr("العربية"));
    language->setObjectName(QStringLiteral("languageTile"));
    language->setTrailing(iconLabel(IconName::Check, 20, AppTheme::current().success.foreground));
    auto* currency = new ListTile(IconName::Currency, tr("العملة الافتراضية"), tr("جنيه سوداني (SDG)"));
    currency->setObjectName(QStringLiteral("currencyTile"));
    currency->setTrailing(ListTile::chevron());
    const QList<QWidget*> tiles {_themeTile(), language, currency};
    if (isDesktop)
        return {card(tiles)};
    return tiles;
}

QList<QWidget*> SettingsScreen::_data(bool isDesktop)
{
    auto* sync = new ListTile(IconName::CloudSync, tr("المزامنة السحابية"), tr("جاري التحميل..."));
    sync->setObjectName(QStringLiteral("cloudSyncTile"));
    _container.listen(
        syncStatusProvider,
        sync,
        [sync](const AsyncValue<SyncStatus>& status) { sync->setSubtitle(syncLine(status), syncLineTone(status)); },
        true);
    auto* backup = new ListTile(IconName::Backup, tr("نسخ احتياطي"), tr("إنشاء نسخة من بياناتك"));
    backup->setObjectName(QStringLiteral("backupTile"));
    auto* restore = new ListTile(IconName::Restore, tr("استعادة"), tr("استعادة من نسخة سابقة"));
    restore->setObjectName(QStringLiteral("restoreTile"));
    for (ListTile* tile : {sync, backup, restore}) {
        tile->setTrailing(ListTile::chevron());
        connect(tile, &ListTile::clicked, this, [this] {
            if (_router)
                startDetached(_router->push(QStringLiteral("/settings/sync")), QStringLiteral("Opening a page"));
        });
    }
    // A narrow window reaches the sync and backup screen from here too; deleting everything stays on the wide page.
    if (!isDesktop)
        return {sync, backup, restore};
    auto* deleteAll
        = new ListTile(IconName::Delete, tr("حذف جميع البيانات"), tr("لا يمكن التراجع عن هذا الإجراء"), Tone::Danger);
    deleteAll->setObjectName(QStringLiteral("deleteAllDataTile"));
    connect(deleteAll, &ListTile::clicked, this, &SettingsScreen::showDeleteAllDataDialog);
    return {card({sync, backup, restore}), card({deleteAll})};
}

QList<QWidget*> SettingsScreen::_about(bool isDesktop)
{
    ListTile* privacy = _linkTile(QStringLiteral("privacyPolicyTile"), tr("سياسة الخصوصية"), IconName::Lock);
    ListTile* terms = _linkTile(QStringLiteral("termsOfUseTile"), tr("شروط الاستخدام"), IconName::ReceiptLong);
    if (isDesktop)
        return {card({_aboutCard()}), card({privacy, terms, _supportTile(true)})};
    // The version under its title, as every other entry's second line.
    auto* version = new ListTile(IconName::Info, tr("الإصدار"), _version);
    version->setObjectName(QStringLiteral("versionTile"));
    connect(
        this, &SettingsScreen::versionChanged, version, [version](const QString& text) { version->setSubtitle(text); });
    return {version,
            privacy,
            terms,
            _supportTile(false),
            _linkTile(QStringLiteral("rateAppTile"), tr("تقييم التطبيق"), IconName::Star)};
}

QList<QWidget*> SettingsScreen::_account(bool isDesktop)
{
    if (!isDesktop) {
        auto* deleteAccount
            = new ListTile(IconName::Delete, tr("حذف الحساب"), tr("حذف حسابك وجميع بياناتك نهائياً"), Tone::Danger);
        deleteAccount->setObjectName(QStringLiteral("mobileDeleteAccountTile"));
        connect(deleteAccount, &ListTile::clicked, this, &SettingsScreen::showDeleteAccountDialog);
        return {_logoutTile(false), deleteAccount};
    }
    QLabel* dangerHeading = wrappedLabel(tr("منطقة الخطر"), QStringLiteral("dangerZoneLabel"));
    Tones::apply(dangerHeading, Tone::Danger);
    setTextStyle(dangerHeading, TextStyle::TitleMedium);
    auto* deleteAccount = new ListTile(
        IconName::Warning, tr("حذف الحساب نهائياً"), tr("سيتم حذف جميع بياناتك ولا يمكن التراجع"), Tone::Danger);
    deleteAccount->setObjectName(QStringLiteral("desktopDeleteAccountTile"));
    connect(deleteAccount, &ListTile::clicked, this, &SettingsScreen::showDeleteAccountDialog);
    QLabel* warning = wrappedLabel(tr("⚠️ تحذير: حذف الحساب سيؤدي إلى:\n"
                                      "• حذف جميع الفواتير والمعاملات\n"
                                      "• حذف جميع العملاء والموردين\n"
                                      "• لا يمكن استرجاع البيانات بعد الحذف"),
                                   QStringLiteral("deleteAccountWarningLabel"));
    setTextStyle(warning, TextStyle::BodySmall);
    Tones::apply(warning, Tone::Danger);
    return {card({_logoutTile(true)}), dangerHeading, card({deleteAccount}, Tone::Danger), warning};
}

// ---------------------------------------------------------------------------------------------------------------
// Dialogs and flows

void SettingsScreen::_closeOpenDialog()
{
    if (_openDialog)
        _openDialog->close();
}

void SettingsScreen::showSupportDialog()
{
    _closeOpenDialog();
    auto* dialog = new KitDialog(QStringLiteral("supportDialog"), tr("الدعم الفني"), std::nullopt, Tone::Normal, this);
    dialog->addText(tr("تواصل معنا عبر:"));
    const QColor primary = AppTheme::current().primary;
    for (const auto& [icon, caption, value] : {std::tuple {IconName::Email, tr("البريد الإلكتروني"), supportEmail},
                                               std::tuple {IconName::Phone, tr("الهاتف"), supportPhone}}) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, Spacing::extraSmall, 0, Spacing::extraSmall);
        rowLayout->addWidget(iconLabel(icon, 24, primary));
        auto* texts = new QVBoxLayout;
        QLabel* captionLabel = wrappedLabel(caption);
        setTextStyle(captionLabel, TextStyle::BodySmall);
        QLabel* valueLabel = wrappedLabel(value);
        setTextStyle(valueLabel, TextStyle::TitleMedium);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(captionLabel);
        texts->addWidget(valueLabel);
        rowLayout->addLayout(texts, 1);
        dialog->addContent(row);
    }
    dialog->addButton(QStringLiteral("supportCloseButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);
    _openDialog = dialog;
    startDetached(dialog->answer(), QStringLiteral("SettingsScreen::answer"));
}

QCoro::Task<bool> SettingsScreen::_confirm(ConfirmOptions options)
{
    _closeOpenDialog();
    QPointer<SettingsScreen> self(this);
    auto* dialog = new ConfirmDialog(options, this);
    _openDialog = dialog;
    const bool isConfirmed = co_await dialog->answer();
    co_return self&& isConfirmed;
}

void SettingsScreen::showLogoutDialog()
{
    startDetached(_confirmLogout(), QStringLiteral("SettingsScreen::_confirmLogout"));
}

QCoro::Task<> SettingsScreen::_confirmLogout()
{
    ConfirmOptions options {QStringLiteral("logout"), tr("تسجيل الخروج")};
    options.lines = {tr("هل أنت متأكد من رغبتك في تسجيل الخروج؟")};
    options.confirmLabel = tr("تسجيل الخروج");
    options.tone = Tone::Danger;
    if (co_await _confirm(options))
        co_await _logout();
}

QCoro::Task<> SettingsScreen::_logout()
{
    QPointer<SettingsScreen> self(this);
    co_await _container.notifier(authProvider).logout();
    if (!self)
        co_return;
    _leaveForSignIn();
    emit flowFinished();
}

void SettingsScreen::_leaveForSignIn()
{
    // The sign-in guard shows the log-in screens now; the router waits at the dashboard for the next sign-in.
    if (_router)
        _router->go(QStringLiteral("/"));
}

void SettingsScreen::showDeleteAllDataDialog()
{
    startDetached(_confirmDeleteAllData(), QStringLiteral("SettingsScreen::_confirmDeleteAllData"));
}

QCoro::Task<> SettingsScreen::_confirmDeleteAllData()
{
    const ConfirmOptions options = irreversibleDeletion(QStringLiteral("deleteAllData"),
                                                        tr("حذف جميع البيانات"),
                                                        IconName::Delete,
                                                        tr("سيتم حذف جميع البيانات المحلية بما في ذلك:\n"
                                                           "• جميع الحسابات والقيود\n"
                                                           "• جميع الفواتير والمعاملات\n"
                                                           "• جميع العملاء والموردين\n"
                                                           "• بيانات تسجيل الدخول المحفوظة\n"
                                                           "ستحتاج لتسجيل الدخول مرة أخرى."));
    if (co_await _confirm(options))
        co_await _deleteAllData();
}

QCoro::Task<> SettingsScreen::_deleteAllData()
{
    QPointer<SettingsScreen> self(this);
    auto* progress = new ProgressDialog(QStringLiteral("deleteAllDataProgress"), {}, this);
    _openDialog = progress;
    std::optional<ProgressDialog::Showing> showing(std::in_place, progress);
    QString failure;
    try {
        std::shared_ptr<AppDatabase> database = _container.read(databaseProvider);
        co_await database->deleteAllData();
        if (!self)
            co_return;
        // When the deletion itself fails, nobody is signed out.
        co_await _container.notifier(authProvider).logout();
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Deleting all data failed"), error);
    }
    if (!self)
        co_return;
    showing.reset();
    if (failure.isEmpty()) {
        SnackBarMessenger::of(this)->showMessage(tr("تم حذف جميع البيانات بنجاح"), Tone::Success);
        _leaveForSignIn();
    } else {
        SnackBarMessenger::of(this)->showMessage(tr("حدث خطأ: ") + failure, Tone::Danger);
    }
    emit flowFinished();
}

void SettingsScreen::showDeleteAccountDialog()
{
    startDetached(_confirmDeleteAccount(), QStringLiteral("SettingsScreen::_confirmDeleteAccount"));
}

QCoro::Task<> SettingsScreen::_confirmDeleteAccount()
{
    ConfirmOptions options = irreversibleDeletion(QStringLiteral("deleteAccount"),
                                                  tr("حذف الحساب نهائياً"),
                                                  IconName::Warning,
                                                  tr("سيتم حذف:\n"
                                                     "• حسابك وجميع بياناتك\n"
                                                     "• جميع الفواتير والمعاملات\n"
                                                     "• جميع العملاء والموردين"));
    // A new dialog, a new empty field, every time.
    options.typedWord = deleteConfirmationWord;
    options.typedPrompt = tr("اكتب \"حذف\" للتأكيد:");
    if (co_await _confirm(options))
        co_await _performDeleteAccount();
}

QCoro::Task<> SettingsScreen::_performDeleteAccount()
{
    QPointer<SettingsScreen> self(this);
    auto* progress = new ProgressDialog(QStringLiteral("deleteAccountProgress"), tr("جاري حذف الحساب..."), this);
    _openDialog = progress;
    std::optional<ProgressDialog::Showing> showing(std::in_place, progress);
    const DeleteAccountResult result = co_await _container.notifier(authProvider).deleteAccount();
    if (!self)
        co_return;
    showing.reset();
    SnackBarMessenger::of(this)->showMessage(result.messageAr, result.isSuccess ? Tone::Success : Tone::Danger);
    if (result.isSuccess)
        _leaveForSignIn();
    emit flowFinished();
}

} // namespace ledrovo
