/*
 * Drives the debts screen and its dialogs for payments, new debts and quick contacts through
 * simulated clicks, and compares what is shown with what is stored. A test usually writes contacts
 * and debts through the repositories, opens the screen, waits for its model to load, then works on
 * a dialog and waits for the list and the total to follow. Writes from the dialogs are
 * asynchronous, so results are awaited before they are compared. The helpers find widgets by
 * object name and read the database directly, apart from the screen's own model.
 */
#include "presentation/screens/debts/DebtsScreen.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/DataTableView.h"
#include "kit/KitDialog.h"
#include "kit/RecordPicker.h"
#include "kit/RecordTableModel.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace ledrovo
{
namespace
{

// Contacts and debts are added straight to the database, so they should be in place before the
// screen opens or before the dialog that lists them does.
class DebtsScreenTest : public testsupport::ScreenFixture
{
protected:
    // The repository lives only for this call, which is enough because waitForTask does not return
    // before the task has ended.
    Contact addContact(const QString& name, const QString& type)
    {
        ContactRepository contacts(*database());
        return testsupport::waitForTask(
            contacts.createContact({.tenantId = tenantId(), .contactType = type, .name = name}));
    }

    // The description is the same for every debt, so a search by a contact's name cannot match
    // through it.
    Debt addDebt(const Contact& contact, const QString& type, double amount, QDateTime day)
    {
        DebtRepository debts(*database());
        return testsupport::waitForTask(debts.createDebt({.tenantId = tenantId(),
                                                          .contactId = contact.id,
                                                          .debtType = type,
                                                          .amount = amount,
                                                          .debtDate = day,
                                                          .description = QStringLiteral("توريد بضاعة")}));
    }

    // Reads the table itself, oldest debt first, so a test can tell a stored change from one that
    // is only displayed.
    QList<Debt> storedDebts()
    {
        auto db = database();
        return testsupport::waitForTask(db->get(sql::select(db->debts()).orderBy(QStringLiteral("debt_date"))));
    }

    // Waits for a dialog of that name to open over the screen.
    KitDialog* dialog(QWidget* screen, const QString& name)
    {
        // Existence is not enough: the dialog must also be visible before it is clicked. On a
        // timeout the result may be null, so the callers assert it before use.
        KitDialog* found = nullptr;
        EXPECT_TRUE(testsupport::waitUntil([&] {
            found = screen->window()->findChild<KitDialog*>(name);
            return found != nullptr && found->isVisible();
        })) << name.toStdString();
        return found;
    }

    static void click(QWidget* root, const QString& name)
    {
        // A fatal failure only leaves this helper; the calling test goes on with its next line.
        auto* button = root->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static QString errorUnder(QWidget* root, const QString& field)
    {
        // Relies on the naming rule field + "ErrorLabel", so "debtAmount" gives
        // "debtAmountErrorLabel". A missing label and a hidden one both give an empty string,
        // which stands for no error.
        auto* label = root->findChild<QLabel*>(field + QStringLiteral("ErrorLabel"));
        return label && label->isVisible() ? label->text() : QString();
    }

    // Making a row current is what selects the debt to be paid. The row must already be loaded,
    // since an index outside the model is invalid and selects nothing.
    static void chooseRow(DebtsScreen* screen, int row)
    {
        auto* table = screen->findChild<DataTableView*>();
        table->tableView()->setCurrentIndex(table->tableView()->model()->index(row, 0));
    }
};

TEST_F(DebtsScreenTest, aPaymentOfAllThatIsLeftMarksTheDebtPaidInItsListWithoutARefresh)
{
    const Contact seller = addContact(QStringLiteral("Nile Traders"), QStringLiteral("vendor"));
    addDebt(seller, QStringLiteral("payable"), 100.0, now().addDays(-3));
    auto* screen = open<DebtsScreen>();
    // Tab 1 lists the payable debts; the screen opens on the receivable ones.
    screen->findChild<QTabBar*>(QStringLiteral("debtsTabBar"))->setCurrentIndex(1);
    DebtsScreen* payable = screen;
    // Checks the model's signals and indexes through every change that follows, and aborts the run
    // at the first inconsistency.
    QAbstractItemModelTester tester(payable->debts(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(testsupport::waitUntil([&] { return payable->debts()->rowCount() == 1; }));
    auto* total = screen->findChild<QLabel*>(QStringLiteral("debtsTotalLabel"));
    // The total is awaited apart from the row, as the two need not arrive together.
    EXPECT_TRUE(testsupport::waitUntil([&] { return total->text() == QStringLiteral("100.00 ج.س"); }))
        << total->text().toStdString();
    chooseRow(payable, 0);
    auto* pay = screen->findChild<QPushButton*>(QStringLiteral("debtsPayButton"));
    ASSERT_TRUE(pay->isEnabled());

    QTest::mouseClick(pay, Qt::LeftButton);
    KitDialog* payment = dialog(screen, QStringLiteral("recordPaymentDialog"));
    ASSERT_NE(payment, nullptr);
    // The dialog proposes the whole remainder, so accepting it untouched pays the debt in full.
    EXPECT_EQ(payment->findChild<QLineEdit*>(QStringLiteral("paymentAmountLineEdit"))->text(),
              QStringLiteral("100.00"));
    click(payment, QStringLiteral("recordPaymentDialogAcceptButton"));

    // The row is expected to change in place: a paid debt stays in the list, with its remaining
    // amount struck out in column 4 and its new status in column 5.
    ASSERT_TRUE(testsupport::waitUntil([&] { return payable->debts()->record(0).debt.status == "paid"; }));
    EXPECT_EQ(storedDebts().value(0).remainingAmount, 0.0);
    EXPECT_EQ(payable->debts()->index(0, 5).data().toString(), QStringLiteral("مسدد"));
    EXPECT_TRUE(payable->debts()->index(0, 4).data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_FALSE(pay->isEnabled());
    EXPECT_TRUE(testsupport::waitUntil([&] { return total->text() == QStringLiteral("0.00 ج.س"); }));
    // Waits until the dialog is no longer found in the window, which asks for more than its being
    // hidden.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return !screen->window()->findChild<KitDialog*>(QStringLiteral("recordPaymentDialog")); }));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("تم تسجيل السداد"));
}

TEST_F(DebtsScreenTest, aPartPaymentLowersTheDebtAndItsTotal)
{
    const Contact buyer = addContact(QStringLiteral("Amna"), QStringLiteral("customer"));
    addDebt(buyer, QStringLiteral("receivable"), 250.0, now().addDays(-1));
    auto* screen = open<DebtsScreen>();
    DebtsScreen* receivable = screen;
    ASSERT_TRUE(testsupport::waitUntil([&] { return receivable->debts()->rowCount() == 1; }));
    chooseRow(receivable, 0);
    click(screen, QStringLiteral("debtsPayButton"));
    KitDialog* payment = dialog(screen, QStringLiteral("recordPaymentDialog"));
    ASSERT_NE(payment, nullptr);
    auto* amount = payment->findChild<QLineEdit*>(QStringLiteral("paymentAmountLineEdit"));

    // One hundredth above the 250.00 owed is the smallest excess that two decimals can show. Zero
    // is refused with another message, and the dialog stays open after both, so the same field is
    // used again.
    amount->setText(QStringLiteral("250.01"));
    click(payment, QStringLiteral("recordPaymentDialogAcceptButton"));
    EXPECT_EQ(errorUnder(payment, QStringLiteral("paymentAmount")), QStringLiteral("أكبر من المتبقي"));
    amount->setText(QStringLiteral("0"));
    click(payment, QStringLiteral("recordPaymentDialogAcceptButton"));
    EXPECT_EQ(errorUnder(payment, QStringLiteral("paymentAmount")), QStringLiteral("مبلغ غير صحيح"));

    amount->setText(QStringLiteral("100"));
    click(payment, QStringLiteral("recordPaymentDialogAcceptButton"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return receivable->debts()->record(0).debt.status == "partial"; }));
    // 250 − 100 leaves 150, shown both in the row and in the total.
    EXPECT_EQ(receivable->debts()->index(0, 4).data().toString(), QStringLiteral("150.00 ج.س"));
    EXPECT_EQ(receivable->debts()->index(0, 5).data().toString(), QStringLiteral("جزئي"));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return screen->findChild<QLabel*>(QStringLiteral("debtsTotalLabel"))->text() == QStringLiteral("150.00 ج.س");
    }));
}

// The total covers the whole kind and not the rows found: 100 + 50 stays 150 while a single row of
// 100 is listed.
TEST_F(DebtsScreenTest, theSearchNarrowsTheKindShownByContactOrDescriptionAndTheTotalStaysTheKinds)
{
    const Contact amna = addContact(QStringLiteral("Amna Osman"), QStringLiteral("customer"));
    const Contact omer = addContact(QStringLiteral("Omer Salih"), QStringLiteral("customer"));
    addDebt(amna, QStringLiteral("receivable"), 100.0, now().addDays(-2));
    addDebt(omer, QStringLiteral("receivable"), 50.0, now().addDays(-1));
    auto* screen = open<DebtsScreen>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->debts()->rowCount() == 2; }));
    QTest::keyClicks(screen->findChild<QLineEdit*>(QStringLiteral("debtsSearchLineEdit")), QStringLiteral("amna"));
    // Typing goes key by key and the list may reload on the way, so the wait asks for a finished
    // load as well as the right row. Lower-case "amna" has to find "Amna Osman".
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return !screen->debts()->isLoading() && screen->debts()->rowCount() == 1
            && screen->debts()->record(0).debt.contactId == amna.id;
    }));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("debtsTotalLabel"))->text(), QStringLiteral("150.00 ج.س"));
}

// One faulty input with the message expected under each field. An empty message means that no
// error may show there, so each case also checks that the sound field is not blamed.
struct RefusedDebtCase
{
    const char* name;
    bool choosesContact;
    QString amount;
    QString contactError;
    QString amountError;
};

class AddDebtDialogRefusesTest : public DebtsScreenTest, public ::testing::WithParamInterface<RefusedDebtCase>
{
};

TEST_P(AddDebtDialogRefusesTest, showsTheReasonNextToTheFieldAndStoresNothing)
{
    const RefusedDebtCase& row = GetParam();
    addContact(QStringLiteral("Omer"), QStringLiteral("customer"));
    auto* screen = open<DebtsScreen>();
    click(screen, QStringLiteral("newDebtButton"));
    KitDialog* form = dialog(screen, QStringLiteral("addDebtDialog"));
    ASSERT_NE(form, nullptr);
    auto* picker = form->findChild<RecordPicker*>(QStringLiteral("debtContactPicker"));
    // The contacts are loaded after the dialog opens; an index set before that would have no row
    // to point at.
    ASSERT_TRUE(testsupport::waitUntil([&] { return picker->count() == 1; }));
    // Set in both cases, so that the test does not depend on what the picker selects by itself.
    picker->setCurrentIndex(row.choosesContact ? 0 : -1);
    form->findChild<QLineEdit*>(QStringLiteral("debtAmountLineEdit"))->setText(row.amount);
    click(form, QStringLiteral("addDebtDialogAcceptButton"));

    EXPECT_EQ(errorUnder(form, QStringLiteral("debtContact")), row.contactError);
    EXPECT_EQ(errorUnder(form, QStringLiteral("debtAmount")), row.amountError);
    // A refusal keeps the dialog open with its input, and nothing reaches the database.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(storedDebts().isEmpty());
}

// Text that is not a number and a number that is not positive have different messages: "12a" is an
// invalid number, while 0 and -5 are invalid amounts.
INSTANTIATE_TEST_SUITE_P(
    Fields,
    AddDebtDialogRefusesTest,
    ::testing::Values(
        RefusedDebtCase {"noContact", false, QStringLiteral("10"), QStringLiteral("مطلوب"), QString()},
        RefusedDebtCase {"emptyAmount", true, QString(), QString(), QStringLiteral("مطلوب")},
        RefusedDebtCase {"letters", true, QStringLiteral("12a"), QString(), QStringLiteral("رقم غير صحيح")},
        RefusedDebtCase {"zero", true, QStringLiteral("0"), QString(), QStringLiteral("مبلغ غير صحيح")},
        RefusedDebtCase {"negative", true, QStringLiteral("-5"), QString(), QStringLiteral("مبلغ غير صحيح")}),
    [](const ::testing::TestParamInfo<RefusedDebtCase>& row) { return std::string(row.param.name); });

TEST_F(DebtsScreenTest, aNewDebtTakesTheTabsTypeAndADoublePressStoresItOnce)
{
    const Contact omer = addContact(QStringLiteral("Omer"), QStringLiteral("customer"));
    auto* screen = open<DebtsScreen>();
    screen->findChild<QTabBar*>(QStringLiteral("debtsTabBar"))->setCurrentIndex(1);
    click(screen, QStringLiteral("newDebtButton"));
    KitDialog* form = dialog(screen, QStringLiteral("addDebtDialog"));
    ASSERT_NE(form, nullptr);
    // The type was not chosen in the dialog: it follows from the payable tab selected before it
    // opened.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("debtTypeComboBox"))->currentData().toString(),
              QStringLiteral("payable"));
    auto* picker = form->findChild<RecordPicker*>(QStringLiteral("debtContactPicker"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return picker->count() == 1; }));
    picker->setCurrentIndex(0);
    form->findChild<QLineEdit*>(QStringLiteral("debtAmountLineEdit"))->setText(QStringLiteral("75.5"));
    auto* save = form->findChild<QPushButton*>(QStringLiteral("addDebtDialogAcceptButton"));
    QTest::mouseClick(save, Qt::LeftButton);
    // Follows at once, with no wait between, so the second press can arrive while the first save
    // is still running.
    QTest::mouseClick(save, Qt::LeftButton);

    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->debts()->rowCount() == 1; }));
    const QList<Debt> stored = storedDebts();
    // The row count of the list could lag behind a second write, so the stored debts are counted
    // as well.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].contactId, omer.id);
    EXPECT_EQ(stored[0].debtType, QStringLiteral("payable"));
    EXPECT_EQ(stored[0].originalAmount, 75.5);
    // The day left as it was keeps the moment the dialog opened.
    EXPECT_EQ(stored[0].debtDate, now());
    EXPECT_FALSE(stored[0].dueDate.has_value());
}

TEST_F(DebtsScreenTest, aQuickContactIsStoredAsAVendorAndOfferedForTheNextDebt)
{
    auto* screen = open<DebtsScreen>();
    click(screen, QStringLiteral("addContactButton"));
    KitDialog* quick = dialog(screen, QStringLiteral("addContactDialog"));
    ASSERT_NE(quick, nullptr);
    // An empty name is refused first, and the same dialog then goes on to accept a name.
    click(quick, QStringLiteral("addContactDialogAcceptButton"));
    EXPECT_EQ(errorUnder(quick, QStringLiteral("quickContactName")), QStringLiteral("مطلوب"));
    quick->findChild<QLineEdit*>(QStringLiteral("quickContactNameLineEdit"))->setText(QStringLiteral("Hassan"));
    click(quick, QStringLiteral("addContactDialogAcceptButton"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !screen->window()->findChild<KitDialog*>(QStringLiteral("addContactDialog")); }));

    auto db = database();
    const QList<Contact> contacts = testsupport::waitForTask(db->get(sql::select(db->contacts())));
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].contactType, QStringLiteral("vendor"));
    // Made as the contacts screen makes one: numbered, and queued in the same shape.
    EXPECT_EQ(contacts[0].code, QStringLiteral("VEN0001"));
    // Created through the repository, to be compared with the one from the dialog: the numbering
    // must go on from VEN0001 to VEN0002.
    const Contact fromContactsScreen = addContact(QStringLiteral("Omer"), QStringLiteral("vendor"));
    const QList<PendingSync> queued = testsupport::waitForTask(
        db->get(sql::select(db->pendingSyncs()).where(QStringLiteral("entity_type = 'contact'")).orderBy("id")));
    ASSERT_EQ(queued.size(), 2);
    EXPECT_EQ(queued[0].entityId, contacts[0].id);
    EXPECT_EQ(queued[0].operation, QStringLiteral("create"));
    const auto keysOf = [](const QString& payload) {
        QStringList keys;
        for (const auto& [key, value] : Json::parse(payload.toStdString()).items())
            keys.append(QString::fromStdString(key));
        return keys;
    };
    // Only the keys are compared, as the values, such as the names, differ between the two
    // contacts.
    EXPECT_EQ(keysOf(queued[0].payload), keysOf(queued[1].payload));
    EXPECT_EQ(fromContactsScreen.code, QStringLiteral("VEN0002"));

    click(screen, QStringLiteral("newDebtButton"));
    KitDialog* form = dialog(screen, QStringLiteral("addDebtDialog"));
    ASSERT_NE(form, nullptr);
    auto* picker = form->findChild<RecordPicker*>(QStringLiteral("debtContactPicker"));
    // Offers both vendors: the one from the quick dialog and the one written straight to the
    // database while the screen was open.
    EXPECT_TRUE(testsupport::waitUntil([&] { return picker->count() == 2 && picker->itemText(0) == "Hassan"; }));
}

TEST_F(DebtsScreenTest, screenshots)
{
    const Contact amna = addContact(QStringLiteral("Amna Osman"), QStringLiteral("customer"));
    const Contact nile = addContact(QStringLiteral("Nile Traders"), QStringLiteral("vendor"));
    const Contact omer = addContact(QStringLiteral("Omer Salih"), QStringLiteral("both"));
    addDebt(amna, QStringLiteral("receivable"), 1500.0, now().addDays(-10));
    const Debt paid = addDebt(omer, QStringLiteral("receivable"), 320.0, now().addDays(-5));
    addDebt(omer, QStringLiteral("receivable"), 90.25, now().addDays(-1));
    addDebt(nile, QStringLiteral("payable"), 4200.0, now().addDays(-2));
    DebtRepository debts(*database());
    // Pays the whole 320.00 before the screen opens, so that the first load already shows a
    // settled debt among the open ones.
    testsupport::waitForTask(debts.recordPayment(
        {.debtId = paid.id, .amount = 320.0, .paymentMethod = QStringLiteral("cash"), .paymentDate = now()}));
    auto* screen = open<DebtsScreen>();
    // Three receivable debts, the paid one included; the payable debt belongs to the other tab and
    // is not counted.
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->debts()->rowCount() == 3; }));
    const QStringList files = saveScreenshots(QStringLiteral("debts"));
    EXPECT_EQ(files.size(), 2);
}

} // namespace
} // namespace ledrovo
