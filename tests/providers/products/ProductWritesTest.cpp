// The product page's writes: switching a product off and on, and deleting it. The product and the counts are
// read once and kept, so each write has what it changed read again; a product that is not there is refused.

#include "providers/products/ProductWrites.h"

#include "../ProviderGraphFixture.h"
#include "providers/products/ProductProviders.h"

namespace ledrovo::testing
{
namespace
{

const QString shopTenant = QStringLiteral("tenant-shop");

class ProductWritesTest : public ProviderGraphFixture
{
protected:
    ProductWritesTest() { signIn().signIn(shopTenant); }

    Product add(const QString& name)
    {
        const NewProduct product {.tenantId = shopTenant, .productType = producttype::goods, .name = name};
        return wait(_container->read(productRepositoryProvider)->createProduct(product));
    }

    // Watched lists re-run after every write: ending the graph lets their last reads finish here.
    void TearDown() override
    {
        waitForBookIdle();
        _container.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(ProductWritesTest, switchingAProductOffAndOnHasItAndTheCountsReadAgain)
{
    const Product tea = add(QStringLiteral("Tea"));
    add(QStringLiteral("Sugar"));
    EXPECT_TRUE(valueOf(productProvider(tea.id))->isActive);
    EXPECT_EQ(valueOf(productStatsProvider).active, 2);

    wait(ProductWrites::toggleActive(*_container, tea.id));
    EXPECT_FALSE(valueOf(productProvider(tea.id))->isActive);
    EXPECT_EQ(valueOf(productStatsProvider).active, 1);

    wait(ProductWrites::toggleActive(*_container, tea.id));
    EXPECT_TRUE(valueOf(productProvider(tea.id))->isActive);
    EXPECT_EQ(valueOf(productStatsProvider).active, 2);
}

TEST_F(ProductWritesTest, aDeletedProductLeavesTheListAndTheCounts)
{
    const Product tea = add(QStringLiteral("Tea"));
    add(QStringLiteral("Sugar"));
    EXPECT_EQ(valueOf(allProductsProvider).size(), 2);
    EXPECT_EQ(valueOf(productStatsProvider).products, 2);

    wait(ProductWrites::deleteProduct(*_container, tea.id));
    EXPECT_EQ(valueOf(productStatsProvider).products, 1);
    const QList<Product> left = valueOf(allProductsProvider);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().name, QStringLiteral("Sugar"));
}

TEST_F(ProductWritesTest, anUnknownProductIsRefused)
{
    for (const auto write : {&ProductWrites::toggleActive, &ProductWrites::deleteProduct})
        EXPECT_ANY_THROW(wait(write(*_container, QStringLiteral("no-such-product"))));
}

} // namespace
} // namespace ledrovo::testing
