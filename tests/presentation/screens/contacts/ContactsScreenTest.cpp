/*
 * Drives the contacts screen over the fixture's database and checks its rows, count labels,
 * balances and selection. The base fixture stores the contacts in its constructor, so they exist
 * before a test opens the screen. Writes go through repositories and are waited for. The screen
 * then catches up on its own, so a test polls names() or a label until the expected state arrives
 * and reads the other cells and labels after that. The count label and the rows arrive separately,
 * so waiting for one says nothing about the other.
 */
#include "presentation/screens/contacts/ContactsScreen.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "kit/DataTableView.h"
#include "kit/DesktopToolbar.h"
#include "kit/ListPage.h"
#include "platform/text/BidiText.h"
#include "presentation/screens/TypedText.h"
#include "providers/invoices/InvoiceProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace ledrovo
{
namespace
{

// Five contacts of every kind; the inactive one is in no tab, the one of type "both" in all three.
class ContactsScreenTest : public testsupport::ScreenFixture
{
protected:
    // Leaves four stored contacts, three of them active, and one receivable of 1234.5 on the
    // contact of type "both". The expected counts and row numbers in the tests rest on these, so a
    // change here moves them all.
    ContactsScreenTest()
    {
        add(QStringLiteral("customer"), QStringLiteral("Amna Osman"), QStringLiteral("0912111222"), {});
        add(QStringLiteral("vendor"), QStringLiteral("NILE TRADERS"), QStringLiteral("0183555000"), {});
        const Contact both
            = add(QStringLiteral("both"), QStringLiteral("Omer Salih"), {}, QStringLiteral("0999888777"));
        // Stored like the others and then toggled off. Its name also contains "Amna", so the
        // search for "AMNA" would list two rows if inactive contacts got through.
        const Contact sleeping = add(QStringLiteral("customer"), QStringLiteral("Old Amna"), {}, {});
        ContactRepository contacts(*database());
        testsupport::waitForTask(contacts.toggleActive(sleeping.id));
        DebtRepository debts(*database());
        testsupport::waitForTask(debts.createDebt({.tenantId = tenantId(),
                                                   .contactId = both.id,
                                                   .debtType = QStringLiteral("receivable"),
                                                   .amount = 1234.5,
                                                   .debtDate = now()}));
    }

    // An empty phone or mobile is stored as no value rather than as an empty string. The task is
    // waited for, so the returned contact already has the id that later writes refer to.
    Contact add(const QString& type, const QString& name, const QString& phone, const QString& mobile)
    {
        ContactRepository contacts(*database());
        return testsupport::waitForTask(
            contacts.createContact({.tenantId = tenantId(),
                                    .contactType = type,
                                    .name = name,
                                    .phone = phone.isEmpty() ? std::nullopt : std::optional<QString>(phone),
                                    .mobile = mobile.isEmpty() ? std::nullopt : std::optional<QString>(mobile)}));
    }

    // The names shown once the rows of the latest tab and search have arrived; nothing matches while they are read.
    static QStringList names(ContactsScreen* screen)
    {
        // The placeholder keeps a list that is still loading from being taken for an empty one.
        // Without it, a case that expects no rows would pass before the search had been answered.
        if (screen->contacts()->isLoading())
            return {QStringLiteral("(reading)")};
        QStringList shown;
        for (const ContactWithBalance& row : screen->contacts()->records())
            shown.append(row.contact.name);
        return shown;
    }

    // The label must already exist under this object name, as the lookup result is used directly.
    static QString label(ContactsScreen* screen, const QString& name)
    {
        return screen->findChild<QLabel*>(name)->text();
    }

    // Waits until the tab's list has arrived.
    static void waitForRows(ContactsScreen* screen)
    {
        // The count label begins with a dot until its count is there. A failed ASSERT ends this
        // helper and not the calling test, which goes on to its own checks.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !label(screen, QStringLiteral("contactsCountLabel")).startsWith('.'); }));
    }
};

// One run of the filter test: a tab, a search typed into it, and what the screen must then show.
struct FilterCase
{
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    // Index into the tab bar and also into tabNames in the test: 0 is all, 1 customers, 2 vendors.
    int tab;
    QString search;
    // Compared as an ordered list, so it must hold the names in the order of the rows, by name.
    QStringList shown;
    // The tab's contacts before the search.
    int counted;
};

class ContactsFilterTest : public ContactsScreenTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(ContactsFilterTest, listsTheTabsContactsThatMatchTheSearch)
{
    const FilterCase& row = GetParam();
    auto* screen = open<ContactsScreen>();
    // Attached before the tab and the search change, so it checks the model through those updates
    // too. In Fatal mode a broken model rule aborts the run at the point where it happens.
    QAbstractItemModelTester tester(screen->contacts(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    screen->findChild<QTabBar*>(QStringLiteral("contactsTabBar"))->setCurrentIndex(row.tab);
    // An empty search types no keys, which leaves the tab's whole list in place.
    QTest::keyClicks(screen->findChild<QLineEdit*>(QStringLiteral("contactsSearchLineEdit")), row.search);
    waitForRows(screen);
    // The count label does not wait for the search, so the rows need a wait of their own. On
    // failure the message lists the names that were there, or "(reading)".
    ASSERT_TRUE(testsupport::waitUntil([&] { return names(screen) == row.shown; }))
        << names(screen).join(',').toStdString();
    // The search does not lower this figure: "AMNA" on the customers tab lists one name while the
    // label still says 2.
    EXPECT_EQ(label(screen, QStringLiteral("contactsCountLabel")),
              QString::number(row.counted) + QStringLiteral(" جهة اتصال"));
    const QStringList tabNames {QStringLiteral("الكل"), QStringLiteral("عملاء"), QStringLiteral("موردين")};
    EXPECT_EQ(label(screen, QStringLiteral("contactsFilterLabel")), tabNames[row.tab]);
    // The counts stay the business's whatever the tab or the search: four contacts, three active.
    EXPECT_EQ(label(screen, QStringLiteral("totalStatLabel")), QStringLiteral("4"));
    // Four stored less the one toggled off in the constructor.
    EXPECT_EQ(label(screen, QStringLiteral("activeStatLabel")), QStringLiteral("3"));
    const bool isEmpty = row.shown.isEmpty();
    // The empty text has to be hidden when there are rows as well as shown when there are none, so
    // both directions are checked in each case.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageEmptyLabel"))->isVisible(), isEmpty);
    if (isEmpty) {
        EXPECT_EQ(label(screen, QStringLiteral("pageEmptyLabel")), QStringLiteral("لا توجد جهات اتصال"));
    }
}

// The searches cover both directions of letter case, a match inside a number ("9998" lies within
// 0999888777), a name that exists but belongs to another tab ("nile" among customers), and a word
// that matches nothing.
INSTANTIATE_TEST_SUITE_P(
    TabsAndSearches,
    ContactsFilterTest,
    ::testing::Values(FilterCase {"allNoSearch", 0, QString(), {"Amna Osman", "NILE TRADERS", "Omer Salih"}, 3},
                      FilterCase {"customersHaveBoth", 1, QString(), {"Amna Osman", "Omer Salih"}, 2},
                      FilterCase {"vendorsHaveBoth", 2, QString(), {"NILE TRADERS", "Omer Salih"}, 2},
                      FilterCase {"allBySmallLetters", 0, QStringLiteral("nile"), {"NILE TRADERS"}, 3},
                      FilterCase {"customersByCapitals", 1, QStringLiteral("AMNA"), {"Amna Osman"}, 2},
                      FilterCase {"vendorsByMobile", 2, QStringLiteral("9998"), {"Omer Salih"}, 2},
                      FilterCase {"customersSearchOfAVendor", 1, QStringLiteral("nile"), {}, 2},
                      FilterCase {"allNothingMatches", 0, QStringLiteral("khartoum"), {}, 3}),
    [](const ::testing::TestParamInfo<FilterCase>& row) { return std::string(row.param.name); });

TEST_F(ContactsScreenTest, theTableShowsPhonesTypesAndBalancesAsTheContactHasThem)
{
    auto* screen = open<ContactsScreen>();
    waitForRows(screen);
    // The count comes from its own query: the rows may still be on their way.
    ASSERT_TRUE(testsupport::waitUntil([&] { return names(screen).size() == 3; }))
        << names(screen).join(',').toStdString();
    // Rows are in name order, so row 0 is Amna, row 1 NILE TRADERS and row 2 Omer.
    RecordTableModel<ContactWithBalance>* rows = screen->contacts();
    // Omer has no phone, only a mobile, and is owed 1234.5 on a receivable debt.
    EXPECT_EQ(rows->index(2, 3).data().toString(), BidiText::leftToRight(QStringLiteral("0999888777")));
    // The type "both" is shown as customer and vendor together.
    EXPECT_EQ(rows->index(2, 2).data().toString(), QStringLiteral("عميل ومورد"));
    EXPECT_EQ(rows->index(2, 4).data().toString(), QStringLiteral("1234.50 ج.س"));
    // A receivable fills column 4 and leaves column 5 at a dash. Amna, without debts, has the dash
    // in column 4 too.
    EXPECT_EQ(rows->index(2, 5).data().toString(), QStringLiteral("-"));
    EXPECT_EQ(rows->index(0, 4).data().toString(), QStringLiteral("-"));
    // add() passes no code, so the prefix shows that a customer gets one without being given it.
    EXPECT_TRUE(rows->index(0, 0).data().toString().startsWith(QStringLiteral("CUS")));
}

TEST_F(ContactsScreenTest, aBalanceInDollarsStaysApartFromThePounds)
{
    const Contact khalid = add(QStringLiteral("customer"), QStringLiteral("Khalid"), QStringLiteral("0911000111"), {});
    DebtRepository debts(*database());
    testsupport::waitForTask(debts.createDebt({.tenantId = tenantId(),
                                               .contactId = khalid.id,
                                               .debtType = QStringLiteral("receivable"),
                                               .amount = 600,
                                               .debtDate = now()}));
    // With a rate on record a conversion would be possible: 10 dollars at 2600 would be 26000
    // pounds. The expected text still keeps the dollars as they are.
    recordRate(QStringLiteral("USD"), QStringLiteral("SDG"), 2600, now());
    const InvoicePostingRequest sale {
        .tenantId = tenantId(),
        .contactId = khalid.id,
        .invoiceDate = now(),
        .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = 10}},
        .currency = QStringLiteral("USD")};
    testsupport::waitForTask(container().read(invoiceServiceProvider)->createSalesInvoice(sale));

    auto* screen = open<ContactsScreen>();
    waitForRows(screen);
    ASSERT_TRUE(testsupport::waitUntil([&] { return names(screen).contains(QStringLiteral("Khalid")); }));
    RecordTableModel<ContactWithBalance>* rows = screen->contacts();
    // Looked up by name, since the new contact sorts in between the fixture's own and shifts the
    // rows after it.
    const int row = int(names(screen).indexOf(QStringLiteral("Khalid")));
    // Not 610 of anything: 600 pounds and 10 dollars, each with its own currency.
    EXPECT_EQ(rows->index(row, 4).data().toString(), QStringLiteral("600.00 ج.س · 10.00 USD"));
    EXPECT_EQ(rows->index(row, 5).data().toString(), QStringLiteral("-"));
    saveScreenshots(QStringLiteral("contacts-currencies"));
}

TEST_F(ContactsScreenTest, aResizeKeepsTheTabAndTheSearch)
{
    auto* screen = open<ContactsScreen>();
    screen->findChild<QTabBar*>(QStringLiteral("contactsTabBar"))->setCurrentIndex(2);
    QTest::keyClicks(screen->findChild<QLineEdit*>(QStringLiteral("contactsSearchLineEdit")), QStringLiteral("omer"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return names(screen) == QStringList {"Omer Salih"}; }));
    resizeTo(mobileSize);
    EXPECT_EQ(screen->tabIndex(), 2);
    EXPECT_EQ(screen->searchText(), QStringLiteral("omer"));
    // Read without a wait on purpose: had the resize sent the list back to loading, names() would
    // give "(reading)" and fail here.
    EXPECT_EQ(names(screen), QStringList {"Omer Salih"});
    // The narrow width swaps the table for the list, and exactly one of the two may be visible.
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("contactsList"))->isVisible());
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("contactsTable"))->isVisible());
}

TEST_F(ContactsScreenTest, theToolbarSearchFieldHasTheHeightOfItsText)
{
    auto* screen = open<ContactsScreen>();
    const auto* search = screen->findChild<QLineEdit*>(QStringLiteral("contactsSearchLineEdit"));
    // Checked first because the height of a field that is not shown says nothing about the layout.
    ASSERT_TRUE(search->isVisible());
    // Squeezed below its own height, the field cuts its text and placeholder in half; the bar's height is all it
    // may take.
    EXPECT_GE(search->height(), std::min(search->sizeHint().height(), DesktopToolbar::barHeightPixels));
}

TEST_F(ContactsScreenTest, aContactAddedElsewhereShowsWithoutARefresh)
{
    auto* screen = open<ContactsScreen>();
    waitForRows(screen);
    // Written through a separate repository on the same database, with no call to the screen, so
    // the row can appear only if the screen follows the data.
    add(QStringLiteral("vendor"), QStringLiteral("Zain Stores"), QStringLiteral("0155"), {});
    EXPECT_TRUE(testsupport::waitUntil([&] { return names(screen).contains(QStringLiteral("Zain Stores")); }));
    // The counts follow too (and no read is left running when the test ends).
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return label(screen, QStringLiteral("totalStatLabel")) == QStringLiteral("5"); }));
}

TEST_F(ContactsScreenTest, aContactEditedElsewhereKeepsTheRowTheUserIsOnAcrossWidthsWithoutAReset)
{
    auto* screen = open<ContactsScreen>();
    waitForRows(screen);
    ASSERT_TRUE(testsupport::waitUntil([&] { return names(screen).size() == 3; }));
    // Set up after the first rows have arrived, so that their loading is not counted. A reset
    // would make the view drop its current row and selection.
    QSignalSpy resets(screen->contacts(), &QAbstractItemModel::modelReset);
    auto* table = screen->findChild<DataTableView*>(QStringLiteral("contactsTable"))->tableView();
    table->setCurrentIndex(table->model()->index(1, 0));
    // The id is kept because the name is about to change and could not identify the row
    // afterwards.
    const QString chosenId = screen->contacts()->record(1).contact.id;

    resizeTo(mobileSize);
    ContactRepository contacts(*database());
    // The new name still sorts between Amna and Omer, so the contact stays at row 1 and the checks
    // below can use the same number.
    testsupport::waitForTask(contacts.updateContact({.id = chosenId, .name = QStringLiteral("NILE TRADING")}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return names(screen).contains(QStringLiteral("NILE TRADING")); }));
    resizeTo(desktopSize);

    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(screen->page()->currentRow(), 1);
    EXPECT_EQ(screen->contacts()->record(1).contact.id, chosenId);
    // The table was hidden while the edit came in, so this shows that its selection lasted through
    // both resizes and the update.
    EXPECT_TRUE(table->selectionModel()->isRowSelected(1, {}));
}

class ContactsListTypedTextTest : public ContactsScreenTest, public ::testing::WithParamInterface<testing::TypedText>
{
};

// The list shows the name as typed in its row at both widths (the table and the tiles draw their cells as plain
// text), and the phone left to right: "+249 912 345 678", not "678 345 912 249+".
TEST_P(ContactsListTypedTextTest, showsTheNameAsTypedAndThePhoneLeftToRight)
{
    const QString typed = GetParam().text;
    const QString phone = QStringLiteral("+249 912 345 678");
    // Gives the typed contact other rows around it, so its position is not known beforehand.
    seed({.contacts = 12});
    const Contact added = add(QStringLiteral("customer"), typed, phone, {});
    auto* screen = open<ContactsScreen>();
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        ASSERT_TRUE(testsupport::waitUntil([&] { return names(screen).contains(typed); }));
        RecordTableModel<ContactWithBalance>* rows = screen->contacts();
        int row = 0;
        // The wait above has to succeed first, as the loop ends only at the added contact's id.
        // The id is used because a name alone need not be unique.
        while (rows->record(row).contact.id != added.id)
            ++row;
        const auto shown
            = [&](ContactColumn column) { return rows->index(row, columnIndex(column)).data().toString(); };
        EXPECT_EQ(shown(ContactColumn::Name), typed);
        EXPECT_EQ(shown(ContactColumn::Phone), BidiText::leftToRight(phone));
        EXPECT_EQ(shown(ContactColumn::TileLine), BidiText::leftToRight(phone) + QStringLiteral(" · عميل"));
        // A QLabel left on automatic format would render a name that looks like markup instead of
        // showing its characters.
        for (const QLabel* label : testing::labelsHolding(screen, typed))
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
    saveScreenshots(QStringLiteral("contacts-typed-") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Names,
                         ContactsListTypedTextTest,
                         ::testing::ValuesIn(testing::typedTexts()),
                         testing::typedTextName);

TEST_F(ContactsScreenTest, screenshots)
{
    seed({.contacts = 12});
    auto* screen = open<ContactsScreen>();
    // Twelve seeded contacts and the fixture's three active ones; the inactive one is not among
    // the rows.
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->contacts()->rowCount() == 15; }));
    EXPECT_EQ(saveScreenshots(QStringLiteral("contacts")).size(), 2);
}

} // namespace
} // namespace ledrovo
