/*
 * Assembles the settings page from builders, one per section, each of which returns different
 * widgets or a different grouping for the wide and the narrow form. The texts that change while
 * the page stands are kept as members: provider listeners and a zero timer store the new text and
 * then emit a signal for the entries already built. Entries lead on in two ways, through _push()
 * to another route or through the show...Dialog() methods into SettingsFlows, whose finished
 * signal is passed on as flowFinished.
 */
#include "presentation/screens/settings/SettingsScreen.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/SectionedPage.h"
#include "platform/services/BuildConfig.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/settings/SettingsEntries.h"
#include "presentation/screens/settings/SettingsFlows.h"
#include "providers/DatabaseProviders.h"
#include "providers/auth/AuthProvider.h"
#include "providers/settings/SettingsLines.h"
#include "providers/sync/SyncProviders.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Translates between a Section and its index in the page, for selectedSection() and
// selectSection(). It must list the sections in the order in which the constructor gives them to
// SectionedPage; Data, for example, is index 3 in both. A section moved in one place only would
// make selectSection() open the wrong one.
const QList<SettingsScreen::Section> sectionOrder {SettingsScreen::Section::Profile,
                                                   SettingsScreen::Section::Business,
                                                   SettingsScreen::Section::Appearance,
                                                   SettingsScreen::Section::Data,
                                                   SettingsScreen::Section::About,
                                                   SettingsScreen::Section::Account};

} // namespace

// Not passed through tr(), unlike the texts of the page, so the word to type stays the same
// whatever translation is loaded.
const QString SettingsScreen::deleteConfirmationWord = QStringLiteral("حذف");

// The three lines get placeholder values in the initialiser list, before the page and its builders
// exist, so a builder finds a text to show whenever it is run.
SettingsScreen::SettingsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(&router)
    , _tenantLine(SettingsLines::tenantLine(std::nullopt))
    , _userLine(SettingsLines::userLine(AuthState {}))
    , _version(QStringLiteral("..."))
    , _flows(new SettingsFlows(container, router, this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    connect(_flows, &SettingsFlows::finished, this, &SettingsScreen::flowFinished);
    // Turns a member builder into the callback a page section takes, reducing the form to the bool
    // isDesktop. The result captures this and is a plain recipe: widgets come into being when the
    // page calls it.
    const auto form = [this](QList<QWidget*> (SettingsScreen::*build)(bool)) {
        return [this, build](PageSection::Form shown) { return (this->*build)(shown == PageSection::Form::Desktop); };
    };
    // The order of these entries is the order of sectionOrder, and both have to change together.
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

    // The line is stored before the signal goes out: entries that exist follow the signal, while a
    // form built later starts from the stored member. The listener below does the same for the
    // user.
    _container.listen(
        currentTenantIdProvider,
        this,
        [this](const std::optional<QString>& tenantId) {
            _tenantLine = SettingsLines::tenantLine(tenantId);
            emit tenantLineChanged(_tenantLine);
        },
        true);
    _container.listen(
        authProvider,
        this,
        [this](const AuthState& auth) {
            _userLine = SettingsLines::userLine(auth);
            emit userLineChanged(_userLine);
        },
        true);
    _loadPackageInfo();
}

SettingsScreen::~SettingsScreen() = default;

bool SettingsScreen::isDesktopLayout() const
{
    return _page->form() == PageSection::Form::Desktop;
}

SettingsScreen::Section SettingsScreen::selectedSection() const
{
    // QList::at() requires a valid index, so the page may not hold more sections than
    // sectionOrder.
    return sectionOrder.at(_page->selectedIndex());
}

void SettingsScreen::selectSection(Section section)
{
    _page->selectSection(static_cast<int>(sectionOrder.indexOf(section)));
}

QDialog* SettingsScreen::openDialog() const
{
    return _flows->openDialog();
}

void SettingsScreen::showLogoutDialog()
{
    _flows->start(SettingsFlows::Flow::Logout);
}

void SettingsScreen::showDeleteAllDataDialog()
{
    _flows->start(SettingsFlows::Flow::DeleteAllData);
}

void SettingsScreen::showDeleteAccountDialog()
{
    _flows->start(SettingsFlows::Flow::DeleteAccount);
}

void SettingsScreen::showSupportDialog()
{
    _flows->start(SettingsFlows::Flow::Support);
}

void SettingsScreen::_push(const QString& location)
{
    // _router is a QPointer and turns null once the router is destroyed; a click arriving after
    // that does nothing.
    if (_router)
        startDetached(_router->push(location), QStringLiteral("Opening a page"));
}

void SettingsScreen::_loadPackageInfo()
{
    // Asked once the screen stands, as the platform answers later; "..." shows until then.
    QTimer::singleShot(0, this, [this] {
        const QString version = QCoreApplication::applicationVersion();
        // The version set on the application wins; the one from the build configuration stands in
        // when that is empty.
        _version = version.isEmpty() ? QString::fromUtf8(BuildConfig::applicationVersion) : version;
        emit versionChanged(_version);
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Sections: the desktop page and the mobile group of each

QList<QWidget*> SettingsScreen::_profile(bool isDesktop)
{
    if (isDesktop)
        return {card({SettingsEntries::profileCard(*this, _userLine)})};
    auto* user = new ListTile(IconName::Person, tr("المستخدم"), _userLine);
    user->setObjectName(QStringLiteral("userTile"));
    // The tile is the context object of the connection, so the connection ends with the tile. With
    // the screen as context, the lambda would outlive a discarded form and write to a deleted
    // tile.
    connect(this, &SettingsScreen::userLineChanged, user, [user](const QString& line) { user->setSubtitle(line); });
    user->setTrailing(ListTile::chevron());
    return {user};
}

QList<QWidget*> SettingsScreen::_business(bool isDesktop)
{
    ListTile* business = SettingsEntries::businessTile(*this, isDesktop, _tenantLine);
    // Both forms use the same two tiles; the wide one puts them in a card with a divider between
    // them.
    ListTile* company
        = SettingsEntries::companySettingsTile(this, [this] { _push(QStringLiteral("/settings/company")); });
    if (isDesktop)
        return {card({business, divider(), company})};
    return {business, company};
}

QList<QWidget*> SettingsScreen::_appearance(bool isDesktop)
{
    // The theme tile comes first and the preference tiles follow in the order they are returned.
    // The form decides only whether a card surrounds them.
    QList<QWidget*> tiles {SettingsEntries::themeTile(this)};
    tiles << SettingsEntries::preferenceTiles();
    if (isDesktop)
        return {card(tiles)};
    return tiles;
}

QList<QWidget*> SettingsScreen::_data(bool isDesktop)
{
    auto* sync = new ListTile(IconName::CloudSync, tr("المزامنة السحابية"), tr("جاري التحميل..."));
    sync->setObjectName(QStringLiteral("cloudSyncTile"));
    // The listener is registered on the tile, not on the screen as in the constructor, because its
    // lambda writes to this tile. The status is not kept in a member, so each newly built tile
    // registers its own listener and shows the loading text until a status reaches it.
    _container.listen(
        syncStatusProvider,
        sync,
        [sync](const AsyncValue<SyncStatus>& status) {
            sync->setSubtitle(SettingsLines::syncLine(status), SettingsLines::syncLineTone(status));
        },
        true);
    auto* backup = new ListTile(IconName::Backup, tr("نسخ احتياطي"), tr("إنشاء نسخة من بياناتك"));
    backup->setObjectName(QStringLiteral("backupTile"));
    auto* restore = new ListTile(IconName::Restore, tr("استعادة"), tr("استعادة من نسخة سابقة"));
    restore->setObjectName(QStringLiteral("restoreTile"));
    // The three rows open the same route; they differ only in what they announce.
    for (ListTile* tile : {sync, backup, restore}) {
        tile->setTrailing(ListTile::chevron());
        connect(tile, &ListTile::clicked, this, [this] { _push(QStringLiteral("/settings/sync")); });
    }
    // A narrow window reaches the sync and backup screen from here too; deleting everything stays on the wide page.
    if (!isDesktop)
        return {sync, backup, restore};
    // Kept in a card of its own, apart from the rows that merely navigate. The click opens a
    // dialog flow rather than deleting directly.
    auto* deleteAll
        = new ListTile(IconName::Delete, tr("حذف جميع البيانات"), tr("لا يمكن التراجع عن هذا الإجراء"), Tone::Danger);
    deleteAll->setObjectName(QStringLiteral("deleteAllDataTile"));
    connect(deleteAll, &ListTile::clicked, this, &SettingsScreen::showDeleteAllDataDialog);
    return {card({sync, backup, restore}), card({deleteAll})};
}

QList<QWidget*> SettingsScreen::_about(bool isDesktop)
{
    // Both links are created before the form is considered, as both forms show them. The wide form
    // carries the version in its about card and has no entry for rating the app.
    ListTile* privacy
        = SettingsEntries::linkTile(QStringLiteral("privacyPolicyTile"), tr("سياسة الخصوصية"), IconName::Lock);
    ListTile* terms
        = SettingsEntries::linkTile(QStringLiteral("termsOfUseTile"), tr("شروط الاستخدام"), IconName::ReceiptLong);
    if (isDesktop)
        return {card({SettingsEntries::aboutCard(*this, _version)}),
                card({privacy, terms, SettingsEntries::supportTile(*this, true)})};
    // The version under its title, as every other entry's second line.
    auto* version = new ListTile(IconName::Info, tr("الإصدار"), _version);
    version->setObjectName(QStringLiteral("versionTile"));
    connect(
        this, &SettingsScreen::versionChanged, version, [version](const QString& text) { version->setSubtitle(text); });
    return {version,
            privacy,
            terms,
            SettingsEntries::supportTile(*this, false),
            SettingsEntries::linkTile(QStringLiteral("rateAppTile"), tr("تقييم التطبيق"), IconName::Star)};
}

QList<QWidget*> SettingsScreen::_account(bool isDesktop)
{
    if (!isDesktop) {
        // The narrow form offers account deletion as a row below logout, leading to
        // showDeleteAccountDialog().
        auto* deleteAccount
            = new ListTile(IconName::Delete, tr("حذف الحساب"), tr("حذف حسابك وجميع بياناتك نهائياً"), Tone::Danger);
        deleteAccount->setObjectName(QStringLiteral("mobileDeleteAccountTile"));
        connect(deleteAccount, &ListTile::clicked, this, &SettingsScreen::showDeleteAccountDialog);
        return {SettingsEntries::logoutTile(*this, false), deleteAccount};
    }
    // Logout sits in a card, and the danger zone is appended after it as a separate part of the
    // section.
    QList<QWidget*> section {card({SettingsEntries::logoutTile(*this, true)})};
    section << SettingsEntries::dangerZone(*this);
    return section;
}

} // namespace ledrovo
