#pragma once

#include "gui/ui/Icons.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace ledrovo
{

class ListTile;
class SettingsScreen;

// The entries of the settings page, shared by its wide and narrow forms. An entry that shows one of the screen's
// lines (tenant, user, version) starts from the line given and follows the screen's signal; one that starts a
// flow calls the screen's public show method.
namespace SettingsEntries
{

ListTile* businessTile(SettingsScreen& screen, bool isDesktop, const QString& tenantLine);
// Runs `open` (kept alive by `context`) on a click.
ListTile* companySettingsTile(QObject* context, std::function<void()> open);
// The dark-mode switch; switching is not offered yet, and `host` shows the snack bar saying so.
ListTile* themeTile(QWidget* host);
ListTile* linkTile(const QString& objectName, const QString& title, IconName icon);
ListTile* supportTile(SettingsScreen& screen, bool isDesktop);
ListTile* logoutTile(SettingsScreen& screen, bool isDesktop);
QWidget* aboutCard(SettingsScreen& screen, const QString& versionText);
QWidget* profileCard(SettingsScreen& screen, const QString& userLine);
// The language and the default currency, shown and not changed here.
QList<QWidget*> preferenceTiles();
// The wide form's danger zone: its heading, the delete-account card and the warning of what goes.
QList<QWidget*> dangerZone(SettingsScreen& screen);

} // namespace SettingsEntries

} // namespace ledrovo
