/*
 * Checks the two ways of finding a product for a sale, against products stored through the
 * repository of the fixture's container. The constructor signs a tenant in and stores three
 * products, the last of which it makes inactive. Text search goes through
 * posProductSearchProvider, matches parts of the text fields and lists active products for the
 * signed-in tenant. Barcode lookup is given its tenant as an argument, wants the whole barcode and
 * returns inactive products too.
 */
#include "../ProviderGraphFixture.h"
#include "providers/pos/PosProviders.h"
#include "providers/products/ProductProviders.h"

namespace ledrovo::testing
{
namespace
{

const QString shopTenant = QStringLiteral("tenant-shop");

class PosProductSearchTest : public ProviderGraphFixture
{
protected:
    PosProductSearchTest()
    {
        signIn().signIn(shopTenant);
        add(QStringLiteral("Sugar"), QStringLiteral("سكر"), QStringLiteral("PRD0001"), QStringLiteral("6251234"));
        add(QStringLiteral("Tea"), std::nullopt, QStringLiteral("PRD0002"), std::nullopt);
        const Product hidden
            = add(QStringLiteral("Sugar cubes"), std::nullopt, QStringLiteral("PRD0003"), QStringLiteral("999"));
        // The update needs the id of a stored product, so the row is created first and switched
        // off by a second write. Its name and barcode outlast the update, which the barcode test
        // relies on.
        ProductUpdate inactive {.productId = hidden.id, .isActive = false};
        wait(_container->read(productRepositoryProvider)->updateProduct(inactive));
    }

    Product add(const QString& name,
                const std::optional<QString>& nameAr,
                const QString& code,
                const std::optional<QString>& barcode)
    {
        NewProduct product {.tenantId = shopTenant,
                            .productType = QStringLiteral("product"),
                            .name = name,
                            .nameAr = nameAr,
                            .code = code,
                            .unitPrice = 10,
                            .barcode = barcode};
        return wait(_container->read(productRepositoryProvider)->createProduct(product));
    }

    // Keeps the provider's order, so the comparisons in the tests check the order of the results
    // too.
    QStringList namesFound(const QString& text)
    {
        QStringList names;
        for (const Product& product : valueOf(posProductSearchProvider(text)))
            names << product.name;
        return names;
    }
};

TEST_F(PosProductSearchTest, findsActiveProductsByNameArabicNameCodeOrBarcode)
{
    // An empty text filters nothing out and lists both active products.
    EXPECT_EQ(namesFound(QString()), (QStringList {QStringLiteral("Sugar"), QStringLiteral("Tea")}));
    // Case is ignored, and "Sugar cubes" would match as well if it were active.
    EXPECT_EQ(namesFound(QStringLiteral("sug")), QStringList {QStringLiteral("Sugar")});
    EXPECT_EQ(namesFound(QStringLiteral("0001")), QStringList {QStringLiteral("Sugar")});
    EXPECT_EQ(namesFound(QStringLiteral("سكر")), QStringList {QStringLiteral("Sugar")});
    // These digits sit in the middle of 6251234, so a match need not start at the beginning.
    EXPECT_EQ(namesFound(QStringLiteral("5123")), QStringList {QStringLiteral("Sugar")});
    EXPECT_TRUE(namesFound(QStringLiteral("999")).isEmpty()) << "an inactive product is never listed";
}

TEST_F(PosProductSearchTest, withoutATenantNothingIsFound)
{
    // The products are already stored, so an empty result comes from the missing tenant and not
    // from an empty table.
    signIn().signOut();
    EXPECT_TRUE(namesFound(QString()).isEmpty());
}

TEST_F(PosProductSearchTest, aBarcodeFindsTheTenantsProductActiveOrNot)
{
    // Returns no value when nothing was found, which keeps that apart from a product with an empty
    // name.
    const auto nameWith = [&](const QString& tenantId, const QString& barcode) -> std::optional<QString> {
        const std::optional<Product> found = wait(PosProviders::productWithBarcode(*_container, tenantId, barcode));
        return found ? std::optional(found->name) : std::nullopt;
    };
    EXPECT_EQ(nameWith(shopTenant, QStringLiteral("6251234")), QStringLiteral("Sugar"));
    EXPECT_EQ(nameWith(shopTenant, QStringLiteral("999")), QStringLiteral("Sugar cubes")) << "inactive, still scanned";
    EXPECT_EQ(nameWith(shopTenant, QStringLiteral("625")), std::nullopt) << "a part of a barcode is not a barcode";
    // The same full barcode does exist under the shop's tenant, so only the tenant argument can
    // make this lookup fail.
    EXPECT_EQ(nameWith(QStringLiteral("tenant-other"), QStringLiteral("6251234")), std::nullopt);
}

} // namespace
} // namespace ledrovo::testing
