/*
 * Exercises the product repository against a real book: generated codes, clashes of codes and
 * barcodes, refused numbers, partial updates, soft deletion, lookups, statistics and watched
 * lists. A shared fixture wraps the asynchronous calls in waiting helpers, and most parameterized
 * suites add a case table on top of it. Writes are judged on two sides, by the row that is stored
 * and by the pending-sync record that is queued, so many tests read the queue length just before
 * the call in question. Helpers that create or delete also queue records, so that reading has to
 * come after the preparation.
 */
#include "data/repositories/ProductRepository.h"

#include "RepositoryBook.h"
#include "data/repositories/ProductFieldTaken.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace ledrovo::testing
{
namespace
{

// Member order matters here. The repository is built from the book's database, so the book must be
// declared first, and the listener, declared last, is destroyed before both.
class ProductRepositoryTest : public ::testing::Test
{
protected:
    // Waits for the task to finish, so a refusal inside the repository surfaces here as an
    // exception that the tests can catch.
    Product create(NewProduct product) { return RepositoryBook::wait(products.createProduct(std::move(product))); }

    // A product of tenant A with the given name and code (generated when none).
    Product add(const QString& name,
                const std::optional<QString>& code = std::nullopt,
                const QString& type = producttype::goods,
                const QString& tenantId = tenantA)
    {
        // The code is passed on as an optional. No value asks for a generated code, while an empty
        // string counts as a given code and is stored.
        NewProduct product;
        product.tenantId = tenantId;
        product.productType = type;
        product.name = name;
        product.code = code;
        return create(product);
    }

    Product update(ProductUpdate changes) { return RepositoryBook::wait(products.updateProduct(std::move(changes))); }
    void remove(const QString& id) { RepositoryBook::wait(products.deleteProduct(id)); }
    // Needs an id that exists, since the result is dereferenced unchecked. Deleted products are
    // found too, which the deletion test relies on.
    Product stored(const QString& id) { return *RepositoryBook::wait(products.getProduct(id)); }
    // Counts the whole queue, whatever the tenant or operation, so tests compare it with an
    // earlier reading.
    qint64 queued() { return book.countRows(QStringLiteral("pending_syncs")); }

    RepositoryBook book;
    ProductRepository products {book.database()};
    // The context object handed to the watch calls.
    QObject _listener;
};

// Keeps the order of the rows, so comparing the names also checks the sorting.
QStringList namesOf(const QList<Product>& rows)
{
    QStringList names;
    for (const Product& row : rows)
        names.append(row.name);
    return names;
}

// ---- Code generation ----------------------------------------------------------------------

struct ExistingCode
{
    const char* code;
    const char* type;
    // The product is created first and then deleted, so its row and its code remain in the table.
    bool deleted;
    // "tenant-a" in the table has to be the value of tenantA, because the product whose code is
    // examined is added under tenantA.
    const char* tenant;
};

struct CodeCase
{
    const char* name;
    // Created in this order before the product whose code is generated.
    std::vector<ExistingCode> existing;
    const char* type;
    const char* expected;
};

// The fixture already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in that base a second time.
class NextCode : public ProductRepositoryTest, public ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(NextCode, isOneMoreThanTheHighestCodeTheTenantHolds)
{
    // Numbers the names, which keeps them apart; the code alone decides the outcome.
    int index = 0;
    for (const ExistingCode& existing : GetParam().existing) {
        const Product product = add(QStringLiteral("Existing %1").arg(index++),
                                    QString::fromUtf8(existing.code),
                                    QString::fromLatin1(existing.type),
                                    QString::fromLatin1(existing.tenant));
        if (existing.deleted)
            remove(product.id);
    }

    // Passing no code is what triggers the generation under test.
    const Product created = add(QStringLiteral("New"), std::nullopt, QString::fromLatin1(GetParam().type));

    EXPECT_EQ(created.code, QString::fromLatin1(GetParam().expected));
}

// The next code is the highest number plus one, padded to at least four digits: PRD0003 and
// PRD0007 give PRD0008, and PRD9999 gives PRD10000. The comparison must be numeric, since as text
// PRD9999 sorts after PRD10000 and PRD10000 would be produced again. Arabic and wide digits count
// by their value, so PRD٠٠٠١ leads to PRD0002. Codes that do not parse are passed over: PRDX, and
// the run of nines that exceeds a signed 64-bit integer, which leaves PRD0003 and so PRD0004.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    NextCode,
    ::testing::Values(
        CodeCase {"firstProduct", {}, "product", "PRD0001"},
        CodeCase {"firstService", {}, "service", "SRV0001"},
        CodeCase {"afterTheHighest",
                  {{"PRD0003", "product", false, "tenant-a"}, {"PRD0007", "product", false, "tenant-a"}},
                  "product",
                  "PRD0008"},
        CodeCase {"typedInArabicDigits", {{"PRD٠٠٠١", "product", false, "tenant-a"}}, "product", "PRD0002"},
        CodeCase {"typedWithALookAlikeLetterAndWideDigits",
                  {{"\u0420RD\uff10\uff10\uff10\uff17", "product", false, "tenant-a"}},
                  "product",
                  "PRD0008"},
        CodeCase {"typedCodeThatIsNoNumber", {{"PRDX", "product", false, "tenant-a"}}, "product", "PRD0001"},
        CodeCase {"typedCodeBesideNumbers",
                  {{"PRD0005", "product", false, "tenant-a"}, {"PRDX", "product", false, "tenant-a"}},
                  "product",
                  "PRD0006"},
        CodeCase {"pastFourDigits", {{"PRD9999", "product", false, "tenant-a"}}, "product", "PRD10000"},
        CodeCase {"afterFiveDigits",
                  {{"PRD9999", "product", false, "tenant-a"}, {"PRD10000", "product", false, "tenant-a"}},
                  "product",
                  "PRD10001"},
        CodeCase {"deletedHighestStillTaken",
                  {{"PRD0002", "product", false, "tenant-a"}, {"PRD0004", "product", true, "tenant-a"}},
                  "product",
                  "PRD0005"},
        CodeCase {"servicesCountApart", {{"SRV0009", "service", false, "tenant-a"}}, "product", "PRD0001"},
        CodeCase {"serviceAfterServices", {{"SRV0041", "service", false, "tenant-a"}}, "service", "SRV0042"},
        CodeCase {"otherTenantsCodes", {{"PRD0050", "product", false, "tenant-b"}}, "product", "PRD0001"},
        CodeCase {"lowerCasePrefixIsAnotherCode", {{"prd0009", "product", false, "tenant-a"}}, "product", "PRD0001"},
        CodeCase {
            "tooLongToCount",
            {{"PRD0003", "product", false, "tenant-a"}, {"PRD99999999999999999999", "product", false, "tenant-a"}},
            "product",
            "PRD0004"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProductRepositoryTest, anEmptyTypedCodeIsStoredAsItIs)
{
    // QString() becomes an optional that holds a null string, which is not the same as no code, so
    // nothing is generated. The comparison treats null and empty strings as equal.
    EXPECT_EQ(add(QStringLiteral("Plain"), QString()).code, QString());
}

// ---- Create -----------------------------------------------------------------------------

TEST_F(ProductRepositoryTest, createStoresTheProductAndQueuesGoodsWithoutTenantOrStock)
{
    // Fills a mix of fields and leaves others unset, so the payload below shows both values and
    // explicit nulls.
    NewProduct product;
    product.tenantId = tenantA;
    product.productType = producttype::goods;
    product.name = QStringLiteral("Sugar");
    product.nameAr = QStringLiteral("سكر");
    product.category = QStringLiteral("Food");
    product.unitPrice = 12.5;
    product.costPrice = 9.0;
    product.unit = QStringLiteral("kg");
    product.taxRate = 15.0;
    product.trackInventory = true;
    product.stockQuantity = 40.0;
    product.reorderLevel = 5.0;
    product.barcode = QStringLiteral("6281000000017");

    const Product created = create(product);

    EXPECT_EQ(created.code, QStringLiteral("PRD0001"));
    // The stock is kept in the local row although the queued payload below has no key for it.
    EXPECT_EQ(created.stockQuantity, 40.0);
    EXPECT_TRUE(created.isActive);
    EXPECT_FALSE(created.isSynced);
    EXPECT_EQ(created.version, 1);
    EXPECT_FALSE(created.imageUrl.has_value());
    // The stored time is the clock's time without its 123 milliseconds, so comparing with now()
    // directly would fail.
    EXPECT_EQ(created.createdAt, RepositoryBook::now().addMSecs(-123));
    EXPECT_EQ(created.updatedAt, created.createdAt);
    // The record just written is the last one, as no other write has run since.
    const PendingSync record = book.pendingSyncs().last();
    EXPECT_EQ(record.entityType, QStringLiteral("product"));
    EXPECT_EQ(record.operation, QStringLiteral("create"));
    EXPECT_EQ(record.entityId, created.id);
    // Both texts go through payloadJson before they are compared. Unset optional fields are
    // expected as null and not left out, and the currency is expected as SDG although the test
    // never set one. The generated id is filled in for %1.
    EXPECT_EQ(
        RepositoryBook::payloadJson(record.payload),
        RepositoryBook::payloadJson(
            QStringLiteral("{\"id\":\"%1\",\"product_type\":\"product\",\"code\":\"PRD0001\",\"name\":\"Sugar\","
                           "\"name_ar\":\"سكر\",\"description\":null,\"category\":\"Food\",\"unit_price\":12.5,"
                           "\"cost_price\":9.0,\"unit\":\"kg\",\"tax_rate\":15.0,\"currency\":\"SDG\","
                           "\"revenue_account_id\":null,\"expense_account_id\":null,\"inventory_account_id\":null,"
                           "\"track_inventory\":true,\"reorder_level\":5.0,\"barcode\":\"6281000000017\","
                           "\"image_url\":null,\"notes\":null,\"is_active\":true}")
                .arg(created.id)));
}

TEST_F(ProductRepositoryTest, aServiceIsQueuedAsAService)
{
    const Product created = add(QStringLiteral("Delivery"), std::nullopt, producttype::service);

    EXPECT_EQ(created.productType, producttype::service);
    // A plain text search, so it depends on the code key following the type key directly and
    // without spaces.
    EXPECT_TRUE(book.pendingSyncs().last().payload.contains(
        QStringLiteral("\"product_type\":\"service\",\"code\":\"SRV0001\"")));
}

TEST_F(ProductRepositoryTest, aCodeTheTenantHoldsIsRefusedAndNothingIsQueued)
{
    // The holder is deleted before the second attempt, so this also shows that deletion does not
    // free a code.
    const Product first = add(QStringLiteral("First"), QStringLiteral("P-1"));
    remove(first.id);
    // Read after the deletion, which queues a record of its own.
    const qint64 before = queued();

    // Only some exception is required here. Which field is refused is checked by the TakenField
    // suite.
    EXPECT_NE(thrownMessage([&] { add(QStringLiteral("Second"), QStringLiteral("P-1")); }), "");
    EXPECT_EQ(queued(), before);
    // The one row is the deleted first product, since deletion keeps rows.
    EXPECT_EQ(book.countRows(QStringLiteral("products")), 1);
    // Codes are unique per tenant, so tenant B may use P-1 while tenant A still holds it.
    EXPECT_NO_THROW(add(QStringLiteral("Elsewhere"), QStringLiteral("P-1"), producttype::goods, tenantB));
}

// ---- Codes and barcodes another product holds ----------------------------------------------

struct TakenCase
{
    const char* name;
    // Each write is applied to a fresh product of tenant A; the book already holds "P-1"/"111" (live),
    // "P-2"/"222" (deleted) and tenant B's "P-3"/"333".
    std::function<void(ProductRepository&, const Product& own)> write;
    // No value means that the write must go through. An exception of another type is not caught by
    // the test and fails it.
    std::optional<ProductFieldTaken::Field> refused;
};

class TakenField : public ProductRepositoryTest, public ::testing::WithParamInterface<TakenCase>
{
};

TEST_P(TakenField, isRefusedByFieldAndNothingIsWritten)
{
    // Uses the code as the name too, as names play no part in these clashes.
    auto withBarcode = [&](const QString& code, const QString& barcode, const QString& tenantId) {
        NewProduct product;
        product.tenantId = tenantId;
        product.productType = producttype::goods;
        product.name = code;
        product.code = code;
        product.barcode = barcode;
        return create(product);
    };
    withBarcode(QStringLiteral("P-1"), QStringLiteral("111"), tenantA);
    // The deleted holder separates the two rules: its code stays taken while its barcode becomes
    // free.
    remove(withBarcode(QStringLiteral("P-2"), QStringLiteral("222"), tenantA).id);
    withBarcode(QStringLiteral("P-3"), QStringLiteral("333"), tenantB);
    const Product own = withBarcode(QStringLiteral("OWN"), QStringLiteral("999"), tenantA);
    // Both counts are read once the four products are in place, so they cover the case's write
    // alone.
    const qint64 rowsBefore = book.countRows(QStringLiteral("products"));
    const qint64 queuedBefore = queued();

    // Stays empty when the write succeeds, which makes the comparison below serve accepted and
    // refused cases alike.
    std::optional<ProductFieldTaken::Field> refused;
    try {
        GetParam().write(products, own);
    } catch (const ProductFieldTaken& taken) {
        refused = taken.field();
    }
    EXPECT_EQ(refused, GetParam().refused);
    // Accepted creations add rows and records, so the unchanged state is checked for refusals
    // only.
    if (refused) {
        EXPECT_EQ(book.countRows(QStringLiteral("products")), rowsBefore);
        EXPECT_EQ(queued(), queuedBefore);
        // The product's own values must survive a refused update, so neither field may be saved
        // before the other is checked.
        EXPECT_EQ(stored(own.id).code, std::optional<QString>(QStringLiteral("OWN")));
        EXPECT_EQ(stored(own.id).barcode, std::optional<QString>(QStringLiteral("999")));
    }
}

// Builds a valid product around the two fields under test. Without a code one is generated, so a
// barcode case cannot fail over its code.
NewProduct goodsWith(std::optional<QString> code, std::optional<QString> barcode)
{
    NewProduct product;
    product.tenantId = tenantA;
    product.productType = producttype::goods;
    product.name = QStringLiteral("New");
    product.code = std::move(code);
    product.barcode = std::move(barcode);
    return product;
}

void createWith(ProductRepository& products, std::optional<QString> code, std::optional<QString> barcode)
{
    RepositoryBook::wait(products.createProduct(goodsWith(std::move(code), std::move(barcode))));
}

// Puts both arguments on the update as they come, an empty one included, and sets no other field
// but the id.
void updateWith(ProductRepository& products,
                const Product& own,
                std::optional<QString> code,
                std::optional<QString> barcode)
{
    ProductUpdate update;
    update.productId = own.id;
    update.code = std::move(code);
    update.barcode = std::move(barcode);
    RepositoryBook::wait(products.updateProduct(update));
}

using Field = ProductFieldTaken::Field;
using namespace Qt::StringLiterals;

// Codes and barcodes follow different rules. A deleted product keeps its code, so P-2 is refused,
// but gives up its barcode, so 222 is accepted. Another tenant's P-3 and 333 never clash. An
// update must leave the product itself out of the search, otherwise saving OWN and 999 unchanged
// would be refused as a clash with its own row.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TakenField,
    ::testing::Values(
        TakenCase {"createWithALiveCode", [](auto& p, const auto&) { createWith(p, u"P-1"_s, {}); }, Field::Code},
        TakenCase {"createWithADeletedCode", [](auto& p, const auto&) { createWith(p, u"P-2"_s, {}); }, Field::Code},
        TakenCase {"createWithALiveBarcode", [](auto& p, const auto&) { createWith(p, {}, u"111"_s); }, Field::Barcode},
        TakenCase {"createWithADeletedProductsBarcode",
                   [](auto& p, const auto&) { createWith(p, {}, u"222"_s); },
                   std::nullopt},
        TakenCase {"createWithAnotherTenantsCodeAndBarcode",
                   [](auto& p, const auto&) { createWith(p, u"P-3"_s, u"333"_s); },
                   std::nullopt},
        TakenCase {"createWithTwoEmptyBarcodes",
                   [](auto& p, const auto&) {
                       // Two barcodes that are given but empty do not clash with each other: an
                       // empty barcode takes nothing, so many products can be stored with one.
                       createWith(p, {}, QString());
                       createWith(p, {}, QString());
                   },
                   std::nullopt},
        TakenCase {
            "updateToALiveCode", [](auto& p, const auto& own) { updateWith(p, own, u"P-1"_s, {}); }, Field::Code},
        TakenCase {
            "updateToALiveBarcode", [](auto& p, const auto& own) { updateWith(p, own, {}, u"111"_s); }, Field::Barcode},
        TakenCase {"updateKeepingItsOwnCodeAndBarcode",
                   [](auto& p, const auto& own) { updateWith(p, own, u"OWN"_s, u"999"_s); },
                   std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- One code however it is typed ---------------------------------------------------------

// A code or barcode typed another way than one the tenant holds: shown alike, or the same number in other digits.
struct SpellingCase
{
    const char* name;
    // Read as UTF-8, so the table may hold characters of any script.
    const char* typed; // another spelling of "A1" (code) and of "123456789" (barcode)
    const char* typedBarcode;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name. Without it the
// struct would be shown as raw bytes, which hold pointers.
void PrintTo(const SpellingCase& c, std::ostream* out)
{
    *out << c.name;
}

const SpellingCase codeSpellings[] = {
    {"zeroWidthSpace", "A\u200b1", "123456789\u200b"},
    {"fullwidth", "Ａ１", "１２３４５６７８９"},
    {"blanks", " A 1", "123 456 789"},
    {"directionMarks", "\u200fA1\u200e", "\u2066123456789\u2069"},
    {"otherDigits", "A١", "١٢٣٤٥٦٧٨٩"},
    {"lookAlikeLetterAndPersianDigits", "\u04101", "۱۲۳۴۵۶۷۸۹"},
    {"combiningMarkAndTatweel", "A\u03011", "123\u0640456789"},
};

class CodeSpelling : public ProductRepositoryTest, public ::testing::WithParamInterface<SpellingCase>
{
};

TEST_P(CodeSpelling, isTheCodeAndBarcodeAnotherProductHolds)
{
    // The plain spelling is stored first and the odd one is tried against it. The next test goes
    // the other way round.
    NewProduct first = goodsWith(QStringLiteral("A1"), QStringLiteral("123456789"));
    const Product held = create(first);
    const QString typedCode = QString::fromUtf8(GetParam().typed);
    const QString typedBarcode = QString::fromUtf8(GetParam().typedBarcode);

    std::optional<ProductFieldTaken::Field> refused;
    try {
        // No barcode is given, so the code is the only field that can clash.
        createWith(products, typedCode, {});
    } catch (const ProductFieldTaken& taken) {
        refused = taken.field();
    }
    EXPECT_EQ(refused, ProductFieldTaken::Field::Code);
    // Cleared so that the next comparison reports what the barcode attempt threw and not the
    // earlier refusal.
    refused.reset();
    try {
        // The code is left to be generated, so this time only the barcode can clash.
        createWith(products, {}, typedBarcode);
    } catch (const ProductFieldTaken& taken) {
        refused = taken.field();
    }
    EXPECT_EQ(refused, ProductFieldTaken::Field::Barcode);
    // Neither attempt may leave a row behind.
    EXPECT_EQ(book.countRows(QStringLiteral("products")), 1);

    const std::optional<Product> found = RepositoryBook::wait(products.getProductByBarcode(tenantA, typedBarcode));
    // An assertion that stops the test, because the next line dereferences the result.
    ASSERT_TRUE(found.has_value()) << "a barcode typed another way finds its product";
    EXPECT_EQ(found->id, held.id);
}

// Stored as typed, and the plain spelling is the one refused afterwards.
TEST_P(CodeSpelling, isStoredAsTypedAndHoldsTheCode)
{
    // The odd spelling is the first one here, so the clash has to be found through a normalized
    // form that was kept or computed for a code stored in its typed form.
    const QString typedCode = QString::fromUtf8(GetParam().typed);
    const Product held = create(goodsWith(typedCode, {}));
    EXPECT_EQ(stored(held.id).code, std::optional<QString>(typedCode));
    EXPECT_THROW(createWith(products, QStringLiteral("A1"), {}), ProductFieldTaken);
}

// Both tests on this class run for every spelling in the array.
INSTANTIATE_TEST_SUITE_P(Cases, CodeSpelling, ::testing::ValuesIn(codeSpellings), [](const auto& row) {
    return std::string(row.param.name);
});

TEST_F(ProductRepositoryTest, codesThatDifferInLetterCaseAreTwoCodes)
{
    // Normalizing folds look-alike letters and digits but leaves letter case alone, so AB1 and ab1
    // remain two codes.
    add(QStringLiteral("Upper"), QStringLiteral("AB1"));
    EXPECT_NO_THROW(add(QStringLiteral("Lower"), QStringLiteral("ab1")));
}

// ---- Numbers that are refused -------------------------------------------------------------

struct NumberCase
{
    const char* name;
    // Makes one number invalid in an otherwise valid product, so the expected message can only
    // come from that number.
    std::function<void(NewProduct&)> spoilCreate;
    // Puts the same fault into an update, which must be refused with the same message.
    std::function<void(ProductUpdate&)> spoilUpdate;
    const char* message;
};

class RefusedNumber : public ProductRepositoryTest, public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(RefusedNumber, leavesTheBookAndTheQueueAsTheyWere)
{
    // The product that the refused update aims at. It is also the only row that may exist at the
    // end.
    const Product existing = add(QStringLiteral("Existing"));
    const qint64 queuedBefore = queued();

    NewProduct product;
    product.tenantId = tenantA;
    product.productType = producttype::goods;
    product.name = QStringLiteral("Broken");
    GetParam().spoilCreate(product);
    EXPECT_EQ(thrownMessage([&] { create(product); }), GetParam().message);

    ProductUpdate changes;
    changes.productId = existing.id;
    // A valid change travels with the bad number. It must be lost as well, which shows that the
    // checks come before any field is saved.
    changes.name = QStringLiteral("Renamed");
    GetParam().spoilUpdate(changes);
    EXPECT_EQ(thrownMessage([&] { update(changes); }), GetParam().message);

    EXPECT_EQ(book.countRows(QStringLiteral("products")), 1);
    // Compares the whole product, so a changed time, sync flag or version would show as well as a
    // changed name.
    EXPECT_EQ(stored(existing.id), existing);
    EXPECT_EQ(queued(), queuedBefore);
}

// Comparisons with NaN are false, so a test for "less than zero" lets it pass. It needs the
// separate check for finite numbers.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Each number has its own label in the message. The stock case uses minus infinity, which is
// negative as well as infinite, and expects the message about finite numbers.
INSTANTIATE_TEST_SUITE_P(Cases,
                         RefusedNumber,
                         ::testing::Values(NumberCase {"nanPrice",
                                                       [](NewProduct& p) { p.unitPrice = notANumber; },
                                                       [](ProductUpdate& u) { u.unitPrice = notANumber; },
                                                       "Unit price must be a finite number"},
                                           NumberCase {"negativePrice",
                                                       [](NewProduct& p) { p.unitPrice = -1.0; },
                                                       [](ProductUpdate& u) { u.unitPrice = -1.0; },
                                                       "Unit price must not be negative"},
                                           NumberCase {"infiniteCost",
                                                       [](NewProduct& p) { p.costPrice = infinity; },
                                                       [](ProductUpdate& u) { u.costPrice = infinity; },
                                                       "Cost price must be a finite number"},
                                           NumberCase {"negativeCost",
                                                       [](NewProduct& p) { p.costPrice = -0.01; },
                                                       [](ProductUpdate& u) { u.costPrice = -0.01; },
                                                       "Cost price must not be negative"},
                                           NumberCase {"nanTaxRate",
                                                       [](NewProduct& p) { p.taxRate = notANumber; },
                                                       [](ProductUpdate& u) { u.taxRate = notANumber; },
                                                       "Tax rate must be a finite number"},
                                           NumberCase {"negativeTaxRate",
                                                       [](NewProduct& p) { p.taxRate = -5.0; },
                                                       [](ProductUpdate& u) { u.taxRate = -5.0; },
                                                       "Tax rate must not be negative"},
                                           NumberCase {"infiniteStock",
                                                       [](NewProduct& p) { p.stockQuantity = -infinity; },
                                                       [](ProductUpdate& u) { u.stockQuantity = -infinity; },
                                                       "Stock quantity must be a finite number"},
                                           NumberCase {"nanReorderLevel",
                                                       [](NewProduct& p) { p.reorderLevel = notANumber; },
                                                       [](ProductUpdate& u) { u.reorderLevel = notANumber; },
                                                       "Reorder level must be a finite number"}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Update, toggle, delete ---------------------------------------------------------------

struct UpdateCase
{
    const char* name;
    std::function<void(ProductUpdate&)> change;
    // The queued payload, or "" when nothing may be queued.
    const char* payload;
    // Receives the product that the update returned, not a second reading from the database.
    std::function<void(const Product&)> check;
};

class UpdateProduct : public ProductRepositoryTest, public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(UpdateProduct, writesTheGivenFieldsAndQueuesWhatTheServerKeeps)
{
    const Product original = add(QStringLiteral("Sugar"));
    // Sets the flag directly in the table and not through the repository, so no record is queued.
    // Unless it starts as true, the later check that it is false would prove nothing about the
    // update.
    RepositoryBook::wait(book.database().update(book.database().products(),
                                                ProductsCompanion {.isSynced = true},
                                                sql::where(QStringLiteral("id = ?"), original.id)));
    const qint64 queuedBefore = queued();
    // Moved away from the creation time, so a renewed updatedAt can be told from createdAt.
    book.clock().setTime(RepositoryBook::at(2026, 3, 16, 9, 0, 0));

    ProductUpdate changes;
    changes.productId = original.id;
    GetParam().change(changes);
    const Product updated = update(changes);

    // The time and the sync flag change in every case, even when no field is given and nothing is
    // queued.
    EXPECT_EQ(updated.updatedAt, RepositoryBook::at(2026, 3, 16, 9, 0, 0));
    EXPECT_FALSE(updated.isSynced);
    EXPECT_EQ(updated.createdAt, original.createdAt);
    GetParam().check(updated);
    const QString expected = QString::fromUtf8(GetParam().payload);
    // An empty payload stands for changes that concern the local book alone, or for no change at
    // all.
    if (expected.isEmpty()) {
        EXPECT_EQ(queued(), queuedBefore);
    } else {
        // Exactly one record may be added. The test stops otherwise, because the last record would
        // not be the one to look at.
        ASSERT_EQ(queued(), queuedBefore + 1);
        const PendingSync record = book.pendingSyncs().last();
        EXPECT_EQ(record.operation, QStringLiteral("update"));
        EXPECT_EQ(record.entityId, original.id);
        EXPECT_EQ(RepositoryBook::payloadJson(record.payload), RepositoryBook::payloadJson(expected));
    }
}

// A field goes out only if it differs from the stored row and belongs to what is synchronized. The
// stock quantity is local: alone it queues nothing, and beside a new price it is missing from the
// payload although it is saved.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UpdateProduct,
    ::testing::Values(
        UpdateCase {"stockQuantityAlone",
                    [](ProductUpdate& u) { u.stockQuantity = 17.0; },
                    "",
                    [](const Product& p) { EXPECT_EQ(p.stockQuantity, 17.0); }},
        UpdateCase {"nothingGiven", [](ProductUpdate&) {}, "", [](const Product& p) { EXPECT_EQ(p.name, "Sugar"); }},
        // A form saves every field: only the changed one goes out.
        UpdateCase {"onlyWhatChanged",
                    [](ProductUpdate& u) {
                        // The name equals the stored one and is dropped from the payload. Only the
                        // price differs, so the record holds unit_price alone.
                        u.name = QStringLiteral("Sugar");
                        u.unitPrice = 9.5;
                    },
                    "{\"unit_price\":9.5}",
                    [](const Product& p) { EXPECT_EQ(p.unitPrice, 9.5); }},
        // Fields cleared that were empty already change nothing the server keeps: nothing is queued.
        UpdateCase {"clearsOptionalFields",
                    [](ProductUpdate& u) {
                        // The product was added with none of these three, so the row holds the
                        // same values before and after.
                        u.barcode = std::optional<QString>();
                        u.reorderLevel = std::optional<double>();
                        u.notes = std::optional<QString>();
                    },
                    "",
                    [](const Product& p) {
                        EXPECT_EQ(p.barcode, std::nullopt);
                        EXPECT_EQ(p.reorderLevel, std::nullopt);
                        EXPECT_EQ(p.notes, std::nullopt);
                        EXPECT_EQ(p.name, "Sugar") << "a field left out stays";
                    }},
        // The type the product has already is left out like any unchanged field.
        UpdateCase {"goodsAndPrice",
                    [](ProductUpdate& u) {
                        // Three fields are given and one goes out: the type is the same as before
                        // and the stock is local, which leaves the price.
                        u.unitPrice = 12.5;
                        u.productType = producttype::goods;
                        u.stockQuantity = 3.0;
                    },
                    "{\"unit_price\":12.5}",
                    [](const Product& p) {
                        EXPECT_EQ(p.unitPrice, 12.5);
                        EXPECT_EQ(p.stockQuantity, 3.0);
                    }},
        UpdateCase {"becomesAService",
                    [](ProductUpdate& u) {
                        // Unlike in the case above, the type really changes, so it is sent along
                        // with the new name.
                        u.productType = producttype::service;
                        u.name = QStringLiteral("Sugar delivery");
                    },
                    "{\"name\":\"Sugar delivery\",\"product_type\":\"service\"}",
                    [](const Product& p) { EXPECT_EQ(p.productType, producttype::service); }},
        UpdateCase {"everyKey",
                    [](ProductUpdate& u) {
                        // Assigned from last to first, against the key order of the expected
                        // payload, so that order is not the order of assignment.
                        u.isActive = false;
                        u.notes = QStringLiteral("n");
                        u.barcode = QStringLiteral("b");
                        u.reorderLevel = 2.0;
                        u.trackInventory = true;
                        u.inventoryAccountId = QStringLiteral("i");
                        u.expenseAccountId = QStringLiteral("e");
                        u.revenueAccountId = QStringLiteral("r");
                        u.currency = QStringLiteral("USD");
                        u.taxRate = 5.0;
                        u.unit = QStringLiteral("kg");
                        u.costPrice = 1.0;
                        u.unitPrice = 2.0;
                        u.category = QStringLiteral("c");
                        u.description = QStringLiteral("d");
                        u.code = QStringLiteral("X1");
                        u.productType = producttype::service;
                        u.nameAr = QStringLiteral("ع");
                        u.name = QStringLiteral("N");
                    },
                    "{\"name\":\"N\",\"name_ar\":\"ع\",\"product_type\":\"service\",\"code\":\"X1\","
                    "\"description\":\"d\",\"category\":\"c\",\"unit_price\":2.0,\"cost_price\":1.0,\"unit\":\"kg\","
                    "\"tax_rate\":5.0,\"currency\":\"USD\",\"revenue_account_id\":\"r\",\"expense_account_id\":\"e\","
                    "\"inventory_account_id\":\"i\",\"track_inventory\":true,\"reorder_level\":2.0,\"barcode\":\"b\","
                    "\"notes\":\"n\",\"is_active\":false}",
                    [](const Product& p) {
                        // Spot checks on the returned row. The payload comparison covers the rest
                        // of the fields.
                        EXPECT_EQ(p.code, QStringLiteral("X1"));
                        EXPECT_FALSE(p.isActive);
                    }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProductRepositoryTest, anUnknownProductIsNotFoundAndNothingIsQueued)
{
    // No product is created in this test, so each of the three writes below has to fail on its
    // lookup.
    const qint64 before = queued();
    ProductUpdate changes;
    changes.productId = QStringLiteral("missing");
    changes.name = QStringLiteral("Ghost");

    EXPECT_EQ(thrownMessage([&] { update(changes); }), "Product not found");
    EXPECT_EQ(thrownMessage([&] { remove(QStringLiteral("missing")); }), "Product not found");
    EXPECT_EQ(thrownMessage([&] { RepositoryBook::wait(products.toggleActive(QStringLiteral("missing"))); }),
              "Product not found");
    EXPECT_EQ(queued(), before);
}

TEST_F(ProductRepositoryTest, toggleActiveFlipsTheFlagAndQueuesItAlone)
{
    const Product product = add(QStringLiteral("Tea"));
    // Deleted first, so the toggle shows that it finds the row without regard to deletion.
    remove(product.id);

    const Product off = RepositoryBook::wait(products.toggleActive(product.id));
    EXPECT_FALSE(off.isActive) << "a deleted product can still be flipped";
    // Compared as raw text: one key and no spaces. A record that carried the whole product would
    // fail.
    EXPECT_EQ(book.pendingSyncs().last().payload, QStringLiteral("{\"is_active\":false}"));

    // The second call turns the flag back, so the new value comes from the stored row and not from
    // a fixed "off".
    const Product on = RepositoryBook::wait(products.toggleActive(product.id));
    EXPECT_TRUE(on.isActive);
    EXPECT_EQ(book.pendingSyncs().last().payload, QStringLiteral("{\"is_active\":true}"));
}

TEST_F(ProductRepositoryTest, deleteKeepsTheRowAndQueuesItsId)
{
    const Product product = add(QStringLiteral("Tea"));
    // The clock moves on, so the deletion time differs from the creation time.
    book.clock().setTime(RepositoryBook::at(2026, 3, 20));

    remove(product.id);

    // Read by id, which still returns the product after it has been deleted.
    const Product deleted = stored(product.id);
    EXPECT_EQ(deleted.deletedAt, RepositoryBook::at(2026, 3, 20));
    // Deleting sets deletedAt and leaves updatedAt alone, unlike an update, which renews it.
    EXPECT_EQ(deleted.updatedAt, product.updatedAt);
    EXPECT_FALSE(deleted.isSynced);
    const PendingSync record = book.pendingSyncs().last();
    EXPECT_EQ(record.operation, QStringLiteral("delete"));
    // The id is all that is sent for a deletion.
    EXPECT_EQ(record.payload, QStringLiteral("{\"id\":\"%1\"}").arg(product.id));
    // The list leaves out the deleted row that the lookup by id above still found.
    EXPECT_TRUE(RepositoryBook::wait(products.getProducts(tenantA)).isEmpty());
}

// ---- Writes and their queue records commit together ---------------------------------------

struct AtomicCase
{
    const char* name;
    // The repository is passed in because the fixture's helpers are protected and cannot be called
    // from these free-standing lambdas.
    std::function<void(ProductRepositoryTest&, ProductRepository&, const Product&)> write;
};

class AtomicProductWrite : public ProductRepositoryTest, public ::testing::WithParamInterface<AtomicCase>
{
};

TEST_P(AtomicProductWrite, isUndoneWhenItsSyncRecordCannotBeQueued)
{
    // Has to be created while the queue still works, since creating a product queues a record.
    const Product existing = add(QStringLiteral("Existing"));
    const qint64 queuedBefore = queued();
    book.breakSyncQueue();

    // The message shows that the write got as far as queuing, so the unchanged rows below are due
    // to a rollback and not to an early refusal.
    EXPECT_EQ(thrownMessage([&] { GetParam().write(*this, products, existing); }), "sync queue unavailable");

    // A creation that was not undone would make this 2.
    EXPECT_EQ(book.countRows(QStringLiteral("products")), 1);
    // Comparing the whole row covers the other three writes at once: a kept price, a flipped flag
    // or a deletion time would each make it differ.
    EXPECT_EQ(stored(existing.id), existing);
    EXPECT_EQ(queued(), queuedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    AtomicProductWrite,
    ::testing::Values(AtomicCase {"create",
                                  [](ProductRepositoryTest&, ProductRepository& repository, const Product&) {
                                      NewProduct product;
                                      product.tenantId = tenantA;
                                      product.productType = producttype::goods;
                                      product.name = QStringLiteral("New");
                                      RepositoryBook::wait(repository.createProduct(product));
                                  }},
                      AtomicCase {"update",
                                  [](ProductRepositoryTest&, ProductRepository& repository, const Product& existing) {
                                      ProductUpdate changes;
                                      changes.productId = existing.id;
                                      // The price has to differ from the stored one. An update
                                      // without a change to synchronize queues nothing, so it
                                      // would succeed even with a broken queue.
                                      changes.unitPrice = 99.0;
                                      RepositoryBook::wait(repository.updateProduct(changes));
                                  }},
                      AtomicCase {"toggleActive",
                                  [](ProductRepositoryTest&, ProductRepository& repository, const Product& existing) {
                                      RepositoryBook::wait(repository.toggleActive(existing.id));
                                  }},
                      AtomicCase {"delete",
                                  [](ProductRepositoryTest&, ProductRepository& repository, const Product& existing) {
                                      RepositoryBook::wait(repository.deleteProduct(existing.id));
                                  }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProductRepositoryTest, twoCreationsInFlightGetTwoCodes)
{
    NewProduct product;
    product.tenantId = tenantA;
    product.productType = producttype::goods;
    product.name = QStringLiteral("Twin");
    // QCoro tasks start running when they are called, so both creations are under way before
    // either is waited for. If each read the same highest code before the other had stored its
    // product, both would arrive at PRD0001.
    QCoro::Task<Product> first = products.createProduct(product);
    QCoro::Task<Product> second = products.createProduct(product);

    // A task can be moved but not copied, so it is handed over to the waiting helper.
    const Product one = RepositoryBook::wait(std::move(first));
    const Product two = RepositoryBook::wait(std::move(second));

    EXPECT_NE(one.code, two.code);
}

// ---- Reads --------------------------------------------------------------------------------

TEST_F(ProductRepositoryTest, barcodeLookupIsExact)
{
    // The codes are left to be generated, so only the barcodes matter in this test.
    auto withBarcode = [&](const QString& name, const QString& barcode, const QString& tenantId = tenantA) {
        NewProduct product;
        product.tenantId = tenantId;
        product.productType = producttype::goods;
        product.name = name;
        product.barcode = barcode;
        return create(product);
    };
    const Product soap = withBarcode(QStringLiteral("Soap"), QStringLiteral("ABC123"));
    const Product inactive = withBarcode(QStringLiteral("Old soap"), QStringLiteral("OLD1"));
    // Switched off but not deleted. The lookup further down has to tell these two states apart.
    RepositoryBook::wait(products.toggleActive(inactive.id));
    remove(withBarcode(QStringLiteral("Gone"), QStringLiteral("GONE1")).id);
    withBarcode(QStringLiteral("Foreign"), QStringLiteral("FOREIGN1"), tenantB);

    // Searches as tenant A throughout, which is why the barcode of tenant B has to come back
    // empty.
    auto lookUp = [&](const char* barcode) {
        return RepositoryBook::wait(products.getProductByBarcode(tenantA, QString::fromLatin1(barcode)));
    };
    // The neighbours of ABC123 that follow must miss: other letter case, one character short, one
    // too many, and a percent sign that a LIKE comparison would take as a wildcard.
    EXPECT_EQ(lookUp("ABC123")->id, soap.id);
    EXPECT_FALSE(lookUp("abc123").has_value());
    EXPECT_FALSE(lookUp("ABC12").has_value());
    EXPECT_FALSE(lookUp("ABC1234").has_value());
    EXPECT_FALSE(lookUp("ABC%").has_value());
    EXPECT_EQ(lookUp("OLD1")->id, inactive.id) << "inactive products are found";
    EXPECT_FALSE(lookUp("GONE1").has_value()) << "deleted products are not";
    EXPECT_FALSE(lookUp("FOREIGN1").has_value()) << "another tenant's are not";

    // The book itself keeps a second live holder out, whatever writes it: its barcode's normal form is taken.
    const Product twin = withBarcode(QStringLiteral("Soap twin"), QStringLiteral("TWIN1"));
    // Plain SQL goes past the repository's own check, so the refusal has to come from the
    // database. Both columns get the value, since changing the barcode alone would leave its old
    // normal form, TWIN1, in place and nothing would clash.
    EXPECT_NE(thrownMessage([&] {
                  RepositoryBook::wait(book.database().customStatement(
                      QStringLiteral("UPDATE products SET barcode = ?1, barcode_form = ?1 WHERE id = ?2"),
                      sql::values(QStringLiteral("ABC123"), twin.id)));
              }),
              "")
        << "two products with one barcode";
    // The failed statement has changed nothing: the barcode still leads to the first product.
    EXPECT_EQ(lookUp("ABC123")->id, soap.id);
}

TEST_F(ProductRepositoryTest, categoriesAreDistinctNonEmptyAndSorted)
{
    // Holds a duplicate B, an empty string and a missing value, which must drop out, and an A and
    // an a, which must both stay.
    const std::vector<std::optional<QString>> categories {
        QStringLiteral("B"), QString(), std::nullopt, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")};
    int index = 0;
    for (const std::optional<QString>& category : categories) {
        NewProduct product;
        product.tenantId = tenantA;
        product.productType = producttype::goods;
        product.name = QStringLiteral("P%1").arg(index++);
        product.category = category;
        create(product);
    }
    NewProduct deleted;
    deleted.tenantId = tenantA;
    deleted.productType = producttype::goods;
    deleted.name = QStringLiteral("Deleted");
    deleted.category = QStringLiteral("Z");
    // Z occurs only on this deleted product, so it may not show up in the list.
    remove(create(deleted).id);

    // The order is that of character codes and not of a dictionary: B (66) comes before a (97).
    EXPECT_EQ(RepositoryBook::wait(products.getCategories(tenantA)),
              (QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")}));
}

TEST_F(ProductRepositoryTest, statsCountLiveProductsAndOnlyTrackedGoodsRunLow)
{
    // The goods and the service here differ in what decides a low stock: type, tracking, quantity
    // and level.
    auto make = [&](const QString& type, bool track, double stock, std::optional<double> reorder, bool active = true) {
        NewProduct product;
        product.tenantId = tenantA;
        product.productType = type;
        product.name = QStringLiteral("P");
        product.trackInventory = track;
        product.stockQuantity = stock;
        product.reorderLevel = reorder;
        const Product created = create(product);
        // New products start out active, so an inactive one takes a second step.
        if (!active)
            RepositoryBook::wait(products.toggleActive(created.id));
        // Returned as it was on creation. After a toggle its active flag is out of date, and the
        // only result used is the id.
        return created;
    };
    make(producttype::goods, true, 3.0, 3.0); // low: at its level
    make(producttype::goods, true, 4.0, 3.0); // above it
    make(producttype::goods, true, 0.0, std::nullopt); // no level, never low
    make(producttype::goods, false, 0.0, 3.0); // not tracked
    make(producttype::goods, true, 1.0, 3.0, false); // inactive, still counted and low
    make(producttype::service, true, 0.0, 3.0); // a service never runs low
    make(QStringLiteral("bundle"), false, 0.0, std::nullopt); // neither type, but active
    // Would count as low if it were live. Being deleted, it is left out of all four numbers.
    remove(make(producttype::goods, true, 0.0, 3.0).id);
    make(producttype::goods, true, 0.0, 3.0);

    const ProductStats stats = RepositoryBook::wait(products.getProductStats(tenantA));

    // Eight products are live: six goods, one service and one bundle. The bundle counts in neither
    // type but is active, and one of the goods is inactive, so active is 8 - 1 = 7. Low are the
    // goods at 3 of 3, the inactive ones at 1 of 3 and the last at 0 of 3, which makes 3.
    EXPECT_EQ(stats, (ProductStats {.products = 6, .services = 1, .active = 7, .lowStock = 3}));
    // Another tenant's book is empty, and the result is then a default value and not an error.
    EXPECT_EQ(RepositoryBook::wait(products.getProductStats(tenantB)), ProductStats {});
}

TEST_F(ProductRepositoryTest, mapProductTypeReadsTheServersGoods)
{
    // The server's word "goods" is translated to the local value, which the queued payloads above
    // show as "product". A missing type is read as goods too, while an unknown one such as
    // "bundle" passes through unchanged.
    EXPECT_EQ(ProductRepository::mapProductType(QStringLiteral("goods")), producttype::goods);
    EXPECT_EQ(ProductRepository::mapProductType(std::nullopt), producttype::goods);
    EXPECT_EQ(ProductRepository::mapProductType(QStringLiteral("service")), producttype::service);
    EXPECT_EQ(ProductRepository::mapProductType(QStringLiteral("bundle")), QStringLiteral("bundle"));
}

// ---- Watched lists ------------------------------------------------------------------------

class WatchedProducts : public ProductRepositoryTest
{
protected:
    // Prepares two products that may be listed, Tea and Delivery, and one for each reason to be
    // left out: inactive, deleted and belonging to another tenant.
    void SetUp() override
    {
        add(QStringLiteral("Tea"));
        add(QStringLiteral("Delivery"), std::nullopt, producttype::service);
        const Product inactive = add(QStringLiteral("Inactive"));
        RepositoryBook::wait(products.toggleActive(inactive.id));
        remove(add(QStringLiteral("Deleted")).id);
        add(QStringLiteral("Foreign"), std::nullopt, producttype::goods, tenantB);
    }

    // The latest list of a watched read, once the first one arrived.
    std::shared_ptr<QList<Product>> follow(const std::function<void(std::function<void(const QList<Product>&)>)>& watch)
    {
        // Shared with the callback, which goes on writing into the same list after this function
        // has returned. Captured references to locals would dangle by then.
        auto latest = std::make_shared<QList<Product>>();
        // Arrivals are counted because an empty list is a valid first result, so the list itself
        // cannot tell whether anything has come.
        auto arrived = std::make_shared<int>(0);
        watch([latest, arrived](const QList<Product>& list) {
            *latest = list;
            ++*arrived;
        });
        // A timeout is recorded as a failure but does not stop the test, which then goes on with
        // an empty list.
        EXPECT_TRUE(testsupport::waitUntil([arrived] { return *arrived > 0; }));
        return latest;
    }
};

TEST_F(WatchedProducts, listActiveLiveProductsOfTheTypeAndFollowChanges)
{
    // The type is captured by value and the rest by reference. The references hold because follow
    // calls the lambda before it returns.
    auto watchType = [&](std::optional<QString> type) {
        return follow([&, type](auto onData) { products.watchProducts(tenantA, type, &_listener, onData); });
    };
    // No type and the word "all" both mean no filter, so the two lists must be equal.
    const auto all = watchType(std::nullopt);
    const auto everyType = watchType(QStringLiteral("all"));
    const auto goods = watchType(producttype::goods);
    const auto services = watchType(producttype::service);

    EXPECT_EQ(namesOf(*all), (QStringList {QStringLiteral("Delivery"), QStringLiteral("Tea")}));
    EXPECT_EQ(namesOf(*everyType), namesOf(*all));
    EXPECT_EQ(namesOf(*goods), QStringList {QStringLiteral("Tea")});
    EXPECT_EQ(namesOf(*services), QStringList {QStringLiteral("Delivery")});

    // Added after all four watches have delivered once, so it can reach the lists only as a
    // change.
    add(QStringLiteral("Coffee"));
    // The new list arrives through the event loop some time after the write, so the test waits for
    // it. The pointer is the one the callback updates.
    EXPECT_TRUE(testsupport::waitUntil([&] { return goods->size() == 2; }));
    // Coffee was added last and stands first, so the list is sorted by name and not by creation.
    EXPECT_EQ(namesOf(*goods), (QStringList {QStringLiteral("Coffee"), QStringLiteral("Tea")}));
    EXPECT_EQ(services->size(), 1);
}

struct SearchCase
{
    const char* name;
    const char* text;
    // In the order in which the list must arrive, sorted by name.
    QStringList expected;
};

class ProductSearch : public WatchedProducts, public ::testing::WithParamInterface<SearchCase>
{
protected:
    void SetUp() override
    {
        // The base products come first, because Tea and Delivery appear in the expected lists.
        // Their generated codes also stay low this way: after PRD0901, Tea would have been given
        // PRD0902.
        WatchedProducts::SetUp();
        // A null pointer stands for a field that is not set, which is different from an empty
        // string.
        auto make = [&](const char* name, const char* nameAr, const char* code, const char* barcode) {
            NewProduct product;
            product.tenantId = tenantA;
            product.productType = producttype::goods;
            product.name = QString::fromUtf8(name);
            product.nameAr = nameAr ? std::optional(QString::fromUtf8(nameAr)) : std::nullopt;
            product.code = QString::fromLatin1(code);
            product.barcode = barcode ? std::optional(QString::fromLatin1(barcode)) : std::nullopt;
            create(product);
        };
        // The five products spread the search texts over different fields, so a hit shows which
        // field was searched. ABC is in a name, in a code and in a barcode.
        make("Sugar", "سكر", "PRD0901", nullptr);
        make("ABC Soap", nullptr, "S-1", nullptr);
        make("Shampoo", nullptr, "PRD-ABC1", nullptr);
        make("Towel", nullptr, "T-1", "ABC123");
        // Has a percent sign in the name and an underscore in the barcode, the two wildcards of
        // SQL's LIKE.
        make("Rice 100% basmati", nullptr, "R-1", "rice_5kg");
    }
};

TEST_P(ProductSearch, findsByNameArabicNameCodeOrBarcodeAsStored)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // The first list that arrives is the whole answer, as nothing is written after the watch
    // begins.
    const auto found = follow([&](auto onData) { products.watchProductSearch(tenantA, text, &_listener, onData); });

    EXPECT_EQ(namesOf(*found), GetParam().expected);
}

// Wildcards must be taken literally. An unescaped "e_1" would match "e 1" in "Rice 100% basmati",
// and a lone "%" would match every product. The text "abc" finds ABC Soap by name and Shampoo by
// its code PRD-ABC1, but not Towel, whose barcode is compared with its case kept. The text "e"
// also occurs in Inactive, Deleted and Foreign, so their absence comes from the filters and not
// from the text.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ProductSearch,
    ::testing::Values(
        SearchCase {"emptyTextKeepsEveryActiveProduct",
                    "",
                    {"ABC Soap", "Delivery", "Rice 100% basmati", "Shampoo", "Sugar", "Tea", "Towel"}},
        SearchCase {"nameInAnyCase", "SUG", {"Sugar"}},
        SearchCase {"codeDigits", "0901", {"Sugar"}},
        SearchCase {"arabicName", "سك", {"Sugar"}},
        // The barcode ABC123 is stored in capitals; the lower-cased text never matches it.
        SearchCase {"barcodeComparedAsStored", "abc", {"ABC Soap", "Shampoo"}},
        SearchCase {"barcodeDigits", "123", {"Towel"}},
        // Codes and barcodes typed another way find what they name.
        SearchCase {"barcodeInArabicDigits", "\u0661\u0662\u0663", {"Towel"}},
        SearchCase {"codeInWideDigits", "\uff10\uff19\uff10\uff11", {"Sugar"}},
        SearchCase {"codeWithALookAlikeDash", "PRD\u2011ABC", {"Shampoo"}},
        SearchCase {"percentIsLiteral", "100%", {"Rice 100% basmati"}},
        SearchCase {"barcodeContainsTheText", "e_5", {"Rice 100% basmati"}},
        SearchCase {"underscoreIsLiteral", "e_1", {}},
        SearchCase {"lonePercentMatchesOnlyItself", "%", {"Rice 100% basmati"}},
        SearchCase {"inactiveDeletedAndForeignNeverFound", "e", {"Delivery", "Rice 100% basmati", "Tea", "Towel"}},
        SearchCase {"nothingMatches", "zzz", {}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
