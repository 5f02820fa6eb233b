/*
 * Checks what registerAllPlugins puts into an empty PluginRegistry: first the names and their
 * order, then the class found under each name. Each test fills a registry of its own. For three of
 * the plugins the second test goes beyond the lookup and uses the service, to show that it works
 * and is wired to the right parts.
 */
#include "module/PluginRegistration.h"

#include "gui/desktop/FilePicker.h"
#include "gui/desktop/Share.h"
#include "gui/desktop/UrlLauncher.h"
#include "module/FirebaseCorePlugin.h"
#include "module/SecureStoragePlugin.h"
#include "platform/services/Connectivity.h"
#include "platform/services/PluginRegistry.h"
#include "platform/services/SqliteLibrary.h"

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

TEST(PluginRegistration, registersTheSevenPluginsInOrder)
{
    PluginRegistry registry;
    registerAllPlugins(registry);

    // Whole lists are compared, so a plugin added, dropped or moved fails here. The expected order
    // is alphabetical.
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
    auto* firebaseCore = registry.plugin<FirebaseCorePlugin>(QString::fromUtf8(PluginNames::firebaseCore));
    // Stops the test on null, because the next lines call through the pointer.
    ASSERT_NE(firebaseCore, nullptr);
    // A known method answers with something readable as a list, while an unknown name must throw
    // rather than return an empty value.
    EXPECT_TRUE(firebaseCore->handleChannelCall(QStringLiteral("initializeCore"), {}).canConvert<QVariantList>());
    EXPECT_THROW(firebaseCore->handleChannelCall(QStringLiteral("noSuchMethod"), {}), std::invalid_argument);
    const auto* secureStorage = registry.plugin<SecureStoragePlugin>(QString::fromUtf8(PluginNames::secureStorage));
    ASSERT_NE(secureStorage, nullptr);
    // The plugin must hand out the shared store and not one of its own.
    EXPECT_EQ(secureStorage->store(), SecureStore::shared());
    EXPECT_NE(registry.plugin<DialogShare>(QString::fromUtf8(PluginNames::share)), nullptr);
    EXPECT_NE(registry.plugin<LinkedSqliteLibrary>(QString::fromUtf8(PluginNames::sqliteLibrary)), nullptr);
    EXPECT_NE(registry.plugin<DesktopUrlLauncher>(QString::fromUtf8(PluginNames::urlLauncher)), nullptr);
    // Asks for the interface under the name that was looked up by concrete class just above, so
    // one registration has to serve both.
    EXPECT_NO_THROW(registry.require<SqliteLibrary>(QString::fromUtf8(PluginNames::sqliteLibrary)).ensureUsable());
}

} // namespace
