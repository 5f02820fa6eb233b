/*
 * Records bank transfers through the repository and checks that a reference number is used once
 * per tenant. recordTransfer takes the repository's own way and yields verified transfers;
 * addPendingTransfer writes to the table directly, because the listing test needs pending ones.
 * The parameterised check stores one reference and asks for it in several spellings, through both
 * lookups of the repository.
 */
#include "RepositoryBook.h"
#include "data/errors/DataError.h"
#include "platform/sql/SqlError.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

const QString reference = QStringLiteral("200123456789");

class BankTransactionRepositoryTest : public ::testing::Test
{
protected:
    // Sets no currency, status or verification method, so the values the tests find there are the
    // repository's or the table's own.
    BankTransaction recordTransfer(const QString& tenantId, const QString& referenceNumber)
    {
        return RepositoryBook::wait(book.bankTransactions().createTransaction(NewBankTransaction {
            .tenantId = tenantId,
            .amount = 1500.0,
            .referenceNumber = referenceNumber,
            .invoiceId = QStringLiteral("invoice-1"),
            .notes = QStringLiteral("Bankak"),
        }));
    }

    // Leaves the status out, so the row gets the table's default, which the listing counts as
    // pending. The reference also serves as the row's id and must therefore differ between tenants
    // too. The caller sets the creation time, on which the order of the list depends.
    void addPendingTransfer(const QString& tenantId, const QString& referenceNumber, const QDateTime& createdAt)
    {
        RepositoryBook::wait(book.database().insert(book.database().bankTransactions(),
                                                    BankTransactionsCompanion {
                                                        .id = referenceNumber,
                                                        .tenantId = tenantId,
                                                        .referenceNumber = referenceNumber,
                                                        .amount = 10.0,
                                                        .createdAt = createdAt,
                                                        .updatedAt = createdAt,
                                                    }));
    }

    RepositoryBook book;
};

TEST_F(BankTransactionRepositoryTest, recordsAVerifiedManualTransferAndQueuesNothing)
{
    const BankTransaction transfer = recordTransfer(tenantA, reference);

    EXPECT_EQ(transfer.status, QStringLiteral("verified"));
    EXPECT_EQ(transfer.verificationMethod, QStringLiteral("manual"));
    // The currency used when the request names none.
    EXPECT_EQ(transfer.currency, QStringLiteral("SDG"));
    EXPECT_EQ(transfer.amount, 1500.0);
    EXPECT_EQ(transfer.invoiceId, QStringLiteral("invoice-1"));
    EXPECT_FALSE(transfer.debtId.has_value());
    // Empty although the status is "verified", so the status does not imply a time of
    // verification.
    EXPECT_FALSE(transfer.verifiedAt.has_value());
    EXPECT_FALSE(transfer.senderName.has_value());
    EXPECT_EQ(transfer.createdAt, transfer.updatedAt);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), 0);
}

// The repeated reference is refused within one tenant, while another tenant may still use it.
TEST_F(BankTransactionRepositoryTest, refusesAReferenceTheTenantAlreadyHasButNotOneOfAnotherTenant)
{
    recordTransfer(tenantA, reference);

    // Written as try and catch because the kind of the error is checked, not just its type.
    try {
        recordTransfer(tenantA, reference);
        ADD_FAILURE() << "a second transfer with the reference was stored";
    } catch (const std::exception& error) {
        // ASSERT_NE leaves the test when the exception is no data error, so the next line does not
        // dereference a null pointer.
        ASSERT_NE(dataErrorOf(error), nullptr) << error.what();
        EXPECT_EQ(dataErrorOf(error)->kind(), DataErrorKind::TransferReferenceUsed);
    }
    EXPECT_EQ(book.countRows(QStringLiteral("bank_transactions")), 1);
    // Must be asked before tenantB records its own transfer: at this point the reference exists
    // for tenantA only.
    EXPECT_FALSE(RepositoryBook::wait(book.bankTransactions().isReferenceUsed(tenantB, reference)));

    recordTransfer(tenantB, reference);
    EXPECT_EQ(book.countRows(QStringLiteral("bank_transactions")), 2);
    EXPECT_TRUE(RepositoryBook::wait(book.bankTransactions().isReferenceUsed(tenantB, reference)));
}

struct ReferenceCase
{
    const char* name;
    // A UTF-16 literal ending in a zero, which QString::fromUtf16 relies on to find its length. It
    // lets a row hold Arabic digits.
    const char16_t* asked;
    bool used;
};

// Takes the book and the helpers from the fixture and the row from WithParamInterface, because the
// fixture itself is not parameterised.
class ReferenceCheck : public BankTransactionRepositoryTest, public ::testing::WithParamInterface<ReferenceCase>
{
};

TEST_P(ReferenceCheck, comparesTheReferenceInItsNormalForm)
{
    recordTransfer(tenantA, QStringLiteral("TRX200123456"));

    const QString asked = QString::fromUtf16(GetParam().asked);
    // Both lookups must agree: a spelling that counts as used also has to find the stored
    // transfer.
    EXPECT_EQ(RepositoryBook::wait(book.bankTransactions().isReferenceUsed(tenantA, asked)), GetParam().used);
    EXPECT_EQ(RepositoryBook::wait(book.bankTransactions().getByReferenceNumber(tenantA, asked)).has_value(),
              GetParam().used);
}

// In "blanksAndOtherDigits" the blanks between the groups go and the Arabic digits become 0 to 9,
// which gives TRX200123456, the stored form. Letter case is kept, so "trx" does not match "TRX".
// The whole reference is compared, so one that lacks the last digit is not found.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ReferenceCheck,
                         ::testing::Values(ReferenceCase {"same", u"TRX200123456", true},
                                           ReferenceCase {"otherCase", u"trx200123456", false},
                                           ReferenceCase {"surroundingBlanks", u" TRX200123456 ", true},
                                           ReferenceCase {"blanksAndOtherDigits", u"TRX ٢٠٠ ١٢٣ ٤٥٦", true},
                                           ReferenceCase {"prefixOnly", u"TRX20012345", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(BankTransactionRepositoryTest, listsTheTenantsPendingTransfersNewestFirst)
{
    addPendingTransfer(tenantA, QStringLiteral("older"), RepositoryBook::at(2026, 3, 1));
    addPendingTransfer(tenantA, QStringLiteral("newer"), RepositoryBook::at(2026, 3, 2));
    addPendingTransfer(tenantB, QStringLiteral("foreign"), RepositoryBook::at(2026, 3, 3));
    // A verified transfer of the same tenant, which the list has to leave out.
    recordTransfer(tenantA, reference);

    QStringList references;
    for (const BankTransaction& transfer :
         RepositoryBook::wait(book.bankTransactions().getPendingTransactions(tenantA)))
        references.append(transfer.referenceNumber);
    // "newer" was inserted second but comes first, so the order is that of the creation times and
    // not of insertion. The foreign transfer is the latest of the three pending ones and would
    // head the list if tenants were mixed.
    EXPECT_EQ(references, (QStringList {QStringLiteral("newer"), QStringLiteral("older")}));
}

} // namespace
} // namespace ledrovo::testing
