/*
 * Checks how debts and their payments are stored, lowered, totalled, listed and queued for sync,
 * against a real book behind each fixture. Tests write through the addDebt and pay helpers, or
 * straight through the debts repository when they need fields such as notes or a due date. They
 * then read back the row, the row counts and the last pending_syncs entry. Parameterized suites
 * run one body over many payments, refused inputs and writes with a broken queue. The watch tests
 * wait for a first emission, note the count, make a change and wait for the count to rise.
 */
#include "ContactBook.h"
#include "platform/money/Money.h"

#include <gmock/gmock.h>
#include <limits>

namespace ledrovo::testing
{
namespace
{

// GoogleTest builds a new fixture for each test and for each parameter, so the absolute row counts
// and list sizes expected below start from the one contact created here.
class DebtRepositoryTest : public ContactBook
{
protected:
    // This initializer runs after the ContactBook base is constructed, which is what allows it to
    // call addContact. Tests that count contacts must include this one.
    Contact amna = addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Amna"));
};

// ---- Payments and the debt's status ----

struct PaymentStep
{
    // Paid as given, before any rounding, so a case can pass fractions of a cent.
    double amount;
    // What the stored debt must still owe after this step, not the amount this step took off.
    double remainingAfter;
    const char* statusAfter;
};

// One debt and the payments made on it in order. The steps share the debt, so each remainingAfter
// builds on the step before it.
struct PaymentCase
{
    // Becomes the suffix of the test's name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char* name;
    double original;
    std::vector<PaymentStep> steps;
};

class DebtPaymentStatus : public DebtRepositoryTest, public ::testing::WithParamInterface<PaymentCase>
{
};

TEST_P(DebtPaymentStatus, lowersTheDebtAndSetsItsStatusExactly)
{
    const Debt debt = addDebt(amna, receivable, GetParam().original);
    // The clock moves after the debt is created, so an updatedAt equal to this time proves that
    // the payment stamped the row and not its creation.
    book.clock().setTime(RepositoryBook::at(2026, 3, 20, 8, 0, 0));

    for (const PaymentStep& step : GetParam().steps) {
        // The same Debt value is passed at every step and its remainingAmount is stale from the
        // second step on. For 30 then 70 on 100, subtracting from the stale 100 would leave 30
        // instead of 0, so the expectations hold only when the stored remainder is what gets
        // lowered.
        const DebtPayment payment = pay(debt, step.amount);
        EXPECT_EQ(payment.amount, Money::rounded(step.amount, 2)) << "the payment keeps its full amount, at the cent";
        const Debt lowered = debtOf(debt.id);
        // The comparison allows a few units in the last place, yet it still catches leftovers near
        // zero. In plain doubles 1.00 - 0.70 - 0.30 leaves about 5.6e-17, which is not equal to
        // 0.0, so the remainder has to be brought to the cent.
        EXPECT_DOUBLE_EQ(lowered.remainingAmount, step.remainingAfter) << step.amount;
        EXPECT_EQ(lowered.status, QString::fromLatin1(step.statusAfter)) << step.amount;
        // The original amount stays as it was agreed; payments change the remainder alone.
        EXPECT_EQ(lowered.originalAmount, GetParam().original);
        EXPECT_EQ(lowered.updatedAt, RepositoryBook::at(2026, 3, 20, 8, 0, 0));
        EXPECT_FALSE(lowered.isSynced);
    }
}

// Overpaying stops the remainder at zero: 150 on 100 leaves 0.0, not -50. A debt that is already
// paid still accepts a payment and stays "paid" at 0.0, as the last case shows with 5 after 50 on
// 50.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DebtPaymentStatus,
    ::testing::Values(PaymentCase {"exactlyTheRemainder", 100.0, {{100.0, 0.0, "paid"}}},
                      PaymentCase {"moreThanTheRemainder", 100.0, {{150.0, 0.0, "paid"}}},
                      // A payment is held at the cent: 99.995 pays 100.00, 99.994 pays 99.99.
                      PaymentCase {"halfACentShortIsPaidAtTheCent", 100.0, {{99.995, 0.0, "paid"}}},
                      PaymentCase {"lessThanHalfACentShort", 100.0, {{99.994, 0.01, "partial"}}},
                      PaymentCase {"seventyThenThirtyOfOne", 1.00, {{0.70, 0.30, "partial"}, {0.30, 0.0, "paid"}}},
                      PaymentCase {
                          "thousandInTwoPayments", 1000.0, {{700.10, 299.90, "partial"}, {299.90, 0.0, "paid"}}},
                      PaymentCase {"thirtyThenSeventy", 100.0, {{30.0, 70.0, "partial"}, {70.0, 0.0, "paid"}}},
                      PaymentCase {"onAPaidDebt", 50.0, {{50.0, 0.0, "paid"}, {5.0, 0.0, "paid"}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DebtRepositoryTest, aPaymentIsQueuedWithItsFullAmountAndTheDebtChangeIsNot)
{
    const Debt debt = addDebt(amna, receivable, 100.0);
    // Counted after addDebt, because creating a debt queues an entry of its own.
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));

    // The payment exceeds the debt by 50, so the queued amount shows whether the 150 paid or the
    // 100 actually taken off is sent.
    const DebtPayment payment = RepositoryBook::wait(debts.recordPayment(NewDebtPayment {
        .debtId = debt.id,
        .amount = 150.0,
        .paymentMethod = QStringLiteral("bank"),
        .notes = QStringLiteral("تحويل \"بنكك\" 💸"),
        .paymentDate = RepositoryBook::at(2026, 3, 16, 14, 5, 9),
    }));

    EXPECT_EQ(payment.paymentMethod, QStringLiteral("bank"));
    EXPECT_EQ(payment.notes, QStringLiteral("تحويل \"بنكك\" 💸"));
    EXPECT_EQ(payment.transactionId, std::nullopt);
    // Exactly one more entry means that lowering the debt queued nothing itself. The assertion is
    // fatal because last() below needs a list that isn't empty.
    ASSERT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore + 1);
    const PendingSync queued = book.pendingSyncs().last();
    EXPECT_EQ(queued.entityType, QStringLiteral("debt_payment"));
    EXPECT_EQ(queued.operation, QStringLiteral("create"));
    EXPECT_EQ(queued.entityId, payment.id);
    // The payload is compared as text, so key order and number format count: 150.0 keeps its
    // decimal, the quotes in the notes are escaped, Arabic and the emoji stay as they are, and the
    // date carries milliseconds with no zone. The payment's id is not in it; it travels as the
    // entity id.
    EXPECT_EQ(queued.payload,
              QStringLiteral("{\"debt_id\":\"%1\",\"amount\":150.0,\"payment_method\":\"bank\","
                             "\"notes\":\"تحويل \\\"بنكك\\\" 💸\",\"payment_date\":\"2026-03-16T14:05:09.000\"}")
                  .arg(debt.id));
}

// ---- Refused input ----

struct RefusedDebtCase
{
    const char* name;
    // Takes the fixture as its ContactBook base and the stored debt, so a case can reach the
    // public helpers but not the protected amna.
    std::function<void(ContactBook&, const Debt&)> write;
    const char* message;
};

class RefusedDebtWrite : public DebtRepositoryTest, public ::testing::WithParamInterface<RefusedDebtCase>
{
};

// Shared by the eight amount cases: zero, negative, NaN and infinity, each for a debt and for a
// payment. NaN needs its own case because NaN <= 0 is false, so a bare sign check would let it
// through.
const char* const badAmount = "Amount must be a finite number greater than 0";

TEST_P(RefusedDebtWrite, storesNothingAndQueuesNothing)
{
    const Debt debt = addDebt(amna, receivable, 100.0);
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));

    // The write runs inside the lambda so that its exception reaches thrownMessage instead of
    // ending the test.
    EXPECT_EQ(thrownMessage([&] { GetParam().write(*this, debt); }), GetParam().message);

    // The whole row is compared, so a refused payment may not even touch updatedAt or the sync
    // flag.
    EXPECT_EQ(debtOf(debt.id), debt);
    // One is the debt added above; a refused new debt would make it two.
    EXPECT_EQ(book.countRows(QStringLiteral("debts")), 1);
    EXPECT_EQ(book.countRows(QStringLiteral("debt_payments")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore);
}

// Rebuilds just enough of a contact for addDebt in the cases below, which have no access to amna.
// The id and tenant are filled in and the other fields keep their defaults, so the result must not
// be compared with a stored contact.
Contact contactOf(ContactBook& book, const Debt& debt)
{
    (void)book;
    Contact contact;
    contact.id = debt.contactId;
    contact.tenantId = debt.tenantId;
    return contact;
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RefusedDebtWrite,
    ::testing::Values(
        RefusedDebtCase {
            "debtOfZero",
            [](ContactBook& book, const Debt& debt) { book.addDebt(contactOf(book, debt), receivable, 0.0); },
            badAmount},
        RefusedDebtCase {
            "negativeDebt",
            [](ContactBook& book, const Debt& debt) { book.addDebt(contactOf(book, debt), receivable, -5.0); },
            badAmount},
        RefusedDebtCase {"debtOfNaN",
                         [](ContactBook& book, const Debt& debt) {
                             book.addDebt(contactOf(book, debt), receivable, std::numeric_limits<double>::quiet_NaN());
                         },
                         badAmount},
        RefusedDebtCase {"infiniteDebt",
                         [](ContactBook& book, const Debt& debt) {
                             book.addDebt(contactOf(book, debt), receivable, std::numeric_limits<double>::infinity());
                         },
                         badAmount},
        RefusedDebtCase {"paymentOfZero", [](ContactBook& book, const Debt& debt) { book.pay(debt, 0.0); }, badAmount},
        RefusedDebtCase {
            "negativePayment", [](ContactBook& book, const Debt& debt) { book.pay(debt, -30.0); }, badAmount},
        RefusedDebtCase {
            "paymentOfNaN",
            [](ContactBook& book, const Debt& debt) { book.pay(debt, std::numeric_limits<double>::quiet_NaN()); },
            badAmount},
        RefusedDebtCase {
            "infinitePayment",
            [](ContactBook& book, const Debt& debt) { book.pay(debt, std::numeric_limits<double>::infinity()); },
            badAmount},
        RefusedDebtCase {"paymentOfAnUnknownDebt",
                         [](ContactBook& book, const Debt&) {
                             // The id is the one field set, since no stored debt should match it.
                             // The amount of 10.0 is valid, so the refusal can come from the
                             // lookup alone.
                             Debt unknown;
                             unknown.id = QStringLiteral("no-such-debt");
                             book.pay(unknown, 10.0);
                         },
                         "Debt not found"},
        RefusedDebtCase {"debtOfAnUnknownContact",
                         [](ContactBook& book, const Debt& debt) {
                             Contact unknown = contactOf(book, debt);
                             unknown.id = QStringLiteral("no-such-contact");
                             book.addDebt(unknown, receivable, 10.0);
                         },
                         "Contact not found"},
        RefusedDebtCase {"debtOfAnotherTenantsContact",
                         [](ContactBook& book, const Debt& debt) {
                             // The contact's id is real but the tenant is not its own. The answer
                             // is the same "Contact not found" as for an id that doesn't exist.
                             Contact foreign = contactOf(book, debt);
                             foreign.tenantId = tenantB;
                             book.addDebt(foreign, receivable, 10.0);
                         },
                         "Contact not found"},
        RefusedDebtCase {"unknownDebtType",
                         [](ContactBook& book, const Debt& debt) {
                             // Contact and amount are both valid here, which leaves the type as
                             // the sole reason to refuse. The message quotes the value received.
                             book.addDebt(contactOf(book, debt), QStringLiteral("loan"), 10.0);
                         },
                         "Unknown debt type: \"loan\" (expected receivable or payable)"}),
    [](const auto& row) { return std::string(row.param.name); });

// Writes with valid input that must fail only because their sync entry can't be stored.
struct AtomicDebtCase
{
    const char* name;
    std::function<void(ContactBook&, const Debt&)> write;
};

class DebtWriteWithBrokenQueue : public DebtRepositoryTest, public ::testing::WithParamInterface<AtomicDebtCase>
{
};

// The debt row, the payment row and the queue entry must be stored together or not at all. If the
// payment of 30 were committed before queueing failed, the debt would read 70 here and
// debt_payments would hold a row the queue knows nothing about.
TEST_P(DebtWriteWithBrokenQueue, leavesNothing)
{
    const Debt debt = addDebt(amna, receivable, 100.0);
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));
    // Broken only now, because addDebt above queues an entry too and would fail if this came
    // first.
    book.breakSyncQueue();

    EXPECT_EQ(thrownMessage([&] { GetParam().write(*this, debt); }), "sync queue unavailable");

    EXPECT_EQ(debtOf(debt.id), debt) << "the debt is not lowered";
    EXPECT_EQ(book.countRows(QStringLiteral("debts")), 1);
    EXPECT_EQ(book.countRows(QStringLiteral("debt_payments")), 0);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DebtWriteWithBrokenQueue,
                         ::testing::Values(AtomicDebtCase {"createDebt",
                                                           [](ContactBook& book, const Debt& debt) {
                                                               book.addDebt(contactOf(book, debt), payable, 10.0);
                                                           }},
                                           AtomicDebtCase {
                                               "recordPayment",
                                               [](ContactBook& book, const Debt& debt) { book.pay(debt, 30.0); }}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- New debts ----

TEST_F(DebtRepositoryTest, aNewDebtIsOpenAndQueuedWithoutIdOrTenant)
{
    // Dated 10 March while the book's clock stands at 15 March 10:30, so debt_date in the payload
    // and createdAt can't be mistaken for each other.
    const Debt plain = addDebt(amna, payable, 250.75, RepositoryBook::at(2026, 3, 10, 9, 15, 0));

    EXPECT_EQ(plain.status, QStringLiteral("open"));
    EXPECT_EQ(plain.currency, QStringLiteral("SDG"));
    EXPECT_EQ(plain.originalAmount, 250.75);
    EXPECT_EQ(plain.remainingAmount, 250.75);
    EXPECT_EQ(plain.transactionId, std::nullopt);
    EXPECT_EQ(plain.createdAt, RepositoryBook::at(2026, 3, 15, 10, 30, 0));
    EXPECT_FALSE(plain.isSynced);
    PendingSync queued = book.pendingSyncs().last();
    EXPECT_EQ(queued.entityType, QStringLiteral("debt"));
    EXPECT_EQ(queued.operation, QStringLiteral("create"));
    EXPECT_EQ(queued.entityId, plain.id);
    // An unset description and due date are written as null rather than left out. The id is
    // carried by entityId, and neither it nor the tenant appears in the payload.
    EXPECT_EQ(queued.payload,
              QStringLiteral("{\"contact_id\":\"%1\",\"debt_type\":\"payable\",\"original_amount\":250.75,"
                             "\"currency\":\"SDG\",\"description\":null,\"due_date\":null,"
                             "\"debt_date\":\"2026-03-10T09:15:00.000\"}")
                  .arg(amna.id));

    // Built by hand to fill the two optional fields that the first debt left null.
    const Debt full = RepositoryBook::wait(debts.createDebt(NewDebt {
        .tenantId = tenantA,
        .contactId = amna.id,
        .debtType = receivable,
        .amount = 10.0,
        .debtDate = RepositoryBook::at(2026, 3, 10),
        .dueDate = RepositoryBook::at(2026, 4, 10, 0, 0, 0),
        .description = QStringLiteral("قرض 'صغير'"),
    }));
    EXPECT_EQ(full.dueDate, RepositoryBook::at(2026, 4, 10, 0, 0, 0));
    EXPECT_EQ(full.description, QStringLiteral("قرض 'صغير'"));
    queued = book.pendingSyncs().last();
    // Only the part that differs from the first payload is checked. The apostrophes stay
    // unescaped, and a due date at midnight keeps its full time part.
    EXPECT_THAT(queued.payload.toStdString(),
                ::testing::HasSubstr("\"description\":\"قرض 'صغير'\",\"due_date\":\"2026-04-10T00:00:00.000\""));
}

// ---- Totals and lists ----

TEST_F(DebtRepositoryTest, aDebtPaidInPiecesLeavesNothingOwed)
{
    // One pound paid as 0.70 and 0.30 is the case where binary subtraction leaves a tiny positive
    // rest. Such a rest would keep the debt open and give the totals a row, so the list must be
    // empty.
    const Debt debt = addDebt(amna, receivable, 1.00);
    pay(debt, 0.70);
    pay(debt, 0.30);
    EXPECT_TRUE(RepositoryBook::wait(debts.getTotalReceivables(tenantA)).isEmpty());
    const QList<ContactStatementEntry> statement = RepositoryBook::wait(contacts.getContactStatement(amna.id));
    // One entry for the debt and one for each of the two payments; the running balance after the
    // last must be exactly zero.
    ASSERT_EQ(statement.size(), 3);
    EXPECT_EQ(statement.last().balance, 0.0);
}

TEST_F(DebtRepositoryTest, totalsSumWhatOpenAndPartialDebtsLeave)
{
    // With nothing owed the result is an empty list, not a zero for some currency.
    EXPECT_TRUE(RepositoryBook::wait(debts.getTotalReceivables(tenantA)).isEmpty());
    EXPECT_TRUE(RepositoryBook::wait(debts.getTotalPayables(tenantA)).isEmpty());
    const Contact both = addContact(tenantA, QStringLiteral("both"), QStringLiteral("Both"));
    addDebt(amna, receivable, 100.0);
    pay(addDebt(both, receivable, 80.0), 30.0); // partial: 50 left
    pay(addDebt(amna, receivable, 60.0), 60.0); // paid
    // Deleted, cancelled and foreign debts have amounts of 900, 700 and 1000, far larger than the
    // 150 expected, so counting one by mistake is plain in the result.
    setDebt(addDebt(amna, receivable, 900.0).id, DebtsCompanion {.deletedAt = std::optional(RepositoryBook::now())});
    setDebt(addDebt(amna, receivable, 700.0).id, DebtsCompanion {.status = QStringLiteral("cancelled")});
    addDebt(both, payable, 25.0);
    addDebt(addContact(tenantB, QStringLiteral("customer"), QStringLiteral("Foreign")), receivable, 1000.0);

    // 100 from the untouched debt plus the 50 left of the 80. The paid 60 adds nothing.
    const QList<CurrencyTotal> receivables {{QStringLiteral("SDG"), 150.0}};
    const QList<CurrencyTotal> payables {{QStringLiteral("SDG"), 25.0}};
    EXPECT_EQ(RepositoryBook::wait(debts.getTotalReceivables(tenantA)), receivables);
    EXPECT_EQ(RepositoryBook::wait(debts.getTotalPayables(tenantA)), payables);
    Watched<DebtTotals> totals;
    debts.watchDebtTotals(tenantA, &context, totals.listener());
    ASSERT_TRUE(totals.waitForMoreThan(0));
    // One emission carries both totals, and they must match what the two separate reads returned.
    EXPECT_EQ(*totals.latest, (DebtTotals {receivables, payables}));

    // Another currency is owed beside the pounds, never added to them.
    setDebt(addDebt(amna, receivable, 40.0).id, DebtsCompanion {.currency = QStringLiteral("USD")});
    // The 40 gets its own row after SDG, and the SDG sum stays at 150.
    EXPECT_EQ(RepositoryBook::wait(debts.getTotalReceivables(tenantA)),
              (QList<CurrencyTotal> {{QStringLiteral("SDG"), 150.0}, {QStringLiteral("USD"), 40.0}}));
}

TEST_F(DebtRepositoryTest, watchedDebtsListEveryStatusNewestFirstWithTheirContacts)
{
    // The debts are created in the order 1, 3, 2 March, so neither creation order nor its reverse
    // gives the expected list of 3, 2, 1 March.
    const Debt older = addDebt(amna, receivable, 10.0, RepositoryBook::at(2026, 3, 1));
    const Debt paid = addDebt(amna, receivable, 20.0, RepositoryBook::at(2026, 3, 3));
    pay(paid, 20.0);
    const Debt orphan = addDebt(amna, receivable, 30.0, RepositoryBook::at(2026, 3, 2));
    // Points the debt at a contact that isn't stored. The debt must stay in the list with no
    // contact, where an inner join would drop it.
    setDebt(orphan.id, DebtsCompanion {.contactId = QStringLiteral("missing-contact")});
    setDebt(addDebt(amna, receivable, 40.0).id, DebtsCompanion {.deletedAt = std::optional(RepositoryBook::now())});
    addDebt(amna, payable, 50.0);

    Watched<QList<DebtWithContact>> listed;
    debts.watchDebts(tenantA, receivable, &context, listed.listener());
    ASSERT_TRUE(listed.waitForMoreThan(0));

    ASSERT_EQ(listed.latest->size(), 3);
    EXPECT_EQ(listed.latest->at(0).debt.id, paid.id);
    EXPECT_EQ(listed.latest->at(0).debt.status, QStringLiteral("paid"));
    EXPECT_EQ(listed.latest->at(0).contact, std::optional(amna));
    EXPECT_EQ(listed.latest->at(1).debt.id, orphan.id);
    EXPECT_EQ(listed.latest->at(1).contact, std::nullopt);
    EXPECT_EQ(listed.latest->at(2).debt.id, older.id);

    // Noted before the update, so the wait below is met only by an emission that comes after it.
    // The debts themselves don't change here, only the contact's name.
    const int emissions = listed.emissions;
    RepositoryBook::wait(contacts.updateContact(ContactUpdate {.id = amna.id, .name = QStringLiteral("Amna M.")}));
    ASSERT_TRUE(listed.waitForMoreThan(emissions)) << "a contact change re-emits the debts";
    EXPECT_EQ(listed.latest->at(0).contact->name, QStringLiteral("Amna M."));
}

TEST_F(DebtRepositoryTest, paymentsOfARangeIncludeTheStartAndExcludeTheEnd)
{
    const QDateTime start = RepositoryBook::at(2026, 3, 10, 0, 0, 0);
    // A day of 86400 seconds later, which is midnight of 11 March. A payment at that instant
    // belongs to the next range, so adjoining ranges count it once.
    const QDateTime end = start.addSecs(86400);
    const Debt owed = addDebt(amna, receivable, 1000.0);
    const DebtPayment atStart = pay(owed, 1.0, start);
    const DebtPayment inside = pay(owed, 2.0, RepositoryBook::at(2026, 3, 10, 23, 59, 59));
    pay(owed, 3.0, end);
    // One second before the start is the nearest miss on the lower side, as the payment at `end`
    // is on the upper.
    pay(owed, 4.0, start.addSecs(-1));
    // Falls exactly on the start and so passes the date test; its tenant is what keeps it out.
    pay(addDebt(addContact(tenantB, QStringLiteral("customer"), QStringLiteral("Foreign")), receivable, 50.0),
        5.0,
        start);

    const QList<PaymentWithDebt> payments = RepositoryBook::wait(debts.getPaymentsByDateRange(tenantA, start, end));

    ASSERT_EQ(payments.size(), 2);
    // Newest first: the payment at 23:59:59 comes before the one at midnight, though it was
    // recorded later.
    EXPECT_EQ(payments.at(0).payment.id, inside.id);
    EXPECT_EQ(payments.at(1).payment.id, atStart.id);
    EXPECT_EQ(payments.at(1).debt.id, owed.id);
    EXPECT_EQ(payments.at(1).debt.debtType, receivable);
}

// ---- Contacts of the debts screen ----

TEST_F(DebtRepositoryTest, aContactAddedThroughTheContactRepositoryIsListedAmongTheDebtsContactsAtOnce)
{
    // A second contact, switched to inactive, so the list has one of each state.
    RepositoryBook::wait(
        contacts.toggleActive(addContact(tenantA, QStringLiteral("vendor"), QStringLiteral("Zed")).id));
    Watched<QList<Contact>> listed;
    debts.watchContacts(tenantA, &context, listed.listener());
    ASSERT_TRUE(listed.waitForMoreThan(0));
    ASSERT_EQ(listed.latest->size(), 2) << "inactive contacts are listed here";
    const int emissions = listed.emissions;

    const Contact added
        = RepositoryBook::wait(contacts.createContact(NewContact {.tenantId = tenantA,
                                                                  .contactType = QStringLiteral("vendor"),
                                                                  .name = QStringLiteral("بدر"),
                                                                  .phone = QStringLiteral("0999")}));

    // Read through the debts repository although the contacts repository wrote it, so both must
    // see the same stored row.
    EXPECT_EQ(RepositoryBook::wait(debts.getContact(added.id)), std::optional(added));
    ASSERT_TRUE(listed.waitForMoreThan(emissions));
    // The order is part of the check: the Latin names come first, and the Arabic name follows
    // them.
    EXPECT_EQ(namesOf(*listed.latest),
              (QStringList {QStringLiteral("Amna"), QStringLiteral("Zed"), QStringLiteral("بدر")}));
}

} // namespace
} // namespace ledrovo::testing
