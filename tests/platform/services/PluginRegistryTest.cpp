/*
 * Registers services under plug-in names and looks them up again by name and type. A registrar is
 * obtained for a name and a service is published through it; the registry then owns that service,
 * and keeps the names in the order they were first registered. The tests also cover the error for
 * a missing service, replacement under a known name, and the pointer to the current registry.
 */
#include "platform/services/PluginRegistry.h"

#include "platform/services/Connectivity.h"
#include "platform/services/SqliteLibrary.h"

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// Takes the registrar as an opaque reference, so the test also covers the conversion to that form
// and back.
void registerRecordingConnectivity(LedrovoPluginRegistrarRef registrar)
{
    fromRegistrarRef(registrar).publish(std::make_unique<RecordingConnectivity>());
}

TEST(PluginRegistry, findsEachServiceByItsNameAndKeepsTheRegistrationOrder)
{
    PluginRegistry registry;
    registerRecordingConnectivity(toRegistrarRef(registry.registrarForPlugin(QStringLiteral("connectivity"))));
    registry.registrarForPlugin(QStringLiteral("sqlite_library"))
        .publish(std::make_unique<RecordingSqliteLibrary>(SqliteLibraryInfo {}));
    // A registrar that publishes nothing still puts its name in the list, though a lookup of that
    // name finds no service.
    registry.registrarForPlugin(QStringLiteral("firebase_core"));

    EXPECT_EQ(registry.pluginNames(),
              (QStringList {
                  QStringLiteral("connectivity"), QStringLiteral("sqlite_library"), QStringLiteral("firebase_core")}));
    EXPECT_NE(registry.plugin<Connectivity>(QStringLiteral("connectivity")), nullptr);
    EXPECT_NE(registry.plugin<SqliteLibrary>(QStringLiteral("sqlite_library")), nullptr);
    EXPECT_EQ(registry.plugin(QStringLiteral("connectivity"))->objectName(), QStringLiteral("connectivity"));
    // A name without a published service, an unknown name, and a service of another kind find nothing.
    EXPECT_EQ(registry.plugin(QStringLiteral("firebase_core")), nullptr);
    EXPECT_EQ(registry.plugin(QStringLiteral("share")), nullptr);
    EXPECT_EQ(registry.plugin<SqliteLibrary>(QStringLiteral("connectivity")), nullptr);
}

TEST(PluginRegistry, requireNamesTheMissingPlugin)
{
    PluginRegistry registry;
    registry.registrarForPlugin(QStringLiteral("connectivity")).publish(std::make_unique<RecordingConnectivity>());

    EXPECT_NO_THROW(registry.require<Connectivity>(QStringLiteral("connectivity")));
    // The exception is caught by hand because its whole text is compared, with the plug-in name
    // and the requested type in it.
    try {
        registry.require<Connectivity>(QStringLiteral("secure_storage"));
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Plug-in \"secure_storage\" does not provide ledrovo::Connectivity");
    }
}

TEST(PluginRegistry, aSecondRegistrationOfANameReplacesTheServiceNotTheOrder)
{
    PluginRegistry registry;
    registry.registrarForPlugin(QStringLiteral("a")).publish(std::make_unique<RecordingConnectivity>());
    registry.registrarForPlugin(QStringLiteral("b"));
    // A guarded pointer turns null when its object is destroyed, which is how the test sees that
    // the replaced service was deleted and not merely hidden.
    QPointer<QObject> first = registry.plugin(QStringLiteral("a"));
    registry.registrarForPlugin(QStringLiteral("a")).publish(std::make_unique<RecordingConnectivity>());

    EXPECT_TRUE(first.isNull());
    EXPECT_NE(registry.plugin(QStringLiteral("a")), nullptr);
    // The name "a" keeps its first place: registering a, b, a gives a, b and no second "a".
    EXPECT_EQ(registry.pluginNames(), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(PluginRegistry, currentForgetsARegistryThatIsGone)
{
    {
        // The inner scope destroys the registry while it is still the current one. Nobody resets
        // the pointer, so the registry's own end must clear it.
        PluginRegistry registry;
        PluginRegistry::setCurrent(&registry);
        EXPECT_EQ(PluginRegistry::current(), &registry);
    }
    EXPECT_EQ(PluginRegistry::current(), nullptr);
}

} // namespace
