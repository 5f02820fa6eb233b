/*
 * Checks what becomes of a bank transfer typed by hand: it is refused for its reference or amount,
 * refused as a duplicate, or stored as a verified row. The fixture signs a tenant in; the tests
 * send typed text through verify() and, where rows matter, read the table back with stored().
 * Duplicates are judged per tenant on a normalised form of the reference, while the row keeps the
 * typed text apart from blanks trimmed at its ends.
 */
#include "providers/transfers/TransferVerification.h"

#include "../ProviderGraphFixture.h"
#include "data/database/AppDatabase.h"

namespace ledrovo::testing
{
namespace
{

using TransferVerification::Kind;
using TransferVerification::TypedTransfer;

const QString bankTenant = QStringLiteral("tenant-bank");

class TransferVerificationTest : public ProviderGraphFixture
{
protected:
    // Gives every test here a tenant to start with; a test that needs another one, or none,
    // changes the sign-in in its body.
    TransferVerificationTest() { signIn().signIn(bankTenant); }

    TransferVerification::Outcome verify(const TypedTransfer& typed)
    {
        return wait(TransferVerification::verify(*_container, typed));
    }

    // Reads the table without a tenant filter, so a count covers the rows of all tenants.
    QList<BankTransaction> stored()
    {
        AppDatabase& database = *_container->read(databaseProvider);
        return wait(database.get(sql::select(database.bankTransactions())));
    }
};

struct TypedCase
{
    const char* name;
    const char* reference;
    const char* amount;
    // Also decides the expected number of rows: one for Stored, none for any refusal.
    Kind kind;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name in a
// failure instead of the struct's bytes.
void PrintTo(const TypedCase& c, std::ostream* out)
{
    *out << c.name;
}

class TypedTransferCheck : public TransferVerificationTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(TypedTransferCheck, refusesOrStores)
{
    const TypedCase& c = GetParam();
    const TransferVerification::Outcome outcome
        = verify({.referenceText = QString::fromUtf8(c.reference), .amountText = QString::fromUtf8(c.amount)});
    EXPECT_EQ(outcome.kind, c.kind);
    // Catches a refusal that is reported correctly but still wrote a row.
    EXPECT_EQ(stored().size(), c.kind == Kind::Stored ? 1 : 0);
}

// Nine characters is the shortest reference accepted, counted after trimming: the second case is
// twelve characters as typed but eight once trimmed, so it is refused. The amount has to be a
// number above zero. The last argument turns the case's name into part of the test's name, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TypedTransferCheck,
                         ::testing::Values(TypedCase {"eightCharacters", "12345678", "100", Kind::InvalidReference},
                                           TypedCase {
                                               "eightAfterTrimming", "  12345678  ", "100", Kind::InvalidReference},
                                           TypedCase {"nineCharacters", "123456789", "100", Kind::Stored},
                                           TypedCase {"twentyWithLetters", "TRX12345678901234567", "100", Kind::Stored},
                                           TypedCase {"zeroAmount", "123456789", "0", Kind::InvalidAmount},
                                           TypedCase {"negativeAmount", "123456789", "-5", Kind::InvalidAmount},
                                           TypedCase {"textAmount", "123456789", "abc", Kind::InvalidAmount},
                                           TypedCase {"emptyAmount", "123456789", "", Kind::InvalidAmount}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TransferVerificationTest, storesAVerifiedManualTransferForTheInvoiceWithTheTrimmedReference)
{
    const TransferVerification::Outcome outcome = verify({.referenceText = QStringLiteral("  987654321 "),
                                                          .amountText = QStringLiteral("1500.00"),
                                                          .notesText = QStringLiteral("Ahmed"),
                                                          .invoiceId = std::nullopt,
                                                          .debtId = std::nullopt});

    ASSERT_EQ(outcome.kind, Kind::Stored);
    ASSERT_TRUE(outcome.transfer.has_value());
    // Kept in a local because row below is a reference into it; a reference into the temporary
    // list would be left dangling.
    const QList<BankTransaction> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    const BankTransaction& row = rows.first();
    EXPECT_EQ(outcome.transfer->id, row.id);
    EXPECT_EQ(row.tenantId, bankTenant);
    EXPECT_EQ(row.referenceNumber, QStringLiteral("987654321"));
    // An exact comparison works because 1500 has an exact representation as a double.
    EXPECT_EQ(row.amount, 1500.0);
    EXPECT_EQ(row.currency, QStringLiteral("SDG"));
    EXPECT_EQ(row.notes, QStringLiteral("Ahmed"));
    EXPECT_EQ(row.status, QStringLiteral("verified"));
    EXPECT_EQ(row.verificationMethod, QStringLiteral("manual"));
}

TEST_F(TransferVerificationTest, aReferenceRecordedBeforeIsADuplicateForTheSameTenantOnly)
{
    const TypedTransfer typed {.referenceText = QStringLiteral("555666777"), .amountText = QStringLiteral("20")};
    ASSERT_EQ(verify(typed).kind, Kind::Stored);

    EXPECT_EQ(verify(typed).kind, Kind::Duplicate);
    EXPECT_EQ(stored().size(), 1);

    // The first tenant's row is still in the table, so a check on the reference alone would refuse
    // this one too.
    signIn().signIn(QStringLiteral("tenant-other"));
    EXPECT_EQ(verify(typed).kind, Kind::Stored);
    EXPECT_EQ(stored().size(), 2);
}

// One transfer typed every way a receipt, a keyboard or a paste gives it: the first is stored as typed, every other
// spelling is the same operation and refused.
struct SpellingCase
{
    const char* name;
    const char* reference;
};
void PrintTo(const SpellingCase& c, std::ostream* out)
{
    *out << c.name;
}

const SpellingCase transferSpellings[] = {
    {"arabicIndicDigits", "١٢٣٤٥٦٧٨٩"},
    {"easternArabicIndicDigits", "۱۲۳۴۵۶۷۸۹"},
    {"groupedWithBlanks", "123 456 789"},
    {"noBreakSpaces", "123\u00a0456\u00a0789"},
    {"zeroWidthSpaceAfter", "123456789\u200b"},
    {"zeroWidthJoinerInside", "1234\u200d56789"},
    {"directionMarks", "\u200f123456789\u200e"},
    {"isolated", "\u2066123456789\u2069"},
    {"fullwidthDigits", "１２３４５６７８９"},
    {"byteOrderMarkFirst", "\ufeff123456789"},
};

class TransferSpelling : public TransferVerificationTest, public ::testing::WithParamInterface<SpellingCase>
{
};

TEST_P(TransferSpelling, isTheTransferRecordedBefore)
{
    const QString typed = QString::fromUtf8(GetParam().reference);
    // Asserted, since without this first row the duplicate below would prove nothing.
    ASSERT_EQ(verify({.referenceText = QStringLiteral("123456789"), .amountText = QStringLiteral("100")}).kind,
              Kind::Stored);

    EXPECT_EQ(verify({.referenceText = typed, .amountText = QStringLiteral("100")}).kind, Kind::Duplicate);
    ASSERT_EQ(stored().size(), 1);
    // The refused spelling must not overwrite the reference that was stored first.
    EXPECT_EQ(stored().constFirst().referenceNumber, QStringLiteral("123456789"));
}

// The other way round: the first spelling is kept as typed and refuses the plain one.
TEST_P(TransferSpelling, isStoredAsTypedAndRefusesThePlainOne)
{
    const QString typed = QString::fromUtf8(GetParam().reference);
    ASSERT_EQ(verify({.referenceText = typed, .amountText = QStringLiteral("100")}).kind, Kind::Stored);

    EXPECT_EQ(verify({.referenceText = QStringLiteral("123456789"), .amountText = QStringLiteral("100")}).kind,
              Kind::Duplicate);
    ASSERT_EQ(stored().size(), 1);
    // Normalising serves the comparison alone: "123 456 789" is stored with its two blanks.
    EXPECT_EQ(stored().constFirst().referenceNumber, typed);
}

// Every row runs through both tests above, each time with a fixture of its own, so one spelling
// never meets the row of another.
INSTANTIATE_TEST_SUITE_P(Cases, TransferSpelling, ::testing::ValuesIn(transferSpellings), [](const auto& row) {
    return std::string(row.param.name);
});

// Letters keep their case, and a number of eight digits padded to nine characters with invisible ones is short.
TEST_F(TransferVerificationTest, caseCountsAndInvisibleCharactersAreNoPartOfTheLength)
{
    EXPECT_EQ(verify({.referenceText = QStringLiteral("12345678\u200b"), .amountText = QStringLiteral("10")}).kind,
              Kind::InvalidReference);
    EXPECT_EQ(verify({.referenceText = QStringLiteral("1234 5678"), .amountText = QStringLiteral("10")}).kind,
              Kind::InvalidReference);
    ASSERT_EQ(verify({.referenceText = QStringLiteral("TRX123456"), .amountText = QStringLiteral("10")}).kind,
              Kind::Stored);
    // The row in capitals is already there, so a comparison that ignored case would answer
    // Duplicate here.
    EXPECT_EQ(verify({.referenceText = QStringLiteral("trx123456"), .amountText = QStringLiteral("10")}).kind,
              Kind::Stored);
    // Full-width letters and digits fold to the ordinary ones with their case kept, so this meets
    // the row TRX123456.
    EXPECT_EQ(verify({.referenceText = QStringLiteral("ＴＲＸ１２３４５６"), .amountText = QStringLiteral("10")}).kind,
              Kind::Duplicate);
}

TEST_F(TransferVerificationTest, withoutATenantNothingIsStoredOrSaid)
{
    signIn().signOut();
    // Reference and amount are both acceptable, so only the missing tenant can lead to this
    // outcome.
    EXPECT_EQ(verify({.referenceText = QStringLiteral("123456789"), .amountText = QStringLiteral("10")}).kind,
              Kind::NothingDone);
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
} // namespace ledrovo::testing
