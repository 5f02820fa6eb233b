/*
 * Drives the new-account and edit-account forms as a user would and checks both what the screen
 * shows and what ends up stored. Each test seeds the chart, opens a form through openNew or
 * openEdit, fills fields by object name and clicks save. A refusal by the form is checked straight
 * after the click, while a write is waited for, first in the stored accounts and then in the
 * messenger. The tests share the seeded accounts rent and bank: rent has every field filled, bank
 * lacks an Arabic name.
 */
#include "../../../providers/accounts/AccountsFixture.h"
#include "kit/PageScaffold.h"
#include "presentation/screens/accounts/EditAccountScreen.h"
#include "presentation/screens/accounts/NewAccountScreen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace ledrovo::testing
{
namespace
{

class AccountFormScreensTest : public AccountsFixture
{
protected:
    // Runs after the base fixture's constructor and before SetUp, so router() has to be usable by
    // then.
    AccountFormScreensTest()
    {
        // The form is pushed over a page, so that a saved form has somewhere to return to.
        router().go(QStringLiteral("/"));
    }

    // The word template before findChild is required because Screen is a template parameter. A
    // missing field ends only this helper, not the test that called it. setText replaces the whole
    // content and emits textChanged but not textEdited, so a form that listened only to textEdited
    // would not notice it.
    template <typename Screen>
    static void type(Screen* screen, const char* name, const QString& text)
    {
        auto* field = screen->template findChild<QLineEdit*>(QString::fromUtf8(name));
        ASSERT_NE(field, nullptr) << name;
        // Key clicks carry Latin letters only; Arabic text is put in as an input method would.
        field->setText(text);
    }

    // The label's object name is the field's name plus "ErrorLabel", so "code" looks up
    // "codeErrorLabel". A label that is missing and one that is hidden both give an empty string,
    // which callers read as no refusal.
    template <typename Screen>
    static QString error(Screen* screen, const char* name)
    {
        auto* label = screen->template findChild<QLabel*>(QString::fromUtf8(name) + QStringLiteral("ErrorLabel"));
        return label && label->isVisibleTo(screen) ? label->text() : QString();
    }

    // The account types arrive after the screen is shown. Choosing an index in a combo box that is
    // still empty would leave nothing chosen, so the form is handed over only when all five are
    // there.
    NewAccountScreen* openNew()
    {
        auto* screen = open<NewAccountScreen>(mobileSize);
        auto* types = screen->findChild<QComboBox*>(QStringLiteral("accountTypeComboBox"));
        EXPECT_TRUE(testsupport::waitUntil([types] { return types->count() == 5; }));
        return screen;
    }

    // Any state other than Loading ends the wait, Empty included, so this also returns for an id
    // that does not exist.
    EditAccountScreen* openEdit(const QString& accountId)
    {
        auto* screen = new EditAccountScreen(container(), router(), accountId);
        show(screen, mobileSize);
        EXPECT_TRUE(
            testsupport::waitUntil([screen] { return screen->page()->state() != PageScaffold::State::Loading; }));
        return screen;
    }

    template <typename Screen>
    bool save(Screen* screen)
    {
        auto* button = screen->template findChild<QPushButton*>(QStringLiteral("saveAccountButton"));
        const QString before = messenger().currentText();
        QTest::mouseClick(button, Qt::LeftButton);
        // A refused form writes nothing and the button stays as it was.
        if (!button->isEnabled())
            return testsupport::waitUntil([button] { return button->isEnabled() || !button; });
        return true;
    }

    // Reads the stored accounts anew at each call, which lets a test poll it until a write shows
    // up. The result is a copy, so it does not follow later changes; call again for those.
    std::optional<Account> stored(const QString& code)
    {
        for (const Account& account : storedAccounts()) {
            if (account.code == code)
                return account;
        }
        return std::nullopt;
    }
};

TEST_F(AccountFormScreensTest, createsTheAccountWithTrimmedTexts)
{
    seedChart();
    NewAccountScreen* screen = openNew();
    auto* types = screen->findChild<QComboBox*>(QStringLiteral("accountTypeComboBox"));
    // No type is chosen beforehand, so the user has to pick one.
    EXPECT_EQ(types->currentIndex(), -1);
    types->setCurrentIndex(types->findText(QStringLiteral("المصروفات")));
    // The blanks around the code and after the English name are there to be trimmed: the account
    // is later looked up as "5200" and its name compared with "Electricity".
    type(screen, "codeLineEdit", QStringLiteral(" 5200 "));
    type(screen, "nameArLineEdit", QStringLiteral("الكهرباء"));
    type(screen, "nameEnLineEdit", QStringLiteral("Electricity "));
    QPointer<NewAccountScreen> guard(screen);
    auto* button = screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton"));
    // The check after this click must come before anything that runs the event loop, or the write
    // could finish and the disabled state be missed.
    QTest::mouseClick(button, Qt::LeftButton);
    // The button stays disabled while the write runs.
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(testsupport::waitUntil([this] { return stored(QStringLiteral("5200")).has_value(); }));
    // A second wait, because the account can be stored before the success message is shown.
    ASSERT_TRUE(testsupport::waitUntil([this] { return !messenger().currentText().isEmpty(); }));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("تم إنشاء الحساب بنجاح"));

    const Account created = *stored(QStringLiteral("5200"));
    EXPECT_EQ(created.nameEn, QStringLiteral("Electricity"));
    EXPECT_EQ(created.nameAr, QStringLiteral("الكهرباء"));
    // A description left empty is stored as no value, not as an empty string.
    EXPECT_EQ(created.description, std::nullopt);
    // The type chosen by its Arabic text is the one the seeded rent account has, so the two ids
    // must match.
    EXPECT_EQ(created.accountTypeId, rent.accountTypeId);
}

struct RefusalCase
{
    const char* name;
    // When false the type is left unchosen; when true the first type in the list is taken, as any
    // will do.
    bool choosesType;
    const char* code;
    const char* nameAr;
    const char* nameEn;
    // The name that error() completes to the label's object name, not the name of the input
    // itself.
    const char* field;
    const char* message;
};

// The parameter comes in through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class NewAccountRefusal : public AccountFormScreensTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(NewAccountRefusal, showsTheMessageByTheFieldAndStoresNothing)
{
    const RefusalCase& c = GetParam();
    seedChart();
    const qsizetype before = storedAccounts().size();
    NewAccountScreen* screen = openNew();
    if (c.choosesType)
        screen->findChild<QComboBox*>(QStringLiteral("accountTypeComboBox"))->setCurrentIndex(0);
    type(screen, "codeLineEdit", QString::fromUtf8(c.code));
    type(screen, "nameArLineEdit", QString::fromUtf8(c.nameAr));
    type(screen, "nameEnLineEdit", QString::fromUtf8(c.nameEn));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton")), Qt::LeftButton);

    // Read with no wait, so the form has to refuse during the click itself. The checks that follow
    // make sure the button can be used again, no account was added and the typed text is still
    // there.
    EXPECT_EQ(error(screen, c.field), QString::fromUtf8(c.message));
    EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton"))->isEnabled());
    EXPECT_EQ(storedAccounts().size(), before);
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("nameArLineEdit"))->text(), QString::fromUtf8(c.nameAr));
}

// Each row has exactly one thing wrong, so the message can be tied to that field. In blankCode the
// three spaces count as nothing typed and give the same message as an empty code.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    NewAccountRefusal,
    ::testing::Values(RefusalCase {"noType", false, "5200", "الكهرباء", "Power", "accountType", "اختر نوع الحساب"},
                      RefusalCase {"emptyCode", true, "", "الكهرباء", "Power", "code", "أدخل رقم الحساب"},
                      RefusalCase {"blankCode", true, "   ", "الكهرباء", "Power", "code", "أدخل رقم الحساب"},
                      RefusalCase {"emptyArabicName", true, "5200", "", "Power", "nameAr", "أدخل اسم الحساب بالعربي"},
                      RefusalCase {
                          "emptyEnglishName", true, "5200", "الكهرباء", "", "nameEn", "أدخل اسم الحساب بالإنجليزي"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AccountFormScreensTest, aDuplicateCodeKeepsTheFormOpen)
{
    seedChart();
    const qsizetype before = storedAccounts().size();
    NewAccountScreen* screen = openNew();
    screen->findChild<QComboBox*>(QStringLiteral("accountTypeComboBox"))->setCurrentIndex(0);
    // 1100 is the code of the seeded cash account. The form is otherwise complete, so this refusal
    // comes through the messenger and not beside a field.
    type(screen, "codeLineEdit", QStringLiteral("1100"));
    type(screen, "nameArLineEdit", QStringLiteral("صندوق ثان"));
    type(screen, "nameEnLineEdit", QStringLiteral("Second till"));
    // Becomes null if the screen is destroyed, as could happen if the form closed. It is checked
    // before the screen pointer is used again.
    QPointer<NewAccountScreen> guard(screen);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !messenger().currentText().isEmpty(); }));

    // Only the opening of the message is fixed here; the reason after it is left open and printed
    // on failure.
    EXPECT_TRUE(messenger().currentText().startsWith(QStringLiteral("خطأ: ")))
        << messenger().currentText().toStdString();
    ASSERT_TRUE(guard);
    EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton"))->isEnabled());
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("nameArLineEdit"))->text(), QStringLiteral("صندوق ثان"));
    EXPECT_EQ(storedAccounts().size(), before);
}

TEST_F(AccountFormScreensTest, editShowsTheTypeButKeepsIt)
{
    seedChart();
    EditAccountScreen* screen = openEdit(rent.id);
    auto* types = screen->findChild<QComboBox*>(QStringLiteral("accountTypeComboBox"));
    EXPECT_EQ(types->currentText(), QStringLiteral("المصروفات"));
    // The type is shown for reference only: the combo box is disabled, and the id is compared
    // again after the save.
    EXPECT_FALSE(types->isEnabled());
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("codeLineEdit"))->text(), QStringLiteral("5100"));
    EXPECT_EQ(screen->findChild<QPlainTextEdit*>(QStringLiteral("descriptionPlainTextEdit"))->toPlainText(),
              QStringLiteral("إيجار المكتب"));

    type(screen, "codeLineEdit", QStringLiteral("5110"));
    type(screen, "nameEnLineEdit", QStringLiteral("Office Rent"));
    // A cleared description keeps the stored one.
    screen->findChild<QPlainTextEdit*>(QStringLiteral("descriptionPlainTextEdit"))->clear();
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton")), Qt::LeftButton);
    // The code changes from 5100 to 5110, so an account found under the new code proves the update
    // was written.
    ASSERT_TRUE(testsupport::waitUntil([this] { return stored(QStringLiteral("5110")).has_value(); }));
    ASSERT_TRUE(testsupport::waitUntil([this] { return !messenger().currentText().isEmpty(); }));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("تم تحديث الحساب بنجاح"));

    const Account updated = *stored(QStringLiteral("5110"));
    EXPECT_EQ(updated.nameEn, QStringLiteral("Office Rent"));
    EXPECT_EQ(updated.description, QStringLiteral("إيجار المكتب"));
    EXPECT_EQ(updated.accountTypeId, rent.accountTypeId);
}

TEST_F(AccountFormScreensTest, editRefusesAnAccountWithoutArabicNameUntilOneIsTyped)
{
    seedChart();
    EditAccountScreen* screen = openEdit(bank.id);
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton")), Qt::LeftButton);
    EXPECT_EQ(error(screen, "nameAr"), QStringLiteral("أدخل اسم الحساب بالعربي"));
    // The first click was refused, so the stored account still has no Arabic name.
    EXPECT_EQ(stored(QStringLiteral("1200"))->nameAr, std::nullopt);

    type(screen, "nameArLineEdit", QStringLiteral("البنك"));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton")), Qt::LeftButton);
    // The code does not change in this edit, so the lookup under 1200 keeps finding the account
    // while the name is awaited.
    ASSERT_TRUE(testsupport::waitUntil([this] { return stored(QStringLiteral("1200"))->nameAr.has_value(); }));
    EXPECT_EQ(stored(QStringLiteral("1200"))->nameAr, QStringLiteral("البنك"));
}

TEST_F(AccountFormScreensTest, editOfAnUnknownAccountSaysSo)
{
    seedChart();
    EditAccountScreen* screen = openEdit(QStringLiteral("no-such-account"));
    EXPECT_EQ(screen->page()->state(), PageScaffold::State::Empty);
}

// The picture of a refused new account shows each refusal under its field.
TEST_F(AccountFormScreensTest, screenshots)
{
    seedChart();
    NewAccountScreen* screen = openNew();
    // Saving the untouched form must bring up all four refusals at once, where the cases above
    // check them one at a time.
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveAccountButton")), Qt::LeftButton);
    EXPECT_EQ(saveScreenshots(QStringLiteral("account-new")).size(), 2);
    for (const char* field : {"accountType", "code", "nameAr", "nameEn"}) {
        EXPECT_FALSE(error(screen, field).isEmpty()) << field;
        EXPECT_TRUE(pictured(QString::fromLatin1(field) + QStringLiteral("ErrorLabel")));
    }
}

// The picture of an edited account shows its fields filled with what is stored.
TEST_F(AccountFormScreensTest, editScreenshots)
{
    seedChart();
    EditAccountScreen* screen = openEdit(rent.id);
    EXPECT_EQ(saveScreenshots(QStringLiteral("account-edit")).size(), 2);
    // The pairs must all have the same type to form one list, so the optional Arabic name is
    // dereferenced; this relies on rent having one.
    for (const auto& [field, text] : {std::pair {"codeLineEdit", rent.code},
                                      std::pair {"nameArLineEdit", *rent.nameAr},
                                      std::pair {"nameEnLineEdit", rent.nameEn}}) {
        EXPECT_EQ(screen->findChild<QLineEdit*>(QString::fromLatin1(field))->text(), text) << field;
        EXPECT_TRUE(pictured(QString::fromLatin1(field)));
    }
}

} // namespace
} // namespace ledrovo::testing
