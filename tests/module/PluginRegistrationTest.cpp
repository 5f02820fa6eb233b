#include "module/PluginRegistration.h"

#include "platform/services/Connectivity.h"
#include "platform/services/FilePicker.h"
#include "platform/services/PluginRegistry.h"
#include "platform/services/Share.h"
#include "platform/services/SqliteLibrary.h"
#include "platform/services/UrlLauncher.h"

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

TEST(PluginRegistration, registersTheSevenPluginsInOrder)
{
    PluginRegistry registry;
    registerAllPlugins(registry);

    EXPECT_EQ(registry.pluginNames(),
              (QStringList {QStringLiteral("connectivity"),
                            QStringLiteral("file_selector"),
                            QStringLiteral("firebase_core"),
                            QStringLiteral("secure_storage"),
                            QStringLiteral("share"),
                            QStringLiteral("sqlite_library"),
                            QStringLiteral("url_launcher")}));
}

TEST(PluginRegistration, givesTheRealServicesByName)
{
    PluginRegistry registry;
    registerAllPlugins(registry);

    EXPECT_NE(registry.plugin<SystemConnectivity>(QString::fromUtf8(PluginNames::connectivity)), nullptr);
    EXPECT_NE(registry.plugin<DialogFilePicker>(QString::fromUtf8(PluginNames::fileSelector)), nullptr);
    EXPECT_NE(registry.plugin<DialogShare>(QString::fromUtf8(PluginNames::share)), nullptr);
    EXPECT_NE(registry.plugin<LinkedSqliteLibrary>(QString::fromUtf8(PluginNames::sqliteLibrary)), nullptr);
    EXPECT_NE(registry.plugin<DesktopUrlLauncher>(QString::fromUtf8(PluginNames::urlLauncher)), nullptr);
    EXPECT_NO_THROW(registry.require<SqliteLibrary>(QString::fromUtf8(PluginNames::sqliteLibrary)).ensureUsable());
}

} // namespace
