/*
 * Checks the form inputs from typed text to what the user is told. Amounts are parsed, reported by
 * signal and regrouped on leaving, and a separate validator turns text and a rule into an error
 * message or nothing. Text fields are checked for icon side, password hiding and error display,
 * and the date field for its bounds. The last two groups type or paste into inputs inside a window
 * that has a messenger, then compare the text kept with the length limit and the message with the
 * field's label.
 */
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AmountInput.h"
#include "kit/DateField.h"
#include "kit/FormValidators.h"
#include "kit/KitWidgets.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"
#include "platform/text/InputLimits.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace ledrovo
{
namespace
{

struct TypedAmountCase
{
    const char* name;
    const char* typed;
    // Empty when the text cannot be read as an amount, which includes an empty field.
    std::optional<double> amount;
    // What the field shows once the user leaves it.
    const char* shown;
};

class AmountInputTyping : public ::testing::TestWithParam<TypedAmountCase>
{
};

TEST_P(AmountInputTyping, readsTheAmountAndShowsItGroupedOnLeaving)
{
    const TypedAmountCase& row = GetParam();
    AmountInput input(2);
    // The spy is connected before the text goes in, or the change would be missed.
    QSignalSpy changes(&input, &AmountInput::amountChanged);
    input.setFocus();
    // insert() puts the whole text in as one edit by the user, unlike keys pressed one at a time.
    input.insert(QString::fromUtf8(row.typed));

    EXPECT_EQ(input.amount(), row.amount);
    ASSERT_FALSE(changes.isEmpty());
    // The last signal is the one compared, so earlier ones on the way to the final text do no
    // harm.
    EXPECT_EQ(changes.last().at(0).value<std::optional<double>>(), row.amount);
    // The input is never shown and so has no real focus to lose. Sending the signal by hand stands
    // for the user leaving the field.
    emit input.editingFinished();
    EXPECT_EQ(input.text(), QString::fromUtf8(row.shown));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         AmountInputTyping,
                         ::testing::Values(TypedAmountCase {"whole", "1500", 1500.0, "1,500.00"},
                                           TypedAmountCase {"decimals", "1234567.5", 1234567.5, "1,234,567.50"},
                                           TypedAmountCase {"itsOwnGrouping", "1,234.5", 1234.5, "1,234.50"},
                                           TypedAmountCase {"arabicIndicDigits", "١٢٣٫٥", 123.5, "123.50"},
                                           TypedAmountCase {"extendedArabicDigits", "۴۵", 45.0, "45.00"},
                                           TypedAmountCase {"blanksAround", "  12  ", 12.0, "12.00"},
                                           TypedAmountCase {"negative", "-3", -3.0, "-3.00"},
                                           TypedAmountCase {"groupOfTwoRefusedAndKept", "1,23", std::nullopt, "1,23"},
                                           TypedAmountCase {"doubleCommaRefused", "12,,345", std::nullopt, "12,,345"},
                                           TypedAmountCase {"lettersRefused", "abc", std::nullopt, "abc"},
                                           TypedAmountCase {"notANumberRefused", "nan", std::nullopt, "nan"},
                                           TypedAmountCase {"infinityRefused", "inf", std::nullopt, "inf"},
                                           TypedAmountCase {"empty", "", std::nullopt, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

struct AmountRuleCase
{
    const char* name;
    const char* text;
    // A plain {} asks for an amount that is present and above zero. Each flag loosens one of these
    // demands and leaves the others standing.
    FormValidators::AmountRule rule;
    const char* message; // nullptr: passes
};

class AmountValidation : public ::testing::TestWithParam<AmountRuleCase>
{
};

TEST_P(AmountValidation, answersTheMessageForTheField)
{
    const AmountRuleCase& row = GetParam();
    // No value means the text passes. Comparing the optional itself with the expected message also
    // fails when there is no message at all.
    const std::optional<QString> message = FormValidators::amount(QString::fromUtf8(row.text), row.rule);
    if (row.message)
        EXPECT_EQ(message, QString::fromUtf8(row.message));
    else
        EXPECT_EQ(message, std::nullopt);
}

// The rows also fix which message wins. "-1" gets the message about negative amounts, not the one
// about zero, though it is not above zero either. The bound holds on both sides: with negatives
// allowed, -2,000,000,000,000 is still refused because its size is over 1,000,000,000,000. A
// single blank counts as empty, not as a wrong amount.
INSTANTIATE_TEST_SUITE_P(Cases,
                         AmountValidation,
                         ::testing::Values(AmountRuleCase {"positive", "10.5", {}, nullptr},
                                           AmountRuleCase {"emptyRequired", " ", {}, "الرجاء إدخال المبلغ"},
                                           AmountRuleCase {"emptyOptional", "", {.isRequired = false}, nullptr},
                                           AmountRuleCase {"notAnAmount", "12a", {}, "الرجاء إدخال مبلغ صحيح"},
                                           AmountRuleCase {"zeroRefused", "0.00", {}, "المبلغ يجب أن يكون أكبر من صفر"},
                                           AmountRuleCase {"zeroAllowed", "0", {.allowsZero = true}, nullptr},
                                           AmountRuleCase {"negativeRefused", "-1", {}, "المبلغ لا يمكن أن يكون سالباً"},
                                           AmountRuleCase {"negativeAllowed", "-1", {.allowsNegative = true}, nullptr},
                                           AmountRuleCase {"arabicSeparators", "١٬٢٣٤٫٥", {}, nullptr},
                                           AmountRuleCase {"twentyDigits",
                                                           "12345678901234567890",
                                                           {},
                                                           "المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"},
                                           AmountRuleCase {"negativePastTheBound",
                                                           "-2,000,000,000,000",
                                                           {.allowsNegative = true},
                                                           "المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FormValidatorsTest, requiredRefusesBlankText)
{
    // The caller's own message comes back unchanged when nothing but blanks and tabs is there. One
    // visible character is enough to pass, whatever blanks surround it.
    EXPECT_EQ(FormValidators::required(QStringLiteral("  \t"), QStringLiteral("مطلوب")), QStringLiteral("مطلوب"));
    EXPECT_EQ(FormValidators::required(QStringLiteral(" x "), QStringLiteral("مطلوب")), std::nullopt);
}

// Where the icon stands inside a field: the side of the field it is drawn nearer to.
bool isIconOnTheRight(QLineEdit* edit)
{
    for (QToolButton* button : edit->findChildren<QToolButton*>()) {
        // The password eye is a tool button inside the line edit too, and hidden buttons have no
        // place on the screen, so neither may be taken for the field's icon.
        if (button->objectName().endsWith(QLatin1String("VisibilityButton")) || !button->isVisible())
            continue;
        // The button's position is relative to the line edit. In a field 300 wide, a centre beyond
        // 150 is on the right.
        return button->geometry().center().x() > edit->width() / 2;
    }
    // FAIL() returns without a value and cannot be used in a function that returns bool.
    // ADD_FAILURE marks the test as failed and goes on to the return.
    ADD_FAILURE() << "no icon in " << edit->objectName().toStdString();
    return false;
}

TEST(TextFieldTest, iconsStandOnTheReadingSideOfArabicAndLatinFieldsAlike)
{
    // This direction belongs to the whole application, so it is put back at the end for the tests
    // that follow. The checks in between are EXPECTs, which do not leave the test early and skip
    // that last line.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    auto* name = new TextField({QStringLiteral("name"), QStringLiteral("الاسم"), {}, IconName::Person}, &page);
    auto* email = new TextField(
        {QStringLiteral("email"), QStringLiteral("البريد"), {}, IconName::Email, TextField::Script::Latin}, &page);
    // The page has no layout, so both fields are placed by hand, one under the other.
    name->setGeometry(0, 0, 300, 80);
    email->setGeometry(0, 100, 300, 80);
    page.resize(300, 200);
    page.show();
    // Lets the pending show and resize events run, so that the icons are in their final places
    // when they are measured.
    QApplication::processEvents();

    EXPECT_TRUE(isIconOnTheRight(name->lineEdit()));
    // The Latin field must keep its icon on the page's reading side even though the text it takes
    // runs the other way.
    EXPECT_TRUE(isIconOnTheRight(email->lineEdit()));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(TextFieldTest, thePasswordEyeIsInsideTheFieldAndShowsAndHidesTheText)
{
    TextField password({QStringLiteral("password"),
                        QStringLiteral("كلمة المرور"),
                        {},
                        IconName::Lock,
                        TextField::Script::Latin,
                        true});
    password.resize(300, 80);
    password.show();
    // The name is the field's own name followed by VisibilityButton, the ending that
    // isIconOnTheRight() skips.
    auto* eye = password.findChild<QToolButton*>(QStringLiteral("passwordVisibilityButton"));
    ASSERT_NE(eye, nullptr);
    // Inside the border: the field is as wide as any other, the eye is one of its children.
    EXPECT_EQ(eye->parentWidget(), password.lineEdit());
    EXPECT_EQ(password.lineEdit()->width(), password.width());

    EXPECT_TRUE(password.isTextHidden());
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_FALSE(password.isTextHidden());
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_TRUE(password.isTextHidden());
}

TEST(TextFieldTest, anErrorShowsUnderTheFieldAndMarksTheInputUntilCleared)
{
    TextField field({QStringLiteral("companyName"), QStringLiteral("اسم الشركة")});
    field.show();
    // The label is there before any error is set and is looked up once. setError must therefore
    // show and hide this same label and not make a new one.
    auto* error = field.findChild<QLabel*>(QStringLiteral("companyNameErrorLabel"));

    field.setError(QStringLiteral("الرجاء إدخال اسم الشركة"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(field.error(), QStringLiteral("الرجاء إدخال اسم الشركة"));
    EXPECT_EQ(field.lineEdit()->property("error"), QVariant(true));

    field.setError(std::nullopt);
    EXPECT_FALSE(error->isVisible());
    // The property has to be set to false, not removed: a property that is not set reads as an
    // invalid QVariant, which does not equal QVariant(false).
    EXPECT_EQ(field.lineEdit()->property("error"), QVariant(false));
}

TEST(DateFieldTest, keepsTheDayBetweenItsBoundsAndShowsItInArabic)
{
    DateField field(QDate(2026, 12, 14), QDate(2026, 1, 1), QDate(2026, 12, 31));
    QSignalSpy changes(&field, &DateField::dateChanged);
    EXPECT_EQ(field.text(), QStringLiteral("14 ديسمبر 2026"));

    // A day outside the bounds moves to the nearest one: 1 March 2027 becomes 31 December 2026,
    // and 1 March 2025 becomes 1 January 2026. Each of these changes the date and is reported
    // once.
    field.setDate(QDate(2027, 3, 1));
    EXPECT_EQ(field.date(), QDate(2026, 12, 31));
    field.setDate(QDate(2025, 3, 1));
    EXPECT_EQ(field.date(), QDate(2026, 1, 1));
    EXPECT_EQ(changes.size(), 2);
    // This day is also moved to 1 January 2026, which the field already holds. Nothing changes, so
    // the count of signals stays at 2.
    field.setDate(QDate(2025, 6, 1));
    EXPECT_EQ(changes.size(), 2);
}

// What a text field holds when typing or pasting meets its limit (20 characters here; 2,000 for notes).
struct HeldLengthCase
{
    const char* name;
    bool isMultiLine;
    int limit;
    int alreadyThere;
    // Pasted, or typed when zero.
    int pasted;
    // The smaller of the limit and what was there plus what is added: 5 and a paste of 30 under a
    // limit of 20 leave 20.
    int held;
    // Whether a message is due, which is when part of the new text was left out. Reaching the
    // limit exactly is not told.
    bool isTold;
};

// A window with its messenger, which tells what a field refused.
class WindowWithMessenger : public ::testing::Test
{
protected:
    WindowWithMessenger()
    {
        _window.resize(600, 400);
        _messenger = new SnackBarMessenger(&_window);
    }

    QWidget _window;
    SnackBarMessenger* _messenger;
};

// WindowWithMessenger is a plain fixture, so the parameter comes from WithParamInterface beside
// it; TEST_P needs both.
class HeldLength : public WindowWithMessenger, public ::testing::WithParamInterface<HeldLengthCase>
{
};

TEST_P(HeldLength, keepsTheLimitAndSaysSoNamingTheField)
{
    const HeldLengthCase& row = GetParam();
    FormField* field = nullptr;
    QWidget* input = nullptr;
    // A TextArea has no label of its own and is wrapped in a FormField, while a TextField is
    // itself a FormField around its line edit. Both end as a field that takes the limit and an
    // input that takes the keys.
    if (row.isMultiLine) {
        auto* area = new TextArea;
        field = new FormField(QStringLiteral("notes"), QStringLiteral("ملاحظات *"), area, &_window);
        area->setPlainText(QString(row.alreadyThere, QLatin1Char('a')));
        input = area;
    } else {
        auto* text = new TextField({QStringLiteral("notes"), QStringLiteral("ملاحظات *")}, &_window);
        text->setText(QString(row.alreadyThere, QLatin1Char('a')));
        field = text;
        input = text->lineEdit();
    }
    // The limit comes after the first text, which is never longer than it, so setting it cuts
    // nothing.
    field->setMaximumLength(row.limit);
    _window.show();
    input->setFocus();
    const auto contents = [&] {
        auto* area = qobject_cast<TextArea*>(input);
        return area ? area->toPlainText() : static_cast<QLineEdit*>(input)->text();
    };
    // At the end of what is there.
    QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);

    if (row.pasted > 0) {
        // The paste is made of b and the earlier text of a, so the check below can tell them
        // apart: 5 a and 30 pasted b should leave 5 a followed by 15 b.
        QGuiApplication::clipboard()->setText(QString(row.pasted, QLatin1Char('b')));
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(input, QStringLiteral("b"));
    }

    EXPECT_EQ(contents().size(), row.held);
    EXPECT_TRUE(contents().startsWith(QString(std::min(row.alreadyThere, row.held), QLatin1Char('a'))))
        << "what was there stays";
    // The label is "ملاحظات *" but the message names the field without the star that follows it.
    if (row.isTold)
        EXPECT_EQ(_messenger->currentText(),
                  QStringLiteral("«ملاحظات» يتسع لـ %1 حرفاً على الأكثر، ولم يُضف ما زاد عن ذلك.").arg(row.limit));
    else
        EXPECT_FALSE(_messenger->isShowingMessage()) << _messenger->currentText().toStdString();
}

// Each kind of input is tried on both sides of the edge. With 19 letters one more fits and nothing
// is said; with 20 it is refused and told. A paste of 15 after 5 fills the field exactly and is
// also silent. The last row pastes two million letters and keeps 2,000.
INSTANTIATE_TEST_SUITE_P(Cases,
                         HeldLength,
                         ::testing::Values(HeldLengthCase {"lineEditPastePastTheLimit", false, 20, 5, 30, 20, true},
                                           HeldLengthCase {"lineEditPasteThatFits", false, 20, 5, 15, 20, false},
                                           HeldLengthCase {"lineEditTypingAtTheLimit", false, 20, 20, 0, 20, true},
                                           HeldLengthCase {"lineEditTypingBelowIt", false, 20, 19, 0, 20, false},
                                           HeldLengthCase {"notesPastePastTheLimit", true, 20, 5, 30, 20, true},
                                           HeldLengthCase {"notesPasteThatFits", true, 20, 5, 15, 20, false},
                                           HeldLengthCase {"notesTypingAtTheLimit", true, 20, 20, 0, 20, true},
                                           HeldLengthCase {"notesTypingBelowIt", true, 20, 19, 0, 20, false},
                                           HeldLengthCase {
                                               "notesPasteOfTwoMegabytes", true, 2000, 0, 2'000'000, 2000, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// Every text input the kit makes holds a limit before a screen gives it one, and a refusal names the field around
// it: a paste of 2 MB keeps the kit's length for its kind.
struct KitDefaultCase
{
    const char* name;
    // Makes the input inside `parent` (in its field where it has one) and returns the widget that takes the text.
    std::function<QWidget*(QWidget* parent)> make;
    // The length expected although the test itself never calls setMaximumLength.
    int held;
    // The name expected between the quotation marks at the start of the message.
    const char* named;
};

// GoogleTest finds this function through the namespace of its argument and prints the case by
// name. Without it a failure would show the raw bytes of the struct.
void PrintTo(const KitDefaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class KitDefaultLimit : public WindowWithMessenger, public ::testing::WithParamInterface<KitDefaultCase>
{
};

TEST_P(KitDefaultLimit, holdsTheKitsLengthAndNamesTheField)
{
    const KitDefaultCase& row = GetParam();
    QWidget* input = row.make(&_window);
    // Shown only after make() has put the input into the window, so that the input is shown along
    // with it.
    _window.show();
    QString pasted;
    // size() counts UTF-16 units, not bytes. The loop stops at the first whole phrase that reaches
    // 2,097,152 of them, far above each limit tested.
    while (pasted.size() < 2 * 1024 * 1024)
        pasted += QStringLiteral("نص ملصوق طويل ");
    QGuiApplication::clipboard()->setText(pasted);
    qsizetype kept = 0;
    // Line edits, AmountInput among them, take this branch, and the other is for a TextArea. The
    // pasted words are no amount, yet the amount input is expected to keep its full length of
    // them: the limit cuts by length and leaves the reading of the text to others.
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        line->paste();
        kept = line->text().size();
    } else {
        auto* area = qobject_cast<TextArea*>(input);
        // Stops the test if the input is of neither kind, before the null pointer is used.
        ASSERT_TRUE(area);
        area->paste();
        kept = area->toPlainText().size();
    }
    EXPECT_EQ(kept, row.held);
    // Only the name at the start is compared here. The full wording with its number is checked by
    // HeldLength.
    EXPECT_TRUE(_messenger->currentText().startsWith(QStringLiteral("«%1»").arg(QString::fromUtf8(row.named))))
        << _messenger->currentText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs,
    KitDefaultLimit,
    ::testing::Values(
        KitDefaultCase {"textField",
                        [](QWidget* parent) -> QWidget* {
                            auto* field = new TextField({QStringLiteral("note"), QStringLiteral("ملاحظة *")}, parent);
                            // The line edit is returned, not the field, because the test pastes
                            // into it directly.
                            return field->lineEdit();
                        },
                        InputLimits::lineLength,
                        "ملاحظة"},
        KitDefaultCase {"textAreaInItsField",
                        [](QWidget* parent) -> QWidget* {
                            auto* area = new TextArea;
                            // The field is reached through its parent alone, so no pointer is
                            // kept. The remark in parentheses after the label must be left out of
                            // the message, as the star is in the other rows.
                            new FormField(QStringLiteral("notes"), QStringLiteral("ملاحظات (اختياري)"), area, parent);
                            return area;
                        },
                        InputLimits::freeTextLength,
                        "ملاحظات"},
        KitDefaultCase {"amountInputInItsField",
                        [](QWidget* parent) -> QWidget* {
                            auto* amount = new AmountInput(2);
                            new FormField(QStringLiteral("amount"), QStringLiteral("المبلغ *"), amount, parent);
                            return amount;
                        },
                        InputLimits::amountLength,
                        "المبلغ"},
        KitDefaultCase {"boundedLineEditBesideItsUnit",
                        [](QWidget* parent) -> QWidget* {
                            // Here the line edit is not the field's own input but sits one level
                            // deeper, in a holder beside its unit. The message must still find the
                            // label of the field around the holder.
                            auto* holder = new QWidget;
                            auto* row = new QHBoxLayout(holder);
                            // The limit of 12 is given where the line edit is made, and the same
                            // number is expected below.
                            QLineEdit* price = boundedLineEdit(QStringLiteral("priceLineEdit"), 12);
                            row->addWidget(price);
                            row->addWidget(new QLabel(QStringLiteral("ج.س")));
                            new FormField(QStringLiteral("price"), QStringLiteral("السعر"), holder, parent);
                            return price;
                        },
                        12,
                        "السعر"},
        KitDefaultCase {"searchBox",
                        [](QWidget* parent) -> QWidget* {
                            // No FormField surrounds the search box, so there is no label to take
                            // a name from. The expected name is a general word for search, not the
                            // placeholder given here.
                            QLineEdit* search = searchLineEdit(QStringLiteral("بحث في القيود..."));
                            // searchLineEdit() is given no parent, so the box is moved into the
                            // window that holds the messenger, where its refusal is to be shown.
                            search->setParent(parent);
                            return search;
                        },
                        InputLimits::searchLength,
                        "البحث"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
