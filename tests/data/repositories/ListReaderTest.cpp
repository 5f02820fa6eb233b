/*
 * Checks the readers behind the invoice, debt, contact, stock and product lists against a book
 * database. A query object carries the tenant, filters, search and sort; a reader turns it into a
 * page of rows and into totals or counts, and the tests hold these against each other, since they
 * come from separate SQL. Rows are often written straight to the tables to reach states that the
 * repositories would not produce in one step. The last part looks at SQLite's plan for each read
 * instead of its rows, to hold the index it uses.
 */
#include "ContactBook.h"
#include "InvoiceBook.h"
#include "data/repositories/ContactListReader.h"
#include "data/repositories/DailySummaryReader.h"
#include "data/repositories/DebtListReader.h"
#include "data/repositories/InventoryRepository.h"
#include "data/repositories/InvoiceListReader.h"
#include "data/repositories/ListSearch.h"
#include "data/repositories/ProductListReader.h"
#include "data/repositories/ProductRepository.h"
#include "data/repositories/StockListReader.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <ostream>

namespace ledrovo::testing
{

namespace
{

using ::testing::ElementsAre;
using namespace Qt::StringLiterals;

// The query member is shared by the steps of a test: a filter set for one check stays in force
// until the test resets it.
class InvoiceListReaderTest : public ::testing::Test
{
protected:
    // A stored invoice with the columns the list reads set directly, as a pull would store them.
    Invoice addInvoice(const QString& number,
                       const QString& type,
                       double total,
                       const QDateTime& date,
                       const QString& status = QStringLiteral("draft"),
                       const QString& currency = QStringLiteral("SDG"),
                       double paid = 0.0,
                       const std::optional<QString>& contactId = std::nullopt)
    {
        // Stored first with the columns storeInvoice takes, then updated with the rest.
        const Invoice stored = book.storeInvoice(tenantA, number, type, total, date);
        const InvoicesCompanion columns {
            .contactId = contactId, .paidAmount = paid, .currency = currency, .status = status};
        // Goes past the repository, so the status and the paid sum are stored as given and need
        // not agree with each other.
        InvoiceBook::wait(book.database().update(
            book.database().invoices(), columns, sql::where(QStringLiteral("id = ?"), stored.id)));
        // Read again after the update; the copy from storeInvoice lacks the columns set since.
        return book.invoice(stored.id);
    }

    // Keeps the order of the page, so a comparison checks the sorting as well as the filter. The
    // default count of 100 takes in all the rows a test here stores on its own.
    QStringList numbersOf(const InvoiceListQuery& listed, qint64 offset = 0, int count = 100)
    {
        QStringList numbers;
        for (const InvoiceWithDetails& row : InvoiceBook::wait(reader.page(listed, offset, count)))
            numbers << row.invoice.invoiceNumber;
        return numbers;
    }

    // Must stand before the reader, which is built from this book's database; members are
    // initialised in the order they are declared.
    InvoiceBook book;
    InvoiceListReader reader {book.database()};
    // With nothing but the tenant set, the list holds all kinds and statuses, newest first.
    InvoiceListQuery query {.tenantId = tenantA};
};

// Each row and each total comes with the decimals of its own currency: the row's when the book lists it, else those
// its code is known by.
TEST_F(InvoiceListReaderTest, rowsAndTotalsNameTheDecimalsOfTheirCurrency)
{
    addInvoice(u"INV-1"_s, u"sales"_s, 10, RepositoryBook::at(2026, 3, 1), u"draft"_s, u"SDG"_s);
    addInvoice(u"INV-2"_s, u"sales"_s, 0.125, RepositoryBook::at(2026, 3, 2), u"draft"_s, u"KWD"_s);
    addInvoice(u"INV-3"_s, u"sales"_s, 7, RepositoryBook::at(2026, 3, 3), u"draft"_s, u"USD"_s);
    // The dollar is set to no decimals, which is not its usual number. A 0 in the result can then
    // come only from the book's own row, not from what the code is known by.
    InvoiceBook::wait(book.database().customStatement(u"UPDATE currencies SET decimals = 0 WHERE code = 'USD'"_s));
    QMap<QString, int> shown;
    for (const InvoiceWithDetails& row : InvoiceBook::wait(reader.page(query, 0, 10)))
        shown.insert(row.invoice.currency, row.decimals);
    const QMap<QString, int> expected {{u"SDG"_s, 2}, {u"KWD"_s, 3}, {u"USD"_s, 0}};
    EXPECT_EQ(shown, expected);
    // The page and the totals find the decimals separately, and a sum must be shown like the rows
    // under it.
    EXPECT_EQ(InvoiceBook::wait(reader.totals(query)).decimals, expected);
}

TEST_F(InvoiceListReaderTest, pagesFollowOneAnotherWithoutRepeatsOrGapsAmongEqualDates)
{
    // Seven invoices on one date: the pages stay apart among equal sort keys.
    QStringList ids;
    // Each invoice has its own total but the same date, so the date alone cannot decide their
    // order. Without a further sort key, SQL may order equal rows differently from one page to the
    // next.
    for (int index = 0; index < 7; ++index)
        ids << addInvoice(QStringLiteral("INV-1-%1").arg(index),
                          QStringLiteral("sales"),
                          index,
                          RepositoryBook::at(2026, 3, 1))
                   .id;
    addInvoice(QStringLiteral("INV-2"), QStringLiteral("sales"), 1, RepositoryBook::at(2026, 3, 2));

    QStringList paged;
    // Eight invoices come as pages of 3, 3 and 2, and the short page ends the loop.
    for (qint64 offset = 0;; offset += 3) {
        const QList<InvoiceWithDetails> page = InvoiceBook::wait(reader.page(query, offset, 3));
        for (const InvoiceWithDetails& row : page)
            paged << row.invoice.id;
        if (page.size() < 3)
            break;
    }
    ASSERT_EQ(paged.size(), 8);
    // Eight rows with eight different ids leave no room for a repeat, and with eight stored
    // invoices none for a gap either.
    EXPECT_EQ(QSet<QString>(paged.cbegin(), paged.cend()).size(), 8);
    // Newest first.
    EXPECT_EQ(book.invoice(paged.first()).invoiceNumber, u"INV-2"_s);
}

TEST_F(InvoiceListReaderTest, keepsTheKindStatusAndSearchInSql)
{
    // Only INV-1 has a contact and the status "paid", so a search by that name and a filter on
    // that status should each leave it alone in the list.
    const Contact ahmed = book.addContact(tenantA, u"c1"_s, u"Ahmed Traders"_s);
    addInvoice(u"INV-1"_s, u"sales"_s, 10, RepositoryBook::at(2026, 3, 1), u"paid"_s, u"SDG"_s, 10, ahmed.id);
    addInvoice(u"INV-2"_s, u"sale"_s, 20, RepositoryBook::at(2026, 3, 2));
    addInvoice(u"BILL-1"_s, u"purchase"_s, 30, RepositoryBook::at(2026, 3, 3));
    addInvoice(u"X-50%"_s, u"sales"_s, 40, RepositoryBook::at(2026, 3, 4));
    // Its number would match the search for "inv" further down if the tenant were not checked.
    book.storeInvoice(tenantB, u"INV-9"_s, u"sales"_s);

    query.kind = InvoiceKindFilter::Sales;
    // INV-2 is stored under the old spelling "sale" and must still count as a sale.
    EXPECT_THAT(numbersOf(query), ElementsAre(u"X-50%"_s, u"INV-2"_s, u"INV-1"_s));
    query.kind = InvoiceKindFilter::Purchases;
    EXPECT_THAT(numbersOf(query), ElementsAre(u"BILL-1"_s));
    query.kind = InvoiceKindFilter::All;
    query.status = u"paid"_s;
    EXPECT_THAT(numbersOf(query), ElementsAre(u"INV-1"_s));
    query.status.reset();
    query.search = u"ahmed"_s; // the contact's name, any case
    EXPECT_THAT(numbersOf(query), ElementsAre(u"INV-1"_s));
    // The page's rows come whole, with their contact where the invoice has one and none where it has not.
    {
        // A fresh query, since the shared one holds a search at this point.
        const InvoiceListQuery all {.tenantId = tenantA};
        const QList<InvoiceWithDetails> rows = InvoiceBook::wait(reader.page(all, 0, 10));
        ASSERT_EQ(rows.size(), 4);
        for (const InvoiceWithDetails& row : rows) {
            // The whole invoice is compared with a separate read of it, so a column that the
            // list's join mixed up or left out would show.
            EXPECT_EQ(row.invoice, book.invoice(row.invoice.id)) << row.invoice.invoiceNumber.toStdString();
            if (row.invoice.invoiceNumber == u"INV-1"_s)
                EXPECT_EQ(row.contact, std::optional<Contact>(ahmed));
            else
                EXPECT_EQ(row.contact, std::nullopt) << row.invoice.invoiceNumber.toStdString();
        }
    }
    query.search = u"50%"_s; // the wildcard taken literally
    EXPECT_THAT(numbersOf(query), ElementsAre(u"X-50%"_s));
    // Taken as a wildcard, this would match all the invoices; as a plain character it is found in
    // one number.
    query.search = u"%"_s;
    EXPECT_THAT(numbersOf(query), ElementsAre(u"X-50%"_s));
    // The text is looked for as it stands. Were it pasted into the SQL, its quote would end the
    // string and the condition after it would let all the rows in.
    query.search = u"' OR 1=1 --"_s;
    EXPECT_TRUE(numbersOf(query).isEmpty());
    // Another tenant's invoice stays out; an invoice found by its number and its contact's name comes once, and
    // the totals count what the page shows.
    query.search = u"inv"_s;
    EXPECT_THAT(numbersOf(query), ElementsAre(u"INV-2"_s, u"INV-1"_s));
    // "inv" now matches INV-3 twice, by its number and by its contact's name. A search that simply
    // joined the two results would list it twice and count 4 instead of 3.
    const Contact invest = book.addContact(tenantA, u"c2"_s, u"Invest House"_s);
    addInvoice(u"INV-3"_s, u"sales"_s, 50, RepositoryBook::at(2026, 3, 5), u"paid"_s, u"SDG"_s, 50, invest.id);
    EXPECT_THAT(numbersOf(query), ElementsAre(u"INV-3"_s, u"INV-2"_s, u"INV-1"_s));
    EXPECT_EQ(InvoiceBook::wait(reader.totals(query)).count(), 3);
    // This text is in the contact's name and in no invoice number, so the totals must search the
    // contacts too.
    query.search = u"house"_s;
    EXPECT_THAT(numbersOf(query), ElementsAre(u"INV-3"_s));
    EXPECT_EQ(InvoiceBook::wait(reader.totals(query)).count(), 1);
    // An empty search narrows nothing, and all five of the tenant's invoices are back for the
    // sort.
    query.search.clear();
    // The totals run 10, 20, 30, 40, 50. BILL-1 between the sales shows that the sort goes across
    // the kinds.
    query.sortKey = InvoiceSortKey::Total;
    query.descending = false;
    EXPECT_THAT(numbersOf(query), ElementsAre(u"INV-1"_s, u"INV-2"_s, u"BILL-1"_s, u"X-50%"_s, u"INV-3"_s));
}

struct ShownStatusCase
{
    const char* name;
    const char* status; // the status the list is narrowed to
    // In the list's order, newest first.
    QStringList expected;
};

// Takes the invoice fixture and adds the parameter to it, which is what TEST_P needs when the base
// is a plain Test.
class InvoiceListShownStatus : public InvoiceListReaderTest, public ::testing::WithParamInterface<ShownStatusCase>
{
};

TEST_P(InvoiceListShownStatus, keepsTheInvoicesThatShowThatStatus)
{
    // A posted draft with nothing paid shows as unpaid; an unposted draft and a posted one partly paid do not.
    addInvoice(u"DRAFT"_s, u"sales"_s, 10, RepositoryBook::at(2026, 3, 1));
    const Invoice posted = addInvoice(u"POSTED"_s, u"sales"_s, 20, RepositoryBook::at(2026, 3, 2));
    const Invoice paying = addInvoice(u"PAYING"_s, u"sales"_s, 30, RepositoryBook::at(2026, 3, 3), u"draft"_s);
    addInvoice(u"PENDING"_s, u"sales"_s, 40, RepositoryBook::at(2026, 3, 4), u"pending"_s);
    addInvoice(u"PAID"_s, u"sales"_s, 50, RepositoryBook::at(2026, 3, 5), u"paid"_s, u"SDG"_s, 50);
    // A transaction id is what makes an invoice posted; the entry it names need not exist for this
    // list.
    const InvoicesCompanion entered {.transactionId = u"entry-1"_s};
    InvoiceBook::wait(book.database().update(
        book.database().invoices(), entered, sql::where(QStringLiteral("id IN (?, ?)"), posted.id, paying.id)));
    // PAYING now has 5 of its 30 paid, while its stored status is still "draft". Both the paid sum
    // and the entry decide whether a draft shows as unpaid.
    const InvoicesCompanion partlyPaid {.paidAmount = 5.0};
    InvoiceBook::wait(book.database().update(
        book.database().invoices(), partlyPaid, sql::where(QStringLiteral("id = ?"), paying.id)));

    query.status = QString::fromLatin1(GetParam().status);
    EXPECT_EQ(numbersOf(query), GetParam().expected);
}

// The filter "unpaid" finds POSTED although its stored status is "draft", and the filter "draft"
// must then leave it out. PAYING and DRAFT both show as drafts, the later date first.
INSTANTIATE_TEST_SUITE_P(Cases,
                         InvoiceListShownStatus,
                         ::testing::Values(ShownStatusCase {"unpaid", "unpaid", {u"POSTED"_s}},
                                           ShownStatusCase {"draft", "draft", {u"PAYING"_s, u"DRAFT"_s}},
                                           ShownStatusCase {"pending", "pending", {u"PENDING"_s}},
                                           ShownStatusCase {"paid", "paid", {u"PAID"_s}}),
                         [](const auto& row) { return std::string(row.param.name); });

// The shown status is worked out from the stored status, the entry and the paid sum, so a sort on
// the stored column would put posted drafts in the wrong place.
TEST_F(InvoiceListReaderTest, theStatusSortOrdersByTheShownStatusAndPagesAlike)
{
    // Dates in another order than the statuses, so that a sort by date or by the stored status shows.
    addInvoice(u"OVERDUE"_s, u"sales"_s, 1, RepositoryBook::at(2026, 3, 1), u"overdue"_s);
    addInvoice(u"CANCELLED"_s, u"sales"_s, 1, RepositoryBook::at(2026, 3, 2), u"cancelled"_s);
    addInvoice(u"PAID"_s, u"sales"_s, 1, RepositoryBook::at(2026, 3, 3), u"paid"_s, u"SDG"_s, 1);
    addInvoice(u"PARTIAL"_s, u"sales"_s, 2, RepositoryBook::at(2026, 3, 4), u"partial"_s, u"SDG"_s, 1);
    // Stored as pending and posted below, it shows as unpaid: posting has this effect on a pending
    // invoice as it has on a draft.
    const Invoice postedPending
        = addInvoice(u"POSTED-PENDING"_s, u"sales"_s, 1, RepositoryBook::at(2026, 3, 5), u"pending"_s);
    addInvoice(u"PENDING"_s, u"sales"_s, 1, RepositoryBook::at(2026, 3, 6), u"pending"_s);
    addInvoice(u"UNPAID"_s, u"sales"_s, 1, RepositoryBook::at(2026, 3, 7), u"unpaid"_s);
    const Invoice posted = addInvoice(u"POSTED"_s, u"sales"_s, 1, RepositoryBook::at(2026, 3, 8));
    const Invoice paying = addInvoice(u"PAYING"_s, u"sales"_s, 2, RepositoryBook::at(2026, 3, 9));
    addInvoice(u"DRAFT"_s, u"sales"_s, 1, RepositoryBook::at(2026, 3, 10));
    const InvoicesCompanion entered {.transactionId = u"entry-1"_s};
    InvoiceBook::wait(
        book.database().update(book.database().invoices(),
                               entered,
                               sql::where(QStringLiteral("id IN (?, ?, ?)"), posted.id, paying.id, postedPending.id)));
    // Half of PAYING's 2 is paid, which keeps it among the drafts although it is posted.
    const InvoicesCompanion partlyPaid {.paidAmount = 1.0};
    InvoiceBook::wait(book.database().update(
        book.database().invoices(), partlyPaid, sql::where(QStringLiteral("id = ?"), paying.id)));

    // Draft, unpaid, pending, partly paid, paid, cancelled as the status filters list them, any other status after
    // them; the date within one status.
    const QStringList ascending {u"PAYING"_s,
                                 u"DRAFT"_s,
                                 u"POSTED-PENDING"_s,
                                 u"UNPAID"_s,
                                 u"POSTED"_s,
                                 u"PENDING"_s,
                                 u"PARTIAL"_s,
                                 u"PAID"_s,
                                 u"CANCELLED"_s,
                                 u"OVERDUE"_s};
    // OVERDUE has the earliest date and is still expected last, because its status is not among
    // those with a place of their own.
    query.sortKey = InvoiceSortKey::Status;
    // Descending turns the dates within a status around together with the statuses, so the
    // expected list is the exact reverse.
    for (const bool descending : {false, true}) {
        query.descending = descending;
        QStringList expected = ascending;
        if (descending)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(numbersOf(query), expected) << (descending ? "descending" : "ascending");
        // Pages of three follow one another in the same order.
        QStringList paged;
        // Ten invoices make pages of 3, 3, 3 and 1, with page borders falling inside groups of the
        // same status.
        for (qint64 offset = 0; offset < ascending.size(); offset += 3)
            paged << numbersOf(query, offset, 3);
        EXPECT_EQ(paged, expected) << (descending ? "descending" : "ascending");
    }
    // A narrowed list keeps the order.
    query.descending = false;
    // The filter and the sort must agree on the shown status: these are the three that stand
    // together as unpaid in the full order.
    query.status = u"unpaid"_s;
    EXPECT_THAT(numbersOf(query), ElementsAre(u"POSTED-PENDING"_s, u"UNPAID"_s, u"POSTED"_s));
}

// A search by a text most contacts' names hold, and one by a rare text, find the same invoices whichever way the
// page matches the contacts: listed by id (at most listedContactsLimit of them) or by the joined contact's name.
struct InvoiceSearchCase
{
    const char* name;
    const char* search;
    // Whether the contacts found are few enough to be listed by id. An empty list still counts as
    // listed; only too many contacts give no list.
    bool listsContacts;
    QStringList expected;
};

void PrintTo(const InvoiceSearchCase& c, std::ostream* out)
{
    *out << c.name;
}

class InvoiceListSearch : public InvoiceListReaderTest, public ::testing::WithParamInterface<InvoiceSearchCase>
{
protected:
    // As many contacts as can be listed whose names hold "crowd " ("Crowd 0000" on), one more whose name holds
    // "crowd", a rare name, and another tenant's contact of the same rare name.
    void SetUp() override
    {
        // One transaction around all the inserts, so that the database need not commit once per
        // contact.
        auto addCrowd = [contacts = book.database().contacts()](sql::Executor& executor) {
            for (int index = 0; index < InvoiceListReader::listedContactsLimit; ++index) {
                // The id has the bare number and the name the padded one: contact "crowd-7" is
                // called "Crowd 0007".
                const ContactsCompanion row {.id = QStringLiteral("crowd-%1").arg(index),
                                             .tenantId = tenantA,
                                             .name = QStringLiteral("Crowd %1").arg(index, 4, 10, QLatin1Char('0')),
                                             .contactType = QStringLiteral("customer"),
                                             .createdAt = RepositoryBook::now(),
                                             .updatedAt = RepositoryBook::now()};
                executor.insert(contacts, row);
            }
        };
        InvoiceBook::wait(book.database().transaction(addCrowd));
        // Holds "crowd" without a space after it. "crowd " therefore finds exactly the limit and
        // "crowd" one contact more, the two sides of the border between the ways of matching.
        book.addContact(tenantA, u"crowded-hall"_s, u"Crowded Hall"_s);
        const Contact rare = book.addContact(tenantA, u"rare"_s, u"Rare Goods"_s);
        // Has the same name under the other tenant, with the invoice INV-9 stored below. A search
        // for the name must bring back neither.
        const Contact otherRare = book.addContact(tenantB, u"other-rare"_s, u"Rare Goods"_s);
        const auto at = [](int day) { return RepositoryBook::at(2026, 3, day); };
        addInvoice(u"INV-1"_s, u"sales"_s, 1, at(1), u"draft"_s, u"SDG"_s, 0, u"crowd-7"_s);
        addInvoice(u"INV-2"_s, u"sales"_s, 1, at(2), u"draft"_s, u"SDG"_s, 0, rare.id);
        // Has no contact and holds the searched text in its number, so it is found without any
        // help from the contacts.
        addInvoice(u"CROWD-NO"_s, u"sales"_s, 1, at(3));
        addInvoice(u"INV-4"_s, u"sales"_s, 1, at(4), u"draft"_s, u"SDG"_s, 0, u"crowded-hall"_s);
        book.storeInvoice(tenantB, u"INV-9"_s, u"sales"_s);
        InvoiceBook::wait(book.database().update(book.database().invoices(),
                                                 InvoicesCompanion {.contactId = otherRare.id},
                                                 sql::where(QStringLiteral("invoice_number = ?"), u"INV-9"_s)));
    }
};

TEST_P(InvoiceListSearch, findsTheSameInvoicesWhicheverWayItMatchesTheContacts)
{
    const InvoiceSearchCase& c = GetParam();
    query.search = QString::fromLatin1(c.search);
    // Takes copies of the reader and the query, so the work does not lean on the fixture's members
    // while the database runs it.
    auto found
        = [reader = reader, query = query](sql::Executor& executor) { return reader.contactsFound(executor, query); };
    const std::optional<QStringList> contacts = InvoiceBook::wait(book.database().run(found));
    // Checks which way was taken. Without this, a limit that moved could send all the cases down
    // one way and the results would still be right.
    EXPECT_EQ(contacts.has_value(), c.listsContacts);
    EXPECT_EQ(numbersOf(query), c.expected);
    // The second page of one row each starts where the first ended.
    if (c.expected.size() > 1) {
        // Skips one row and takes one, so both ways of matching must also sort alike.
        EXPECT_THAT(numbersOf(query, 1, 1), ElementsAre(c.expected.at(1)));
    }
    EXPECT_EQ(InvoiceBook::wait(reader.totals(query)).count(), c.expected.size());
}

// "crowd" is in more contact names than can be listed. It finds INV-4 and INV-1 by their contacts
// and CROWD-NO by its number. "RARE" in capitals finds the contact "Rare Goods". "-no" is in no
// contact's name, so the list of contacts is empty and the number alone decides.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceListSearch,
    ::testing::Values(InvoiceSearchCase {"commonText", "crowd", false, {u"INV-4"_s, u"CROWD-NO"_s, u"INV-1"_s}},
                      InvoiceSearchCase {"asManyAsCanBeListed", "crowd ", true, {u"INV-1"_s}},
                      InvoiceSearchCase {"rareText", "RARE", true, {u"INV-2"_s}},
                      InvoiceSearchCase {"numberOnly", "-no", true, {u"CROWD-NO"_s}},
                      InvoiceSearchCase {"nothing", "' OR 1=1 --", true, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(InvoiceListReaderTest, totalsGroupByKindStatusAndCurrencyWhateverTheStatusShown)
{
    addInvoice(u"INV-1"_s, u"sales"_s, 100, RepositoryBook::at(2026, 3, 1), u"paid"_s, u"SDG"_s, 100);
    addInvoice(u"INV-2"_s, u"sale"_s, 50, RepositoryBook::at(2026, 3, 2), u"partial"_s, u"SDG"_s, 20);
    addInvoice(u"INV-3"_s, u"sales"_s, 7, RepositoryBook::at(2026, 3, 2), u"partial"_s, u"USD"_s, 2);
    addInvoice(u"BILL-1"_s, u"purchase"_s, 30, RepositoryBook::at(2026, 3, 3));
    // The largest amount by far, deleted below; if it leaked into the totals, the sales in SDG
    // would be 1150 instead of 150.
    const Invoice deleted = addInvoice(u"INV-4"_s, u"sales"_s, 1000, RepositoryBook::at(2026, 3, 3));
    const InvoicesCompanion gone {.deletedAt = RepositoryBook::now()};
    InvoiceBook::wait(
        book.database().update(book.database().invoices(), gone, sql::where(QStringLiteral("id = ?"), deleted.id)));

    // The filter narrows the page to one invoice, but the totals must still cover all four.
    query.status = u"paid"_s; // the chips still count every status
    const InvoiceListTotals totals = InvoiceBook::wait(reader.totals(query));
    EXPECT_EQ(totals.count(), 4);
    EXPECT_EQ(totals.count(u"partial"_s), 2);
    EXPECT_EQ(totals.totalByCurrency(InvoiceKindFilter::Sales),
              (QMap<QString, double> {{u"SDG"_s, 150.0}, {u"USD"_s, 7.0}}));
    // What is outstanding is the total less the paid sum, per currency: 0 + 30 in SDG and 7 - 2 =
    // 5 in USD. Amounts in different currencies are never added up here.
    EXPECT_EQ(totals.outstandingByCurrency(InvoiceKindFilter::Sales),
              (QMap<QString, double> {{u"SDG"_s, 30.0}, {u"USD"_s, 5.0}}));
    EXPECT_EQ(totals.totalByCurrency(InvoiceKindFilter::Purchases), (QMap<QString, double> {{u"SDG"_s, 30.0}}));
    EXPECT_EQ(totals.totalByCurrency(InvoiceKindFilter::All, u"paid"_s), (QMap<QString, double> {{u"SDG"_s, 100.0}}));
    // "sale" and "sales" are one group.
    EXPECT_EQ(totals.groups.size(), 4);
}

// A change to the invoices after the list's totals were read once, as the program makes them.
struct TotalsChangeCase
{
    const char* name;
    // Gets the book and the invoice INV-3, the one in dollars. A case may change that invoice or
    // leave it alone and add another.
    std::function<void(InvoiceBook&, const Invoice&)> change;
};

class InvoiceTotalsFollow : public InvoiceListReaderTest, public ::testing::WithParamInterface<TotalsChangeCase>
{
protected:
    // Every invoice's number holds "-": a search for it keeps them all and reads the invoices themselves.
    InvoiceListTotals totalsOverTheInvoices(InvoiceListQuery listed)
    {
        // The query is taken by value, so this search does not reach the caller's query. The
        // search is what makes the reader leave the kept sums aside.
        listed.search = u"-"_s;
        return InvoiceBook::wait(reader.totals(listed));
    }
};

// Writes to the table without the repository. The kept sums have to follow even so, as they must
// for rows that come from a pull.
void changeStoredInvoice(InvoiceBook& book, const QString& id, const InvoicesCompanion& columns)
{
    InvoiceBook::wait(book.database().update(book.database().invoices(), columns, sql::where(u"id = ?"_s, id)));
}

// The totals without a search come from the sums the book keeps; whatever changes an invoice, they are those of the
// invoices themselves at the next read, for every kind.
TEST_P(InvoiceTotalsFollow, theTotalsOfTheWholeListAreThoseOfItsInvoicesAfterAChange)
{
    // The invoices differ in kind, status, currency, year and month, so a change can move one from
    // group to group while the others stay put.
    addInvoice(u"INV-1"_s, u"sales"_s, 100, RepositoryBook::at(2026, 3, 1), u"paid"_s, u"SDG"_s, 100);
    addInvoice(u"INV-2"_s, u"sale"_s, 50.5, RepositoryBook::at(2025, 11, 2), u"partial"_s, u"SDG"_s, 20);
    addInvoice(u"BILL-1"_s, u"purchase"_s, 30, RepositoryBook::at(2026, 3, 3));
    const Invoice changed
        = addInvoice(u"INV-3"_s, u"sales"_s, 7, RepositoryBook::at(2026, 1, 2), u"partial"_s, u"USD"_s, 2);
    // Both ways must agree before the change; otherwise a difference afterwards would say nothing
    // about the change. It is also the first read of the kept sums, so the change meets sums
    // already in use.
    ASSERT_EQ(InvoiceBook::wait(reader.totals(query)), totalsOverTheInvoices(query));

    GetParam().change(book, changed);

    for (const InvoiceKindFilter kind :
         {InvoiceKindFilter::All, InvoiceKindFilter::Sales, InvoiceKindFilter::Purchases}) {
        // A change of type moves an amount between kinds without altering the sum over all of
        // them, so each kind is compared by itself.
        InvoiceListQuery ofKind = query;
        ofKind.kind = kind;
        EXPECT_EQ(InvoiceBook::wait(reader.totals(ofKind)), totalsOverTheInvoices(ofKind)) << int(kind);
    }
}

// The cases touch what a group can depend on: kind, status, currency, date, tenant and deletion.
// After each, the amount must have left its old group as well as reached the new one.
INSTANTIATE_TEST_SUITE_P(
    Changes,
    InvoiceTotalsFollow,
    ::testing::Values(
        TotalsChangeCase {"aNewInvoice",
                          [](InvoiceBook& book, const Invoice&) {
                              book.storeInvoice(tenantA, u"INV-9"_s, u"sales"_s, 12.25, RepositoryBook::at(2026, 3, 9));
                          }},
        TotalsChangeCase {"aPayment",
                          [](InvoiceBook& book, const Invoice& invoice) {
                              // Moves the invoice from partial to paid and brings its outstanding
                              // 5 down to 0.
                              changeStoredInvoice(book, invoice.id, {.paidAmount = 7.0, .status = u"paid"_s});
                          }},
        TotalsChangeCase {"anotherCurrencyAndTotal",
                          [](InvoiceBook& book, const Invoice& invoice) {
                              // INV-3 was the only invoice in dollars, so that group must vanish,
                              // not stay behind with a sum of zero.
                              changeStoredInvoice(book, invoice.id, {.totalAmount = 9.5, .currency = u"SDG"_s});
                          }},
        TotalsChangeCase {"anotherType",
                          [](InvoiceBook& book, const Invoice& invoice) {
                              changeStoredInvoice(book, invoice.id, {.invoiceType = u"purchase"_s});
                          }},
        TotalsChangeCase {"aDateInAnotherMonthAndBefore1970",
                          [](InvoiceBook& book, const Invoice& invoice) {
                              // Counted from 1970 this date is negative, where integer division
                              // rounds towards zero instead of down. Sums kept by period could put
                              // it in the wrong one.
                              changeStoredInvoice(book, invoice.id, {.invoiceDate = RepositoryBook::at(1969, 12, 31)});
                          }},
        TotalsChangeCase {"movedToAnotherTenant",
                          [](InvoiceBook& book, const Invoice& invoice) {
                              // For the tenant being read this is the same as a removal: the
                              // invoice has to leave its totals.
                              changeStoredInvoice(book, invoice.id, {.tenantId = tenantB});
                          }},
        TotalsChangeCase {"deleted",
                          [](InvoiceBook& book, const Invoice& invoice) {
                              changeStoredInvoice(book, invoice.id, {.deletedAt = RepositoryBook::now()});
                          }},
        TotalsChangeCase {"removedFromTheFile",
                          [](InvoiceBook& book, const Invoice& invoice) {
                              const auto remove = [id = invoice.id](sql::Executor& executor) {
                                  // Removes the row itself, unlike the case before, which only
                                  // marks it. Nothing is left to read the old amounts from
                                  // afterwards.
                                  executor.execute(u"DELETE FROM invoices WHERE id = ?"_s, sql::values(id));
                                  return 0;
                              };
                              InvoiceBook::wait(book.database().run(remove));
                          }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

using DebtListReaderTest = ContactBook;

// The suite name is an alias of ContactBook, so the test calls that fixture's helpers and uses its
// book directly.
TEST_F(DebtListReaderTest, pagesOneTypeAndTotalsBothTypesPerCurrency)
{
    DebtListReader reader(book.database());
    const Contact ahmed = addContact(tenantA, u"customer"_s, u"Ahmed"_s);
    const Contact sara = addContact(tenantA, u"vendor"_s, u"Sara"_s);
    const Debt first = addDebt(ahmed, receivable, 100, RepositoryBook::at(2026, 1, 1), u"rent"_s);
    const Debt second = addDebt(ahmed, receivable, 40, RepositoryBook::at(2026, 1, 2));
    const Debt dollars = addDebt(ahmed, receivable, 9, RepositoryBook::at(2026, 1, 3));
    // The currency is set afterwards, since the helper is given none when it adds the debt.
    setDebt(dollars.id, DebtsCompanion {.currency = u"USD"_s});
    addDebt(sara, payable, 70, RepositoryBook::at(2026, 1, 4));
    pay(second, 40); // paid: no longer open
    pay(first, 30); // partial

    // Each row comes with the decimals of its own currency, the dollar's set at three here.
    const auto threeDecimalDollars = [](sql::Executor& executor) {
        // Works whether or not the book already lists the dollar: a missing row is inserted, an
        // existing one gets the new decimals.
        executor.execute(u"INSERT INTO currencies (code, name_en, name_ar, symbol, decimals) "
                         u"VALUES ('USD', 'USD', 'USD', '$', 3) "
                         u"ON CONFLICT(code) DO UPDATE SET decimals = excluded.decimals"_s);
        return 0;
    };
    RepositoryBook::wait(book.database().run(threeDecimalDollars));

    DebtListQuery query {.tenantId = tenantA, .debtType = DebtType::Receivable};
    const QList<DebtWithContact> rows = RepositoryBook::wait(reader.page(query, 0, 10));
    // The paid debt is still on the page. Being settled takes it out of the open sums, not out of
    // the list.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).debt.id, dollars.id);
    EXPECT_EQ(rows.at(0).decimals, 3);
    EXPECT_EQ(rows.at(1).decimals, 2);
    EXPECT_EQ(rows.at(2).contact->name, u"Ahmed"_s);
    // Found by the description "rent" of the first debt, in another case.
    query.search = u"RENT"_s;
    EXPECT_EQ(RepositoryBook::wait(reader.page(query, 0, 10)).size(), 1);
    query.search.clear();

    const DebtListTotals totals = RepositoryBook::wait(reader.totals(query));
    // In SDG 100 - 30 = 70 is open from the first debt and nothing from the second, which is paid.
    // The dollars stay apart.
    EXPECT_EQ(totals.openByCurrency(DebtType::Receivable), (QMap<QString, double> {{u"SDG"_s, 70.0}, {u"USD"_s, 9.0}}));
    // The query asks for receivables, yet the totals give the payables as well.
    EXPECT_EQ(totals.openByCurrency(DebtType::Payable), (QMap<QString, double> {{u"SDG"_s, 70.0}}));
    // The totals name each currency's decimals too, read once for each.
    EXPECT_EQ(totals.decimals, (QMap<QString, int> {{u"SDG"_s, 2}, {u"USD"_s, 3}}));
    // Counts all three receivables, settled or not; the payable makes it four without a type.
    EXPECT_EQ(totals.count(DebtType::Receivable), 3);
    EXPECT_EQ(totals.count(DebtType::Receivable, u"paid"_s), 1);
    EXPECT_EQ(totals.count(), 4);
}

using ContactListReaderTest = ContactBook;

TEST_F(ContactListReaderTest, readsTheBalancesOfThePageAndCountsEveryTab)
{
    ContactListReader reader(book.database());
    const Contact ahmed = addContact(tenantA, u"customer"_s, u"Ahmed"_s);
    // A contact of the type "both" belongs on the customers' tab and on the vendors' tab.
    const Contact both = addContact(tenantA, u"both"_s, u"Badr"_s);
    addContact(tenantA, u"vendor"_s, u"Camal"_s);
    addContact(tenantB, u"customer"_s, u"Other tenant"_s);
    addDebt(ahmed, receivable, 100);
    const Debt owed = addDebt(both, payable, 60);
    // Leaves 50 of the 60 open, and it is this rest that the balances must show.
    pay(owed, 10);
    addDebt(both, receivable, 5);

    ContactListQuery query {.tenantId = tenantA, .contactType = ContactType::Customer};
    const QList<ContactWithBalance> customers = RepositoryBook::wait(reader.page(query, 0, 10));
    // Ahmed and Badr, in the order of their names. The vendor and the other tenant's customer stay
    // out.
    ASSERT_EQ(customers.size(), 2);
    EXPECT_EQ(customers.at(0).contact.name, u"Ahmed"_s);
    EXPECT_EQ(customers.at(0).totalReceivable, 100.0);
    EXPECT_EQ(customers.at(1).totalReceivable, 5.0);
    EXPECT_EQ(customers.at(1).totalPayable, 50.0);
    // The second page reads the balances of its own contacts.
    const QList<ContactWithBalance> second = RepositoryBook::wait(reader.page(query, 1, 1));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.first().totalPayable, 50.0);
    // Each currency's balance names that currency's decimals: dinars of three beside pounds of two.
    setDebt(addDebt(ahmed, receivable, 0.125).id, DebtsCompanion {.currency = u"KWD"_s});
    // The page is read again, as the debt in dinars came after the first read. The pound is
    // expected before the dinar.
    const QList<CurrencyBalance> balances = RepositoryBook::wait(reader.page(query, 0, 1)).first().byCurrency;
    ASSERT_EQ(balances.size(), 2);
    EXPECT_EQ(balances.at(0).currency, u"SDG"_s);
    EXPECT_EQ(balances.at(0).decimals, 2);
    EXPECT_EQ(balances.at(1).currency, u"KWD"_s);
    EXPECT_EQ(balances.at(1).decimals, 3);

    // The query is still narrowed to customers, but the counts cover all the tabs. Badr counts as
    // a customer and as a vendor, so 2 + 2 is more than the total of 3.
    query.search = u"a"_s; // every name holds an "a"
    EXPECT_EQ(RepositoryBook::wait(reader.counts(query)),
              (ContactStats {.total = 3, .customers = 2, .vendors = 2, .active = 3}));
    // Camal is a vendor only, so the search, unlike the tab, does narrow the counts: no customer
    // is left.
    query.search = u"camal"_s;
    EXPECT_EQ(RepositoryBook::wait(reader.counts(query)),
              (ContactStats {.total = 1, .customers = 0, .vendors = 1, .active = 1}));
}

// The lists bound whole to a read (the ids of a page, the contacts a search found) come back from json_each as they
// went in, whatever characters an id synced from elsewhere holds.
TEST_F(ContactListReaderTest, aListOfTextsBoundAsJsonReadsBackWhole)
{
    const QList<QStringList> lists {
        {},
        {u""_s},
        {u"0b9c1c1e-5f0a-4a53-9d7e-2f1d3c4b5a69"_s, u"عميل ١"_s},
        {u"say \"hi\""_s, u"C:\\path\\"_s, u"tab\tnew\nline"_s, QString(QChar(0x01)) + u"\u001f"_s},
        {u"[\"]"_s, u"\\u0041"_s, u"😀"_s},
    };
    for (const QStringList& values : lists) {
        const auto read = [json = listsearch::jsonList(values)](sql::Executor& executor) {
            QStringList back;
            // For an array, json_each gives the position as the key, so sorting by it restores the
            // order of the list.
            for (const sql::SqlRow& row :
                 executor.select(u"SELECT value FROM json_each(?) ORDER BY key"_s, sql::values(json)))
                back << row.read<QString>(u"value"_s);
            return back;
        };
        EXPECT_EQ(RepositoryBook::wait(book.database().run(read)), values) << qPrintable(listsearch::jsonList(values));
    }
}

TEST_F(ContactListReaderTest, stockAndProductListsNarrowToLowStockAndCountTheRest)
{
    InventoryRepository inventory(book.database());
    // A quantity of 2 against a reorder level of 3 makes the sugar low. The tea below has no level
    // and cannot run low.
    RepositoryBook::wait(inventory.createItem(NewInventoryItem {
        .tenantId = tenantA, .sku = u"S-1"_s, .name = u"Sugar"_s, .quantity = 2, .unitCost = 5, .reorderLevel = 3}));
    RepositoryBook::wait(inventory.createItem(
        NewInventoryItem {.tenantId = tenantA, .sku = u"S-2"_s, .name = u"Tea"_s, .quantity = 10, .unitCost = 2}));
    StockListReader stock(book.database());
    StockListQuery stockQuery {.tenantId = tenantA, .lowStockOnly = true};
    const QList<InventoryItemWithCategory> low = RepositoryBook::wait(stock.page(stockQuery, 0, 10));
    ASSERT_EQ(low.size(), 1);
    EXPECT_EQ(low.first().item.name, u"Sugar"_s);
    // The totals ignore the narrowing to low stock: two items worth 2 × 5 + 10 × 2 = 30, one of
    // them low.
    EXPECT_EQ(RepositoryBook::wait(stock.totals(stockQuery)),
              (StockListTotals {
                  .count = 2, .lowStock = 1, .valueByCurrency = {{u"SDG"_s, 30.0}}, .decimals = {{u"SDG"_s, 2}}}));

    ProductRepository products(book.database());
    // Flour is tracked and has 1 against a level of 4, so it is low; the service added next has no
    // stock to run low.
    RepositoryBook::wait(products.createProduct(NewProduct {.tenantId = tenantA,
                                                            .productType = producttype::goods,
                                                            .name = u"Flour"_s,
                                                            .trackInventory = true,
                                                            .stockQuantity = 1,
                                                            .reorderLevel = 4}));
    RepositoryBook::wait(products.createProduct(
        NewProduct {.tenantId = tenantA, .productType = producttype::service, .name = u"Delivery"_s}));
    ProductListReader productReader(book.database());
    ProductListQuery productQuery {.tenantId = tenantA, .lowStockOnly = true};
    const QList<Product> lowProducts = RepositoryBook::wait(productReader.page(productQuery, 0, 10));
    ASSERT_EQ(lowProducts.size(), 1);
    EXPECT_EQ(lowProducts.first().name, u"Flour"_s);
    // Like the stock totals, these counts cover the whole catalogue although the query asks for
    // low stock.
    EXPECT_EQ(RepositoryBook::wait(productReader.counts(productQuery)),
              (ProductStats {.products = 1, .services = 1, .active = 2, .lowStock = 1}));
    // The count of the whole list keeps every condition of its pages.
    EXPECT_EQ(RepositoryBook::wait(productReader.count(productQuery)), 1);
    EXPECT_EQ(RepositoryBook::wait(productReader.count({.tenantId = tenantA, .isActive = true})), 2);
    EXPECT_EQ(RepositoryBook::wait(productReader.count({.tenantId = tenantA, .productType = producttype::service})), 1);
    EXPECT_EQ(RepositoryBook::wait(productReader.count({.tenantId = tenantA, .search = u"FLO"_s})), 1);
    EXPECT_EQ(RepositoryBook::wait(productReader.count({.tenantId = tenantB})), 0);
}

// One stock item and whether it runs low. The filtered page, the totals' count and the repository's watched
// list must all say the same of it: a list showing an item its chip does not count is the fault.
struct LowStockItemCase
{
    const char* name;
    double quantity;
    // Empty means that the item has no level, which is not the same as a level of 0.
    std::optional<double> reorderLevel;
    bool isActive;
    bool isDeleted;
    bool isLow;
};

void PrintTo(const LowStockItemCase& c, std::ostream* out)
{
    *out << c.name;
}

class LowStockItems : public ContactBook, public ::testing::WithParamInterface<LowStockItemCase>
{
};

TEST_P(LowStockItems, theListTheCountAndTheWatchedListAgree)
{
    const LowStockItemCase& c = GetParam();
    InventoryRepository inventory(book.database());
    // Created active through the repository, then changed in the table, so that inactive and
    // deleted items can be set up in the same way as the others.
    const InventoryItem item
        = RepositoryBook::wait(inventory.createItem(NewInventoryItem {.tenantId = tenantA,
                                                                      .sku = u"S-1"_s,
                                                                      .name = u"Sugar"_s,
                                                                      .quantity = c.quantity,
                                                                      .unitCost = 1,
                                                                      .reorderLevel = c.reorderLevel}));
    InventoryItemsCompanion changed {.isActive = c.isActive};
    // The column is set only for a deleted item; otherwise the update leaves it as it is.
    if (c.isDeleted)
        changed.deletedAt = std::optional(RepositoryBook::now());
    RepositoryBook::wait(book.database().update(
        book.database().inventoryItems(), changed, sql::where(QStringLiteral("id = ?"), item.id)));

    StockListReader reader(book.database());
    const StockListQuery query {.tenantId = tenantA, .lowStockOnly = true};
    // The book holds one item, so each of the three reads must give 0 or 1.
    const qint64 expected = c.isLow ? 1 : 0;
    EXPECT_EQ(RepositoryBook::wait(reader.page(query, 0, 10)).size(), expected);
    EXPECT_EQ(RepositoryBook::wait(reader.totals(query)).lowStock, expected);
    QObject listener;
    // Empty until the first delivery. This keeps "nothing delivered yet" apart from "delivered,
    // and no item is low", which is what half of the cases wait for.
    std::optional<QList<InventoryItemWithCategory>> watched;
    inventory.watchLowStockItems(tenantA, &listener, [&watched](const auto& rows) { watched = rows; });
    ASSERT_TRUE(testsupport::waitUntil([&watched] { return watched.has_value(); }));
    EXPECT_EQ(watched->size(), expected);
}

// An item is low at its level as well as below it: 3 against 3 counts and 4 does not. A level of 0
// is a real level, so -1 falls below it, while an item at 0 with no level is not low. An inactive
// or deleted item is never low, whatever its quantity.
INSTANTIATE_TEST_SUITE_P(Cases,
                         LowStockItems,
                         ::testing::Values(LowStockItemCase {"belowItsLevel", 2, 3.0, true, false, true},
                                           LowStockItemCase {"atItsLevel", 3, 3.0, true, false, true},
                                           LowStockItemCase {"aboveItsLevel", 4, 3.0, true, false, false},
                                           LowStockItemCase {"withoutALevel", 0, std::nullopt, true, false, false},
                                           LowStockItemCase {"negativeAtALevelOfNothing", -1, 0.0, true, false, true},
                                           LowStockItemCase {"inactive", 0, 3.0, false, false, false},
                                           LowStockItemCase {"deleted", 0, 3.0, true, true, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// One product and whether it runs low: the filtered page, the list's counts and the repository's stats agree.
struct LowStockProductCase
{
    const char* name;
    QString productType;
    // A product that does not track its stock is never low, even at 0 with a level set.
    bool tracksStock;
    double quantity;
    std::optional<double> reorderLevel;
    bool isLow;
};

void PrintTo(const LowStockProductCase& c, std::ostream* out)
{
    *out << c.name;
}

class LowStockProducts : public ContactBook, public ::testing::WithParamInterface<LowStockProductCase>
{
};

TEST_P(LowStockProducts, theListTheCountAndTheStatsAgree)
{
    const LowStockProductCase& c = GetParam();
    ProductRepository products(book.database());
    // Starts as goods the repository accepts; the case's own values then replace the columns,
    // including a service that tracks stock.
    const Product product = RepositoryBook::wait(products.createProduct(NewProduct {.tenantId = tenantA,
                                                                                    .productType = producttype::goods,
                                                                                    .name = u"Flour"_s,
                                                                                    .trackInventory = true,
                                                                                    .stockQuantity = 0,
                                                                                    .reorderLevel = 1}));
    // The stored columns set directly, as a pull would store them: the form's own rules aside.
    const ProductsCompanion columns {.productType = c.productType,
                                     .trackInventory = c.tracksStock,
                                     .stockQuantity = c.quantity,
                                     .reorderLevel = c.reorderLevel};
    RepositoryBook::wait(
        book.database().update(book.database().products(), columns, sql::where(QStringLiteral("id = ?"), product.id)));

    ProductListReader reader(book.database());
    const ProductListQuery query {.tenantId = tenantA, .lowStockOnly = true};
    const qint64 expected = c.isLow ? 1 : 0;
    EXPECT_EQ(RepositoryBook::wait(reader.page(query, 0, 10)).size(), expected);
    // The counts and the stats are asked for low stock separately from the page, so each must
    // apply the rule about type, tracking and level by itself.
    EXPECT_EQ(RepositoryBook::wait(reader.counts(query)).lowStock, expected);
    EXPECT_EQ(RepositoryBook::wait(products.getProductStats(tenantA)).lowStock, expected);
}

// As with the items, 4 against a level of 4 is low and 5 is not. The service has 0 against 4 and
// tracks its stock, yet its type alone keeps it out.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    LowStockProducts,
    ::testing::Values(LowStockProductCase {"goodsBelowTheirLevel", producttype::goods, true, 1, 4.0, true},
                      LowStockProductCase {"goodsAtTheirLevel", producttype::goods, true, 4, 4.0, true},
                      LowStockProductCase {"goodsAboveTheirLevel", producttype::goods, true, 5, 4.0, false},
                      LowStockProductCase {"goodsWithoutALevel", producttype::goods, true, 0, std::nullopt, false},
                      LowStockProductCase {"goodsNotTracked", producttype::goods, false, 0, 4.0, false},
                      LowStockProductCase {"aService", producttype::service, true, 0, 4.0, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct PlanCase
{
    const char* name;
    // Builds the statement when the test runs, as it needs the fixture's database; no database
    // exists yet when the cases are listed.
    std::function<sql::Statement(AppDatabase&)> statement;
    // The whole text of the step, table, index and conditions included.
    const char* step; // a step its plan must show
};

void PrintTo(const PlanCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommerceQueryPlans : public ::testing::TestWithParam<PlanCase>
{
protected:
    RepositoryBook book;
};

// A read that stops using its index still gives the right rows, only slower on a large book: its plan shows
// the fault.
TEST_P(CommerceQueryPlans, readTheirIndexes)
{
    const PlanCase& c = GetParam();
    const sql::Statement statement = c.statement(book.database());
    auto explain = [statement](sql::Executor& executor) {
        QStringList steps;
        // SQLite answers with one row per step of the plan and does not run the statement, so an
        // empty book is enough. The arguments are bound just as for the real read.
        for (const sql::SqlRow& row :
             executor.select(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text, statement.arguments))
            steps << row.read<QString>(QStringLiteral("detail"));
        return steps;
    };
    const QStringList steps = RepositoryBook::wait(book.database().run(explain));
    // Looks for a step equal to the expected text, not one that merely contains it. On a failure
    // the whole plan is printed, which shows what the read does instead.
    EXPECT_TRUE(steps.contains(QString::fromLatin1(c.step))) << steps.join(QLatin1Char('\n')).toStdString();
}

// Stands in wherever an id has to be bound; no such row needs to exist.
const QString someId = QStringLiteral("id");

// Where a reader builds the statement, the case explains the reader's own one, so a change to that
// SQL is checked here without touching the case. A renamed index or a changed order of its columns
// has to be carried over into the expected steps.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CommerceQueryPlans,
    ::testing::Values(
        PlanCase {"invoicesFirstPage",
                  [](AppDatabase& database) {
                      return InvoiceListReader(database).pageStatement({.tenantId = tenantA}, 0, 200);
                  },
                  "SEARCH invoices USING INDEX invoices_tenant_date (tenant_id=?)"},
        // A common text walks the list's index and checks each invoice's joined contact; a rare one reads only the
        // invoices found by number and by the few contacts found first, by rowid, and sorts them.
        PlanCase {"invoicesCommonSearchPage",
                  [](AppDatabase& database) {
                      // No list of contacts is passed, which is how the statement for a text found
                      // in too many contacts is built.
                      return InvoiceListReader(database).pageStatement({.tenantId = tenantA, .search = u"x"_s}, 0, 200);
                  },
                  "SEARCH invoices USING INDEX invoices_tenant_date (tenant_id=?)"},
        PlanCase {"invoicesRareSearchPage",
                  [](AppDatabase& database) {
                      // The last argument is the list of contacts found, and it selects the other
                      // form of the statement. This case and the next two explain the same
                      // statement and each look for a different step of it.
                      return InvoiceListReader(database).pageStatement(
                          {.tenantId = tenantA, .search = u"x"_s}, 0, 200, QStringList {someId});
                  },
                  "SEARCH invoices USING INTEGER PRIMARY KEY (rowid=?)"},
        PlanCase {"invoicesRareSearchFindsByNumber",
                  [](AppDatabase& database) {
                      // The index covers this step: the numbers are searched within the index,
                      // without reading the invoices.
                      return InvoiceListReader(database).pageStatement(
                          {.tenantId = tenantA, .search = u"x"_s}, 0, 200, QStringList {someId});
                  },
                  "SEARCH invoices USING COVERING INDEX invoices_tenant_number (tenant_id=?)"},
        PlanCase {"invoicesRareSearchFindsByContact",
                  [](AppDatabase& database) {
                      // Takes the invoices of each listed contact straight from the index by
                      // contact.
                      return InvoiceListReader(database).pageStatement(
                          {.tenantId = tenantA, .search = u"x"_s}, 0, 200, QStringList {someId});
                  },
                  "SEARCH invoices USING COVERING INDEX invoices_contact (contact_id=?)"},
        PlanCase {"invoicesSearchFindsContactsByName",
                  [](AppDatabase&) {
                      // The lookup that comes before the page and finds the contacts for its list.
                      // It stays within the tenant's names.
                      return InvoiceListReader::contactsFoundStatement({.tenantId = tenantA, .search = u"x"_s});
                  },
                  "SEARCH contacts USING INDEX contacts_tenant_name (tenant_id=?)"},
        PlanCase {"invoicesSearchTotals",
                  [](AppDatabase& database) {
                      // Uses the same index as the totals without a search further down. There the
                      // index holds all that is needed, while here the search has to go on to the
                      // invoice rows.
                      return InvoiceListReader(database).totalsStatement({.tenantId = tenantA, .search = u"x"_s});
                  },
                  "SEARCH invoices USING INDEX invoices_tenant_totals (tenant_id=?)"},
        PlanCase {"invoicesTotalsFromTheSums",
                  [](AppDatabase&) { return InvoiceListReader::sumsStatement({.tenantId = tenantA}); },
                  "SEARCH invoices USING INDEX invoice_sums_groups (tenant_id=?)"},
        PlanCase {
            "invoicesTotals",
            [](AppDatabase& database) { return InvoiceListReader(database).totalsStatement({.tenantId = tenantA}); },
            "SEARCH invoices USING COVERING INDEX invoices_tenant_totals (tenant_id=?)"},
        PlanCase {"invoicesByShownStatus",
                  [](AppDatabase& database) {
                      // The sort by shown status has an index of its own; the one by date would
                      // give the rows in an order that has to be sorted again.
                      return InvoiceListReader(database).pageStatement(
                          {.tenantId = tenantA, .sortKey = InvoiceSortKey::Status}, 0, 200);
                  },
                  "SEARCH invoices USING INDEX invoices_tenant_shown_status (tenant_id=?)"},
        PlanCase {"debtsFirstPage",
                  [](AppDatabase& database) {
                      // Both the tenant and the type are looked up in the index, so the debts of
                      // the other type are not read at all.
                      return DebtListReader(database).pageStatement(
                          {.tenantId = tenantA, .debtType = DebtType::Receivable}, 0, 200);
                  },
                  "SEARCH debts USING INDEX debts_tenant_type_date (tenant_id=? AND debt_type=?)"},
        PlanCase {"debtsTotals",
                  [](AppDatabase& database) { return DebtListReader(database).totalsStatement({.tenantId = tenantA}); },
                  "SEARCH debts USING COVERING INDEX debts_tenant_totals (tenant_id=?)"},
        PlanCase {"contactsFirstPage",
                  [](AppDatabase& database) {
                      // The contacts are listed by name, and the index by tenant and name gives
                      // them in that order.
                      return ContactListReader(database).pageStatement({.tenantId = tenantA}, 0, 200);
                  },
                  "SEARCH contacts USING INDEX contacts_tenant_name (tenant_id=?)"},
        PlanCase {"contactBalances",
                  [](AppDatabase&) { return ContactListReader::balancesStatement({someId}); },
                  "SEARCH debts USING INDEX debts_contact_status (contact_id=? AND status=? AND deleted_at=?)"},
        PlanCase {"stockFirstPage",
                  [](AppDatabase& database) {
                      return StockListReader(database).pageStatement({.tenantId = tenantA}, 0, 200);
                  },
                  "SEARCH inventory_items USING INDEX inventory_items_tenant_name (tenant_id=?)"},
        PlanCase {"productsFirstPage",
                  [](AppDatabase& database) {
                      return ProductListReader(database).pageStatement({.tenantId = tenantA}, 0, 200);
                  },
                  "SEARCH products USING INDEX products_tenant_name (tenant_id=?)"},
        PlanCase {"invoiceLines",
                  [](AppDatabase& database) {
                      // Written out here instead of taken from a reader: the lines of one invoice
                      // in their stored order.
                      return sql::select(database.invoiceLines())
                          .where(QStringLiteral("invoice_id = ?"), someId)
                          .orderBy(QStringLiteral("line_order ASC"))
                          .statement();
                  },
                  "SEARCH invoice_lines USING INDEX invoice_lines_invoice (invoice_id=?)"},
        // The settling of a pull's payments reads each debt's invoices: an index, not a walk over every invoice
        // per debt.
        PlanCase {"invoicesOfADebt",
                  [](AppDatabase& database) {
                      // Only the debt id is looked up in the index; the check for deletion is made
                      // on the few rows found.
                      return sql::select(database.invoices())
                          .where(QStringLiteral("debt_id = ? AND deleted_at IS NULL"), someId)
                          .statement();
                  },
                  "SEARCH invoices USING INDEX invoices_debt (debt_id=?)"},
        PlanCase {"statementDebts",
                  [](AppDatabase& database) {
                      // The same index as for the contact balances, but with the contact alone: a
                      // statement takes debts of all statuses, so the index columns after the
                      // contact cannot narrow the search.
                      return sql::select(database.debts())
                          .where(QStringLiteral("contact_id = ? AND deleted_at IS NULL"), someId)
                          .statement();
                  },
                  "SEARCH debts USING INDEX debts_contact_status (contact_id=?)"},
        PlanCase {
            "statementPayments",
            [](AppDatabase& database) {
                return sql::select(database.debtPayments()).where(QStringLiteral("debt_id = ?"), someId).statement();
            },
            "SEARCH debt_payments USING INDEX debt_payments_debt (debt_id=?)"},
        // A day's payments by their date, not every debt of the business with its payments.
        PlanCase {"dailySummaryPayments",
                  [](AppDatabase&) { return DailySummaryReader::dayPaymentsStatement(tenantA, QDate(2025, 7, 3)); },
                  "SEARCH p USING INDEX debt_payments_date (payment_date>? AND payment_date<?)"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace

} // namespace ledrovo::testing
