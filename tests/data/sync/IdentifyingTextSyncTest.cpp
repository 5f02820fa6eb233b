// Codes and barcodes that two installations give their products, through the stand-in: a pulled product whose code
// or barcode folds onto a live one's here is kept out as a named conflict, however it was typed, and both books end
// with one live product each.

#include "TwoInstallations.h"
#include "support/WaitForTask.h"

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

class IdentifyingTextSync : public testing::TwoInstallations
{
protected:
    Product addProduct(SyncInstallation& installation,
                       const QString& name,
                       const QString& code,
                       const std::optional<QString>& barcode = std::nullopt)
    {
        return waitForTask(installation.products().createProduct(NewProduct {
            .tenantId = tenantId, .productType = producttype::goods, .name = name, .code = code, .barcode = barcode}));
    }

    static qint64 liveProducts(SyncInstallation& installation)
    {
        return installation.count(QStringLiteral("SELECT count(*) FROM products WHERE deleted_at IS NULL"));
    }

    // The unresolved conflicts over products, with their notes.
    static QStringList productConflicts(SyncInstallation& installation)
    {
        QStringList notes;
        const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(
            QStringLiteral("SELECT local_data FROM sync_conflicts WHERE is_resolved = 0 AND entity_type = 'product'")));
        for (const sql::SqlRow& row : rows)
            notes << row.read<QString>(QStringLiteral("local_data"));
        return notes;
    }
};

TEST_F(IdentifyingTextSync, twoInstallationsAddingOneBarcodeEndWithOneLiveProductAndANamedConflictEach)
{
    const QString barcode = QStringLiteral("6281000000012");
    const Product own = addProduct(first, QStringLiteral("Tea"), QStringLiteral("T-1"), barcode);
    const Product other = addProduct(second, QStringLiteral("Sugar"), QStringLiteral("S-1"), barcode);
    syncBoth();

    for (auto [installation, kept] : {std::pair {&first, own}, std::pair {&second, other}}) {
        EXPECT_EQ(liveProducts(*installation), 1);
        const QStringList conflicts = productConflicts(*installation);
        ASSERT_EQ(conflicts.size(), 1);
        EXPECT_TRUE(conflicts.first().contains(QStringLiteral("الباركود"))) << conflicts.first().toStdString();
        const std::optional<Product> scanned
            = waitForTask(installation->products().getProductByBarcode(tenantId, barcode));
        ASSERT_TRUE(scanned.has_value()) << "the point of sale scans the barcode";
        EXPECT_EQ(scanned->id, kept.id);
    }
}

struct PulledCode
{
    const char* name;
    const char* typed; // the code the first installation gives its product; the second's is "P-123"
    bool clashes;
};
void PrintTo(const PulledCode& pulled, std::ostream* out)
{
    *out << pulled.name;
}

class PulledCodeSpelling : public IdentifyingTextSync, public ::testing::WithParamInterface<PulledCode>
{
};

TEST_P(PulledCodeSpelling, isANamedConflictWhenItFoldsOntoALiveCode)
{
    addProduct(second, QStringLiteral("Held"), QStringLiteral("P-123"));
    addProduct(first, QStringLiteral("Pulled"), QString::fromUtf8(GetParam().typed));
    syncBoth();

    for (SyncInstallation* installation : {&first, &second}) {
        const QStringList conflicts = productConflicts(*installation);
        if (GetParam().clashes) {
            EXPECT_EQ(liveProducts(*installation), 1);
            ASSERT_EQ(conflicts.size(), 1);
            EXPECT_TRUE(conflicts.first().contains(QStringLiteral("رمز المنتج"))) << conflicts.first().toStdString();
        } else {
            EXPECT_EQ(liveProducts(*installation), 2);
            EXPECT_TRUE(conflicts.isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         PulledCodeSpelling,
                         ::testing::Values(PulledCode {"sameCode", "P-123", true},
                                           PulledCode {"arabicDigits", "P-\u0661\u0662\u0663", true},
                                           PulledCode {"noBreakSpace", "P\u00a0-123", true},
                                           PulledCode {"nonBreakingHyphen", "P\u2011123", true},
                                           PulledCode {"minusSign", "P\u2212123", true},
                                           PulledCode {"cyrillicLetter", "\u0420-123", true},
                                           PulledCode {"fullwidthForms", "\uff30\uff0d\uff11\uff12\uff13", true},
                                           PulledCode {"anotherCode", "P-124", false}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
