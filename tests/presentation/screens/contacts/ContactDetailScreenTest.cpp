/*
 * Opens the contact detail screen on a test database and checks what a user would read there:
 * statement rows, totals, net balances, the debts tab, the on/off button and the title. The tests
 * first write contacts, debts and payments through the repositories, then open the screen and poll
 * until its models hold the expected rows. Only after that do they compare text, colours and
 * widths, because the screen fills itself from asynchronous reads. Tests that open an existing
 * contact end with settle(), which lets those reads finish before the fixture is torn down.
 */
#include "presentation/screens/contacts/ContactDetailScreen.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "gui/theme/AppTheme.h"
#include "kit/DataTableView.h"
#include "kit/RecordTableModel.h"
#include "platform/text/BidiText.h"
#include "presentation/screens/TypedText.h"
#include "providers/contacts/ContactProviders.h"
#include "providers/invoices/InvoiceProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace ledrovo
{
namespace
{

// The helpers block until their write is done, so a test can open the screen right after them and
// find the data in place. Dates are given as days back from now(), and the row order that the
// tests expect follows from them.
class ContactDetailScreenTest : public testsupport::ScreenFixture
{
protected:
    // The tenant is filled in here on the by-value copy, so callers leave it out and whatever they
    // set for it is overwritten.
    Contact addContact(NewContact contact)
    {
        contact.tenantId = tenantId();
        ContactRepository contacts(*database());
        return testsupport::waitForTask(contacts.createContact(contact));
    }

    // A larger daysAgo means an older debt. No currency or description is passed, so a test that
    // needs either one creates its debt another way.
    Debt addDebt(const Contact& contact, const QString& type, double amount, int daysAgo)
    {
        DebtRepository debts(*database());
        return testsupport::waitForTask(debts.createDebt({.tenantId = tenantId(),
                                                          .contactId = contact.id,
                                                          .debtType = type,
                                                          .amount = amount,
                                                          .debtDate = now().addDays(-daysAgo)}));
    }

    // Give a smaller daysAgo than the debt's own, or the payment would be dated before the debt it
    // settles and the expected running balances would no longer hold.
    void pay(const Debt& debt, double amount, int daysAgo)
    {
        DebtRepository debts(*database());
        testsupport::waitForTask(debts.recordPayment({.debtId = debt.id,
                                                      .amount = amount,
                                                      .paymentMethod = QStringLiteral("cash"),
                                                      .paymentDate = now().addDays(-daysAgo)}));
    }

    // Returns without waiting for the screen's data. Callers must poll with waitUntil before they
    // read rows or the contact.
    ContactDetailScreen* openDetails(const QString& id, QSize size = desktopSize)
    {
        auto* screen = new ContactDetailScreen(container(), router(), id);
        show(screen, size);
        return screen;
    }

    // Lets the screen's reads finish, so that none is still running when the book closes.
    void settle(const QString& id)
    {
        // Both providers must hold data and the database must have no call in flight; one
        // condition alone could be met while another read is still running. A timeout is recorded
        // as a failure but does not stop the test.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return container().read(contactStatementProvider(id)).hasData()
                && container().read(contactWithBalanceProvider(id)).hasData() && database()->callsInFlight() == 0;
        }));
    }

    // An index without a foreground colour gives an invalid QColor here, so a test for "no colour"
    // has to look at the variant itself.
    static QColor colourOf(const QModelIndex& index) { return index.data(Qt::ForegroundRole).value<QColor>(); }
};

TEST_F(ContactDetailScreenTest, theStatementRunsItsBalanceLineByLineColouredByItsSign)
{
    const Contact omer = addContact({.contactType = QStringLiteral("both"), .name = QStringLiteral("Omer")});
    // The debt, payment and second debt are dated 5, 3 and 1 days back, which fixes them as rows
    // 0, 1 and 2: the statement runs oldest first.
    const Debt sold = addDebt(omer, QStringLiteral("receivable"), 1000, 5);
    pay(sold, 400, 3);
    addDebt(omer, QStringLiteral("payable"), 1500, 1);
    auto* screen = openDetails(omer.id);
    RecordTableModel<ContactStatementEntry>* lines = screen->statement();
    // Attached before the wait, so that it also checks the model's signals while rows arrive; the
    // Fatal mode aborts the run on the first broken model rule.
    QAbstractItemModelTester tester(lines, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(testsupport::waitUntil([&] { return lines->rowCount() == 3; }));

    const ThemeData& theme = AppTheme::current();
    // The debt, the payment, then the debt the business owes: 1000, 600, then -900.
    EXPECT_EQ(lines->index(0, 2).data().toString(), QStringLiteral("1000.00"));
    // Column 2 holds what raises the balance, column 3 what lowers it and column 4 the balance
    // after the row. The side that does not apply is empty text, not 0.00.
    EXPECT_EQ(lines->index(0, 3).data().toString(), QString());
    EXPECT_EQ(lines->index(0, 4).data().toString(), QStringLiteral("1000.00"));
    EXPECT_EQ(lines->index(1, 2).data().toString(), QString());
    EXPECT_EQ(lines->index(1, 3).data().toString(), QStringLiteral("400.00"));
    EXPECT_EQ(lines->index(1, 4).data().toString(), QStringLiteral("600.00"));
    EXPECT_EQ(colourOf(lines->index(1, 4)), theme.success.foreground);
    // A debt the business owes stands in the same column as a payment received, since both lower
    // the balance: 600 - 1500 = -900.
    EXPECT_EQ(lines->index(2, 3).data().toString(), QStringLiteral("1500.00"));
    EXPECT_EQ(lines->index(2, 4).data().toString(), QStringLiteral("-900.00"));
    EXPECT_EQ(colourOf(lines->index(2, 4)), theme.danger.foreground);
    EXPECT_TRUE(lines->index(2, 4).data(Qt::FontRole).value<QFont>().bold());
    // The piece of the record's id says nothing to a trader: it is a tool tip, not part of the text.
    EXPECT_FALSE(lines->index(0, 1).data().toString().contains(QLatin1Char('#')));
    // The tool tip carries the first eight characters of the debt's id after the '#'.
    EXPECT_TRUE(lines->index(0, 1).data(Qt::ToolTipRole).toString().contains(QLatin1Char('#') + sold.id.left(8)));
    // The second figure adds the payment and the payable debt, 400 + 1500 = 1900, and 1000 - 1900
    // gives -900. U+2066 and U+2069 open and close a left-to-right isolate, which keeps the three
    // figures in this order inside the Arabic line.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("statementTotalsLabel"))->text(),
              QStringLiteral("الإجمالي (ج.س):  ") + QChar(0x2066) + QStringLiteral("1000.00  |  1900.00  |  -900.00")
                  + QChar(0x2069));
    saveScreenshots(QStringLiteral("contact-detail"));
    settle(omer.id);
}

TEST_F(ContactDetailScreenTest, eachCurrencyRunsItsOwnBalanceAndAPaymentSaysWhatItSettles)
{
    const Contact ahmed = addContact({.contactType = QStringLiteral("customer"), .name = QStringLiteral("Ahmed")});
    // Created directly and not through addDebt, because the payment's row takes its text from this
    // description.
    DebtRepository debts(*database());
    const Debt old = testsupport::waitForTask(debts.createDebt({.tenantId = tenantId(),
                                                                .contactId = ahmed.id,
                                                                .debtType = QStringLiteral("receivable"),
                                                                .amount = 18000,
                                                                .debtDate = now().addDays(-5),
                                                                .description = QStringLiteral("رصيد سابق")}));
    pay(old, 8000, 4);
    // A dollar sale on credit: its debt is in dollars (its entry is posted in pounds at the day's rate).
    recordRate(QStringLiteral("USD"), QStringLiteral("SDG"), 2600, now().addDays(-1));
    // One unit at 10 with no discount or tax, so the invoice and its debt come to exactly 10.00
    // USD.
    const InvoicePostingRequest sale {
        .tenantId = tenantId(),
        .contactId = ahmed.id,
        .invoiceDate = now().addDays(-1),
        .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = 10}},
        .currency = QStringLiteral("USD")};
    const Invoice dollars
        = testsupport::waitForTask(container().read(invoiceServiceProvider)->createSalesInvoice(sale));

    auto* screen = openDetails(ahmed.id);
    RecordTableModel<ContactStatementEntry>* lines = screen->statement();
    ASSERT_TRUE(testsupport::waitUntil([&] { return lines->rowCount() == 3; }));
    EXPECT_EQ(lines->index(1, 1).data().toString(), QStringLiteral("سداد: رصيد سابق"));
    EXPECT_EQ(lines->index(1, 4).data().toString(), QStringLiteral("10000.00"));
    // Ten dollars are not added to ten thousand pounds: the dollar line runs a balance of its own.
    EXPECT_EQ(lines->index(2, 1).data().toString(), QStringLiteral("فاتورة بيع رقم ") + dollars.invoiceNumber);
    EXPECT_EQ(lines->index(2, 2).data().toString(), QStringLiteral("10.00 USD"));
    EXPECT_EQ(lines->index(2, 4).data().toString(), QStringLiteral("10.00 USD"));
    // One totals line per currency, the pounds first: 18000 - 8000 = 10000. Unlike in the rows, a
    // side with nothing on it is written as 0.00.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("statementTotalsLabel"))->text(),
              QStringLiteral("الإجمالي (ج.س):  ") + QChar(0x2066) + QStringLiteral("18000.00  |  8000.00  |  10000.00")
                  + QChar(0x2069) + QStringLiteral("\nالإجمالي (USD):  ") + QChar(0x2066)
                  + QStringLiteral("10.00  |  0.00  |  10.00") + QChar(0x2069));
    // The balance box: one net figure per currency.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return screen->findChildren<QLabel*>(QStringLiteral("contactNetLabel")).size() == 2; }));
    // findChildren returns the labels in child order, so comparing whole lists also fixes that the
    // pounds come before the dollars.
    QStringList nets;
    for (QLabel* net : screen->findChildren<QLabel*>(QStringLiteral("contactNetLabel")))
        nets << net->text();
    EXPECT_EQ(nets, (QStringList {QStringLiteral("الصافي: 10000.00 ج.س"), QStringLiteral("الصافي: 10.00 USD")}));
    // The invoice's number is read whole in the statement, not cut short.
    QTableView* table = screen->findChild<DataTableView*>(QStringLiteral("statementTable"))->tableView();
    const QString description = lines->index(2, 1).data().toString();
    // The column must be at least as wide as the text in the table's own font plus 8 pixels; on
    // failure the actual width is printed.
    EXPECT_GE(table->columnWidth(1), table->fontMetrics().horizontalAdvance(description) + 8) << table->columnWidth(1);
    saveScreenshots(QStringLiteral("contact-statement-currencies"));
    settle(ahmed.id);
}

// The debts tab reads the contact's own debts, not the whole book's, and follows a debt added later.
TEST_F(ContactDetailScreenTest, theDebtsTabHoldsTheContactsOwnDebtsNewestFirstAndFollowsANewOne)
{
    const Contact omer = addContact({.contactType = QStringLiteral("both"), .name = QStringLiteral("Omer")});
    const Contact sara = addContact({.contactType = QStringLiteral("customer"), .name = QStringLiteral("Sara")});
    const Debt sold = addDebt(omer, QStringLiteral("receivable"), 1000, 5);
    const Debt bought = addDebt(omer, QStringLiteral("payable"), 1500, 1);
    // Dated between Omer's two debts, so if the tab read the whole book this one would appear as a
    // third row and the wait for two rows would fail.
    addDebt(sara, QStringLiteral("receivable"), 700, 2);
    auto* screen = openDetails(omer.id);
    RecordTableModel<DebtWithContact>* debts = screen->debts();
    ASSERT_TRUE(testsupport::waitUntil([&] { return debts->rowCount() == 2 && !debts->isLoading(); }));
    EXPECT_EQ(debts->rowOfKey(bought.id), 0);
    EXPECT_EQ(debts->rowOfKey(sold.id), 1);

    // Written while the screen is open and without reopening it, so the third row can only come
    // from the screen following the database. Dated today, it takes row 0 and pushes the others
    // down.
    const Debt lent = addDebt(omer, QStringLiteral("receivable"), 300, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return debts->rowCount() == 3; }));
    EXPECT_EQ(debts->rowOfKey(lent.id), 0);
    settle(omer.id);
}

TEST_F(ContactDetailScreenTest, aZeroBalanceTakesNoColour)
{
    const Contact sara = addContact({.contactType = QStringLiteral("customer"), .name = QStringLiteral("Sara")});
    // 250 owed and 250 paid a day later leaves 250 - 250 = 0 on the second row.
    pay(addDebt(sara, QStringLiteral("receivable"), 250, 2), 250, 1);
    auto* screen = openDetails(sara.id);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->statement()->rowCount() == 2; }));
    EXPECT_EQ(screen->statement()->index(1, 4).data().toString(), QStringLiteral("0.00"));
    // Checks that the role is absent altogether, so the view falls back to its ordinary text
    // colour; a zero is neither a success nor a danger.
    EXPECT_FALSE(screen->statement()->index(1, 4).data(Qt::ForegroundRole).isValid());
    settle(sara.id);
}

TEST_F(ContactDetailScreenTest, switchingOffFlipsTheButtonsAndResizingKeepsTheTab)
{
    const Contact omer = addContact({.contactType = QStringLiteral("vendor"), .name = QStringLiteral("Omer")});
    auto* screen = openDetails(omer.id);
    // contact() is empty until the read completes. The later wait dereferences it without a check,
    // so this has to succeed first.
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->contact().has_value(); }));
    auto* toggle = screen->findChild<QToolButton*>(QStringLiteral("contactToggleToolButton"));
    EXPECT_EQ(toggle->text(), QStringLiteral("تعطيل"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->contact()->contact.isActive; }));
    EXPECT_EQ(toggle->text(), QStringLiteral("تفعيل"));

    auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("contactTabWidget"));
    // A tab widget starts on its first tab, so choosing index 1 makes a fall back to the start
    // visible after the resize. The pointer is fetched before the resize and used after it, so the
    // same widget has to survive the change of layout.
    tabs->setCurrentIndex(1);
    resizeTo(mobileSize);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("المعلومات"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("كشف الحساب"));
    settle(omer.id);
}

TEST_F(ContactDetailScreenTest, anUnknownIdSaysTheContactIsMissing)
{
    auto* screen = openDetails(QStringLiteral("no-such-contact"));
    // For an id that matches no contact, the statement read still has to end with data and not
    // hang or stay in error.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return container().read(contactStatementProvider(QStringLiteral("no-such-contact"))).hasData(); }));
    // Only a visible label counts, so a message that exists on a hidden page does not satisfy the
    // wait.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const QList<QLabel*> labels = screen->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
            return label->isVisible() && label->text() == QStringLiteral("جهة الاتصال غير موجودة");
        });
    }));
}

// A class of its own, so that the tests above run once while those written with TEST_P run once
// for each typed text, with the same helpers.
class ContactPageTypedTextTest : public ContactDetailScreenTest,
                                 public ::testing::WithParamInterface<testing::TypedText>
{
};

// The name, the tax number and the phone show as typed at both widths: plain text, and in the title the name
// and the code each in an isolate, so that neither reorders the other; the phone reads left to right.
TEST_P(ContactPageTypedTextTest, drawsTheContactAsTyped)
{
    const QString typed = GetParam().text;
    const QString phone = QStringLiteral("+249 912 345 678");
    const Contact contact = addContact({.contactType = QStringLiteral("customer"),
                                        .name = typed,
                                        .code = QStringLiteral("CUS0002"),
                                        .phone = phone,
                                        .taxNumber = QStringLiteral("<i>TAX</i>")});
    auto* screen = openDetails(contact.id);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->contact().has_value(); }));
    // Handles events still queued after the contact arrived, before the title is looked up.
    QApplication::processEvents();
    auto* title = screen->findChild<QLabel*>(QStringLiteral("contactTitleLabel"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(),
              QStringLiteral("عميل | ") + BidiText::isolate(typed) + QStringLiteral(" (")
                  + BidiText::isolate(QStringLiteral("CUS0002")) + u')');
    // Labels are searched again after each resize, so the check does not depend on the same label
    // objects serving both widths.
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        QApplication::processEvents();
        // The phone is sought in its left-to-right wrapped form, the name and tax number exactly
        // as typed.
        for (const QString& shown : {typed, QStringLiteral("<i>TAX</i>"), BidiText::leftToRight(phone)}) {
            const QList<QLabel*> labels = testing::labelsHolding(screen, shown);
            // Without this, a text shown nowhere would pass, because the loop below would have
            // nothing to check. The format is compared as well because QLabel::text() returns the
            // markup unchanged even when the label draws it as rich text.
            EXPECT_FALSE(labels.isEmpty()) << shown.toStdString() << " at " << size.width();
            for (const QLabel* label : labels)
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    // The parameter's name is part of the file name, so the runs do not overwrite each other's
    // pictures.
    saveScreenshots(QStringLiteral("contact-typed-") + QString::fromLatin1(GetParam().name));
    settle(contact.id);
}

INSTANTIATE_TEST_SUITE_P(Names,
                         ContactPageTypedTextTest,
                         ::testing::ValuesIn(testing::typedTexts()),
                         testing::typedTextName);

} // namespace
} // namespace ledrovo
