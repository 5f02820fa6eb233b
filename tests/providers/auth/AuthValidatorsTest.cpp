/*
 * Feeds the login and registration validators with tables of inputs and compares the exact
 * message. A validator returns no value for accepted text and the message otherwise, so a single
 * parameterized test serves both tables. The two forms judge the same field differently: login
 * takes any text with an @ and six characters of password, while registration checks the form of
 * the address and wants eight.
 */
#include "providers/auth/AuthValidators.h"

#include <functional>
#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// The rows are filled by position, so the order of these fields matters.
struct ValidationCase
{
    // Becomes part of the test's name, so it must be a plain identifier and unique within its
    // table. The same name may appear in both tables, because the suite prefix differs.
    const char* name;
    // Holds the validators as well as the confirmSecret lambda, which have the same call shape.
    std::function<std::optional<QString>(const QString&)> check;
    const char* text;
    const char* message; // nullptr: accepted
};

class AuthValidation : public ::testing::TestWithParam<ValidationCase>
{
};

TEST_P(AuthValidation, givesTheFieldMessage)
{
    const ValidationCase& row = GetParam();
    // The null pointer has to be caught here: fromUtf8 would turn it into an empty string, and the
    // test would then expect an empty message instead of none.
    const std::optional<QString> expected
        = row.message ? std::optional<QString>(QString::fromUtf8(row.message)) : std::nullopt;
    EXPECT_EQ(row.check(QString::fromUtf8(row.text)), expected);
}

// The confirmation check needs two texts; fixing the password to secret12 leaves one argument, as
// the table requires.
const auto confirmSecret
    = [](const QString& text) { return authvalidators::passwordConfirmation(text, QStringLiteral("secret12")); };

// Blanks are not trimmed: three of them get past the check for an empty email and fail on its form
// instead. The password rows sit on either side of the limit, five characters refused and six
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Login,
    AuthValidation,
    ::testing::Values(
        ValidationCase {"emptyEmail", authvalidators::loginEmail, "", "يرجى إدخال البريد الإلكتروني"},
        ValidationCase {"blankEmail", authvalidators::loginEmail, "   ", "يرجى إدخال بريد إلكتروني صحيح"},
        ValidationCase {
            "emailWithoutAt", authvalidators::loginEmail, "amna.example.com", "يرجى إدخال بريد إلكتروني صحيح"},
        ValidationCase {"anyTextWithAt", authvalidators::loginEmail, "a@b", nullptr},
        ValidationCase {"emptyPassword", authvalidators::loginPassword, "", "يرجى إدخال كلمة المرور"},
        ValidationCase {
            "fiveCharacters", authvalidators::loginPassword, "12345", "كلمة المرور يجب أن تكون 6 أحرف على الأقل"},
        ValidationCase {"sixCharacters", authvalidators::loginPassword, "123456", nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

// Lengths are tested at their edges: two and three characters for the full name, one and two for
// the business, seven and eight for the password. Three blanks pass as a name because they count
// as characters. The trailing newline has its own row because a regular expression ending in $
// also matches just before a final newline. The confirmation is compared exactly, so one blank at
// the end makes it differ.
INSTANTIATE_TEST_SUITE_P(
    Register,
    AuthValidation,
    ::testing::Values(
        ValidationCase {"emptyName", authvalidators::fullName, "", "يرجى إدخال الاسم الكامل"},
        ValidationCase {"shortName", authvalidators::fullName, "Al", "الاسم يجب أن يكون 3 أحرف على الأقل"},
        ValidationCase {"threeBlanksPass", authvalidators::fullName, "   ", nullptr},
        ValidationCase {"arabicName", authvalidators::fullName, "آمنة", nullptr},
        ValidationCase {"emptyEmail", authvalidators::registerEmail, "", "يرجى إدخال البريد الإلكتروني"},
        ValidationCase {"plainEmail", authvalidators::registerEmail, "amna.o-k@mail.example.sd", nullptr},
        ValidationCase {
            "longTopLevel", authvalidators::registerEmail, "amna@example.money", "يرجى إدخال بريد إلكتروني صحيح"},
        ValidationCase {
            "plusSign", authvalidators::registerEmail, "amna+shop@example.com", "يرجى إدخال بريد إلكتروني صحيح"},
        ValidationCase {
            "arabicLetters", authvalidators::registerEmail, "آمنة@example.com", "يرجى إدخال بريد إلكتروني صحيح"},
        ValidationCase {
            "surroundingBlank", authvalidators::registerEmail, "amna@example.com ", "يرجى إدخال بريد إلكتروني صحيح"},
        ValidationCase {
            "trailingNewline", authvalidators::registerEmail, "amna@example.com\n", "يرجى إدخال بريد إلكتروني صحيح"},
        ValidationCase {"emptyBusiness", authvalidators::businessName, "", "يرجى إدخال اسم النشاط التجاري"},
        ValidationCase {"oneLetterBusiness", authvalidators::businessName, "A", "الاسم يجب أن يكون حرفين على الأقل"},
        ValidationCase {"twoLetterBusiness", authvalidators::businessName, "AB", nullptr},
        ValidationCase {"emptyPassword", authvalidators::registerPassword, "", "يرجى إدخال كلمة المرور"},
        ValidationCase {
            "sevenCharacters", authvalidators::registerPassword, "1234567", "كلمة المرور يجب أن تكون 8 أحرف على الأقل"},
        ValidationCase {"eightCharacters", authvalidators::registerPassword, "12345678", nullptr},
        ValidationCase {"emptyConfirmation", confirmSecret, "", "يرجى تأكيد كلمة المرور"},
        ValidationCase {"trailingBlankDiffers", confirmSecret, "secret12 ", "كلمات المرور غير متطابقة"},
        ValidationCase {"sameConfirmation", confirmSecret, "secret12", nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo
