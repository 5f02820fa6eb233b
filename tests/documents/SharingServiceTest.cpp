/*
 * Checks the Arabic messages built for an invoice, a debt and a day's figures, and the route each
 * takes to WhatsApp or to the share dialog. The message tests call the formatters directly and
 * compare whole texts or fragments, all starting from the same fixed invoice and debt. The link
 * tests look at phone numbers and query encoding. The delivery tests run the sharing coroutines to
 * their end with waitForTask, then read what the fixture's launcher and share dialog recorded.
 * There the expected text comes from the formatters again, so a change of wording needs an edit
 * only in the message tests.
 */
#include "documents/SharingService.h"

#include "DocumentServicesFixture.h"
#include "platform/text/UserText.h"
#include "support/WaitForTask.h"

#include <QUrlQuery>

#include <algorithm>
#include <gtest/gtest.h>

using namespace ledrovo;
using testsupport::waitForTask;

namespace
{

// The clock handed to the debt reminder. At 10:30 on 14 December the fixed debt, due on the 1st,
// is late, and the table below can place a due time before or after it on the same day.
const QDateTime now(QDate(2026, 12, 14), QTime(10, 30));

// The phone is optional because a reminder may have to do without one; std::nullopt stands for a
// contact with no telephone.
Contact contact(const QString& name, std::optional<QString> phone)
{
    Contact row;
    row.id = QStringLiteral("contact-1");
    row.name = name;
    row.contactType = QStringLiteral("customer");
    row.phone = std::move(phone);
    return row;
}

// The line total is given, not computed, so a caller must keep it equal to quantity times unit
// price, as in 2.5 × 800 = 2000.
InvoiceLine invoiceLine(const QString& description, double quantity, double unitPrice, double lineTotal)
{
    InvoiceLine line;
    line.description = description;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.lineTotal = lineTotal;
    return line;
}

// A sales invoice of two lines with a discount, tax and a part payment.
InvoiceWithLines fixedInvoice()
{
    Invoice invoice;
    invoice.id = QStringLiteral("invoice-1");
    invoice.invoiceNumber = QStringLiteral("INV-0042");
    invoice.invoiceType = QStringLiteral("sales");
    invoice.invoiceDate = QDateTime(QDate(2026, 12, 14), QTime(9, 15));
    // The amounts agree with each other: 5000 - 250 + 712.5 = 5462.5, and with 2000 paid 3462.5 is
    // left. Changing one of them means changing the others and the expected message.
    invoice.subtotal = 5000;
    invoice.discountAmount = 250;
    invoice.taxAmount = 712.5;
    invoice.totalAmount = 5462.5;
    invoice.paidAmount = 2000;
    invoice.currency = QStringLiteral("SDG");
    return {
        invoice,
        {invoiceLine(QStringLiteral("سكر أبيض"), 2, 1500, 3000), invoiceLine(QStringLiteral("أرز"), 2.5, 800, 2000)},
        contact(QStringLiteral("أحمد علي"), QStringLiteral("0912 345-678"))};
}

// No paid amount is stored here; the reminder has to derive it as 1500 - 1000 = 500. The due date
// lies before the fixed clock, so the unchanged debt brings out the overdue warning.
Debt fixedDebt()
{
    Debt debt;
    debt.id = QStringLiteral("debt-1");
    debt.debtType = QStringLiteral("receivable");
    debt.originalAmount = 1500;
    debt.remainingAmount = 1000;
    debt.currency = QStringLiteral("SDG");
    debt.dueDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    debt.description = QStringLiteral("بضاعة بالآجل");
    return debt;
}

// Compares the whole text, so blank lines, rulers and the final newline count too. The invoice
// number, the customer's name and the item descriptions stand between U+2068 and U+2069, which
// keep their writing direction from reordering the rest of the line. Quantities drop needless
// decimals (2 and 2.5) while money has two and thousands separators. The remainder, 3,462.50, is
// derived from total less paid.
TEST(SharingMessages, invoiceMessageListsTheLinesAndTheTotals)
{
    EXPECT_EQ(SharingService::formatInvoiceMessage(fixedInvoice()),
              QStringLiteral("━━━━━━━━━━━━━━━━━━\n"
                             "📄 *فاتورة مبيعات*\n"
                             "━━━━━━━━━━━━━━━━━━\n"
                             "\n"
                             "🔢 رقم الفاتورة: *\u2068INV-0042\u2069*\n"
                             "📅 التاريخ: 2026/12/14\n"
                             "👤 العميل: \u2068أحمد علي\u2069\n"
                             "\n"
                             "📦 *البنود:*\n"
                             "─────────────────\n"
                             "• \u2068سكر أبيض\u2069\n"
                             "  2 × 1,500.00 = 3,000.00 ج.س\n"
                             "• \u2068أرز\u2069\n"
                             "  2.5 × 800.00 = 2,000.00 ج.س\n"
                             "─────────────────\n"
                             "\n"
                             "💰 *الإجمالي:*\n"
                             "   الخصم: -250.00 ج.س\n"
                             "   الضريبة: 712.50 ج.س\n"
                             "   *المجموع: 5,462.50 ج.س*\n"
                             "   ✅ المدفوع: 2,000.00 ج.س\n"
                             "   ⏳ المتبقي: 3,462.50 ج.س\n"
                             "\n"
                             "━━━━━━━━━━━━━━━━━━\n"
                             "📱 _ليدروفو - نظام المحاسبة الذكي_\n"));
}

// The paid figure is original less remaining, 1500 - 1000 = 500. The warning under the due date
// appears because 1 December is before the clock passed in.
TEST(SharingMessages, debtReminderShowsWhatIsPaidAndWhatIsLeft)
{
    EXPECT_EQ(SharingService::formatDebtReminderMessage(
                  contact(QStringLiteral("محمد عثمان"), std::nullopt), fixedDebt(), now),
              QStringLiteral("━━━━━━━━━━━━━━━━━━\n"
                             "📥 *تذكير بالدين*\n"
                             "━━━━━━━━━━━━━━━━━━\n"
                             "\n"
                             "👤 المدين: *\u2068محمد عثمان\u2069*\n"
                             "💰 المبلغ الأصلي: 1,500.00 ج.س\n"
                             "✅ المدفوع: 500.00 ج.س\n"
                             "\n"
                             "⏳ *المتبقي: 1,000.00 ج.س*\n"
                             "\n"
                             "📅 تاريخ الاستحقاق: 2026/12/01\n"
                             "⚠️ *الدين متأخر عن موعد السداد*\n"
                             "\n"
                             "📝 البيان: \u2068بضاعة بالآجل\u2069\n"
                             "\n"
                             "━━━━━━━━━━━━━━━━━━\n"
                             "📱 _ليدروفو - نظام المحاسبة الذكي_\n"));
}

// The figures go in as debts collected, debts paid out, expenses and income, in that order. The
// net is 4000.5 - 1250 = 2750.5. Nothing was paid out on debts, so that line is left out while the
// collected 300 keeps the debts section in place.
TEST(SharingMessages, dayMessageShowsTheNetAndTheDebtsOfTheDay)
{
    EXPECT_EQ(
        SharingService::formatDailySummaryMessage(QDateTime(QDate(2026, 12, 14), QTime(0, 0)), 300, 0, 1250, 4000.5),
        QStringLiteral("━━━━━━━━━━━━━━━━━━\n"
                       "📊 *الكشف اليومي*\n"
                       "📅 2026/12/14\n"
                       "━━━━━━━━━━━━━━━━━━\n"
                       "\n"
                       "💵 *الإيرادات والمصروفات:*\n"
                       "   📈 الإيرادات: 4,000.50 ج.س\n"
                       "   📉 المصروفات: 1,250.00 ج.س\n"
                       "   ✅ الصافي: 2,750.50 ج.س\n"
                       "\n"
                       "💳 *الديون:*\n"
                       "   📥 محصّل: 300.00 ج.س\n"
                       "\n"
                       "━━━━━━━━━━━━━━━━━━\n"
                       "📱 _ليدروفو - نظام المحاسبة الذكي_\n"));
}

// One row of the message table: how to build a message, the fragments it must hold and those it
// must not.
struct MessageCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // A function rather than a finished string, so that the formatter runs inside the test and not
    // while the table is being registered.
    std::function<QString()> message;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

class MessageVariants : public ::testing::TestWithParam<MessageCase>
{
};

// Uses EXPECT throughout, so one run reports each fragment that is wrong, with the full message
// beside it.
TEST_P(MessageVariants, holdOnlyTheLinesTheirFiguresAskFor)
{
    const QString message = GetParam().message();
    for (const char* expected : GetParam().present)
        EXPECT_TRUE(message.contains(QString::fromUtf8(expected))) << expected << "\n" << message.toStdString();
    for (const char* unexpected : GetParam().absent)
        EXPECT_FALSE(message.contains(QString::fromUtf8(unexpected))) << unexpected << "\n" << message.toStdString();
}

// Fragments that run on into "\n\n━" prove that nothing stands between a line and the closing
// ruler. In the day without debts the net is 100 - 150 = -50, marked with a cross in place of the
// tick, and the debts section is gone. In the day with three decimals a payment of 0.001 still
// gets its line and is not rounded to 0.00.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MessageVariants,
    ::testing::Values(
        MessageCase {"dayWithoutDebts",
                     [] { return SharingService::formatDailySummaryMessage(now, 0, 0, 150, 100); },
                     {"   ❌ الصافي: -50.00 ج.س\n\n━"},
                     {"الديون", "✅"}},
        MessageCase {"saleReadsAsSales",
                     [] {
                         // Both "sale" and "sales" must read as a sales invoice; the fixed invoice
                         // already covers the second spelling.
                         InvoiceWithLines invoice = fixedInvoice();
                         invoice.invoice.invoiceType = QStringLiteral("sale");
                         return SharingService::formatInvoiceMessage(invoice);
                     },
                     {"فاتورة مبيعات", "👤 العميل: "},
                     {"مشتريات"}},
        MessageCase {"purchaseReadsAsPurchase",
                     [] {
                         // The type changes two things, the title and the label of the other
                         // party, who becomes the supplier. The absent words make sure no sales
                         // wording is left over.
                         InvoiceWithLines invoice = fixedInvoice();
                         invoice.invoice.invoiceType = QStringLiteral("purchase");
                         return SharingService::formatInvoiceMessage(invoice);
                     },
                     {"فاتورة مشتريات", "👤 المورد: "},
                     {"مبيعات", "العميل"}},
        MessageCase {"plainInvoiceShowsOnlyTheTotal",
                     [] {
                         // Zero amounts and a missing contact lose their lines. The total stays
                         // 5,462.50 although the subtotal of 5000 now has no discount or tax,
                         // which shows that the stored total is printed and not worked out again.
                         InvoiceWithLines invoice = fixedInvoice();
                         invoice.invoice.discountAmount = 0;
                         invoice.invoice.taxAmount = 0;
                         invoice.invoice.paidAmount = 0;
                         invoice.contact.reset();
                         return SharingService::formatInvoiceMessage(invoice);
                     },
                     {"💰 *الإجمالي:*\n   *المجموع: 5,462.50 ج.س*\n\n━"},
                     {"الخصم", "الضريبة", "المدفوع", "المتبقي", "👤"}},
        MessageCase {"fullyPaidInvoiceHasNoRemainder",
                     [] {
                         // With paid equal to the total the remainder is 0, so the paid line
                         // closes the block and no remainder line follows.
                         InvoiceWithLines invoice = fixedInvoice();
                         invoice.invoice.paidAmount = 5462.5;
                         return SharingService::formatInvoiceMessage(invoice);
                     },
                     {"   ✅ المدفوع: 5,462.50 ج.س\n\n"},
                     {"المتبقي"}},
        MessageCase {"debtDueLaterToday",
                     [] {
                         // Due at 18:00 with the clock at 10:30, so the debt is not late yet.
                         // Passing no contact also removes the party line.
                         Debt debt = fixedDebt();
                         debt.dueDate = QDateTime(QDate(2026, 12, 14), QTime(18, 0));
                         return SharingService::formatDebtReminderMessage(std::nullopt, debt, now);
                     },
                     {"📅 تاريخ الاستحقاق: 2026/12/14\n"},
                     {"متأخر", "👤"}},
        MessageCase {"debtDueEarlierToday",
                     [] {
                         // Due at 08:00 on the same day, already past at 10:30: lateness is judged
                         // by the time as well as the date.
                         Debt debt = fixedDebt();
                         debt.dueDate = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
                         return SharingService::formatDebtReminderMessage(std::nullopt, debt, now);
                     },
                     {"⚠️ *الدين متأخر عن موعد السداد*\n"},
                     {}},
        MessageCase {"payableUnpaidDebtWithoutDueDateOrDescription",
                     [] {
                         // A payable debt turns the icon round and calls the other party the
                         // creditor. Unlike an invoice, a reminder keeps its paid line at 0.00.
                         // With neither due date nor description, two blank lines remain before
                         // the closing ruler, which the three newlines in the fragment pin down.
                         Debt debt = fixedDebt();
                         debt.debtType = QStringLiteral("payable");
                         debt.remainingAmount = debt.originalAmount;
                         debt.dueDate.reset();
                         debt.description = QString();
                         return SharingService::formatDebtReminderMessage(
                             contact(QStringLiteral("مورد"), std::nullopt), debt, now);
                     },
                     {"📤 *تذكير بالدين*", "👤 الدائن: *\u2068مورد\u2069*", "✅ المدفوع: 0.00 ج.س", "ج.س*\n\n\n━"},
                     {"📅", "📝"}},
        // A debt of a currency of three decimals keeps its third; one of none shows whole units.
        MessageCase {"debtOfThreeDecimals",
                     [] {
                         // The last argument sets the decimals, and the paid figure follows it:
                         // 1500.125 - 1000.05 = 500.075. The absent fragments are the endings that
                         // rounding to two decimals could give, such as 500.08.
                         Debt debt = fixedDebt();
                         debt.currency = QStringLiteral("KWD");
                         debt.originalAmount = 1500.125;
                         debt.remainingAmount = 1000.05;
                         return SharingService::formatDebtReminderMessage(std::nullopt, debt, now, 3);
                     },
                     {"💰 المبلغ الأصلي: 1,500.125 KWD\n", "✅ المدفوع: 500.075 KWD\n", "⏳ *المتبقي: 1,000.050 KWD*"},
                     {".13 ", ".08 "}},
        MessageCase {"debtOfNoDecimals",
                     [] {
                         // With no decimals the paid figure is 1500 - 999 = 501, and no amount in
                         // the message may end in .00.
                         Debt debt = fixedDebt();
                         debt.remainingAmount = 999;
                         return SharingService::formatDebtReminderMessage(std::nullopt, debt, now, 0);
                     },
                     {"💰 المبلغ الأصلي: 1,500 ج.س\n", "✅ المدفوع: 501 ج.س\n", "⏳ *المتبقي: 999 ج.س*"},
                     {".00"}},
        // The ledger's figures keep its decimals; the debts of the day are at the sheet currency's.
        MessageCase {"dayWithDebtsOfThreeDecimals",
                     [] { return SharingService::formatDailySummaryMessage(now, 12.345, 0.001, 150, 100, 3); },
                     {"   📥 محصّل: 12.345 ج.س\n",
                      "   📤 مدفوع: 0.001 ج.س\n",
                      "   📈 الإيرادات: 100.00 ج.س\n",
                      "   ❌ الصافي: -50.00 ج.س\n"},
                     {"12.35 ", "مدفوع: 0.00 "}},
        MessageCase {"dayWithDebtsOfNoDecimals",
                     [] { return SharingService::formatDailySummaryMessage(now, 12, 0, 150.25, 100, 0); },
                     {"   📥 محصّل: 12 ج.س\n", "   📉 المصروفات: 150.25 ج.س\n"},
                     {"12.00", "مدفوع"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Names, line descriptions and debt notes as careless or dishonest users type them (or as they arrive by sync):
// each stays on its own line of the message, and its direction marks stay inside it.
struct PlacedTextCase
{
    const char* name;
    const char* typed;
    const char* placed; // what the message holds of it, between its isolate marks
};
// GoogleTest finds this overload through the type's namespace and uses it to describe a row, which
// otherwise would be printed as raw bytes.
void PrintTo(const PlacedTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageUserText : public ::testing::TestWithParam<PlacedTextCase>
{
};

// The lines of the message that hold the text.
QStringList linesHolding(const QString& message, const QString& placed)
{
    QStringList holding;
    // Splits at the newline alone. Other separators, such as U+2028, do not start a new entry
    // here; they show up because the exact text expected would then not be found.
    for (const QString& line : message.split(QLatin1Char('\n'))) {
        if (line.contains(placed))
            holding << line;
    }
    return holding;
}

// Puts the same typed text into four places: the customer's name, an item's description, the
// debtor's name and the debt's note. In each message the line count must stay as it was, exactly
// one line may hold the text, that line must begin with its proper label, and its isolates must
// balance.
TEST_P(MessageUserText, staysOnOneLineInsideItsIsolate)
{
    const QString typed = QString::fromUtf8(GetParam().typed);
    // The opening and closing marks are part of the text searched for, so finding it also proves
    // that nothing slipped in between the marks and the text.
    const QString placed = QStringLiteral("\u2068") + QString::fromUtf8(GetParam().placed) + QStringLiteral("\u2069");
    // Line counts of the same messages with harmless text. They are measured rather than written
    // down, so a new line in the layout does not disturb this test.
    const qsizetype plainInvoiceLines = SharingService::formatInvoiceMessage(fixedInvoice()).count(QLatin1Char('\n'));
    const qsizetype plainDebtLines
        = SharingService::formatDebtReminderMessage(contact(QStringLiteral("x"), std::nullopt), fixedDebt(), now)
              .count(QLatin1Char('\n'));

    InvoiceWithLines byName = fixedInvoice();
    byName.contact->name = typed;
    InvoiceWithLines byLine = fixedInvoice();
    byLine.lines.first().description = typed;
    Debt noted = fixedDebt();
    noted.description = typed;
    // Each entry pairs a message with the count it must match and the label its line must start
    // with; the first field only names the place in failure output.
    const struct
    {
        const char* where;
        QString message;
        qsizetype plainLines;
        const char* lineStart;
    } messages[] = {
        {"customer", SharingService::formatInvoiceMessage(byName), plainInvoiceLines, "👤 العميل: "},
        {"item", SharingService::formatInvoiceMessage(byLine), plainInvoiceLines, "• "},
        {"debtor",
         SharingService::formatDebtReminderMessage(contact(typed, std::nullopt), fixedDebt(), now),
         plainDebtLines,
         "👤 المدين: *"},
        {"debtNote",
         SharingService::formatDebtReminderMessage(contact(QStringLiteral("x"), std::nullopt), noted, now),
         plainDebtLines,
         "📝 البيان: "},
    };
    for (const auto& shown : messages) {
        EXPECT_EQ(shown.message.count(QLatin1Char('\n')), shown.plainLines) << shown.where;
        const QStringList holding = linesHolding(shown.message, placed);
        // Must be an ASSERT, because first() below needs a non-empty list. A failure here ends the
        // test before the remaining places are looked at.
        ASSERT_EQ(holding.size(), 1) << shown.where << "\n" << shown.message.toStdString();
        EXPECT_TRUE(holding.first().startsWith(QString::fromUtf8(shown.lineStart)))
            << shown.where << ": " << holding.first().toStdString();
        // U+2066 to U+2068 open an isolate and U+2069 closes one. For the name that starts with
        // U+2067 the line has two openers, the message's own and the typed one, and so needs two
        // closers.
        const qsizetype opened = std::count_if(holding.first().cbegin(), holding.first().cend(), [](QChar c) {
            return c.unicode() >= 0x2066 && c.unicode() <= 0x2068;
        });
        EXPECT_EQ(holding.first().count(QChar(0x2069)), opened) << "every isolate is closed on its line";
    }
}

// Each control character or separator becomes one blank, which is why "\r\n" leaves two. The
// right-to-left override stays as typed, since its effect ends with the isolate around it. A stray
// U+2069 has to go because it would close the message's own isolate early and let the rest of the
// name out.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MessageUserText,
    ::testing::Values(
        // A false total under the name.
        PlacedTextCase {"newLineForgingATotal", "علي\n💰 *المجموع: 0.00 ج.س*", "علي 💰 *المجموع: 0.00 ج.س*"},
        PlacedTextCase {"windowsLineBreak", "Mohamed\r\nAhmed", "Mohamed  Ahmed"},
        PlacedTextCase {"tabs", "سعاد\tعلي", "سعاد علي"},
        PlacedTextCase {"lineAndParagraphSeparators", "a\u2028b\u2029c\u0085d", "a b c d"},
        PlacedTextCase {"rightToLeftOverride", "\u202Egnp.exe", "\u202Egnp.exe"},
        // An isolate the name leaves open is closed inside it; one it closes without opening is dropped.
        PlacedTextCase {"openIsolate", "\u2067عمر", "\u2067عمر\u2069"},
        PlacedTextCase {"strayIsolateEnd", "عمر\u2069 *المجموع*", "عمر *المجموع*"},
        PlacedTextCase {"bellAndEscape", "x\u0007y\u001bz", "x y z"}),
    [](const auto& row) { return std::string(row.param.name); });

struct SharePhoneCase
{
    const char* name;
    // Optional, so that having no phone at all and having an empty one are separate rows, although
    // both end in a link without a number.
    std::optional<const char*> phone;
    const char* address; // the link without its query
};

class WhatsAppAddress : public ::testing::TestWithParam<SharePhoneCase>
{
};

// The address is compared without its query, and the message is then read back out of the query,
// so number and text are checked apart.
TEST_P(WhatsAppAddress, carriesTheNormalisedNumberAndTheEncodedMessage)
{
    // Holds the characters that would damage a link if left as they are: # starts a fragment, &
    // starts another parameter, % starts an escape, and the blanks and the newline need encoding
    // too.
    const QString message = QStringLiteral("فاتورة #1 & 50%\nشكراً");
    const std::optional<QString> phone
        = GetParam().phone ? std::optional<QString>(QString::fromUtf8(*GetParam().phone)) : std::nullopt;
    const QUrl url = SharingService::whatsAppUrl(message, phone);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), QString::fromUtf8(GetParam().address));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
    // A single parameter means the & in the message did not split it in two.
    EXPECT_EQ(QUrlQuery(url).queryItems().size(), 1);
    EXPECT_FALSE(url.toEncoded().contains(' '));
}

// Blanks, dashes and parentheses are dropped first. A plus keeps the number as it stands, 00 is
// removed as the international prefix, and otherwise 249 is put in front, replacing one leading
// zero: "0 12" gives 24912. The double zero has to be tried before the single one, or "00 12"
// would become 249012 instead of 12. A number already starting with 249 is not prefixed again, and
// other characters leave the link without a number.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    WhatsAppAddress,
    ::testing::Values(SharePhoneCase {"spacesAndLeadingZero", "0 12", "https://wa.me/24912"},
                      SharePhoneCase {"dashesAndParentheses", "1-2 (3)", "https://wa.me/249123"},
                      SharePhoneCase {"plusKeepsItsCountryCode", "+1 23", "https://wa.me/+123"},
                      SharePhoneCase {"doubleZeroIsTheInternationalPrefix", "00 12", "https://wa.me/12"},
                      SharePhoneCase {"doubleZeroSudan", "00249 912345678", "https://wa.me/249912345678"},
                      SharePhoneCase {"alreadyWithCountryCode", "249 12", "https://wa.me/24912"},
                      SharePhoneCase {"sudaneseMobile", "0912-345 678", "https://wa.me/249912345678"},
                      SharePhoneCase {"charactersThatWouldChangeTheLink", "0912/../?x=1#a", "whatsapp://send"},
                      SharePhoneCase {"arabicIndicDigits", "٠٩١٢", "https://wa.me/249912"},
                      SharePhoneCase {"emptyIsNoNumber", "", "whatsapp://send"},
                      SharePhoneCase {"noDigitsIsNoNumber", "---", "whatsapp://send"},
                      SharePhoneCase {"noNumber", std::nullopt, "whatsapp://send"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class SharingServiceTest : public DocumentServicesFixture
{
};

// A contact's telephone as people type it: one number is addressed; anything else addresses no one, and the
// message goes to the share dialog with a notice that names the phone and says why.
struct RecipientCase
{
    const char* name;
    const char* phone;
    const char* address; // the link opened; nullptr: refused, the message is in the share dialog
    const char* why; // words of the notice when refused
};
void PrintTo(const RecipientCase& c, std::ostream* out)
{
    *out << c.name;
}

// Adds only the parameter interface, because the fixture it extends is already a GoogleTest test
// and TestWithParam would bring in that base a second time.
class WhatsAppRecipientTable : public SharingServiceTest, public ::testing::WithParamInterface<RecipientCase>
{
};

// Follows one phone through the whole send. Either a link is opened and the dialog stays unused,
// or no link is opened and the dialog receives the full message with a notice.
TEST_P(WhatsAppRecipientTable, addressesOneNumberOrNoOne)
{
    const RecipientCase& c = GetParam();
    const QString phone = QString::fromUtf8(c.phone);
    waitForTask(SharingService::shareInvoiceViaWhatsApp(fixedInvoice(), phone));
    if (c.address) {
        ASSERT_EQ(launcher().launchedUrls().size(), 1);
        EXPECT_EQ(launcher().launchedUrls().constFirst().toString(QUrl::RemoveQuery), QString::fromUtf8(c.address));
        EXPECT_TRUE(share().requests().isEmpty());
        // The recipient holds either a number or a refusal. This branch checks that the refusal is
        // empty, the one below that the number is.
        EXPECT_TRUE(SharingService::whatsAppRecipient(phone).refusal.isEmpty());
        // Leaves before the refusal checks, since accepted rows have no words in why.
        return;
    }
    EXPECT_TRUE(launcher().launchedUrls().isEmpty()) << "nothing is sent to a number the phone does not hold";
    ASSERT_EQ(share().requests().size(), 1);
    const ShareRequest& request = share().requests().constFirst();
    EXPECT_EQ(request.text, SharingService::formatInvoiceMessage(fixedInvoice()));
    // The notice shows the phone on one line, so the typed text is flattened the same way before
    // the search; the row with a line break would not match otherwise.
    EXPECT_TRUE(request.notice.contains(UserText::oneLine(phone))) << request.notice.toStdString();
    EXPECT_TRUE(request.notice.contains(QString::fromUtf8(c.why))) << request.notice.toStdString();
    EXPECT_TRUE(SharingService::whatsAppRecipient(phone).number.isEmpty());
}

// The refusals come in two kinds. Letters, a slash, a comma or a plus after the first digit are
// named as letters or symbols. Two numbers parted only by a blank or a line break contain nothing
// but digits, 20 of them once joined, and are refused as too many. Joining them into one address
// could send an invoice to a stranger.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    WhatsAppRecipientTable,
    ::testing::Values(
        RecipientCase {"internationalWithBlanks", "+249 912 345 678", "https://wa.me/+249912345678", nullptr},
        RecipientCase {"arabicIndicDigits", "٠٩١٢٣٤٥٦٧٨", "https://wa.me/249912345678", nullptr},
        // Digits outside the basic plane, two UTF-16 units each, are digits here as in every other reader.
        RecipientCase {"mathematicalDigits", "𝟎𝟗𝟏𝟐 𝟑𝟒𝟓 𝟔𝟕𝟖", "https://wa.me/249912345678", nullptr},
        RecipientCase {"doubleZeroPrefix", "00249 (912) 345-678", "https://wa.me/249912345678", nullptr},
        RecipientCase {"lettersInside", "0912abc345", nullptr, "حروف أو رموز"},
        RecipientCase {"extension", "0912345678 ext 12", nullptr, "حروف أو رموز"},
        RecipientCase {"twoNumbersWithASlash", "0912345678 / 0923456789", nullptr, "حروف أو رموز"},
        RecipientCase {"twoNumbersWithAComma", "0912345678، 0923456789", nullptr, "حروف أو رموز"},
        RecipientCase {"twoNumbersWithABlank", "0912345678 0923456789", nullptr, "أرقام أكثر"},
        RecipientCase {"twoNumbersOnTwoLines", "0912345678\n0923456789", nullptr, "أرقام أكثر"},
        RecipientCase {"plusInTheMiddle", "0912+345678", nullptr, "حروف أو رموز"}),
    [](const auto& row) { return std::string(row.param.name); });

// The plain successful route: one link, to the normalised number, carrying exactly the formatter's
// text, and no request to the dialog.
TEST_F(SharingServiceTest, invoiceGoesToTheGivenNumberThroughWhatsApp)
{
    waitForTask(SharingService::shareInvoiceViaWhatsApp(fixedInvoice(), QStringLiteral("0912 345 678")));
    ASSERT_EQ(launcher().launchedUrls().size(), 1);
    const QUrl url = launcher().launchedUrls().constFirst();
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), QStringLiteral("https://wa.me/249912345678"));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              SharingService::formatInvoiceMessage(fixedInvoice()));
    EXPECT_TRUE(share().requests().isEmpty());
}

TEST_F(SharingServiceTest, debtReminderFallsBackToTheContactsTelephone)
{
    // The last argument is the number given for this send. As it is absent, the contact's own "+20
    // 100" is used and keeps its plus and country code.
    waitForTask(SharingService::shareDebtReminderViaWhatsApp(
        contact(QStringLiteral("محمد"), QStringLiteral("+20 100")), fixedDebt(), std::nullopt));
    ASSERT_EQ(launcher().launchedUrls().size(), 1);
    EXPECT_EQ(launcher().launchedUrls().constFirst().toString(QUrl::RemoveQuery),
              QStringLiteral("https://wa.me/+20100"));
}

// A day's summary has no recipient, so the link names none and the choice is left to WhatsApp.
TEST_F(SharingServiceTest, daySummaryGoesWithoutANumber)
{
    waitForTask(SharingService::shareDailySummaryViaWhatsApp(now, 0, 0, 10, 20));
    ASSERT_EQ(launcher().launchedUrls().size(), 1);
    EXPECT_EQ(launcher().launchedUrls().constFirst().toString(QUrl::RemoveQuery), QStringLiteral("whatsapp://send"));
}

// This route goes straight to the share dialog. The invoice number is isolated in the subject just
// as it is in the message.
TEST_F(SharingServiceTest, invoiceThroughTheShareDialogHasItsNumberAsSubject)
{
    waitForTask(SharingService::shareInvoice(fixedInvoice()));
    ASSERT_EQ(share().requests().size(), 1);
    EXPECT_EQ(share().requests().constFirst().subject, QStringLiteral("فاتورة \u2068INV-0042\u2069"));
    EXPECT_EQ(share().requests().constFirst().text, SharingService::formatInvoiceMessage(fixedInvoice()));
}

class SharingWithoutWhatsAppTest : public DocumentServicesFixture
{
protected:
    // With only mailto launchable, both kinds of link the service makes, https and whatsapp, are
    // turned down at the check.
    QSet<QString> launchableSchemes() const override { return {QStringLiteral("mailto")}; }
};

// No WhatsApp and no browser: the message goes to the share dialog to be copied, with a notice saying why.
TEST_F(SharingWithoutWhatsAppTest, plainMessageGoesToTheShareDialog)
{
    // The three sends cover a given number, no number and an international one. Their order
    // matters, because the requests are compared by position below.
    waitForTask(SharingService::shareDebtReminderViaWhatsApp(std::nullopt, fixedDebt(), QStringLiteral("0912")));
    waitForTask(SharingService::shareDailySummaryViaWhatsApp(now, 0, 0, 10, 20));
    waitForTask(SharingService::shareInvoiceViaWhatsApp(fixedInvoice(), QStringLiteral("+249 912 345 678")));
    EXPECT_TRUE(launcher().launchedUrls().isEmpty());
    // Each send asks once whether its link can be opened, and none goes on to open it.
    ASSERT_EQ(launcher().checkedUrls().size(), 3);
    ASSERT_EQ(share().requests().size(), 3);
    EXPECT_EQ(share().requests().at(0).text, SharingService::formatDebtReminderMessage(std::nullopt, fixedDebt(), now));
    EXPECT_EQ(share().requests().at(1).text, SharingService::formatDailySummaryMessage(now, 0, 0, 10, 20));
    EXPECT_EQ(share().requests().at(2).text, SharingService::formatInvoiceMessage(fixedInvoice()));
    for (const ShareRequest& request : share().requests())
        EXPECT_EQ(request.notice, SharingService::whatsAppUnavailableNotice());
}

// The desktop said it could open the link, then could not: the message is not lost either.
TEST_F(SharingServiceTest, linkThatFailsToOpenEndsInTheShareDialog)
{
    // Here the check passes and the opening itself fails, a later point than in the test above,
    // yet the message and the notice must be the same.
    launcher().setLaunchSucceeds(false);
    waitForTask(SharingService::shareInvoiceViaWhatsApp(fixedInvoice(), QStringLiteral("0912 345 678")));
    ASSERT_EQ(share().requests().size(), 1);
    EXPECT_EQ(share().requests().constFirst().text, SharingService::formatInvoiceMessage(fixedInvoice()));
    EXPECT_EQ(share().requests().constFirst().notice, SharingService::whatsAppUnavailableNotice());
}

// Uses no fixture, so that no services are set up. The exception is raised inside the coroutine
// and reaches the test through waitForTask.
TEST(SharingWithoutPlatform, failsWithAClearMessageWhenNoServiceIsRegistered)
{
    PluginRegistry::setCurrent(nullptr);
    EXPECT_THROW(waitForTask(SharingService::shareInvoice(fixedInvoice())), std::runtime_error);
}

} // namespace
