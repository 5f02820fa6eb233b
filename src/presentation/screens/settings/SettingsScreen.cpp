#include "presentation/screens/settings/SettingsScreen.h"

#include "core/config/BuildConfig.h"
#include "core/theme/AppTheme.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/ResponsiveContext.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "platform/router/Router.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/Icons.h"
#include "presentation/screens/settings/SettingsWidgets.h"
#include "providers/AuthProvider.h"
#include "providers/DatabaseProviders.h"
#include "providers/SyncProviders.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace ledrovo
{

namespace
{

using SettingsWidgets::Colors::green;
using SettingsWidgets::Colors::red;
using SettingsWidgets::Colors::red400;
using SettingsWidgets::Colors::red700;

// The support contacts shown in the support dialog.
const QString supportEmail = QStringLiteral("support@ledrovee.com");
const QString supportPhone = QStringLiteral("+249 912 345 678");

constexpr int sidebarWidthPixels = 280;

QLabel* label(const QString& text, const QString& objectName = {})
{
    auto* result = new QLabel(text);
    result->setObjectName(objectName);
    result->setWordWrap(true);
    return result;
}

QWidget* chevron()
{
    return SettingsWidgets::iconLabel(Icons::icon(IconName::ChevronForward), 20);
}

QWidget* externalLink()
{
    return SettingsWidgets::iconLabel(Icons::icon(IconName::OpenInNew), 18);
}

QFrame* card(const QList<QWidget*>& content, const QString& role = {})
{
    auto* frame = new QFrame;
    frame->setProperty("card", role.isEmpty());
    if (!role.isEmpty())
        frame->setProperty("role", role);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (QWidget* widget : content)
        column->addWidget(widget);
    return frame;
}

QScrollArea* scrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

// A modal wait that neither a click outside nor Escape closes.
class ProgressDialog : public QDialog
{
public:
    ProgressDialog(QWidget* parent, const QString& objectName, const QString& text)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(objectName);
        setModal(true);
        auto* row = new QHBoxLayout(this);
        auto* indicator = new QProgressBar;
        indicator->setRange(0, 0);
        indicator->setTextVisible(false);
        indicator->setFixedWidth(80);
        row->addWidget(indicator);
        if (!text.isEmpty())
            row->addWidget(new QLabel(text));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Escape)
            QDialog::keyPressEvent(event);
    }
    void reject() override { }
};

} // namespace

const QString SettingsScreen::deleteConfirmationWord = QStringLiteral("حذف");

SettingsScreen::SettingsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(&router)
    , _layouts(new QStackedWidget)
{
    setObjectName(QStringLiteral("settingsScreen"));
    setStyleSheet(SettingsWidgets::styleSheet());
    _layouts->addWidget(_buildDesktopLayout());
    _layouts->addWidget(_buildMobileLayout());
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(_layouts);

    _container.listen(
        currentTenantIdProvider, this, [this](const std::optional<QString>& tenantId) { _showTenant(tenantId); }, true);
    _loadPackageInfo();
    _applyLayout();
}

SettingsScreen::~SettingsScreen() = default;

QString SettingsScreen::syncLine(const AsyncValue<SyncStatus>& status)
{
    if (status.isLoading())
        return QStringLiteral("جاري التحميل...");
    if (status.hasError())
        return QStringLiteral("خطأ");
    const SyncStatus& current = status.value();
    if (!current.isOnline)
        return QStringLiteral("غير متصل");
    if (current.pendingCount < 1)
        return QStringLiteral("متزامن");
    return QString::number(current.pendingCount) + QStringLiteral(" تغيير معلق");
}

QString SettingsScreen::tenantLine(const std::optional<QString>& tenantId)
{
    if (!tenantId)
        return QStringLiteral("غير محدد");
    return QStringLiteral("معرف: ") + tenantId->left(8) + QStringLiteral("...");
}

QDialog* SettingsScreen::openDialog() const
{
    return _openDialog;
}

bool SettingsScreen::isDesktopLayout() const
{
    return _layouts->currentIndex() == 0;
}

void SettingsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void SettingsScreen::_applyLayout()
{
    _layouts->setCurrentIndex(ResponsiveContext::of(this).useDesktopLayout() ? 0 : 1);
}

void SettingsScreen::_loadPackageInfo()
{
    // Asked once the screen stands, as the platform answers later; "..." shows until then.
    QTimer::singleShot(0, this, [this] {
        const QString version = QCoreApplication::applicationVersion();
        _version = version.isEmpty() ? QString::fromUtf8(BuildConfig::applicationVersion) : version;
        for (QLabel* versionLabel : std::as_const(_versionLabels))
            versionLabel->setText(versionLabel->property("prefix").toString() + *_version);
    });
}

void SettingsScreen::_showTenant(const std::optional<QString>& tenantId)
{
    for (SettingsTile* tile : std::as_const(_businessTiles))
        tile->setSubtitle(tenantLine(tenantId));
}

// ---------------------------------------------------------------------------------------------------------------
// Shared entries

SettingsTile* SettingsScreen::_businessTile(bool isDesktop)
{
    auto* tile
        = new SettingsTile(Icons::icon(IconName::Business), QStringLiteral("النشاط التجاري"), tenantLine(std::nullopt));
    tile->setObjectName(isDesktop ? QStringLiteral("desktopBusinessTile") : QStringLiteral("mobileBusinessTile"));
    auto* badge = new QLabel(QStringLiteral("نشط"));
    badge->setObjectName(QStringLiteral("activeBadgeLabel"));
    badge->setProperty("role", QStringLiteral("badge"));
    tile->setTrailing(badge);
    _businessTiles.append(tile);
    return tile;
}

SettingsTile* SettingsScreen::_companySettingsTile()
{
    auto* tile = new SettingsTile(Icons::icon(IconName::Settings),
                                  QStringLiteral("إعدادات الشركة"),
                                  QStringLiteral("تعديل معلومات الشركة والشعار"));
    tile->setObjectName(QStringLiteral("companySettingsTile"));
    tile->setTrailing(chevron());
    connect(tile, &SettingsTile::clicked, this, [this] {
        if (_router)
            _router->push(QStringLiteral("/settings/company"));
    });
    return tile;
}

SettingsTile* SettingsScreen::_themeTile()
{
    const bool isDark = AppTheme::current().isDark;
    auto* tile = new SettingsTile(Icons::icon(isDark ? IconName::DarkMode : IconName::LightMode),
                                  QStringLiteral("الوضع الداكن"),
                                  isDark ? QStringLiteral("مفعّل") : QStringLiteral("معطّل"));
    tile->setObjectName(QStringLiteral("darkModeTile"));
    auto* themeSwitch = new QCheckBox;
    themeSwitch->setObjectName(QStringLiteral("darkModeSwitch"));
    themeSwitch->setChecked(isDark);
    connect(themeSwitch, &QCheckBox::toggled, this, [this, themeSwitch] { _onThemeSwitchToggled(themeSwitch); });
    connect(tile, &SettingsTile::clicked, themeSwitch, &QCheckBox::toggle);
    tile->setTrailing(themeSwitch);
    _themeSwitches.append(themeSwitch);
    return tile;
}

void SettingsScreen::_onThemeSwitchToggled(QCheckBox* themeSwitch)
{
    // Switching themes is not offered yet: the switch keeps showing the theme in force.
    const QSignalBlocker blocker(themeSwitch);
    themeSwitch->setChecked(AppTheme::current().isDark);
    SettingsWidgets::showSnack(this, QStringLiteral("سيتم تفعيل تبديل المظهر قريباً"));
}

SettingsTile* SettingsScreen::_languageTile()
{
    auto* tile = new SettingsTile(Icons::icon(IconName::Language), QStringLiteral("اللغة"), QStringLiteral("العربية"));
    tile->setObjectName(QStringLiteral("languageTile"));
    tile->setTrailing(SettingsWidgets::iconLabel(Icons::icon(IconName::Check, {}, green), 20));
    return tile;
}

SettingsTile* SettingsScreen::_currencyTile()
{
    auto* tile = new SettingsTile(
        Icons::icon(IconName::Currency), QStringLiteral("العملة الافتراضية"), QStringLiteral("جنيه سوداني (SDG)"));
    tile->setObjectName(QStringLiteral("currencyTile"));
    tile->setTrailing(chevron());
    return tile;
}

SettingsTile* SettingsScreen::_linkTile(const QString& objectName, const QString& title, const QIcon& icon)
{
    auto* tile = new SettingsTile(icon, title);
    tile->setObjectName(objectName);
    tile->setTrailing(externalLink());
    return tile;
}

SettingsTile* SettingsScreen::_supportTile(bool isDesktop)
{
    auto* tile = new SettingsTile(Icons::icon(IconName::Support),
                                  QStringLiteral("الدعم الفني"),
                                  isDesktop ? QString() : QStringLiteral("تواصل معنا"));
    tile->setObjectName(QStringLiteral("supportTile"));
    if (isDesktop)
        tile->setTrailing(chevron());
    connect(tile, &SettingsTile::clicked, this, &SettingsScreen::showSupportDialog);
    return tile;
}

SettingsTile* SettingsScreen::_logoutTile()
{
    auto* tile = new SettingsTile(Icons::icon(IconName::Logout, IconStyle::Outlined, red700),
                                  QStringLiteral("تسجيل الخروج"),
                                  QStringLiteral("الخروج من حسابك الحالي"));
    tile->setObjectName(QStringLiteral("logoutTile"));
    tile->setProperty("tone", QStringLiteral("error"));
    connect(tile, &SettingsTile::clicked, this, &SettingsScreen::showLogoutDialog);
    return tile;
}

QWidget* SettingsScreen::_aboutCard()
{
    auto* about = new QWidget;
    about->setObjectName(QStringLiteral("aboutCard"));
    auto* column = new QVBoxLayout(about);
    column->setAlignment(Qt::AlignHCenter);
    auto* book = SettingsWidgets::iconLabel(
        Icons::icon(IconName::MenuBook, IconStyle::Outlined, QGuiApplication::palette().color(QPalette::Highlight)),
        64);
    column->addWidget(book, 0, Qt::AlignHCenter);
    auto* name = label(QStringLiteral("ليدروفي"));
    name->setProperty("textStyle", QStringLiteral("titleLarge"));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    auto* tagline = label(QStringLiteral("نظام المحاسبة للتجار"));
    tagline->setAlignment(Qt::AlignCenter);
    column->addWidget(tagline);
    auto* version = label(QStringLiteral("الإصدار ..."), QStringLiteral("aboutVersionLabel"));
    version->setProperty("prefix", QStringLiteral("الإصدار "));
    version->setProperty("textStyle", QStringLiteral("bodySmall"));
    version->setAlignment(Qt::AlignCenter);
    _versionLabels.append(version);
    column->addWidget(version);
    return about;
}

QWidget* SettingsScreen::_profileSection()
{
    auto* profile = new QWidget;
    auto* column = new QVBoxLayout(profile);
    column->setAlignment(Qt::AlignHCenter);
    auto* avatar = SettingsWidgets::iconLabel(Icons::icon(IconName::Person), 96);
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* name = label(QStringLiteral("المستخدم"));
    name->setProperty("textStyle", QStringLiteral("titleLarge"));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    auto* kind = label(QStringLiteral("مستخدم محلي"));
    kind->setAlignment(Qt::AlignCenter);
    kind->setProperty("textColor", QStringLiteral("dimmed"));
    column->addWidget(kind);
    auto* edit = new QPushButton(Icons::icon(IconName::Edit), QStringLiteral("تعديل"));
    edit->setObjectName(QStringLiteral("editProfileButton"));
    edit->setProperty("variant", QStringLiteral("outlined"));
    column->addWidget(edit, 0, Qt::AlignHCenter);
    return profile;
}

// ---------------------------------------------------------------------------------------------------------------
// Desktop

QWidget* SettingsScreen::_buildDesktopLayout()
{
    auto* desktop = new QWidget;
    desktop->setObjectName(QStringLiteral("settingsDesktopLayout"));
    auto* title = new QLabel(QStringLiteral("الإعدادات"));
    title->setObjectName(QStringLiteral("settingsToolbarTitleLabel"));
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    auto* toolbar = new DesktopToolbar({}, title, {});

    _desktopSections = new QStackedWidget;
    for (const Section section :
         {Section::Profile, Section::Business, Section::Appearance, Section::Data, Section::About, Section::Account})
        _desktopSections->addWidget(_buildSection(section));
    auto* content = new QFrame;
    content->setProperty("card", true);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(_desktopSections);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(_sidebar());
    row->addWidget(content, 1);

    auto* column = new QVBoxLayout(desktop);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addLayout(row, 1);
    return desktop;
}

QWidget* SettingsScreen::_sidebar()
{
    auto* sidebar = new QFrame;
    sidebar->setObjectName(QStringLiteral("settingsSidebar"));
    sidebar->setProperty("card", true);
    sidebar->setFixedWidth(sidebarWidthPixels);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    struct Entry
    {
        Section section;
        QString objectName;
        QString text;
        QIcon icon;
    };
    const QList<Entry> entries {
        {Section::Profile,
         QStringLiteral("profileSidebarItem"),
         QStringLiteral("الملف الشخصي"),
         Icons::icon(IconName::Person)},
        {Section::Business,
         QStringLiteral("businessSidebarItem"),
         QStringLiteral("معلومات النشاط"),
         Icons::icon(IconName::Business)},
        {Section::Appearance,
         QStringLiteral("appearanceSidebarItem"),
         QStringLiteral("المظهر والتفضيلات"),
         Icons::icon(IconName::Palette)},
        {Section::Data,
         QStringLiteral("dataSidebarItem"),
         QStringLiteral("البيانات والنسخ الاحتياطي"),
         Icons::icon(IconName::Storage)},
        {Section::About,
         QStringLiteral("aboutSidebarItem"),
         QStringLiteral("حول التطبيق"),
         Icons::icon(IconName::Info)},
        {Section::Account,
         QStringLiteral("accountSidebarItem"),
         QStringLiteral("الحساب"),
         Icons::icon(IconName::Logout, IconStyle::Outlined, red400)},
    };
    for (const Entry& entry : entries) {
        if (entry.section == Section::About || entry.section == Section::Account)
            column->addWidget(SettingsWidgets::divider());
        auto* item = new QPushButton(entry.icon, entry.text);
        item->setObjectName(entry.objectName);
        item->setIconSize(QSize(20, 20));
        item->setProperty("sidebarItem", true);
        item->setStyleSheet(QStringLiteral("text-align: left; padding: 10px 16px;"));
        const Section section = entry.section;
        connect(item, &QPushButton::clicked, this, [this, section] { selectSection(section); });
        _sidebarItems.append(item);
        column->addWidget(item);
    }
    column->addStretch(1);
    selectSection(_selectedSection);
    return sidebar;
}

void SettingsScreen::selectSection(Section section)
{
    _selectedSection = section;
    if (_desktopSections)
        _desktopSections->setCurrentIndex(static_cast<int>(section));
    for (int index = 0; index < _sidebarItems.size(); ++index) {
        QPushButton* item = _sidebarItems.at(index);
        item->setProperty("selected", index == static_cast<int>(section));
        QFont font = item->font();
        font.setBold(index == static_cast<int>(section));
        item->setFont(font);
        item->style()->unpolish(item);
        item->style()->polish(item);
    }
}

QWidget* SettingsScreen::_sectionPage(const QString& title, const QList<QWidget*>& content)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(SettingsWidgets::headline(title));
    for (QWidget* widget : content)
        column->addWidget(widget);
    column->addStretch(1);
    return scrolling(page);
}

QWidget* SettingsScreen::_buildSection(Section section)
{
    switch (section) {
    case Section::Profile:
        return _sectionPage(QStringLiteral("الملف الشخصي"), {card({_profileSection()})});
    case Section::Business:
        return _sectionPage(QStringLiteral("معلومات النشاط"),
                            {card({_businessTile(true), SettingsWidgets::divider(), _companySettingsTile()})});
    case Section::Appearance:
        return _sectionPage(QStringLiteral("المظهر والتفضيلات"),
                            {card({_themeTile(), _languageTile(), _currencyTile()})});
    case Section::Data: {
        auto* sync = new SettingsTile(
            Icons::icon(IconName::CloudSync), QStringLiteral("المزامنة السحابية"), QStringLiteral("جاري التحميل..."));
        sync->setObjectName(QStringLiteral("cloudSyncTile"));
        _container.listen(
            syncStatusProvider,
            sync,
            [sync](const AsyncValue<SyncStatus>& status) { sync->setSubtitle(syncLine(status)); },
            true);
        auto* backup = new SettingsTile(
            Icons::icon(IconName::Backup), QStringLiteral("نسخ احتياطي"), QStringLiteral("إنشاء نسخة من بياناتك"));
        backup->setObjectName(QStringLiteral("backupTile"));
        auto* restore = new SettingsTile(
            Icons::icon(IconName::Restore), QStringLiteral("استعادة"), QStringLiteral("استعادة من نسخة سابقة"));
        restore->setObjectName(QStringLiteral("restoreTile"));
        for (SettingsTile* tile : {sync, backup, restore}) {
            tile->setTrailing(chevron());
            connect(tile, &SettingsTile::clicked, this, [this] {
                if (_router)
                    _router->push(QStringLiteral("/settings/sync"));
            });
        }
        auto* deleteAll = new SettingsTile(Icons::icon(IconName::Delete, {}, red400),
                                           QStringLiteral("حذف جميع البيانات"),
                                           QStringLiteral("لا يمكن التراجع عن هذا الإجراء"));
        deleteAll->setObjectName(QStringLiteral("deleteAllDataTile"));
        deleteAll->setProperty("tone", QStringLiteral("dangerLight"));
        connect(deleteAll, &SettingsTile::clicked, this, &SettingsScreen::showDeleteAllDataDialog);
        return _sectionPage(QStringLiteral("البيانات والنسخ الاحتياطي"),
                            {card({sync, backup, restore}), card({deleteAll})});
    }
    case Section::About:
        return _sectionPage(QStringLiteral("حول التطبيق"),
                            {card({_aboutCard()}),
                             card({_linkTile(QStringLiteral("privacyPolicyTile"),
                                             QStringLiteral("سياسة الخصوصية"),
                                             Icons::icon(IconName::Lock)),
                                   _linkTile(QStringLiteral("termsOfUseTile"),
                                             QStringLiteral("شروط الاستخدام"),
                                             Icons::icon(IconName::ReceiptLong)),
                                   _supportTile(true)})});
    case Section::Account: {
        auto* logout = _logoutTile();
        logout->setTrailing(chevron());
        auto* dangerHeading = label(QStringLiteral("منطقة الخطر"), QStringLiteral("dangerZoneLabel"));
        dangerHeading->setProperty("role", QStringLiteral("dangerHeading"));
        auto* deleteAccount = new SettingsTile(Icons::icon(IconName::Warning, {}, red),
                                               QStringLiteral("حذف الحساب نهائياً"),
                                               QStringLiteral("سيتم حذف جميع بياناتك ولا يمكن التراجع"));
        deleteAccount->setObjectName(QStringLiteral("desktopDeleteAccountTile"));
        deleteAccount->setProperty("tone", QStringLiteral("danger"));
        connect(deleteAccount, &SettingsTile::clicked, this, &SettingsScreen::showDeleteAccountDialog);
        auto* warning = label(QStringLiteral("⚠️ تحذير: حذف الحساب سيؤدي إلى:\n"
                                             "• حذف جميع الفواتير والمعاملات\n"
                                             "• حذف جميع العملاء والموردين\n"
                                             "• لا يمكن استرجاع البيانات بعد الحذف"),
                              QStringLiteral("deleteAccountWarningLabel"));
        warning->setProperty("role", QStringLiteral("warningText"));
        return _sectionPage(
            QStringLiteral("الحساب"),
            {card({logout}), dangerHeading, card({deleteAccount}, QStringLiteral("dangerCard")), warning});
    }
    }
    return new QWidget;
}

// ---------------------------------------------------------------------------------------------------------------
// Mobile

QWidget* SettingsScreen::_buildMobileLayout()
{
    auto* mobile = new QWidget;
    mobile->setObjectName(QStringLiteral("settingsMobileLayout"));
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 32);
    column->setSpacing(0);
    const auto group = [column](const QString& header, const QList<QWidget*>& tiles, bool isLast = false) {
        column->addWidget(SettingsWidgets::sectionHeader(header));
        for (QWidget* tile : tiles)
            column->addWidget(tile);
        if (!isLast)
            column->addWidget(SettingsWidgets::divider());
    };

    auto* user
        = new SettingsTile(Icons::icon(IconName::Person), QStringLiteral("المستخدم"), QStringLiteral("مستخدم محلي"));
    user->setObjectName(QStringLiteral("userTile"));
    user->setTrailing(chevron());
    group(QStringLiteral("الملف الشخصي"), {user});
    group(QStringLiteral("معلومات النشاط"), {_businessTile(false), _companySettingsTile()});
    group(QStringLiteral("التفضيلات"), {_themeTile(), _languageTile(), _currencyTile()});

    auto* version = new SettingsTile(Icons::icon(IconName::Info), QStringLiteral("الإصدار"), QStringLiteral("..."));
    version->setObjectName(QStringLiteral("versionTile"));
    version->subtitleLabel()->setProperty("prefix", QString());
    _versionLabels.append(version->subtitleLabel());
    auto* rate = _linkTile(QStringLiteral("rateAppTile"), QStringLiteral("تقييم التطبيق"), Icons::icon(IconName::Star));
    group(
        QStringLiteral("حول التطبيق"),
        {version,
         _linkTile(QStringLiteral("privacyPolicyTile"), QStringLiteral("سياسة الخصوصية"), Icons::icon(IconName::Lock)),
         _linkTile(
             QStringLiteral("termsOfUseTile"), QStringLiteral("شروط الاستخدام"), Icons::icon(IconName::ReceiptLong)),
         _supportTile(false),
         rate});

    auto* deleteAccount = new SettingsTile(Icons::icon(IconName::Delete, {}, red),
                                           QStringLiteral("حذف الحساب"),
                                           QStringLiteral("حذف حسابك وجميع بياناتك نهائياً"));
    deleteAccount->setObjectName(QStringLiteral("mobileDeleteAccountTile"));
    deleteAccount->setProperty("tone", QStringLiteral("danger"));
    connect(deleteAccount, &SettingsTile::clicked, this, &SettingsScreen::showDeleteAccountDialog);
    group(QStringLiteral("الحساب"), {_logoutTile(), deleteAccount}, true);
    column->addStretch(1);

    auto* page = new QVBoxLayout(mobile);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new AppBar(QStringLiteral("الإعدادات")));
    page->addWidget(scrolling(list), 1);
    return mobile;
}

// ---------------------------------------------------------------------------------------------------------------
// Dialogs and flows

QDialog* SettingsScreen::_newDialog(const QString& objectName, const QString& title, const QIcon& titleIcon)
{
    _closeOpenDialog();
    auto* dialog = new QDialog(this);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(title);
    dialog->setStyleSheet(SettingsWidgets::styleSheet());
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    if (!titleIcon.isNull())
        heading->addWidget(SettingsWidgets::iconLabel(titleIcon, 24));
    auto* titleLabel = label(title, QStringLiteral("dialogTitleLabel"));
    titleLabel->setProperty("textStyle", QStringLiteral("titleLarge"));
    heading->addWidget(titleLabel, 1);
    column->addLayout(heading);
    _openDialog = dialog;
    return dialog;
}

void SettingsScreen::_closeOpenDialog()
{
    if (_openDialog)
        _openDialog->close();
}

namespace
{

QHBoxLayout* addButtonRow(QDialog* dialog, const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    static_cast<QVBoxLayout*>(dialog->layout())->addSpacing(8);
    static_cast<QVBoxLayout*>(dialog->layout())->addLayout(row);
    return row;
}

QPushButton* cancelButton(QDialog* dialog, const QString& objectName)
{
    auto* button = new QPushButton(QStringLiteral("إلغاء"));
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("text"));
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::close);
    return button;
}

QPushButton* dangerButton(const QString& text, const QString& objectName, const QString& tone)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setProperty("tone", tone);
    return button;
}

QLabel* redWarning(const QString& text)
{
    auto* warning = label(text);
    warning->setProperty("tone", QStringLiteral("danger"));
    warning->setStyleSheet(QStringLiteral("font-weight: 700;"));
    return warning;
}

} // namespace

void SettingsScreen::showSupportDialog()
{
    QDialog* dialog = _newDialog(QStringLiteral("supportDialog"), QStringLiteral("الدعم الفني"));
    auto* column = static_cast<QVBoxLayout*>(dialog->layout());
    column->addWidget(label(QStringLiteral("تواصل معنا عبر:")));
    const auto contact = [column](const QIcon& icon, const QString& caption, const QString& value) {
        auto* row = new QHBoxLayout;
        row->addWidget(SettingsWidgets::iconLabel(icon, 24));
        auto* texts = new QVBoxLayout;
        auto* captionLabel = label(caption);
        captionLabel->setProperty("textStyle", QStringLiteral("bodySmall"));
        auto* valueLabel = label(value);
        valueLabel->setStyleSheet(QStringLiteral("font-weight: 700;"));
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(captionLabel);
        texts->addWidget(valueLabel);
        row->addLayout(texts, 1);
        column->addLayout(row);
    };
    const QColor primary = QGuiApplication::palette().color(QPalette::Highlight);
    contact(Icons::icon(IconName::Email, {}, primary), QStringLiteral("البريد الإلكتروني"), supportEmail);
    contact(Icons::icon(IconName::Phone, IconStyle::Outlined, primary), QStringLiteral("الهاتف"), supportPhone);
    auto* close = new QPushButton(QStringLiteral("إغلاق"));
    close->setObjectName(QStringLiteral("supportCloseButton"));
    close->setProperty("variant", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    addButtonRow(dialog, {close});
    dialog->open();
}

void SettingsScreen::showLogoutDialog()
{
    QDialog* dialog = _newDialog(QStringLiteral("logoutDialog"), QStringLiteral("تسجيل الخروج"));
    dialog->layout()->addWidget(label(QStringLiteral("هل أنت متأكد من رغبتك في تسجيل الخروج؟")));
    QPushButton* confirm
        = dangerButton(QStringLiteral("تسجيل الخروج"), QStringLiteral("logoutConfirmButton"), QStringLiteral("error"));
    connect(confirm, &QPushButton::clicked, this, [this, dialog] {
        dialog->close();
        _logout();
    });
    addButtonRow(dialog, {cancelButton(dialog, QStringLiteral("logoutCancelButton")), confirm});
    dialog->open();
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
    QDialog* dialog = _newDialog(QStringLiteral("deleteAllDataDialog"),
                                 QStringLiteral("حذف جميع البيانات"),
                                 Icons::icon(IconName::Delete, {}, red));
    dialog->layout()->addWidget(redWarning(QStringLiteral("تحذير: هذا الإجراء لا يمكن التراجع عنه!")));
    dialog->layout()->addWidget(label(QStringLiteral("سيتم حذف جميع البيانات المحلية بما في ذلك:\n"
                                                     "• جميع الحسابات والقيود\n"
                                                     "• جميع الفواتير والمعاملات\n"
                                                     "• جميع العملاء والموردين\n"
                                                     "• بيانات تسجيل الدخول المحفوظة\n"
                                                     "ستحتاج لتسجيل الدخول مرة أخرى.")));
    QPushButton* confirm = dangerButton(
        QStringLiteral("حذف جميع البيانات"), QStringLiteral("deleteAllDataConfirmButton"), QStringLiteral("danger"));
    connect(confirm, &QPushButton::clicked, this, [this, dialog] {
        dialog->close();
        _deleteAllData();
    });
    addButtonRow(dialog, {cancelButton(dialog, QStringLiteral("deleteAllDataCancelButton")), confirm});
    dialog->open();
}

QCoro::Task<> SettingsScreen::_deleteAllData()
{
    QPointer<SettingsScreen> self(this);
    QPointer<QDialog> progress = new ProgressDialog(this, QStringLiteral("deleteAllDataProgressDialog"), {});
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->open();
    _openDialog = progress;
    try {
        std::shared_ptr<AppDatabase> database = _container.read(databaseProvider);
        co_await database->deleteAllData();
        if (!self)
            co_return;
        co_await _container.notifier(authProvider).logout();
        if (!self)
            co_return;
        if (progress)
            progress->deleteLater();
        SettingsWidgets::showSnack(
            this, QStringLiteral("تم حذف جميع البيانات بنجاح"), SettingsWidgets::SnackTone::success);
        _leaveForSignIn();
    } catch (const std::exception& error) {
        const QString message = ErrorMessages::report(QStringLiteral("Deleting all data failed"), error);
        if (!self)
            co_return;
        if (progress)
            progress->deleteLater();
        SettingsWidgets::showSnack(this, QStringLiteral("حدث خطأ: ") + message, SettingsWidgets::SnackTone::failure);
    }
    emit flowFinished();
}

void SettingsScreen::showDeleteAccountDialog()
{
    QDialog* dialog = _newDialog(QStringLiteral("deleteAccountDialog"),
                                 QStringLiteral("حذف الحساب نهائياً"),
                                 Icons::icon(IconName::Warning, {}, red));
    dialog->layout()->addWidget(redWarning(QStringLiteral("تحذير: هذا الإجراء لا يمكن التراجع عنه!")));
    dialog->layout()->addWidget(label(QStringLiteral("سيتم حذف:\n"
                                                     "• حسابك وجميع بياناتك\n"
                                                     "• جميع الفواتير والمعاملات\n"
                                                     "• جميع العملاء والموردين")));
    dialog->layout()->addWidget(label(QStringLiteral("اكتب \"حذف\" للتأكيد:")));
    // A new dialog, a new empty field, every time.
    auto* confirmation = new QLineEdit;
    confirmation->setObjectName(QStringLiteral("deleteAccountConfirmationLineEdit"));
    confirmation->setPlaceholderText(deleteConfirmationWord);
    confirmation->setAlignment(Qt::AlignCenter);
    dialog->layout()->addWidget(confirmation);
    QPushButton* confirm = dangerButton(
        QStringLiteral("حذف الحساب نهائياً"), QStringLiteral("deleteAccountConfirmButton"), QStringLiteral("error"));
    confirm->setEnabled(false);
    connect(confirmation, &QLineEdit::textChanged, confirm, [confirm](const QString& text) {
        confirm->setEnabled(text == deleteConfirmationWord);
    });
    connect(confirm, &QPushButton::clicked, this, [this, dialog] {
        dialog->close();
        _performDeleteAccount();
    });
    addButtonRow(dialog, {cancelButton(dialog, QStringLiteral("deleteAccountCancelButton")), confirm});
    dialog->open();
}

QCoro::Task<> SettingsScreen::_performDeleteAccount()
{
    QPointer<SettingsScreen> self(this);
    QPointer<QDialog> progress
        = new ProgressDialog(this, QStringLiteral("deleteAccountProgressDialog"), QStringLiteral("جاري حذف الحساب..."));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->open();
    _openDialog = progress;
    const DeleteAccountResult result = co_await _container.notifier(authProvider).deleteAccount();
    if (!self)
        co_return;
    if (progress)
        progress->deleteLater();
    if (result.isSuccess) {
        SettingsWidgets::showSnack(this, result.messageAr, SettingsWidgets::SnackTone::success);
        _leaveForSignIn();
    } else {
        SettingsWidgets::showSnack(this, result.messageAr, SettingsWidgets::SnackTone::failure);
    }
    emit flowFinished();
}

} // namespace ledrovo
