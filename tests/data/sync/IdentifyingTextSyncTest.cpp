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

// Tests in this fixture create records on each installation while the two are apart, run syncBoth,
// and then read each book with plain SQL as well as through its repositories, so a row that the
// repositories would hide still counts.
class IdentifyingTextSync : public testing::TwoInstallations
{
protected:
    Product addProduct(SyncInstallation& installation,
                       const QString& name,
                       const QString& code,
                       const std::optional<QString>& barcode = std::nullopt)
    {
        // Code and barcode go in exactly as typed. Folding the spellings is left to the code under
        // test, and the returned product carries the id that a later lookup is compared with.
        return waitForTask(installation.products().createProduct(NewProduct {
            .tenantId = tenantId, .productType = producttype::goods, .name = name, .code = code, .barcode = barcode}));
    }

    static qint64 liveProducts(SyncInstallation& installation)
    {
        // Rows with a deleted_at are left out, so a product that was removed softly does not count
        // as a second live one.
        return installation.count(QStringLiteral("SELECT count(*) FROM products WHERE deleted_at IS NULL"));
    }

    // The unresolved conflicts over products, with their notes.
    static QStringList productConflicts(SyncInstallation& installation)
    {
        QStringList notes;
        // The query reads the conflict table directly. The tests look in local_data for the Arabic
        // name of the field that clashed, which is how a conflict is shown to be a named one.
        const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(
            QStringLiteral("SELECT local_data FROM sync_conflicts WHERE is_resolved = 0 AND entity_type = 'product'")));
        for (const sql::SqlRow& row : rows)
            notes << row.read<QString>(QStringLiteral("local_data"));
        return notes;
    }
};

// The barcode as the second installation types it; the first's is "6281000000012".
struct BarcodeSpelling
{
    const char* name;
    // Held as UTF-8 bytes and decoded with QString::fromUtf8, because the digits outside ASCII
    // take several bytes each.
    const char* typed;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case is printed as raw bytes.
void PrintTo(const BarcodeSpelling& spelling, std::ostream* out)
{
    *out << spelling.name;
}

class OneBarcodeOnTwoInstallations : public IdentifyingTextSync, public ::testing::WithParamInterface<BarcodeSpelling>
{
};

TEST_P(OneBarcodeOnTwoInstallations, endsWithOneLiveProductAndANamedConflictEach)
{
    const QString barcode = QStringLiteral("6281000000012");
    // The codes T-1 and S-1 differ, so the barcode is the one field on which the two products can
    // clash.
    const Product own = addProduct(first, QStringLiteral("Tea"), QStringLiteral("T-1"), barcode);
    const Product other
        = addProduct(second, QStringLiteral("Sugar"), QStringLiteral("S-1"), QString::fromUtf8(GetParam().typed));
    syncBoth();

    // Each book is expected to keep the product made in it: the first keeps Tea, the second keeps
    // Sugar.
    for (auto [installation, kept] : {std::pair {&first, own}, std::pair {&second, other}}) {
        EXPECT_EQ(liveProducts(*installation), 1);
        const QStringList conflicts = productConflicts(*installation);
        ASSERT_EQ(conflicts.size(), 1);
        EXPECT_TRUE(conflicts.first().contains(QStringLiteral("الباركود"))) << conflicts.first().toStdString();
        // The lookup uses the plain digits on both books, so the second must find Sugar even where
        // its barcode was typed in another script.
        const std::optional<Product> scanned
            = waitForTask(installation->products().getProductByBarcode(tenantId, barcode));
        ASSERT_TRUE(scanned.has_value()) << "the point of sale scans the barcode";
        EXPECT_EQ(scanned->id, kept.id);
    }
}

// The last row mixes forms: fullwidth 628, a blank, then 1000000012, which together read
// 6281000000012.
INSTANTIATE_TEST_SUITE_P(Cases,
                         OneBarcodeOnTwoInstallations,
                         ::testing::Values(BarcodeSpelling {"sameDigits", "6281000000012"},
                                           BarcodeSpelling {"arabicDigits",
                                                            "\u0666\u0662\u0668\u0661\u0660\u0660\u0660\u0660"
                                                            "\u0660\u0660\u0660\u0661\u0662"},
                                           BarcodeSpelling {"fullwidthWithBlanks", "\uff16\uff12\uff18 1000000012"}),
                         [](const auto& row) { return std::string(row.param.name); });

// An account code typed another way on each installation ("1200" and "١٢٠٠") is one code on the server as in each
// book: the server refuses the second create and names the account it keeps, so both books end with that one.
TEST_F(IdentifyingTextSync, oneAccountCodeTypedTwoWaysIsOneAccountOnBothInstallations)
{
    // The account type is looked up in the book the account is made in. The test needs some valid
    // type, so the first will do.
    auto addAccount = [this](SyncInstallation& installation, const QString& code, const QString& name) {
        const QList<AccountType> types = waitForTask(installation.accounts().getAccountTypes());
        return waitForTask(installation.accounts().createAccount(
            NewAccount {.tenantId = tenantId, .accountTypeId = types.first().id, .code = code, .nameEn = name}));
    };
    const Account own = addAccount(first, QStringLiteral("1200"), QStringLiteral("Bank"));
    // The returned account is dropped, since its id is not expected to outlive the sync; own.id is
    // the one looked for in both books.
    addAccount(second, QStringLiteral("\u0661\u0662\u0660\u0660"), QStringLiteral("Bank"));
    syncBoth();

    for (SyncInstallation* installation : {&first, &second}) {
        // code_form is matched in plain digits, so the row is found whichever spelling its code
        // column holds.
        const QList<sql::SqlRow> rows = waitForTask(installation->database().customSelect(
            QStringLiteral("SELECT id, code FROM accounts WHERE code_form = '1200' AND deleted_at IS NULL")));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().read<QString>(QStringLiteral("id")), own.id) << "the account the server keeps";
        // Counting both spellings of code as well catches a second live row that the code_form
        // query would miss.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT count(*) FROM accounts WHERE deleted_at IS NULL "
                                                     "AND code IN ('1200', '\u0661\u0662\u0660\u0660')")),
                  1);
        // An empty queue shows that the refused create is not left to be sent again.
        EXPECT_EQ(installation->count(QStringLiteral("SELECT count(*) FROM pending_syncs")), 0);
    }
}

struct PulledCode
{
    const char* name;
    const char* typed; // the code the first installation gives its product; the second's is "P-123"
    // When true, each book ends with one live product and one conflict; when false, each ends with
    // both products and no conflict.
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

// anotherCode differs from P-123 in its last digit alone and guards the other direction: folding
// must not go so far that distinct codes become one.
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
