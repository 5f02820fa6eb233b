/*
 * Builds the tiles and cards of the settings page, with their texts, icons and object names, and
 * wires them to the screen. Data comes in two ways: a line passed as an argument fills the widget
 * at once, and a signal of the screen replaces it later. Control goes the other way, from a click
 * to a show method of the screen or to a function given by the caller. The functions keep no state
 * between calls and return widgets that the caller has to place in a layout or under a parent,
 * which then owns them.
 */
#include "presentation/screens/settings/SettingsEntries.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Switch.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "presentation/screens/settings/SettingsScreen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace SettingsEntries
{

namespace
{

using Spacing = ThemeData::Spacing;

// Free functions have no tr(), so the translation context is named by hand.
// QCoreApplication::translate returns the source text when it finds no translation, so the Arabic
// text is both key and fallback.
QString settingsEntriesText(const char* text)
{
    return QCoreApplication::translate("ledrovo::SettingsScreen", text);
}

// An empty objectName leaves the label unnamed. Labels made through centredLabel() start that way,
// and aboutCard() and profileCard() name theirs afterwards.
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

// tenantLine has to be the current line: a tenantLineChanged sent before the tile existed does not
// reach it, so without the argument the tile would stay blank until the next change.
ListTile* businessTile(SettingsScreen& screen, bool isDesktop, const QString& tenantLine)
{
    auto* tile = new ListTile(IconName::Business, settingsEntriesText("النشاط التجاري"), tenantLine);
    tile->setObjectName(isDesktop ? QStringLiteral("desktopBusinessTile") : QStringLiteral("mobileBusinessTile"));
    // A green pill on the desktop; on mobile bold text on the primary container.
    QLabel* active = badge(settingsEntriesText("نشط"), isDesktop ? Tone::Success : Tone::Normal);
    active->setObjectName(QStringLiteral("activeBadgeLabel"));
    tile->setTrailing(active);
    // The tile is the context of the connection, so deleting the tile ends the connection and the
    // lambda cannot run with a dead pointer.
    QObject::connect(
        &screen, &SettingsScreen::tenantLineChanged, tile, [tile](const QString& line) { tile->setSubtitle(line); });
    return tile;
}

ListTile* companySettingsTile(QObject* context, std::function<void()> open)
{
    auto* tile = new ListTile(
        IconName::Settings, settingsEntriesText("إعدادات الشركة"), settingsEntriesText("تعديل معلومات الشركة والشعار"));
    tile->setObjectName(QStringLiteral("companySettingsTile"));
    tile->setTrailing(ListTile::chevron());
    // The connection ends when context is deleted, so open may capture things that live as long as
    // context does.
    QObject::connect(tile, &ListTile::clicked, context, std::move(open));
    return tile;
}

// A flip of the switch is undone at once. With a light theme, a click takes the switch from off to
// on, toggled runs the handler, the handler reads isDark as false, sets the switch to off again
// and shows the message.
ListTile* themeTile(QWidget* host)
{
    const bool isDark = AppTheme::current().isDark;
    auto* tile = new ListTile(isDark ? IconName::DarkMode : IconName::LightMode,
                              settingsEntriesText("الوضع الداكن"),
                              isDark ? settingsEntriesText("مفعّل") : settingsEntriesText("معطّل"));
    tile->setObjectName(QStringLiteral("darkModeTile"));
    auto* themeSwitch = new Switch;
    themeSwitch->setObjectName(QStringLiteral("darkModeSwitch"));
    themeSwitch->setAccessibleName(settingsEntriesText("الوضع الداكن"));
    themeSwitch->setChecked(isDark);
    // Switching themes is not offered yet: the switch keeps showing the theme in force.
    QObject::connect(themeSwitch, &Switch::toggled, host, [host, themeSwitch] {
        // Setting the switch back is itself a change. Without the blocker it could emit toggled
        // again and show the message a second time.
        const QSignalBlocker blocker(themeSwitch);
        themeSwitch->setChecked(AppTheme::current().isDark);
        SnackBarMessenger::of(host)->showMessage(settingsEntriesText("سيتم تفعيل تبديل المظهر قريباً"));
    });
    // A click on the tile goes through toggle(), so it ends in the same handler as a click on the
    // switch itself.
    QObject::connect(tile, &ListTile::clicked, themeSwitch, &Switch::toggle);
    tile->setTrailing(themeSwitch);
    return tile;
}

// No click is connected here: what the link opens is up to the caller, who connects to
// ListTile::clicked on the returned tile.
ListTile* linkTile(const QString& objectName, const QString& title, IconName icon)
{
    auto* tile = new ListTile(icon, title);
    tile->setObjectName(objectName);
    tile->setTrailing(ListTile::externalLink());
    return tile;
}

// The two forms differ in what fills the tile: the wide one has an empty subtitle and a chevron,
// the narrow one a subtitle and no trailing widget.
ListTile* supportTile(SettingsScreen& screen, bool isDesktop)
{
    auto* tile = new ListTile(IconName::Support,
                              settingsEntriesText("الدعم الفني"),
                              isDesktop ? QString() : settingsEntriesText("تواصل معنا"));
    tile->setObjectName(QStringLiteral("supportTile"));
    if (isDesktop)
        tile->setTrailing(ListTile::chevron());
    QObject::connect(tile, &ListTile::clicked, &screen, &SettingsScreen::showSupportDialog);
    return tile;
}

// The click only calls showLogoutDialog(); nobody is signed out from here. Unlike the support
// tile, both forms keep the subtitle and only the chevron depends on isDesktop.
ListTile* logoutTile(SettingsScreen& screen, bool isDesktop)
{
    auto* tile = new ListTile(IconName::Logout,
                              settingsEntriesText("تسجيل الخروج"),
                              settingsEntriesText("الخروج من حسابك الحالي"),
                              Tone::Danger);
    tile->setObjectName(QStringLiteral("logoutTile"));
    if (isDesktop)
        tile->setTrailing(ListTile::chevron());
    QObject::connect(tile, &ListTile::clicked, &screen, &SettingsScreen::showLogoutDialog);
    return tile;
}

QWidget* aboutCard(SettingsScreen& screen, const QString& versionText)
{
    auto* about = new QWidget;
    about->setObjectName(QStringLiteral("aboutCard"));
    auto* column = new QVBoxLayout(about);
    setUniformMargins(column, Spacing::large);
    column->addWidget(iconLabel(IconName::MenuBook, 64, AppTheme::current().primary), 0, Qt::AlignHCenter);
    column->addWidget(centredLabel(settingsEntriesText("ليدروفي"), TextStyle::TitleLarge));
    column->addWidget(centredLabel(settingsEntriesText("نظام المحاسبة للتجار"), TextStyle::Body));
    // The prefix ends in a space that parts it from the version, so "1.2.0" is shown as the word,
    // a space and 1.2.0.
    QLabel* version = centredLabel(settingsEntriesText("الإصدار ") + versionText, TextStyle::BodySmall);
    version->setObjectName(QStringLiteral("aboutVersionLabel"));
    // The signal's text replaces the whole label, so the prefix is added again. It must stay the
    // same string as the one above, or the wording would change with the first update.
    QObject::connect(&screen, &SettingsScreen::versionChanged, version, [version](const QString& text) {
        version->setText(QCoreApplication::translate("ledrovo::SettingsScreen", "الإصدار ") + text);
    });
    column->addWidget(version);
    return about;
}

QWidget* profileCard(SettingsScreen& screen, const QString& userLine)
{
    auto* profile = new QWidget;
    auto* column = new QVBoxLayout(profile);
    setUniformMargins(column, Spacing::large);
    column->addWidget(iconLabel(IconName::Person, 96, AppTheme::current().onSurfaceVariant), 0, Qt::AlignHCenter);
    column->addWidget(centredLabel(settingsEntriesText("المستخدم"), TextStyle::TitleLarge));
    QLabel* kind = centredLabel(userLine, TextStyle::Body);
    kind->setObjectName(QStringLiteral("profileUserLabel"));
    kind->setProperty("textColor", QStringLiteral("dimmed"));
    // The user line is shown without a prefix, so the signal can go straight to setText(). The
    // label is the receiver, and its deletion ends the connection.
    QObject::connect(&screen, &SettingsScreen::userLineChanged, kind, &QLabel::setText);
    column->addWidget(kind);
    auto* edit = new QPushButton(Icons::icon(IconName::Edit, IconStyle::Outlined, AppTheme::current().primary),
                                 settingsEntriesText("تعديل"));
    edit->setObjectName(QStringLiteral("editProfileButton"));
    edit->setProperty("variant", QStringLiteral("outlined"));
    column->addWidget(edit, 0, Qt::AlignHCenter);
    return profile;
}

QList<QWidget*> preferenceTiles()
{
    auto* language = new ListTile(IconName::Language, settingsEntriesText("اللغة"), settingsEntriesText("العربية"));
    language->setObjectName(QStringLiteral("languageTile"));
    language->setTrailing(iconLabel(IconName::Check, 20, AppTheme::current().success.foreground));
    auto* currency = new ListTile(
        IconName::Currency, settingsEntriesText("العملة الافتراضية"), settingsEntriesText("جنيه سوداني (SDG)"));
    currency->setObjectName(QStringLiteral("currencyTile"));
    currency->setTrailing(ListTile::chevron());
    return {language, currency};
}

// The widgets are returned in reading order, heading, card, warning, so a caller that adds them
// one after another keeps the warning under the tile it explains.
QList<QWidget*> dangerZone(SettingsScreen& screen)
{
    QLabel* dangerHeading = wrappedLabel(settingsEntriesText("منطقة الخطر"), QStringLiteral("dangerZoneLabel"));
    Tones::apply(dangerHeading, Tone::Danger);
    setTextStyle(dangerHeading, TextStyle::TitleMedium);
    auto* deleteAccount = new ListTile(IconName::Warning,
                                       settingsEntriesText("حذف الحساب نهائياً"),
                                       settingsEntriesText("سيتم حذف جميع بياناتك ولا يمكن التراجع"),
                                       Tone::Danger);
    deleteAccount->setObjectName(QStringLiteral("desktopDeleteAccountTile"));
    QObject::connect(deleteAccount, &ListTile::clicked, &screen, &SettingsScreen::showDeleteAccountDialog);
    // The adjacent literals join into one string, and that whole string is the translation key. A
    // change to one line therefore changes the key for all of them.
    QLabel* warning = wrappedLabel(settingsEntriesText("⚠️ تحذير: حذف الحساب سيؤدي إلى:\n"
                                                       "• حذف جميع الفواتير والمعاملات\n"
                                                       "• حذف جميع العملاء والموردين\n"
                                                       "• لا يمكن استرجاع البيانات بعد الحذف"),
                                   QStringLiteral("deleteAccountWarningLabel"));
    setTextStyle(warning, TextStyle::BodySmall);
    Tones::apply(warning, Tone::Danger);
    // The tile is handed over inside its card, so the caller receives the card and not the tile;
    // the tile can still be found by its object name.
    return {dangerHeading, card({deleteAccount}, Tone::Danger), warning};
}

} // namespace SettingsEntries

} // namespace ledrovo
