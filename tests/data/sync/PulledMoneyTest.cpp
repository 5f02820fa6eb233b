// Money a pull brings is held at its currency's unit before the book writes it, and a row whose figures no longer
// agree once held (an entry whose lines no longer balance, an invoice whose total is no longer its lines) is kept
// as a named conflict, nothing of it written.

#include "SyncInstallation.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "support/BookSeeder.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::waitForTask;

namespace ledrovo::pulledmoneytest
{
namespace
{

using namespace Qt::StringLiterals;

// One date for all dated rows, since no check here depends on it.
const QString when = u"2026-03-02T10:00:00.000"_s;

// The braces are left out so that the first eight characters of an id, which invoicePayload() puts
// in the invoice number, are all digits of the id.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Wraps a payload as one entry of the feed's "changes" list. Journal entries do not go through
// here: they are sent as a list of their own beside it.
QJsonObject change(const char* entityType, const QJsonObject& payload)
{
    return QJsonObject {
        {u"entity_type"_s, QString::fromLatin1(entityType)}, {u"operation"_s, u"update"_s}, {u"payload"_s, payload}};
}

// An invoice whose figures are the sums of its lines as the server sent them, unheld.
QJsonObject invoicePayload(const QString& id, const QString& tenantId, const QString& currency, double price, int lines)
{
    // Each line has a quantity of 1, so its total is its price and all lines are alike except for
    // their ids. A test may therefore look at one line and know the others.
    QJsonArray sent;
    for (int line = 0; line < lines; ++line)
        sent.append(QJsonObject {{u"id"_s, newId()},
                                 {u"description"_s, u"Pin"_s},
                                 {u"quantity"_s, 1},
                                 {u"unit_price"_s, price},
                                 {u"line_total"_s, price}});
    // The sums are taken from the price as sent, with no rounding: three lines at 0.005 give a
    // total of 0.015. That is what lets a case agree as sent and disagree once each figure is held
    // at the currency's unit.
    return QJsonObject {{u"id"_s, id},
                        {u"tenant_id"_s, tenantId},
                        {u"invoice_number"_s, u"S-"_s + id.left(8)},
                        {u"invoice_type"_s, u"sales"_s},
                        {u"invoice_date"_s, when},
                        {u"currency"_s, currency},
                        {u"subtotal"_s, price * lines},
                        {u"total_amount"_s, price * lines},
                        {u"version"_s, 5},
                        {u"lines"_s, sent}};
}

// The number is passed in because the conflict note names an entry by it, and the test looks for
// that name.
QJsonObject entryPayload(const QString& id,
                         const QString& tenantId,
                         const QString& journalId,
                         const QString& number,
                         const QJsonArray& lines)
{
    return QJsonObject {{u"id"_s, id},
                        {u"tenant_id"_s, tenantId},
                        {u"journal_id"_s, journalId},
                        {u"transaction_number"_s, number},
                        {u"transaction_date"_s, when},
                        {u"status"_s, u"posted"_s},
                        {u"lines"_s, lines}};
}

// Callers give one side an amount and the other 0. The line's id is new at each call, so two lines
// with the same account and amount stay two lines.
QJsonObject entryLine(const QString& accountId, double debit, double credit)
{
    return QJsonObject {{u"id"_s, newId()}, {u"account_id"_s, accountId}, {u"debit"_s, debit}, {u"credit"_s, credit}};
}

// The tests share one pattern: set the currencies' decimals, prepare the answer with
// answerPulls(), run one sync, then read the stored figures and the conflict notes straight from
// the database.
class PulledMoneyTest : public ::testing::Test
{
protected:
    // The account must exist on the server before the installation logs in, and the tenant id is
    // read after the login. The payloads need it, so that their rows belong to this business.
    void SetUp() override
    {
        server.registerAccount(testing::accountEmail);
        installation.logIn(testing::accountEmail);
        tenantId = installation.tenantId();
    }

    // Changes the currency in the installation's own book only, and has to run before the sync
    // whose rounding it should affect. An UPDATE that matches no code changes nothing and raises
    // no error, so a mistyped currency would go unnoticed here.
    void setDecimals(const QString& currency, int decimals)
    {
        waitForTask(installation.database().customStatement(
            u"UPDATE currencies SET decimals = %1 WHERE code = '%2'"_s.arg(decimals).arg(currency)));
    }

    // Puts one fixed body in place of the server's answer to a pull, whichever types the pull asks
    // for. The snapshots are lists placed beside "changes"; the version and the changes are
    // inserted last and would replace keys of the same name.
    void answerPulls(const QJsonArray& changes, const QJsonObject& snapshots = {})
    {
        QJsonObject body = snapshots;
        body.insert(u"current_version"_s, 3);
        body.insert(u"changes"_s, changes);
        server.setFault(u"POST"_s, u"/api/v1/sync/pull"_s, 200, body, 0, 0);
    }

    // The figures of one row, as SQLite holds them, joined by " ".
    QString figures(const QString& sql)
    {
        // Fifteen significant digits hide the noise of binary fractions and drop trailing zeros:
        // 100.0 reads "100" and 43.001 reads "43.001". A figure that was not rounded, such as
        // 100.004, still shows. No rows give an empty string, which the invoice cases use to mean
        // that nothing was written.
        const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(sql));
        QStringList values;
        for (const sql::SqlRow& row : rows) {
            for (int index = 0; index < row.size(); ++index)
                values << QString::number(row.read<double>(row.columnNames().at(index)), 'g', 15);
        }
        return values.join(u' ');
    }

    // Each note is the row's id, a colon and the stored text, so a test can tell whose conflict it
    // is and why it was raised. Resolved conflicts are left out.
    QStringList conflictNotes()
    {
        const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(
            u"SELECT entity_id, local_data FROM sync_conflicts WHERE is_resolved = 0"_s));
        QStringList notes;
        for (const sql::SqlRow& row : rows)
            notes << row.read<QString>(u"entity_id"_s) + u": "_s + row.read<QString>(u"local_data"_s);
        return notes;
    }

    // Members are built in this order and destroyed in reverse. The server must come first,
    // because the installation takes its address from it, and it is still there while the
    // installation is torn down.
    CloudServerProcess server {{u"--max-body-bytes=67108864"_s}};
    SyncInstallation installation {server.baseUrl()};
    QString tenantId;
};

struct InvoiceCase
{
    const char* name;
    // The decimals given to USD for the case, which set the unit the amounts are rounded to.
    int decimals;
    double price;
    // With one line the total always follows the line. It takes several for the rounded lines and
    // the rounded total to drift apart.
    int lines;
    // The invoice's total and its first line's price and total as stored; empty: kept out as a conflict.
    const char* stored;
};

class PulledInvoiceMoney : public PulledMoneyTest, public ::testing::WithParamInterface<InvoiceCase>
{
};

// One invoice in dollars is pulled and read back with its first line. An empty expected value
// selects the other outcome: no invoice stored and exactly one conflict in its place.
TEST_P(PulledInvoiceMoney, isHeldAtItsCurrencysUnitOrKeptOutWhenItsLinesNoLongerAddUp)
{
    const InvoiceCase& row = GetParam();
    setDecimals(u"USD"_s, row.decimals);
    const QString id = newId();
    answerPulls(QJsonArray {change("invoice", invoicePayload(id, tenantId, u"USD"_s, row.price, row.lines))});

    // The run succeeds in the kept-out case as well: an invoice whose figures disagree is a
    // conflict to report, not a failed sync.
    ASSERT_TRUE(installation.sync().success);

    // The join gives no row when the invoice or its lines are missing, and then the text is empty.
    // LIMIT 1 is enough because the lines are alike.
    const QString stored = figures(u"SELECT i.total_amount, l.unit_price, l.line_total FROM invoices i JOIN "
                                   "invoice_lines l ON l.invoice_id = i.id WHERE i.id = '%1' LIMIT 1"_s.arg(id));
    EXPECT_EQ(stored.toStdString(), row.stored);
    const QStringList notes = conflictNotes();
    if (QByteArray(row.stored).isEmpty()) {
        // Stops the test before first() is called on a list that might be empty.
        ASSERT_EQ(notes.size(), 1);
        // The note must begin with the invoice's id and give the reason, so a conflict raised for
        // some other cause does not pass.
        EXPECT_TRUE(notes.first().startsWith(id) && notes.first().contains(u"مجاميعها لا توافق بنودها"_s))
            << notes.first().toStdString();
    } else {
        EXPECT_TRUE(notes.isEmpty()) << notes.join(u'\n').toStdString();
    }
}

// The same 100.004 becomes 100 at two decimals and stays whole at three, which shows that the unit
// comes from the currency and is not fixed. A half goes up: 0.005 at two decimals is 0.01.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PulledInvoiceMoney,
    ::testing::Values(InvoiceCase {"belowTheCentIsLeftOut", 2, 100.004, 1, "100 100 100"},
                      InvoiceCase {
                          "theThirdDecimalOfAThreeDecimalCurrencyStays", 3, 100.004, 1, "100.004 100.004 100.004"},
                      InvoiceCase {"halfACentIsACent", 2, 0.005, 1, "0.01 0.01 0.01"},
                      // Three half cents are 0.015 as sent, 0.02 held, but three cents as the held lines add up.
                      InvoiceCase {"linesThatNoLongerAddUpAreKeptOut", 2, 0.005, 3, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// A debt and a payment on it are held at the unit of the debt's currency; the payment lowers what is left of it.
TEST_F(PulledMoneyTest, aDebtAndItsPaymentAreHeldAtTheDebtsCurrency)
{
    // Only the dollar is changed. The pound keeps the unit it has in the book, two decimals by the
    // figures expected below, so the same amounts must come out differently for the two debts.
    setDecimals(u"USD"_s, 3);
    // The contact is made in the book first, so that the pulled debts refer to a row that exists.
    const QString contactId = waitForTask(installation.contacts().createContact(NewContact {
                                              .tenantId = tenantId, .contactType = u"customer"_s, .name = u"Ahmed"_s}))
                                  .id;
    // Empties the queue of changes waiting to be sent, so that making the contact leaves nothing
    // there and the run is about the pulled rows.
    waitForTask(installation.database().customStatement(u"DELETE FROM pending_syncs"_s));
    const QString poundDebt = newId();
    const QString dollarDebt = newId();
    // The remaining amount is sent equal to the original, as if nothing had been paid. Whatever is
    // lower after the sync was worked out in the book from the payment.
    const auto debt = [&](const QString& id, const QString& currency) {
        return QJsonObject {{u"id"_s, id},
                            {u"tenant_id"_s, tenantId},
                            {u"contact_id"_s, contactId},
                            {u"debt_type"_s, u"receivable"_s},
                            {u"currency"_s, currency},
                            {u"original_amount"_s, 50.0055},
                            {u"remaining_amount"_s, 50.0055},
                            {u"debt_date"_s, when},
                            {u"version"_s, 2}};
    };
    // The payment names no currency, only its debt, so its unit has to be found through the debt.
    const auto payment = [&](const QString& debtId) {
        return QJsonObject {{u"id"_s, newId()},
                            {u"debt_id"_s, debtId},
                            {u"amount"_s, 7.0045},
                            {u"payment_method"_s, u"cash"_s},
                            {u"payment_date"_s, when},
                            {u"version"_s, 2}};
    };
    // The debts stand before their payments in the answer, so each payment comes after the debt it
    // refers to.
    answerPulls(QJsonArray {change("debt", debt(poundDebt, u"SDG"_s)),
                            change("debt", debt(dollarDebt, u"USD"_s)),
                            change("debt_payment", payment(poundDebt)),
                            change("debt_payment", payment(dollarDebt))});

    ASSERT_TRUE(installation.sync().success);

    // In pounds 50.0055 is held as 50.01 and 7.0045 as 7, which leaves 43.01. Subtracting first
    // and rounding after would give 43.001 and then 43, so the figure also proves the order. In
    // dollars of three decimals it is 50.006 less 7.005, which is 43.001.
    for (const auto& [id, held] :
         {std::pair {poundDebt, "50.01 43.01 7"}, std::pair {dollarDebt, "50.006 43.001 7.005"}})
        EXPECT_EQ(figures(u"SELECT d.original_amount, d.remaining_amount, p.amount FROM debts d JOIN debt_payments p "
                          "ON p.debt_id = d.id WHERE d.id = '%1'"_s.arg(id))
                      .toStdString(),
                  held);
    EXPECT_TRUE(conflictNotes().isEmpty()) << conflictNotes().join(u'\n').toStdString();
}

// A contact's credit limit is held at the unit of the business's own currency, a stock item's cost and price at the
// unit of the item's currency: pounds of three decimals here, dollars of none, and neither at the ledger's two.
TEST_F(PulledMoneyTest, aCreditLimitIsHeldAtTheBooksCurrencyAndAStockItemsCostAtItsOwn)
{
    // Neither currency is left at two decimals, so a figure rounded at the wrong currency's unit
    // or at a fixed two would differ from the expected one.
    setDecimals(u"SDG"_s, 3);
    setDecimals(u"USD"_s, 0);
    const QString contactId = newId();
    const QString dollarItem = newId();
    const QString poundItem = newId();
    // Both items carry the same cost and price and differ in currency, so a difference in what is
    // stored comes from the currency alone.
    const auto item = [&](const QString& id, const QString& sku, const QString& currency) {
        return QJsonObject {{u"id"_s, id},
                            {u"tenant_id"_s, tenantId},
                            {u"sku"_s, sku},
                            {u"name"_s, u"Cable"_s},
                            {u"unit_cost"_s, 12.3455},
                            {u"selling_price"_s, 20.0004},
                            {u"currency"_s, currency},
                            {u"version"_s, 2}};
    };
    answerPulls(QJsonArray {change("contact",
                                   QJsonObject {{u"id"_s, contactId},
                                                {u"tenant_id"_s, tenantId},
                                                {u"contact_type"_s, u"customer"_s},
                                                {u"name"_s, u"Huda"_s},
                                                {u"credit_limit"_s, 1000.0045},
                                                {u"version"_s, 2}}),
                            change("inventory_item", item(dollarItem, u"C-1"_s, u"USD"_s)),
                            change("inventory_item", item(poundItem, u"C-2"_s, u"SDG"_s))});

    ASSERT_TRUE(installation.sync().success);

    // 1000.0045 at three decimals is 1000.005; at two decimals or at none it would be 1000.
    EXPECT_EQ(figures(u"SELECT credit_limit FROM contacts WHERE id = '%1'"_s.arg(contactId)).toStdString(), "1000.005");
    // The cost of 12.3455 is 12 in dollars without decimals and 12.346 in pounds of three; two
    // decimals would give 12.35. The price of 20.0004 is 20 at either unit.
    for (const auto& [id, held] : {std::pair {dollarItem, "12 20"}, std::pair {poundItem, "12.346 20"}})
        EXPECT_EQ(
            figures(u"SELECT unit_cost, selling_price FROM inventory_items WHERE id = '%1'"_s.arg(id)).toStdString(),
            held);
    EXPECT_TRUE(conflictNotes().isEmpty()) << conflictNotes().join(u'\n').toStdString();
}

// A stock item the server's copy names no currency of is in the business's currency, dollars of no decimals here: the
// row is written in dollars and its cost and price are held at the dollar's unit, never in the column's pounds.
TEST_F(PulledMoneyTest, aStockItemThatNamesNoCurrencyIsInTheBusinesssForItsRowAndItsCost)
{
    setDecimals(u"USD"_s, 0);
    // Works whether or not the book already has a row for the business: a missing one is inserted,
    // an existing one only has its currency changed. It must come before the sync, which reads the
    // currency from the book.
    waitForTask(installation.database().customStatement(
        u"INSERT INTO tenants (id, company_name, currency, created_at, updated_at) VALUES ('%1', 'Shop', 'USD', 0, 0) "
        "ON CONFLICT(id) DO UPDATE SET currency = 'USD'"_s.arg(tenantId)));
    const QString itemId = newId();
    // The payload has no "currency" key at all, which is the case under test; the other fields are
    // those of an ordinary item.
    answerPulls(QJsonArray {change("inventory_item",
                                   QJsonObject {{u"id"_s, itemId},
                                                {u"tenant_id"_s, tenantId},
                                                {u"sku"_s, u"C-3"_s},
                                                {u"name"_s, u"Cable"_s},
                                                {u"unit_cost"_s, 12.5},
                                                {u"selling_price"_s, 20.4},
                                                {u"version"_s, 2}})});

    ASSERT_TRUE(installation.sync().success);

    const QList<sql::SqlRow> rows = waitForTask(installation.database().customSelect(
        u"SELECT currency, unit_cost, selling_price FROM inventory_items WHERE id = '%1'"_s.arg(itemId)));
    // Makes sure the item was written before first() reads it, since no row at all would be a
    // different failure.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().read<QString>(u"currency"_s), u"USD"_s);
    // 12.5 goes up to 13 and 20.4 down to 20. Held at two decimals they would have stayed 12.5 and
    // 20.4, so the whole numbers show that the dollar's unit was used. Whole numbers are exact in
    // a double, so plain equality is enough.
    EXPECT_EQ(rows.first().read<double>(u"unit_cost"_s), 13.0);
    EXPECT_EQ(rows.first().read<double>(u"selling_price"_s), 20.0);
    EXPECT_TRUE(conflictNotes().isEmpty()) << conflictNotes().join(u'\n').toStdString();
}

// An entry's lines are held at the ledger's unit; an entry whose held lines do not balance is kept out, named.
TEST_F(PulledMoneyTest, anEntryIsHeldAtTheLedgersUnitAndOneThatNoLongerBalancesIsKeptOut)
{
    // Seeded with no entries, the book has the journal and accounts the pulled lines refer to but
    // no transactions of its own.
    const testsupport::SeededBook seeded
        = waitForTask(testsupport::seedBook(installation.database(), {.entries = 0}, tenantId));
    const QString held = newId();
    const QString unbalanced = newId();
    const QString plainlyUnbalanced = newId();
    const QString cash = seeded.cashAccountId;
    const QString revenue = seeded.revenueAccountId;
    // The list of changes is empty and the three entries come under "transactions" instead. One
    // answer carries a good entry and two bad ones, so the test also shows that a refused entry
    // does not hold back its neighbour.
    answerPulls(
        {},
        QJsonObject {
            {u"transactions"_s,
             QJsonArray {
                 entryPayload(held,
                              tenantId,
                              seeded.journalId,
                              u"JE-1"_s,
                              {entryLine(cash, 100.004, 0), entryLine(revenue, 0, 100.004)}),
                 // Two half cents against one cent: 0.01 each way as sent, 0.02 against 0.01 held.
                 entryPayload(unbalanced,
                              tenantId,
                              seeded.journalId,
                              u"JE-2"_s,
                              {entryLine(cash, 0.005, 0), entryLine(cash, 0.005, 0), entryLine(revenue, 0, 0.01)}),
                 entryPayload(plainlyUnbalanced,
                              tenantId,
                              seeded.journalId,
                              u"JE-3"_s,
                              {entryLine(cash, 10, 0), entryLine(revenue, 0, 9)})}}});

    ASSERT_TRUE(installation.sync().success);

    // Both sides of 100.004 are rounded alike, so the entry still balances at 100 and is written.
    EXPECT_EQ(figures(u"SELECT SUM(debit), SUM(credit) FROM transaction_lines WHERE transaction_id = '%1'"_s.arg(held))
                  .toStdString(),
              "100 100");
    // The entry and its lines are counted together, and a sum of 0 means both counts are 0: no
    // entry without lines, and no lines without their entry.
    for (const QString& id : {unbalanced, plainlyUnbalanced})
        EXPECT_EQ(
            installation.count(u"SELECT COUNT(*) FROM transactions WHERE id = '%1'"_s.arg(id))
                + installation.count(u"SELECT COUNT(*) FROM transaction_lines WHERE transaction_id = '%1'"_s.arg(id)),
            0);
    const QStringList notes = conflictNotes();
    EXPECT_EQ(notes.size(), 2) << notes.join(u'\n').toStdString();
    // The first reason quotes the figures as held, 0.02 against 0.01, and not as sent, where both
    // sides were 0.01. The second entry is out of balance either way, 10 against 9.
    for (const auto& [id, reason] :
         {std::pair {unbalanced, u"وصل من الخادم القيد «JE-2» ومدينه 0.02 ودائنه 0.01؛ القيد غير متوازن"_s},
          std::pair {plainlyUnbalanced, u"وصل من الخادم القيد «JE-3» ومدينه 10.00 ودائنه 9.00؛ القيد غير متوازن"_s}}) {
        EXPECT_EQ(notes.filter(id).size(), 1) << notes.join(u'\n').toStdString();
        // value(0) gives an empty string when no note has the id, so a missing note fails the
        // check instead of reading past the end of the list.
        EXPECT_TRUE(notes.filter(id).value(0).contains(reason)) << notes.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace ledrovo::pulledmoneytest
