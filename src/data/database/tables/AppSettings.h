#pragma once

// The program's persistent settings as pairs of text key and text value.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_APP_SETTINGS_COLUMNS(COLUMN)                                                    \
    COLUMN(QString, key,   "key",   maxLength(100))                                             \
    COLUMN(QString, value, "value", plain())
// clang-format on

LEDROVO_SQL_TABLE(
    AppSetting, AppSettingsCompanion, AppSettingsTable, "app_settings", LEDROVO_APP_SETTINGS_COLUMNS, WITH_ROWID)

inline sql::TableKeys AppSetting::keys()
{
    return {{QStringLiteral("key")}, {}};
}

} // namespace ledrovo
