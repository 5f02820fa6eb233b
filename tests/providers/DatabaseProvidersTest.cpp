/*
 * Follows the tenant id from its sources to its users. A signed-in tenant is known at once;
 * otherwise the initializer supplies the stored id, generating one if none exists, and a sign-in
 * replaces what is stored. Restarting swaps the container over the same file, so whatever survives
 * must have been stored. When the file cannot open, the initializer ends in an error, no id
 * appears, lists stay empty and the dashboard passes on the reason.
 */
#include "providers/DatabaseProviders.h"

#include "ProviderGraphFixture.h"
#include "UnopenableDatabase.h"
#include "providers/DataProviders.h"
#include "providers/dashboard/DashboardProviders.h"

#include <QUuid>

namespace ledrovo::testing
{
namespace
{

class DatabaseProvidersTest : public ProviderGraphFixture
{
protected:
    std::optional<QString> storedTenantId() { return wait(_container->read(databaseProvider)->getSetting()); }

    // The current tenant id once the initializer has answered.
    std::optional<QString> currentTenantId()
    {
        // The result of the wait is ignored: if no id turns up in time, the caller gets nullopt
        // and its own check fails.
        testsupport::waitUntil([this] { return _container->read(currentTenantIdProvider).has_value(); });
        return _container->read(currentTenantIdProvider);
    }
};

TEST_F(DatabaseProvidersTest, generatesOneTenantIdWhenNobodyIsSignedInAndKeepsItAcrossStarts)
{
    EXPECT_FALSE(_container->read(currentTenantIdProvider).has_value()) << "none while the initializer runs";

    const std::optional<QString> generated = currentTenantId();
    ASSERT_TRUE(generated.has_value());
    EXPECT_FALSE(QUuid::fromString(*generated).isNull());
    EXPECT_EQ(QUuid::fromString(*generated).version(), QUuid::Random);
    EXPECT_EQ(storedTenantId(), generated);

    // The new container has a new sign-in switch as well, so the same id can come only from the
    // file.
    restart();
    EXPECT_EQ(currentTenantId(), generated);
    EXPECT_EQ(storedTenantId(), generated);
}

TEST_F(DatabaseProvidersTest, signedInTenantReplacesTheStoredIdAndStaysAfterSignOut)
{
    // Waits for the generated id first, so that the sign-in has a stored one to replace.
    const std::optional<QString> fallback = currentTenantId();
    const QString signedIn = QStringLiteral("8d2f4c1e-0000-4000-8000-000000000001");

    signIn().signIn(signedIn);
    EXPECT_EQ(_container->read(currentTenantIdProvider), signedIn) << "known at once, without the database";
    EXPECT_TRUE(testsupport::waitUntil([&] { return storedTenantId() == signedIn; }))
        << "the initializer stores the signed-in tenant";

    signIn().signOut();
    EXPECT_EQ(currentTenantId(), signedIn) << "signing out keeps the last tenant, not the old fallback";
    EXPECT_NE(fallback, signedIn);
}

TEST_F(DatabaseProvidersTest, aDatabaseFailureLeavesNoTenantId)
{
    // Put in place before the test first reads the database through the container.
    overrideWithUnopenableDatabase(*_container, _folder.path());

    // The error is waited for because the id is also absent while the initializer is still
    // running; without the wait the next check would prove nothing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return _container->read(tenantInitializerProvider).hasError(); }));
    EXPECT_FALSE(_container->read(currentTenantIdProvider).has_value());
    EXPECT_TRUE(valueOf(accountsProvider).isEmpty()) << "lists are empty without a tenant";
}

// Without a tenant because the book could not be read, the dashboard holds the reason, never an empty state.
TEST_F(DatabaseProvidersTest, aDashboardWithoutABookToReadSaysWhy)
{
    overrideWithUnopenableDatabase(*_container, _folder.path());

    ASSERT_TRUE(testsupport::waitUntil([&] { return _container->read(tenantInitializerProvider).hasError(); }));
    const std::optional<QString> failure = _container->read(dashboardNotifierProvider).error;
    ASSERT_TRUE(failure.has_value());
    // The opening words identify the failure to open the file; the detail after them is left open.
    EXPECT_TRUE(failure->startsWith(QStringLiteral("تعذّر فتح ملف قاعدة البيانات"))) << failure->toStdString();
}

} // namespace
} // namespace ledrovo::testing
