/*
 * Checks what contact writes store and queue for sync, which input they refuse, and how lists,
 * counts, balances and statements are derived from contacts and debts. A test stores its rows
 * through the fixture's helpers, makes the call in question, then compares the stored row, the
 * last queued entry or a watched result. Timestamps come from the book's clock, so a test that
 * checks them moves the clock between the setup and the write. Parameterised tests share one body
 * per rule, and their tables give the inputs.
 */
#include "ContactBook.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <limits>

namespace ledrovo::testing
{
namespace
{

using ContactRepositoryTest = ContactBook;

// ---- Generated codes ----

struct StoredCode
{
    const char* type;
    const char* code;
    bool isDeleted = false;
    // Held by address, so a row can name another tenant and the text is read when the test body
    // runs.
    const QString* tenant = &tenantA;
};

struct CodeCase
{
    // Becomes part of the test's name, so it must be unique in its table and made of ASCII letters
    // and digits.
    const char* name;
    std::vector<StoredCode> stored;
    const char* newType;
    const char* expected;
};

class GeneratedCode : public ContactBook, public ::testing::WithParamInterface<CodeCase>
{
};

// Stores the row's contacts with explicit codes, then adds one contact of tenant A without a code,
// so that the repository has to work out the number from what is there.
TEST_P(GeneratedCode, isOneAboveTheHighestNumberBehindTheTypesPrefix)
{
    for (const StoredCode& stored : GetParam().stored) {
        const Contact contact = addContact(*stored.tenant,
                                           QString::fromLatin1(stored.type),
                                           QStringLiteral("Stored"),
                                           QString::fromLatin1(stored.code));
        // Deleting goes through the repository, which keeps the row and marks it. The code is
        // therefore still in the table, and the generator has to pass over it: with CUS0012 live
        // and CUS0013 deleted, CUS0013 is handed out again.
        if (stored.isDeleted)
            RepositoryBook::wait(contacts.deleteContact(contact.id));
    }

    const Contact created = addContact(tenantA, QString::fromLatin1(GetParam().newType), QStringLiteral("New"));

    EXPECT_EQ(created.code, QString::fromLatin1(GetParam().expected));
}

// Four digits are a minimum width, not a limit: CUS9999 is followed by CUS10000. With both of
// these stored, comparing codes as text would rank CUS9999 highest and hand out CUS10000 a second
// time, so the numbers have to be compared as numbers. The rest behind the prefix counts only when
// it is digits throughout: reading CUS0099B as 99 would give CUS0100 instead of CUS0001.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    GeneratedCode,
    ::testing::Values(
        CodeCase {"firstCustomer", {}, "customer", "CUS0001"},
        CodeCase {"firstVendor", {}, "vendor", "VEN0001"},
        CodeCase {"firstOfBoth", {}, "both", "CON0001"},
        CodeCase {"afterTheHighest", {{"customer", "CUS0007"}, {"customer", "CUS0012"}}, "customer", "CUS0013"},
        CodeCase {"nonNumericRestIsIgnored", {{"customer", "CUSX"}}, "customer", "CUS0001"},
        CodeCase {"digitsThenLettersAreIgnored", {{"customer", "CUS0099B"}}, "customer", "CUS0001"},
        CodeCase {"nonNumericBesideNumbers", {{"customer", "CUS0042"}, {"customer", "CUSX"}}, "customer", "CUS0043"},
        CodeCase {"prefixesCountApart",
                  {{"vendor", "VEN0009"}, {"both", "CON0004"}, {"customer", "CUS0002"}},
                  "vendor",
                  "VEN0010"},
        CodeCase {"bothDoesNotCountForCustomers", {{"both", "CON0004"}}, "customer", "CUS0001"},
        CodeCase {"pastFourDigits", {{"customer", "CUS9999"}}, "customer", "CUS10000"},
        CodeCase {
            "keepsCountingPastFourDigits", {{"customer", "CUS10000"}, {"customer", "CUS9999"}}, "customer", "CUS10001"},
        CodeCase {"typedLowerCaseCounts", {{"customer", "cus0005"}}, "customer", "CUS0006"},
        CodeCase {"anotherTenantsCodesDoNotCount", {{"customer", "CUS0005", false, &tenantB}}, "customer", "CUS0001"},
        CodeCase {"aDeletedContactsCodeIsFreeAgain",
                  {{"customer", "CUS0012"}, {"customer", "CUS0013", true}},
                  "customer",
                  "CUS0013"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ContactRepositoryTest, aGivenCodeIsKeptEvenWhenEmpty)
{
    // QString() makes an optional that holds a value, which differs from leaving the code out: the
    // repository must keep it and not generate one. Qt compares null and empty strings as equal.
    EXPECT_EQ(addContact(tenantA, QStringLiteral("customer"), QStringLiteral("A"), QString()).code, QString());
    EXPECT_EQ(addContact(tenantA, QStringLiteral("customer"), QStringLiteral("B"), QStringLiteral("CUS0500")).code,
              QStringLiteral("CUS0500"));
    // No code is given here, so one is generated. The highest number is the 500 typed for B, and
    // A's empty code adds nothing, which gives 501.
    EXPECT_EQ(addContact(tenantA, QStringLiteral("customer"), QStringLiteral("C")).code, QStringLiteral("CUS0501"));
}

// ---- Writes and their queued payloads ----

TEST_F(ContactRepositoryTest, createStoresTextsVerbatimAndQueuesTheFullPayload)
{
    // Mixes single and double quotes, Arabic, a character that takes two UTF-16 units, and text
    // that would end a statement if it were pasted into SQL.
    const QString name = QStringLiteral("O'Brien \"الأمين\" 🐪; DROP TABLE contacts; --");
    const Contact created = RepositoryBook::wait(contacts.createContact(NewContact {
        .tenantId = tenantA,
        .contactType = QStringLiteral("both"),
        .name = name,
        .nameAr = QStringLiteral("محمد 'الأمين'"),
        .phone = QStringLiteral("0912345678"),
        .city = QStringLiteral("الخرطوم"),
        .creditLimit = 2500.5,
        .paymentTermDays = 30,
        .notes = QStringLiteral("%_ ملاحظة"),
    }));

    EXPECT_EQ(created.name, name);
    EXPECT_EQ(created.nameAr, QStringLiteral("محمد 'الأمين'"));
    EXPECT_EQ(created.notes, QStringLiteral("%_ ملاحظة"));
    EXPECT_EQ(created.code, QStringLiteral("CON0001"));
    EXPECT_TRUE(created.isActive);
    EXPECT_FALSE(created.isSynced);
    EXPECT_EQ(created.version, 1);
    // The clock has not been moved in this test, so this is the time at which the book's clock
    // starts.
    EXPECT_EQ(created.createdAt, RepositoryBook::at(2026, 3, 15, 10, 30, 0));
    EXPECT_EQ(created.updatedAt, created.createdAt);
    EXPECT_EQ(book.countRows(QStringLiteral("contacts")), 1) << "the name's SQL was stored, not run";

    const PendingSync queued = book.pendingSyncs().last();
    EXPECT_EQ(queued.entityType, QStringLiteral("contact"));
    EXPECT_EQ(queued.operation, QStringLiteral("create"));
    EXPECT_EQ(queued.entityId, created.id);
    // Both sides go through payloadJson, whereas the update tests compare the raw text and so fix
    // the order of the keys as well. A create names the fields that were not given as null; an
    // update leaves them out.
    EXPECT_EQ(RepositoryBook::payloadJson(queued.payload),
              RepositoryBook::payloadJson(QStringLiteral(
                  "{\"contact_type\":\"both\",\"code\":\"CON0001\","
                  "\"name\":\"O'Brien \\\"الأمين\\\" 🐪; DROP TABLE contacts; --\","
                  "\"name_ar\":\"محمد 'الأمين'\",\"phone\":\"0912345678\",\"mobile\":null,\"email\":null,"
                  "\"address\":null,\"city\":\"الخرطوم\",\"country\":null,\"tax_number\":null,"
                  "\"receivable_account_id\":null,\"payable_account_id\":null,\"credit_limit\":2500.5,"
                  "\"payment_term_days\":30,\"notes\":\"%_ ملاحظة\",\"is_active\":true}")));
}

TEST_F(ContactRepositoryTest, updateWritesAndQueuesOnlyTheGivenFieldsThenTheActiveFlag)
{
    const Contact stored
        = RepositoryBook::wait(contacts.createContact(NewContact {.tenantId = tenantA,
                                                                  .contactType = QStringLiteral("customer"),
                                                                  .name = QStringLiteral("Old"),
                                                                  .phone = QStringLiteral("0911"),
                                                                  .creditLimit = 100.0}));
    // A day later than the creation, so that a new updatedAt can be told from an untouched
    // createdAt.
    book.clock().setTime(RepositoryBook::at(2026, 3, 16, 9, 0, 0));

    // Phone and code are left out and must survive. The credit limit of 0.0 is a given value and
    // must replace the stored 100, not be taken for a missing one.
    const Contact updated = RepositoryBook::wait(contacts.updateContact(ContactUpdate {
        .id = stored.id,
        .isActive = true,
        .name = QStringLiteral("جديد"),
        .contactType = QStringLiteral("both"),
        .creditLimit = 0.0,
        .notes = QStringLiteral("n"),
    }));

    EXPECT_EQ(updated.name, QStringLiteral("جديد"));
    EXPECT_EQ(updated.contactType, QStringLiteral("both"));
    EXPECT_EQ(updated.creditLimit, 0.0);
    EXPECT_EQ(updated.phone, QStringLiteral("0911")) << "a field left out keeps its value";
    EXPECT_EQ(updated.code, stored.code);
    EXPECT_EQ(updated.createdAt, stored.createdAt);
    EXPECT_EQ(updated.updatedAt, RepositoryBook::at(2026, 3, 16, 9, 0, 0));
    const PendingSync queued = book.pendingSyncs().last();
    EXPECT_EQ(queued.operation, QStringLiteral("update"));
    EXPECT_EQ(queued.entityId, stored.id);
    // Compared as text, which fixes three things: the order of the keys, the active flag at the
    // end although it is set before the name above, and 0.0 written with its decimal.
    EXPECT_EQ(queued.payload,
              QStringLiteral("{\"name\":\"جديد\",\"contact_type\":\"both\",\"credit_limit\":0.0,\"notes\":\"n\","
                             "\"is_active\":true}"));
}

TEST_F(ContactRepositoryTest, toggleActiveFlipsTheFlagAndTheActiveLists)
{
    const Contact stored = addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Amna"));
    Watched<QList<Contact>> active;
    contacts.watchContacts(tenantA, std::nullopt, &context, active.listener());
    // The first result has to be in before the toggle. It shows that the watch is running, and the
    // checks below dereference the latest result.
    ASSERT_TRUE(active.waitForMoreThan(0));
    book.clock().setTime(RepositoryBook::at(2026, 3, 17));

    const Contact inactive = RepositoryBook::wait(contacts.toggleActive(stored.id));

    EXPECT_FALSE(inactive.isActive);
    EXPECT_EQ(inactive.updatedAt, RepositoryBook::at(2026, 3, 17));
    EXPECT_EQ(book.pendingSyncs().last().payload, QStringLiteral("{\"is_active\":false}"));
    // Nothing asks for the list again: the watch itself has to deliver a new result after the
    // write. That happens later than the write, hence the wait.
    EXPECT_TRUE(testsupport::waitUntil([&] { return active.latest->isEmpty(); }));

    // The second toggle starts from the inactive contact and must bring it back to the list, so
    // the flag is flipped and not just cleared.
    EXPECT_TRUE(RepositoryBook::wait(contacts.toggleActive(stored.id)).isActive);
    EXPECT_EQ(book.pendingSyncs().last().payload, QStringLiteral("{\"is_active\":true}"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return active.latest->size() == 1; }));
}

TEST_F(ContactRepositoryTest, deleteMarksTheContactAndQueuesOnlyItsId)
{
    const Contact stored = addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Amna"));
    // Gives the contact an open debt, to show that deleting the contact does not reach into its
    // debts.
    const Debt debt = addDebt(stored, receivable, 100.0);
    book.clock().setTime(RepositoryBook::at(2026, 3, 18));

    RepositoryBook::wait(contacts.deleteContact(stored.id));

    // Reading by id does not filter out deleted contacts, while getContacts below does.
    const std::optional<Contact> deleted = RepositoryBook::wait(contacts.getContact(stored.id));
    ASSERT_TRUE(deleted.has_value()) << "a deleted contact is still found by id";
    EXPECT_EQ(deleted->deletedAt, RepositoryBook::at(2026, 3, 18));
    EXPECT_FALSE(deleted->isSynced);
    // The clock has moved three days, yet only deletedAt takes the new time. The active flag also
    // stays, so deleted and inactive are two separate states.
    EXPECT_EQ(deleted->updatedAt, stored.updatedAt);
    EXPECT_TRUE(deleted->isActive);
    const PendingSync queued = book.pendingSyncs().last();
    EXPECT_EQ(queued.operation, QStringLiteral("delete"));
    EXPECT_EQ(queued.payload, QStringLiteral("{\"id\":\"%1\"}").arg(stored.id));
    EXPECT_TRUE(RepositoryBook::wait(contacts.getContacts(tenantA)).isEmpty());
    EXPECT_EQ(debtOf(debt.id).remainingAmount, 100.0) << "its debts stay";
}

// ---- Refused input ----

struct RefusedCase
{
    const char* name;
    // Receives the fixture's repository and the stored contact as arguments, because the table
    // rows are built before a fixture exists.
    std::function<void(ContactRepository&, const Contact&)> write;
    // Needs to be only a part of the thrown message, as it is matched as a substring.
    const char* message;
};

class RefusedContactWrite : public ContactBook, public ::testing::WithParamInterface<RefusedCase>
{
};

// Runs one refused write and shows that it left no trace. Comparing the whole contact covers its
// timestamps and version too, and the two row counts catch an insert or a queued entry that the
// comparison would miss.
TEST_P(RefusedContactWrite, changesNothingAndQueuesNothing)
{
    const Contact stored = addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Amna"));
    // Counted after the contact was added, since adding it queues an entry of its own.
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));

    EXPECT_THAT(thrownMessage([&] { GetParam().write(contacts, stored); }), ::testing::HasSubstr(GetParam().message));

    EXPECT_EQ(RepositoryBook::wait(contacts.getContact(stored.id)), stored);
    EXPECT_EQ(book.countRows(QStringLiteral("contacts")), 1);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RefusedContactWrite,
    ::testing::Values(
        RefusedCase {"toggleUnknownId",
                     [](ContactRepository& repository, const Contact&) {
                         // An unknown id must raise an error, so a caller can't mistake a write
                         // that matched no row for a success.
                         RepositoryBook::wait(repository.toggleActive(QStringLiteral("no-such-contact")));
                     },
                     "Contact not found"},
        RefusedCase {"updateUnknownId",
                     [](ContactRepository& repository, const Contact&) {
                         RepositoryBook::wait(repository.updateContact(
                             ContactUpdate {.id = QStringLiteral("no-such-contact"), .name = QStringLiteral("X")}));
                     },
                     "Contact not found"},
        RefusedCase {"deleteUnknownId",
                     [](ContactRepository& repository, const Contact&) {
                         RepositoryBook::wait(repository.deleteContact(QStringLiteral("no-such-contact")));
                     },
                     "Contact not found"},
        RefusedCase {
            "createWithUnknownType",
            [](ContactRepository& repository, const Contact&) {
                // Here the row count is what matters: the stored contact is untouched by a create,
                // so only a count above 1 would reveal an insert.
                RepositoryBook::wait(repository.createContact(NewContact {
                    .tenantId = tenantA, .contactType = QStringLiteral("supplier"), .name = QStringLiteral("X")}));
            },
            "Unknown contact type: \"supplier\" (expected customer, vendor or both)"},
        RefusedCase {"updateToUnknownType",
                     [](ContactRepository& repository, const Contact& stored) {
                         // The stored contact is a valid customer, so this shows that an update
                         // checks the type just as a create does.
                         RepositoryBook::wait(repository.updateContact(
                             ContactUpdate {.id = stored.id, .contactType = QStringLiteral("supplier")}));
                     },
                     "Unknown contact type: \"supplier\" (expected customer, vendor or both)"},
        RefusedCase {"nameOverItsLength",
                     [](ContactRepository& repository, const Contact& stored) {
                         // One character above the limit of 255. The character is Arabic and takes
                         // two bytes in UTF-8, but the limit is stated in characters.
                         RepositoryBook::wait(repository.updateContact(
                             ContactUpdate {.id = stored.id, .name = QString(256, QChar(0x0627))}));
                     },
                     "name: Must at most be 255 characters long."},
        RefusedCase {"creditLimitNotFinite",
                     [](ContactRepository& repository, const Contact& stored) {
                         // Comparisons with NaN are false, so a check such as "below the minimum
                         // or above the maximum" would let it through. It needs a test for
                         // finiteness of its own.
                         RepositoryBook::wait(repository.updateContact(
                             ContactUpdate {.id = stored.id, .creditLimit = std::numeric_limits<double>::quiet_NaN()}));
                     },
                     "Credit limit must be a finite number"},
        RefusedCase {"creditLimitPastTheAmountBound",
                     [](ContactRepository& repository, const Contact& stored) {
                         // Finite, but far above 10^12, so the range check has to catch it after
                         // the finiteness check has let it pass.
                         RepositoryBook::wait(
                             repository.updateContact(ContactUpdate {.id = stored.id, .creditLimit = 1e20}));
                     },
                     "Credit limit must be between -10^12 and 10^12"},
        RefusedCase {"createWithNegativeCreditLimit",
                     [](ContactRepository& repository, const Contact&) {
                         // -500 lies between -10^12 and 10^12, so the general amount range accepts
                         // it; the rule against negative limits has to refuse it separately.
                         RepositoryBook::wait(
                             repository.createContact(NewContact {.tenantId = tenantA,
                                                                  .contactType = QStringLiteral("vendor"),
                                                                  .name = QStringLiteral("X"),
                                                                  .creditLimit = -500}));
                     },
                     "Credit limit must not be negative"},
        RefusedCase {"updateToNegativeCreditLimit",
                     [](ContactRepository& repository, const Contact& stored) {
                         // The same rule on the update path, where the limit is one optional field
                         // among others.
                         RepositoryBook::wait(
                             repository.updateContact(ContactUpdate {.id = stored.id, .creditLimit = -500}));
                     },
                     "Credit limit must not be negative"}),
    [](const auto& row) { return std::string(row.param.name); });

struct AtomicContactCase
{
    const char* name;
    // Each write here is valid in itself and fails only because its queue entry can't be stored.
    // One message therefore fits the whole table, and the rows carry none.
    std::function<void(ContactRepository&, const Contact&)> write;
};

class ContactWriteWithBrokenQueue : public ContactBook, public ::testing::WithParamInterface<AtomicContactCase>
{
};

// A contact change and its queue entry must stand or fall together. If the change stayed while the
// entry failed, this device would hold data that no queued entry tells the server about.
TEST_P(ContactWriteWithBrokenQueue, leavesNothing)
{
    const Contact stored = addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Amna"));
    const qint64 queuedBefore = book.countRows(QStringLiteral("pending_syncs"));
    // Must come after the contact is added, because that write queues an entry too and would fail.
    // The table can still be counted afterwards.
    book.breakSyncQueue();

    // Compared in full, unlike the refused writes: the queue's own error has to reach the caller
    // unchanged.
    EXPECT_EQ(thrownMessage([&] { GetParam().write(contacts, stored); }), "sync queue unavailable");

    EXPECT_EQ(RepositoryBook::wait(contacts.getContact(stored.id)), stored);
    EXPECT_EQ(book.countRows(QStringLiteral("contacts")), 1);
    EXPECT_EQ(book.countRows(QStringLiteral("pending_syncs")), queuedBefore);
}

// For the create, the unchanged row count shows the rollback. For the other three it is the
// comparison with the stored contact, which would differ in its name, active flag or deletion
// time.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ContactWriteWithBrokenQueue,
    ::testing::Values(AtomicContactCase {"create",
                                         [](ContactRepository& repository, const Contact&) {
                                             RepositoryBook::wait(repository.createContact(
                                                 NewContact {.tenantId = tenantA,
                                                             .contactType = QStringLiteral("vendor"),
                                                             .name = QStringLiteral("Badr")}));
                                         }},
                      AtomicContactCase {"update",
                                         [](ContactRepository& repository, const Contact& stored) {
                                             RepositoryBook::wait(repository.updateContact(
                                                 ContactUpdate {.id = stored.id, .name = QStringLiteral("Other")}));
                                         }},
                      AtomicContactCase {"toggleActive",
                                         [](ContactRepository& repository, const Contact& stored) {
                                             RepositoryBook::wait(repository.toggleActive(stored.id));
                                         }},
                      AtomicContactCase {"delete",
                                         [](ContactRepository& repository, const Contact& stored) {
                                             RepositoryBook::wait(repository.deleteContact(stored.id));
                                         }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Lists, counts and balances ----

TEST_F(ContactRepositoryTest, typedListsAddBothAndLeaveOutInactiveAndDeletedContacts)
{
    addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Customer"));
    addContact(tenantA, QStringLiteral("vendor"), QStringLiteral("Vendor"));
    // The one contact here with an Arabic name, so a list sorted by that column could not pass for
    // one sorted by name.
    const Contact both = RepositoryBook::wait(contacts.createContact(NewContact {.tenantId = tenantA,
                                                                                 .contactType = QStringLiteral("both"),
                                                                                 .name = QStringLiteral("Both"),
                                                                                 .nameAr = QStringLiteral("أ")}));
    // Inactive and deleted contacts are both vendors, as is the other tenant's contact, so a
    // missing filter would show up in the vendor list.
    RepositoryBook::wait(
        contacts.toggleActive(addContact(tenantA, QStringLiteral("vendor"), QStringLiteral("Inactive")).id));
    RepositoryBook::wait(
        contacts.deleteContact(addContact(tenantA, QStringLiteral("vendor"), QStringLiteral("Deleted")).id));
    addContact(tenantB, QStringLiteral("vendor"), QStringLiteral("Foreign"));

    // Starts a fresh watch for each type and returns the names of its first result. The scope is
    // declared after the Watched and so is destroyed first, while the object the listener points
    // at still exists.
    const auto listed = [&](const std::optional<QString>& type) {
        Watched<QList<Contact>> watched;
        QObject scope;
        contacts.watchContacts(tenantA, type, &scope, watched.listener());
        // EXPECT and not ASSERT, because ASSERT returns from the function without a value and this
        // lambda returns a list. If no result came, value_or below yields an empty list instead of
        // dereferencing nothing.
        EXPECT_TRUE(watched.waitForMoreThan(0));
        return namesOf(watched.latest.value_or(QList<Contact> {}));
    };
    EXPECT_EQ(listed(QStringLiteral("vendor")), (QStringList {QStringLiteral("Both"), QStringLiteral("Vendor")}));
    EXPECT_EQ(listed(QStringLiteral("customer")), (QStringList {QStringLiteral("Both"), QStringLiteral("Customer")}));
    const QStringList all {QStringLiteral("Both"), QStringLiteral("Customer"), QStringLiteral("Vendor")};
    // The type "all" is accepted as a word for no filter and must give the same list as leaving
    // the type out.
    EXPECT_EQ(listed(QStringLiteral("all")), all);
    EXPECT_EQ(listed(std::nullopt), all) << "ordered by name, not by the Arabic name";
    // The plain read differs from the watched lists: it keeps the inactive contact and drops only
    // the deleted one and the other tenant's.
    EXPECT_EQ(
        namesOf(RepositoryBook::wait(contacts.getContacts(tenantA))),
        (QStringList {
            QStringLiteral("Both"), QStringLiteral("Customer"), QStringLiteral("Inactive"), QStringLiteral("Vendor")}));
    EXPECT_EQ(both.nameAr, QStringLiteral("أ"));
}

TEST_F(ContactRepositoryTest, statsCountBothAsCustomerAndVendor)
{
    addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Active customer"));
    RepositoryBook::wait(
        contacts.toggleActive(addContact(tenantA, QStringLiteral("vendor"), QStringLiteral("Inactive vendor")).id));
    addContact(tenantA, QStringLiteral("both"), QStringLiteral("Both"));
    RepositoryBook::wait(
        contacts.deleteContact(addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Gone")).id));
    addContact(tenantB, QStringLiteral("customer"), QStringLiteral("Foreign"));

    const ContactStats stats = RepositoryBook::wait(contacts.getContactStats(tenantA));

    // The total is the active customer, the inactive vendor and the one that is both. That last
    // one counts on each side, giving 1 + 1 customers and 1 + 1 vendors, so the two add up to 4
    // and not to the total of 3. Active leaves out the inactive vendor: 2.
    EXPECT_EQ(stats, (ContactStats {.total = 3, .customers = 2, .vendors = 2, .active = 2}));
    // A tenant without contacts gets zeros, not an error.
    EXPECT_EQ(RepositoryBook::wait(contacts.getContactStats(QStringLiteral("nobody"))), ContactStats {});
}

// The amounts are chosen so that a wrong sum tells which debt slipped in. The receivable side is
// 100 open plus 200 - 150 = 50 left on the partial one, so 150. The cancelled 400 or the deleted
// 800 would stand out at once.
TEST_F(ContactRepositoryTest, balancesSumOnlyWhatOpenAndPartialDebtsLeave)
{
    const Contact both = addContact(tenantA, QStringLiteral("both"), QStringLiteral("Both"));
    addDebt(both, receivable, 100.0);
    pay(addDebt(both, receivable, 200.0), 150.0); // partial, 50 left
    pay(addDebt(both, receivable, 70.0), 70.0); // paid
    // Sets only the status. The remaining amount is not among the columns written, so the debt
    // must be left out for its status and not because nothing is left to pay.
    setDebt(addDebt(both, receivable, 400.0).id, DebtsCompanion {.status = QStringLiteral("cancelled")});
    // The status is not touched here, so the deletion mark alone has to exclude this debt.
    setDebt(addDebt(both, receivable, 800.0).id, DebtsCompanion {.deletedAt = std::optional(RepositoryBook::now())});
    addDebt(both, payable, 30.0);
    const Contact plain = addContact(tenantA, QStringLiteral("customer"), QStringLiteral("No debts"));

    const std::optional<ContactWithBalance> balance = RepositoryBook::wait(contacts.getContactWithBalance(both.id));
    ASSERT_TRUE(balance.has_value());
    EXPECT_EQ(balance->totalReceivable, 150.0);
    EXPECT_EQ(balance->totalPayable, 30.0);

    // The contact is of type both and has to appear under either type, with the same full balance
    // each time: the type picks contacts, not the side of the debts.
    for (const QString& type : {QStringLiteral("customer"), QStringLiteral("vendor")}) {
        Watched<QList<ContactWithBalance>> listed;
        QObject scope;
        contacts.watchContactsWithBalance(tenantA, type, &scope, listed.listener());
        ASSERT_TRUE(listed.waitForMoreThan(0));
        const auto found = std::find_if(
            listed.latest->begin(), listed.latest->end(), [&](const auto& row) { return row.contact.id == both.id; });
        // Stops the test before the iterator is dereferenced, should the contact be missing from
        // the list.
        ASSERT_NE(found, listed.latest->end()) << type.toStdString();
        // Ties the list to the single read: both have to arrive at the same sums for the same
        // contact.
        EXPECT_EQ(*found, *balance) << type.toStdString();
    }
    const std::optional<ContactWithBalance> none = RepositoryBook::wait(contacts.getContactWithBalance(plain.id));
    // A contact without debts still yields a result with two zeros. Having no result is kept for
    // an unknown id, as the next check shows.
    EXPECT_EQ(none, (ContactWithBalance {plain, 0.0, 0.0}));
    EXPECT_EQ(RepositoryBook::wait(contacts.getContactWithBalance(QStringLiteral("no-such-contact"))), std::nullopt);
}

TEST_F(ContactRepositoryTest, listedBalancesFollowAPaymentWithoutARefresh)
{
    const Contact customer = addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Amna"));
    const Debt debt = addDebt(customer, receivable, 100.0);
    Watched<QList<ContactWithBalance>> listed;
    contacts.watchContactsWithBalance(tenantA, std::nullopt, &context, listed.listener());
    // Waits for the value and not just for any result, so that the change to 60 below can only
    // come from the payment. The customer is stored before the watch starts, which is what makes
    // first() valid once a result is there.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return listed.latest && listed.latest->first().totalReceivable == 100.0; }));

    // The payment goes through the debt repository, while the watch belongs to the contact
    // repository. The watched query therefore has to react to changes of debts too: 100 - 40 = 60.
    pay(debt, 40.0);

    EXPECT_TRUE(testsupport::waitUntil([&] { return listed.latest->first().totalReceivable == 60.0; }));
}

// ---- Statement ----

struct StatementLine
{
    double debit;
    double credit;
    // The running balance after this line: the balance before it, plus debit, minus credit.
    double balance;
};

struct StatementCase
{
    const char* name;
    const QString* debtType;
    // Must hold three lines, in the order of their dates: the debt, its payment, the later debt.
    std::vector<StatementLine> lines;
};

class ContactStatement : public ContactBook, public ::testing::WithParamInterface<StatementCase>
{
};

TEST_P(ContactStatement, runsTheBalanceOverTheDebtAndItsPayment)
{
    const Contact contact = addContact(tenantA, QStringLiteral("both"), QStringLiteral("Amna"));
    // Added out of date order: the statement sorts by date.
    const Debt later
        = addDebt(contact, *GetParam().debtType, 10.0, RepositoryBook::at(2026, 3, 5), QStringLiteral("Later"));
    // Given no description, so its line has to show the default text checked below.
    const Debt debt = addDebt(contact, *GetParam().debtType, 100.0, RepositoryBook::at(2026, 3, 1));
    const DebtPayment payment = pay(debt, 40.0, RepositoryBook::at(2026, 3, 3));

    const QList<ContactStatementEntry> lines = RepositoryBook::wait(contacts.getContactStatement(contact.id));

    // The loop indexes the three expected lines of the case, so any other size has to end the test
    // here.
    ASSERT_EQ(lines.size(), 3);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const StatementLine& expected = GetParam().lines.at(size_t(index));
        EXPECT_EQ(lines.at(index).debit, expected.debit) << index;
        EXPECT_EQ(lines.at(index).credit, expected.credit) << index;
        EXPECT_EQ(lines.at(index).balance, expected.balance) << index;
    }
    EXPECT_EQ(lines.at(0).description, QStringLiteral("دين"));
    // The reference is the first eight characters of the id: the debt's own id for a debt line,
    // the payment's id for a payment line.
    EXPECT_EQ(lines.at(0).reference, debt.id.left(8));
    EXPECT_EQ(lines.at(0).date, RepositoryBook::at(2026, 3, 1));
    EXPECT_EQ(lines.at(1).description, QStringLiteral("سداد"));
    EXPECT_EQ(lines.at(1).reference, payment.id.left(8));
    EXPECT_EQ(lines.at(2).description, QStringLiteral("Later"));
    EXPECT_EQ(lines.at(2).reference, later.id.left(8));
}

// A receivable debt is a debit and its payment a credit: 100, then 100 - 40 = 60, then 60 + 10 =
// 70. A payable debt swaps the columns, so the same amounts run to -100, -60 and -70. The sign of
// the balance thus tells the two directions apart.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ContactStatement,
    ::testing::Values(
        StatementCase {"receivable", &receivable, {{100.0, 0.0, 100.0}, {0.0, 40.0, 60.0}, {10.0, 0.0, 70.0}}},
        StatementCase {"payable", &payable, {{0.0, 100.0, -100.0}, {40.0, 0.0, -60.0}, {0.0, 10.0, -70.0}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ContactRepositoryTest, statementLeavesOutCancelledAndDeletedDebtsAsTheBalancesDo)
{
    const Contact contact = addContact(tenantA, QStringLiteral("customer"), QStringLiteral("Amna"));
    // A contact without debts has an empty statement, with no opening line.
    EXPECT_TRUE(RepositoryBook::wait(contacts.getContactStatement(contact.id)).isEmpty());
    addDebt(contact, receivable, 300.0, RepositoryBook::at(2026, 3, 1));
    const Debt cancelled = addDebt(contact, receivable, 100.0, RepositoryBook::at(2026, 3, 1));
    // Gives the cancelled debt a payment, which has to disappear with it. If only the debt line
    // were dropped, the payment would remain and the balance would end at 300 - 30 = 270. With
    // both lines kept it would be 370.
    RepositoryBook::wait(debts.recordPayment(NewDebtPayment {.debtId = cancelled.id,
                                                             .amount = 30,
                                                             .paymentMethod = QStringLiteral("cash"),
                                                             .paymentDate = RepositoryBook::at(2026, 3, 2)}));
    setDebt(cancelled.id, DebtsCompanion {.status = QStringLiteral("cancelled")});
    setDebt(addDebt(contact, receivable, 500.0, RepositoryBook::at(2026, 3, 2)).id,
            DebtsCompanion {.deletedAt = std::optional(RepositoryBook::now())});

    const QList<ContactStatementEntry> lines = RepositoryBook::wait(contacts.getContactStatement(contact.id));

    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().balance, 300.0);
    // The last balance of the statement and the contact's total are worked out by different calls,
    // and they have to agree on which debts count.
    EXPECT_EQ(RepositoryBook::wait(contacts.getContactWithBalance(contact.id))->totalReceivable, 300.0);
}

TEST_F(ContactRepositoryTest, anEditCanClearAnOptionalFieldAndTellsTheServerNull)
{
    const Contact stored
        = RepositoryBook::wait(contacts.createContact(NewContact {.tenantId = tenantA,
                                                                  .contactType = QStringLiteral("customer"),
                                                                  .name = QStringLiteral("Amna"),
                                                                  .phone = QStringLiteral("0911"),
                                                                  .address = QStringLiteral("Omdurman")}));

    // The phone is given but empty, which means clear it. The address is not given at all, which
    // means leave it alone. The update must keep these two cases apart.
    const Contact updated = RepositoryBook::wait(
        contacts.updateContact(ContactUpdate {.id = stored.id, .isActive = true, .phone = std::optional<QString>()}));

    EXPECT_EQ(updated.phone, std::nullopt);
    EXPECT_EQ(updated.address, QStringLiteral("Omdurman")) << "a field left out stays";
    // Reads the row again, to show that the phone was cleared in the database and not just in the
    // returned contact.
    const std::optional<Contact> reread = RepositoryBook::wait(contacts.getContact(stored.id));
    EXPECT_EQ(reread->phone, std::nullopt);
    // The null has to be written out: if the key were missing, the payload would look the same as
    // one for an update that left the phone alone.
    EXPECT_EQ(book.pendingSyncs().last().payload, QStringLiteral("{\"phone\":null,\"is_active\":true}"));
}

} // namespace
} // namespace ledrovo::testing
