/*
 * Drives the contact form through its widgets, as a user would, and then reads the contacts table
 * to see what was really stored. Widgets are found by object name, so a field's prefix leads to
 * both its editor and its error label. Saving and loading run as tasks, so the tests wait for a
 * message, a loaded flag or a changed row before they check results. The base fixture opens the
 * form alone; the leaving tests put it on a router above a home page, so that closing it has
 * somewhere to go.
 */
#include "presentation/screens/contacts/ContactFormScreen.h"

#include "data/database/AppDatabase.h"
#include "data/errors/ErrorMessages.h"
#include "data/repositories/ContactRepository.h"
#include "gui/router/RouterView.h"
#include "gui/ui/SnackBarMessenger.h"
#include "presentation/screens/Keyboard.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace ledrovo
{
namespace
{

class ContactFormScreenTest : public testsupport::ScreenFixture
{
protected:
    // Without an id the form starts a new contact, with one it edits that contact. Loading is not
    // awaited here, so a caller that edits must wait for isLoaded() before it reads or changes
    // fields.
    ContactFormScreen* openForm(std::optional<QString> id = std::nullopt)
    {
        auto* screen = new ContactFormScreen(container(), router(), std::move(id));
        show(screen, desktopSize);
        return screen;
    }

    // Reads the whole table past the form, blocking until the query is done, so a check sees the
    // stored rows and not the form's own state.
    QList<Contact> stored()
    {
        auto db = database();
        return testsupport::waitForTask(db->get(sql::select(db->contacts())));
    }

    // Takes the field's prefix: "contactName" leads to "contactNameLineEdit". The text is replaced
    // in one step, without key events or focus, so tests about typing or focus use QTest keys
    // instead. The field must exist, as the result of the search is used unchecked.
    static void type(QWidget* screen, const char* field, const QString& text)
    {
        screen->findChild<QLineEdit*>(QString::fromLatin1(field) + QStringLiteral("LineEdit"))->setText(text);
    }
};

TEST_F(ContactFormScreenTest, aNewContactNeedsANameAndADoublePressStoresItOnce)
{
    auto* screen = openForm();
    auto* save = screen->findChild<QPushButton*>(QStringLiteral("contactSaveButton"));
    // A name of blanks alone counts as missing.
    type(screen, "contactName", QStringLiteral("   "));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("contactNameErrorLabel"))->text(),
              QStringLiteral("الاسم مطلوب"));
    EXPECT_TRUE(stored().isEmpty());

    type(screen, "contactName", QStringLiteral("Nile Traders"));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("vendorTypeButton")), Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    // Nothing is awaited between the two presses, so the second can come while the first save is
    // still under way. The single row expected below shows that it stores nothing more.
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return messenger().currentText() == QStringLiteral("تم إضافة جهة الاتصال"); }));
    const QList<Contact> contacts = stored();
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].name, QStringLiteral("Nile Traders"));
    EXPECT_EQ(contacts[0].contactType, QStringLiteral("vendor"));
    // No code was typed, yet the stored contact has one, while the untouched city is stored as no
    // value.
    EXPECT_TRUE(contacts[0].code.has_value());
    EXPECT_FALSE(contacts[0].city.has_value());
    saveScreenshots(QStringLiteral("contact-form"));
}

// Tab goes from the kind down through the fields in the order the form reads; the kind is visited once (at its
// chosen button), before the name, and an Arabic name typed after Tab from the name lands in its field and leaves the
// kind as it was.
TEST_F(ContactFormScreenTest, tabFollowsTheReadingOrderAndTypingKeepsTheKind)
{
    auto* screen = openForm();
    // Keyboard focus only takes effect in the active window, and both the walk and the typing
    // below depend on it.
    QApplication::setActiveWindow(&window());
    auto* customer = screen->findChild<QPushButton*>(QStringLiteral("customerTypeButton"));
    // The walk starts at the customer button, the chosen kind of a new form.
    customer->setFocus(Qt::TabFocusReason);
    const QStringList stops = testing::tabStops();
    EXPECT_TRUE(testing::comeInOrder(stops,
                                     {QStringLiteral("customerTypeButton"),
                                      QStringLiteral("contactNameLineEdit"),
                                      QStringLiteral("contactNameArLineEdit"),
                                      QStringLiteral("contactCodeLineEdit"),
                                      QStringLiteral("contactPhoneLineEdit"),
                                      QStringLiteral("contactEmailLineEdit"),
                                      QStringLiteral("contactAddressLineEdit"),
                                      QStringLiteral("contactNotesLineEdit"),
                                      QStringLiteral("contactSaveButton")}))
        << stops.join(QStringLiteral(", ")).toStdString();
    // Counted apart from the order, since the kind must not become a stop a second time further
    // round.
    EXPECT_EQ(stops.count(QStringLiteral("customerTypeButton")), 1) << stops.join(QStringLiteral(", ")).toStdString();

    auto* name = screen->findChild<QLineEdit*>(QStringLiteral("contactNameLineEdit"));
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral("Nile Traders"));
    // From here the keys go to whatever holds the focus, not to a named field, so the Arabic name
    // arrives in its field only if Tab really moved there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    testing::typeIntoFocus(QStringLiteral("شركة النيل"));
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("contactNameArLineEdit"))->text(),
              QStringLiteral("شركة النيل"));
    // Letters that reached the kind buttons instead could have changed the choice.
    EXPECT_EQ(screen->draft().contactType, QStringLiteral("customer"));
}

// Follows one contact through two saves on the same screen and a reopening: changed fields are
// stored, emptied ones are cleared, and the payment term, never touched, survives all of it.
TEST_F(ContactFormScreenTest, anEditLoadsTheContactAndStoresItsChanges)
{
    ContactRepository contacts(*database());
    // The city is there to be cleared and the payment term to be kept, so both need a value
    // beforehand.
    const Contact omer = testsupport::waitForTask(contacts.createContact({.tenantId = tenantId(),
                                                                          .contactType = QStringLiteral("customer"),
                                                                          .name = QStringLiteral("Omer"),
                                                                          .city = QStringLiteral("Khartoum"),
                                                                          .paymentTermDays = 30}));
    auto* screen = openForm(omer.id);
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->isLoaded(); }));
    // The draft holds the number as text, whereas the stored contact holds the integer 30.
    EXPECT_EQ(screen->draft().paymentTermDays, QStringLiteral("30"));
    // Narrow, the payment term is not shown but kept.
    resizeTo(mobileSize);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("bothTypeButton")), Qt::LeftButton);
    type(screen, "contactCity", QString());
    type(screen, "contactPhone", QStringLiteral("0912"));
    // The click toggles the switch, so the contact, active until now, is stored as inactive.
    screen->findChild<QAbstractButton*>(QStringLiteral("contactActiveSwitch"))->click();
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("contactSaveButton")), Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return messenger().currentText() == QStringLiteral("تم تحديث جهة الاتصال"); }));

    // value(0) gives a default contact if the table is empty, so the checks below fail instead of
    // reading out of range.
    const Contact after = stored().value(0);
    EXPECT_EQ(after.contactType, QStringLiteral("both"));
    EXPECT_EQ(after.phone, QStringLiteral("0912"));
    EXPECT_FALSE(after.isActive);
    EXPECT_EQ(after.paymentTermDays, 30);
    // An emptied field is cleared, and stays empty when the form opens again.
    EXPECT_EQ(after.city, std::nullopt);
    type(screen, "contactPhone", QString());
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("contactSaveButton")), Qt::LeftButton);
    // Polls the row and not the message, because the messenger may still show the text of the
    // first save.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !stored().value(0).phone.has_value(); }));
    // A second screen loads from the database, so what it shows cannot be left over from the first
    // form's fields.
    auto* reopened = openForm(omer.id);
    ASSERT_TRUE(testsupport::waitUntil([&] { return reopened->isLoaded(); }));
    EXPECT_EQ(reopened->draft().phone, QString());
    EXPECT_EQ(reopened->draft().paymentTermDays, QStringLiteral("30")) << "an untouched field stays";
}

// One field with its length limit, and whether the excess comes by pasting or by typing.
struct HeldFieldCase
{
    const char* name;
    // The object name without its "LineEdit" ending.
    const char* field;
    // The label the sentence names.
    const char* label;
    int limit;
    // Pasted into the empty field, or, when zero, one letter typed into a full one.
    int pasted;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class ContactFormHeldLength : public ContactFormScreenTest, public ::testing::WithParamInterface<HeldFieldCase>
{
};

// A text field keeps its column's limit while typing and pasting, and says so naming the field; what fits stays.
TEST_P(ContactFormHeldLength, keepsTheLimitAndNamesTheField)
{
    const HeldFieldCase& row = GetParam();
    auto* screen = openForm();
    auto* edit = screen->findChild<QLineEdit*>(QString::fromLatin1(row.field) + QStringLiteral("LineEdit"));
    ASSERT_TRUE(edit);
    edit->setFocus();
    if (row.pasted > 0) {
        // U+0645 is one QChar but two bytes in UTF-8, so 255 of them take 510 bytes. A limit
        // counted in bytes would cut the text too early and fail the comparison below.
        QGuiApplication::clipboard()->setText(QString(row.pasted, QChar(0x0645)));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Fills the field exactly to its limit, so the next letter is the first one too many.
        edit->setText(QString(row.limit, QChar(0x0645)));
        QTest::keyClick(edit, Qt::Key_End);
        // A letter unlike the filler: had it pushed out or replaced another, the length would
        // still be right but the text would differ.
        QTest::keyClicks(edit, QStringLiteral("b"));
    }
    // Holds for both ways in: of 21 pasted letters the phone keeps 20, and a full code of 20
    // ignores the typed one.
    EXPECT_EQ(edit->text(), QString(row.limit, QChar(0x0645)));
    EXPECT_EQ(messenger().currentText(),
              QStringLiteral("«%1» يتسع لـ %2 حرفاً على الأكثر، ولم يُضف ما زاد عن ذلك.")
                  .arg(QString::fromUtf8(row.label))
                  .arg(row.limit));
}

// The pasted lengths go from one past the limit (21 for 20, 2001 for 2000) to far beyond it (5000
// for 255). A last value of 0 selects the typing branch.
INSTANTIATE_TEST_SUITE_P(Fields,
                         ContactFormHeldLength,
                         ::testing::Values(HeldFieldCase {"namePasted", "contactName", "الاسم", 255, 300},
                                           HeldFieldCase {"nameTyped", "contactName", "الاسم", 255, 0},
                                           HeldFieldCase {"phonePasted", "contactPhone", "الهاتف", 20, 21},
                                           HeldFieldCase {"codeTyped", "contactCode", "الكود", 20, 0},
                                           HeldFieldCase {
                                               "emailPasted", "contactEmail", "البريد الإلكتروني", 255, 5000},
                                           HeldFieldCase {"taxNumberTyped", "contactTaxNumber", "الرقم الضريبي", 50, 0},
                                           HeldFieldCase {"notesPasted", "contactNotes", "ملاحظات", 2000, 2001}),
                         [](const auto& row) { return std::string(row.param.name); });

// A text the form must refuse on saving, and the message expected for it.
struct RefusedFieldCase
{
    const char* name;
    // The prefix shared by the field's "LineEdit" and its "ErrorLabel".
    const char* field;
    QString typed;
    const char* message;
};

class ContactFormRefusals : public ContactFormScreenTest, public ::testing::WithParamInterface<RefusedFieldCase>
{
};

// Each refusal is shown in Arabic under its own field, nothing is written, and the typed text stays to be mended.
TEST_P(ContactFormRefusals, showTheMessageUnderTheFieldAndStoreNothing)
{
    const RefusedFieldCase& row = GetParam();
    auto* screen = openForm();
    // A valid name, so that the refusal can only come from the field under test.
    type(screen, "contactName", QStringLiteral("Nile Traders"));
    type(screen, row.field, row.typed);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("contactSaveButton")), Qt::LeftButton);
    const auto* error = screen->findChild<QLabel*>(QString::fromLatin1(row.field) + QStringLiteral("ErrorLabel"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QString::fromUtf8(row.message));
    // isVisible() stays true for a label scrolled out of sight, which is why its place is checked
    // separately below.
    EXPECT_TRUE(error->isVisible());
    // Scrolled into view, however far down the form the field lies.
    const auto* scrolling = screen->findChild<QScrollArea*>();
    ASSERT_TRUE(scrolling);
    // The label's rectangle in the viewport's coordinates. contains() demands the whole of it, so
    // a message cut off at the edge fails too.
    const QRect shown(error->mapTo(scrolling->viewport(), QPoint(0, 0)), error->size());
    EXPECT_TRUE(scrolling->viewport()->rect().contains(shown)) << row.field;
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(screen->findChild<QLineEdit*>(QString::fromLatin1(row.field) + QStringLiteral("LineEdit"))->text(),
              row.typed);
    // The refusal is told under the field alone, without a snack bar message as well.
    EXPECT_TRUE(messenger().currentText().isEmpty()) << qPrintable(messenger().currentText());
    // The name is a char pointer, so it is wrapped in std::string to compare the text and not the
    // address. One row is enough for the screenshots.
    if (std::string(row.name) == "creditLimitOfTwentyDigits")
        saveScreenshots(QStringLiteral("contact-form-refused-amount"));
}

// Each row breaks a different rule: over the maximum of 10^12, not a number at all, below zero,
// and a readable number that is not a whole count of days.
INSTANTIATE_TEST_SUITE_P(
    Fields,
    ContactFormRefusals,
    ::testing::Values(
        RefusedFieldCase {"creditLimitOfTwentyDigits",
                          "contactCreditLimit",
                          QStringLiteral("12345678901234567890"),
                          "حد الائتمان: المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"},
        RefusedFieldCase {"creditLimitNotANumber",
                          "contactCreditLimit",
                          QStringLiteral("abc"),
                          "حد الائتمان: رقم غير مقروء، اكتبه بالأرقام و\".\" للكسور (مثل 12.5)"},
        RefusedFieldCase {
            "negativeCreditLimit", "contactCreditLimit", QStringLiteral("-500"), "حد الائتمان لا يكون سالباً"},
        RefusedFieldCase {
            "paymentTermNotWhole", "contactPaymentTerm", QStringLiteral("30.5"), "الرجاء إدخال عدد أيام صحيح"}),
    [](const ::testing::TestParamInfo<RefusedFieldCase>& row) { return std::string(row.param.name); });

// The Arabic thousands separator is dropped and the Arabic decimal separator read as a point, so
// "١٬٢٣٤٫٥" becomes 1234.5. That value is exact in binary, so plain equality is enough.
TEST_F(ContactFormScreenTest, arabicDigitsAndSeparatorsAreStoredAsTheirNumbers)
{
    auto* screen = openForm();
    type(screen, "contactName", QStringLiteral("مؤسسة النيل"));
    type(screen, "contactCreditLimit", QStringLiteral("١٬٢٣٤٫٥"));
    type(screen, "contactPaymentTerm", QStringLiteral("٣٠"));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("contactSaveButton")), Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return messenger().currentText() == QStringLiteral("تم إضافة جهة الاتصال"); }));
    const QList<Contact> contacts = stored();
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].creditLimit, 1234.5);
    EXPECT_EQ(contacts[0].paymentTermDays, 30);
}

// Past the form, the repository holds the same limits; its refusal reaches the user as a short Arabic sentence,
// never as the record it refused.
TEST_F(ContactFormScreenTest, theRepositoryRefusesWhatTheFormWouldAndStoresNothing)
{
    ContactRepository contacts(*database());
    // Runs the write to its end and returns the exception's own text with the sentence meant for
    // the user. A write that succeeds gives two empty strings, which fail the expectations below.
    const auto refusal = [](QCoro::Task<Contact> write) -> std::pair<QString, QString> {
        try {
            testsupport::waitForTask(std::move(write));
        } catch (const std::exception& error) {
            return {QString::fromUtf8(error.what()), ErrorMessages::forUser(error)};
        }
        return {};
    };
    // One letter past the limit of 255.
    const auto [nameLogged, nameShown] = refusal(contacts.createContact(
        {.tenantId = tenantId(), .contactType = QStringLiteral("customer"), .name = QString(256, QChar(0x0645))}));
    EXPECT_TRUE(nameLogged.contains(QStringLiteral("name: Must at most be 255 characters long.")));
    EXPECT_EQ(nameShown, QStringLiteral("النص المدخل أطول من المسموح به"));
    const auto [limitLogged, limitShown] = refusal(contacts.createContact({.tenantId = tenantId(),
                                                                           .contactType = QStringLiteral("customer"),
                                                                           .name = QStringLiteral("Omer"),
                                                                           .creditLimit = 1e20}));
    // 1e20 lies far above the bound of 10^12.
    EXPECT_EQ(limitLogged, QStringLiteral("Credit limit must be between -10^12 and 10^12"));
    EXPECT_TRUE(stored().isEmpty());
}

// The form as the program opens it: pushed over a list, left by Escape.
class ContactFormLeavingTest : public ContactFormScreenTest
{
protected:
    // Home must be in place before the form is pushed, as it is the page that leaving returns to.
    // The view is shown and its window active before either step, since the tests send their keys
    // to that window.
    void SetUp() override
    {
        _formRouter = std::make_unique<Router>(
            RouteTable {{{QStringLiteral("/"),
                          QStringLiteral("home"),
                          [](const RouteState&, QWidget* parent) { return new QWidget(parent); }},
                         {QStringLiteral("/contacts/new"),
                          QStringLiteral("contact-new"),
                          [this](const RouteState&, QWidget*) {
                              // The router is looked up when the route is built, by which time
                              // _formRouter has been assigned. The form gets this router and not
                              // the fixture's, so leaving acts on the pages above.
                              return new ContactFormScreen(container(), *_formRouter, std::nullopt);
                          }}},
                        {}});
        auto* view = new RouterView(*_formRouter);
        show(view, desktopSize);
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        _formRouter->go(QStringLiteral("/"));
        _pushed = _formRouter->push(QStringLiteral("/contacts/new"));
        _form = window().findChild<ContactFormScreen*>();
        ASSERT_TRUE(_form);
    }

    // Gives the route's name, such as "contact-new", not its path.
    QString currentPage() const { return _formRouter->currentState().name; }

    std::unique_ptr<Router> _formRouter;
    // The task of the push, kept for the whole test. Declared after the router, it is destroyed
    // before it.
    QCoro::Task<QVariant> _pushed;
    // Found in the window and not owned here; the tests leave it alone once its page is gone.
    ContactFormScreen* _form = nullptr;
};

// Escape is pressed twice on the same typed name: the first question is answered by staying, the
// second by discarding.
TEST_F(ContactFormLeavingTest, escapeOnAFormWithATypedNameAsksBeforeDiscardingIt)
{
    auto* name = _form->findChild<QLineEdit*>(QStringLiteral("contactNameLineEdit"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Nile Traders"));

    // Sent to the window and not to the field, so Qt delivers it as it would a real key press.
    QTest::keyClick(window().windowHandle(), Qt::Key_Escape);
    QPushButton* keepEditing = nullptr;
    // The question may appear only after a while, so the button is looked up again on each pass
    // until it exists and is visible.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return (keepEditing = window().findChild<QPushButton*>(QStringLiteral("discardChangesCancelButton")))
            && keepEditing->isVisible();
    }));
    EXPECT_EQ(window().findChild<QLabel*>(QStringLiteral("dialogTitleLabel"))->text(),
              QStringLiteral("تجاهل التغييرات؟"));
    keepEditing->click();
    // The first dialog must be gone before Escape is pressed again, or the key could reach it
    // instead of the form.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window().findChild<QDialog*>(); }));
    EXPECT_EQ(currentPage(), QStringLiteral("contact-new"));
    EXPECT_EQ(name->text(), QStringLiteral("Nile Traders"));

    // Staying did not settle the matter: the name still counts as unsaved and the question comes
    // again.
    QTest::keyClick(window().windowHandle(), Qt::Key_Escape);
    QPushButton* discard = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return (discard = window().findChild<QPushButton*>(QStringLiteral("discardChangesConfirmButton")))
            && discard->isVisible();
    }));
    discard->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return currentPage() == QStringLiteral("home"); }));
    EXPECT_TRUE(stored().isEmpty());
}

// What counts is the content, not whether a key was pressed: "N" followed by Backspace leaves the
// name as it began, so there is nothing to ask about.
TEST_F(ContactFormLeavingTest, escapeOnAnUntouchedOrUndoneFormLeavesAtOnce)
{
    auto* name = _form->findChild<QLineEdit*>(QStringLiteral("contactNameLineEdit"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("N"));
    QTest::keyClick(name, Qt::Key_Backspace);

    QTest::keyClick(window().windowHandle(), Qt::Key_Escape);
    // Checked without waiting, since the form must be gone as soon as the key has been handled.
    EXPECT_EQ(currentPage(), QStringLiteral("home"));
    EXPECT_FALSE(window().findChild<QDialog*>());
}

// Return in any single-line field saves, as the save button at the bottom would; the saved form leaves quietly.
TEST_F(ContactFormLeavingTest, returnInAFieldSavesTheContact)
{
    auto* name = _form->findChild<QLineEdit*>(QStringLiteral("contactNameLineEdit"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Nile Traders"));
    auto* phone = _form->findChild<QLineEdit*>(QStringLiteral("contactPhoneLineEdit"));
    phone->setFocus();
    QTest::keyClicks(phone, QStringLiteral("0912"));
    // Pressed in the phone field, not the name, so saving does not depend on being in the first
    // field.
    QTest::keyClick(phone, Qt::Key_Return);

    ASSERT_TRUE(testsupport::waitUntil([&] { return currentPage() == QStringLiteral("home"); }));
    const QList<Contact> contacts = stored();
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].name, QStringLiteral("Nile Traders"));
    EXPECT_EQ(contacts[0].phone, QStringLiteral("0912"));
    // The typed text has been saved by now, so leaving must not raise the question about
    // discarding it.
    EXPECT_FALSE(window().findChild<QDialog*>());
}

} // namespace
} // namespace ledrovo
