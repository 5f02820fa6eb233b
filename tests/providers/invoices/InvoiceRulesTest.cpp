/*
 * Checks the rules behind the invoice list, its details sheet, the quick invoice and the printed
 * document by calling them directly on values built in memory, with no database or container. The
 * table tests feed one row at a time: filters over a small fixed book, stored statuses against the
 * words shown for them, and typed amounts and lines against what is read or refused. The single
 * tests follow a value across a hand-over, such as a draft turned into a request or an invoice
 * into document data.
 */
#include "data/repositories/InvoiceRepository.h"
#include "providers/invoices/InvoiceDetailsActions.h"
#include "providers/invoices/InvoiceList.h"
#include "providers/invoices/QuickInvoiceDraft.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using namespace Qt::StringLiterals;

// An empty contact name leaves the contact unset rather than setting a nameless one, so the
// searches also run over rows without a contact.
InvoiceWithDetails row(const QString& number, const QString& type, const QString& status, const QString& contact = {})
{
    InvoiceWithDetails shown;
    shown.invoice.invoiceNumber = number;
    shown.invoice.invoiceType = type;
    shown.invoice.status = status;
    if (!contact.isEmpty()) {
        shown.contact = Contact {};
        shown.contact->name = contact;
    }
    return shown;
}

// The expected lists below depend on these rows and their order. The second row carries the old
// type "sale", and the last a type that is neither sales nor purchase, so it appears only when no
// kind is asked for.
const QList<InvoiceWithDetails>& book()
{
    static const QList<InvoiceWithDetails> rows {
        row(u"INV-2025-00001"_s, u"sales"_s, u"partial"_s, u"Ahmed Traders"_s),
        row(u"INV-2025-00002"_s, u"sale"_s, u"paid"_s),
        row(u"BILL-2025-00001"_s, u"purchase"_s, u"draft"_s, u"Nile Supply"_s),
        row(u"X-1"_s, u"refund"_s, u"partial"_s),
    };
    return rows;
}

struct FilterCase
{
    const char* name;
    InvoiceList::Filter filter;
    // When false the search text must have no effect, even if it would match nothing.
    bool usesSearch;
    QStringList numbers;
};

class InvoiceFilter : public ::testing::TestWithParam<FilterCase>
{
};

// The numbers are compared as a list, so a filter that keeps the right rows but reorders them
// fails too.
TEST_P(InvoiceFilter, keepsTheRowsInTheirOrder)
{
    const FilterCase& c = GetParam();
    QStringList kept;
    for (const InvoiceWithDetails& shown : InvoiceList::filter(book(), c.filter, c.usesSearch))
        kept.append(shown.invoice.invoiceNumber);
    EXPECT_EQ(kept, c.numbers);
}

using Kind = InvoiceList::Kind;
// Conditions add up: sales leaves the first two rows, and "paid" then leaves INV-2025-00002. The
// search is a plain piece of text, case and spaces included: "2025-0000" is in three numbers but
// not in X-1, while "inv" and " Nile" find nothing. In the last case "INV" is not in
// BILL-2025-00001, yet the row stays because the search is off.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceFilter,
    ::testing::Values(
        FilterCase {"allKinds", {}, true, {u"INV-2025-00001"_s, u"INV-2025-00002"_s, u"BILL-2025-00001"_s, u"X-1"_s}},
        FilterCase {"salesTakeTheOldSaleType", {.kind = Kind::sales}, true, {u"INV-2025-00001"_s, u"INV-2025-00002"_s}},
        FilterCase {"purchasesOnlyThePurchaseType", {.kind = Kind::purchases}, true, {u"BILL-2025-00001"_s}},
        FilterCase {"statusAcrossKinds", {.status = u"partial"_s}, true, {u"INV-2025-00001"_s, u"X-1"_s}},
        FilterCase {"kindThenStatus", {.kind = Kind::sales, .status = u"paid"_s}, true, {u"INV-2025-00002"_s}},
        FilterCase {"pieceOfANumber",
                    {.searchText = u"2025-0000"_s},
                    true,
                    {u"INV-2025-00001"_s, u"INV-2025-00002"_s, u"BILL-2025-00001"_s}},
        FilterCase {"otherLetterCaseFindsNothing", {.searchText = u"inv"_s}, true, {}},
        FilterCase {"contactName", {.searchText = u"Nile"_s}, true, {u"BILL-2025-00001"_s}},
        FilterCase {"noTrimming", {.searchText = u" Nile"_s}, true, {}},
        FilterCase {"narrowWindowsIgnoreTheSearch",
                    {.kind = Kind::purchases, .searchText = u"INV"_s},
                    false,
                    {u"BILL-2025-00001"_s}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A status without a word of its own is shown as it is stored, in the normal tone, so an
// unexpected value stays readable.
TEST(InvoiceStatusWords, theChipShortensPartialAndUnknownStatusesShowAsStored)
{
    EXPECT_EQ(InvoiceList::statusFilterText(u"partial"_s), u"مدفوعة جزئياً"_s);
    EXPECT_EQ(InvoiceList::statusChipText(u"partial"_s), u"جزئي"_s);
    EXPECT_EQ(InvoiceList::statusChipText(u"paid"_s), u"مدفوعة"_s);
    EXPECT_EQ(InvoiceList::statusChipText(u"on-hold"_s), u"on-hold"_s);
    EXPECT_EQ(InvoiceList::statusTone(u"on-hold"_s), Tone::Normal);
    EXPECT_EQ(InvoiceList::wholePounds(109.6), u"110 ج.س"_s);
}

// The list shows an invoice's amount, and the totals of each currency, at that currency's decimals; pounds stay whole.
TEST(InvoiceListAmounts, eachCurrencyIsShownAtItsOwnDecimals)
{
    EXPECT_EQ(InvoiceList::amountWithCurrency(103.5, u"SDG"_s, 2), u"103.50 ج.س"_s);
    EXPECT_EQ(InvoiceList::amountWithCurrency(0.125, u"KWD"_s, 3), u"0.125 KWD"_s);
    EXPECT_EQ(InvoiceList::amountWithCurrency(1500, u"JPY"_s, 0), u"1500 JPY"_s);
    const InvoiceListTotals totals {
        .groups
        = {{.kind = u"sales"_s, .status = u"partial"_s, .currency = u"KWD"_s, .count = 1, .total = 4.125, .paid = 1.0},
           {.kind = u"sales"_s, .status = u"partial"_s, .currency = u"SDG"_s, .count = 1, .total = 109.6, .paid = 0.0},
           {.kind = u"sales"_s, .status = u"partial"_s, .currency = u"JPY"_s, .count = 1, .total = 0.4, .paid = 0.0}},
        .decimals = {{u"KWD"_s, 3}, {u"SDG"_s, 2}, {u"JPY"_s, 0}}};
    // The pounds come first although their group is given second. Their 109.6 shows as the whole
    // 110 even with two decimals listed, while the dinars keep all three.
    const InvoiceList::ShownTotals shown = InvoiceList::shownTotals(totals);
    // Less than half a yen is nothing in yen: left out.
    EXPECT_EQ(shown.sales, u"110 ج.س\n4.125 KWD"_s);
    // Outstanding is total less paid for each currency: 4.125 − 1.0 = 3.125 dinars, and 109.6 − 0
    // shows as 110 pounds. Currencies are never added together; each has its own line.
    EXPECT_EQ(shown.outstanding, u"لك: 110 ج.س\nلك: 3.125 KWD"_s);
}

// What an invoice is, whatever word it is stored under: posted and unpaid is not a draft.
struct ShownStatusCase
{
    const char* name;
    const char* stored;
    // Whether the invoice has a transaction id, which is what separates an unpaid invoice from a
    // draft.
    bool hasEntry;
    double paid;
    const char* shown;
    const char* chip;
};

class ShownInvoiceStatus : public ::testing::TestWithParam<ShownStatusCase>
{
};

// One invoice goes through the status rule, the chip, the document and the filter, so none of them
// can fall back to the raw stored word alone. The filter is given the shown word: an invoice
// stored as "draft" but posted must be found under "unpaid".
TEST_P(ShownInvoiceStatus, theListTheSheetAndTheDocumentSayTheSame)
{
    const ShownStatusCase& c = GetParam();
    InvoiceWithLines shown;
    shown.invoice.status = QString::fromLatin1(c.stored);
    shown.invoice.paidAmount = c.paid;
    shown.invoice.totalAmount = 100;
    if (c.hasEntry)
        shown.invoice.transactionId = u"entry-1"_s;

    EXPECT_EQ(InvoiceRepository::shownStatus(shown.invoice), QString::fromLatin1(c.shown));
    EXPECT_EQ(InvoiceList::statusChipText(shown.invoice), QString::fromUtf8(c.chip));
    EXPECT_EQ(InvoiceDetailsActions::pdfData(shown, std::nullopt).isPaid, QString::fromLatin1(c.shown) == u"paid");
    InvoiceList::Filter filter;
    filter.status = QString::fromLatin1(c.shown);
    EXPECT_TRUE(InvoiceList::matches({shown.invoice, std::nullopt}, filter, false)) << "the filter follows the chip";
}

// The first and third rows are both stored as "draft" with nothing paid; only the entry differs,
// and it turns the first into "unpaid". "pending" with an entry is shown the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ShownInvoiceStatus,
    ::testing::Values(ShownStatusCase {"postedNothingPaid", "draft", true, 0, "unpaid", "غير مدفوعة"},
                      ShownStatusCase {"pendingWithEntry", "pending", true, 0, "unpaid", "غير مدفوعة"},
                      ShownStatusCase {"draftWithoutEntry", "draft", false, 0, "draft", "مسودة"},
                      ShownStatusCase {"partlyPaid", "partial", true, 40, "partial", "جزئي"},
                      ShownStatusCase {"paid", "paid", true, 100, "paid", "مدفوعة"},
                      ShownStatusCase {"cancelled", "cancelled", true, 0, "cancelled", "ملغاة"}),
    [](const auto& row) { return std::string(row.param.name); });

struct PaymentCase
{
    const char* name;
    const char* typed;
    // None means the text is refused and an error must be given.
    std::optional<double> amount;
};

class PaymentAmountText : public ::testing::TestWithParam<PaymentCase>
{
};

// An amount and an error exclude each other: each row must give exactly one of them, and every
// refusal has the same message.
TEST_P(PaymentAmountText, onlyANumberAboveZeroIsTaken)
{
    const PaymentCase& c = GetParam();
    const InvoiceDetailsActions::PaymentAmount typed
        = InvoiceDetailsActions::checkPaymentAmount(QString::fromUtf8(c.typed), 2);
    EXPECT_EQ(typed.amount, c.amount);
    EXPECT_EQ(typed.error.has_value(), !c.amount.has_value());
    if (typed.error) {
        EXPECT_EQ(*typed.error, u"الرجاء إدخال مبلغ صحيح"_s);
    }
}

// The thousands comma is dropped, so "1,250" reads as 1250. "nan" has its own row because number
// parsers can accept it as a double, and it must still be refused.
INSTANTIATE_TEST_SUITE_P(Cases,
                         PaymentAmountText,
                         ::testing::Values(PaymentCase {"decimal", "70.5", 70.5},
                                           PaymentCase {"grouped", "1,250", 1250.0},
                                           PaymentCase {"zero", "0", std::nullopt},
                                           PaymentCase {"negative", "-5", std::nullopt},
                                           PaymentCase {"letters", "abc", std::nullopt},
                                           PaymentCase {"notANumber", "nan", std::nullopt},
                                           PaymentCase {"empty", "", std::nullopt}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct LineCase
{
    const char* name;
    const char* description;
    const char* quantity;
    const char* price;
    std::optional<double> quantityRead; // none: the line is refused
    // Compared only when the line is read; in the refused rows the 0 has no meaning.
    double priceRead;
    bool quantityRefused;
    bool priceRefused;
};

class QuickLineText : public ::testing::TestWithParam<LineCase>
{
};

// The two errors are checked apart from the line itself, because a line can be refused with
// neither field marked.
TEST_P(QuickLineText, readsTheLineOrRefusesTheFieldThatIsWrong)
{
    const LineCase& c = GetParam();
    const QuickInvoiceDraft::TypedLine typed = QuickInvoiceDraft::readLine(
        std::nullopt, QString::fromUtf8(c.description), QString::fromUtf8(c.quantity), QString::fromUtf8(c.price));
    EXPECT_EQ(typed.quantityError.has_value(), c.quantityRefused);
    EXPECT_EQ(typed.priceError.has_value(), c.priceRefused);
    // Has to stop the test on a mismatch: the expected quantity is dereferenced below and is empty
    // for a refused line.
    ASSERT_EQ(typed.line.has_value(), c.quantityRead.has_value());
    if (typed.line) {
        EXPECT_EQ(typed.line->quantity, *c.quantityRead);
        EXPECT_EQ(typed.line->unitPrice, c.priceRead);
    }
}

// Empty fields are not treated alike: no quantity means 1, but no price refuses the line. Zero is
// a valid price, a negative one is not. A description of spaces counts as given, while an empty
// one refuses the line without an error on quantity or price.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    QuickLineText,
    ::testing::Values(LineCase {"decimalsKept", "Tea", "2.5", "15", 2.5, 15, false, false},
                      LineCase {"emptyQuantityIsOne", "Tea", "", "15", 1.0, 15, false, false},
                      LineCase {"blankDescriptionCounts", "  ", "1", "3", 1.0, 3, false, false},
                      LineCase {"zeroIsAllowed", "Gift", "1", "0", 1.0, 0, false, false},
                      LineCase {"lettersInQuantity", "Tea", "two", "15", std::nullopt, 0, true, false},
                      LineCase {"lettersInPrice", "Tea", "1", "abc", std::nullopt, 0, false, true},
                      LineCase {"negativeQuantity", "Tea", "-1", "15", std::nullopt, 0, true, false},
                      LineCase {"negativePrice", "Tea", "1", "-15", std::nullopt, 0, false, true},
                      LineCase {"missingPrice", "Tea", "1", "", std::nullopt, 0, false, true},
                      LineCase {"missingDescription", "", "1", "15", std::nullopt, 0, false, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The total follows the lines: 2 × 15 + 1 × 5 = 35, and removing index 0 leaves the 5. The request
// is built from what the draft holds at the time of the call, so the later change of notes shows
// only in the second request.
TEST(QuickInvoiceDraftTotals, linesAddAndRemoveAndTheRequestCarriesNoDiscountTaxOrContact)
{
    QuickInvoiceDraft draft(QDateTime(QDate(2025, 7, 3), QTime(9, 0)));
    EXPECT_FALSE(draft.canCreate());
    draft.addLine({.description = u"A"_s, .quantity = 2, .unitPrice = 15});
    draft.addLine({.itemId = u"item-1"_s, .description = u"B"_s, .quantity = 1, .unitPrice = 5});
    EXPECT_DOUBLE_EQ(draft.total(), 35.0);
    draft.removeLine(0);
    EXPECT_DOUBLE_EQ(draft.total(), 5.0);
    draft.invoiceType = u"purchase"_s;
    const NewInvoice request = draft.toNewInvoice(u"tenant"_s);
    EXPECT_EQ(request.invoiceType, u"purchase"_s);
    EXPECT_FALSE(request.notes.has_value()) << "empty notes store none";
    EXPECT_FALSE(request.contactId.has_value());
    ASSERT_EQ(request.lines.size(), 1);
    EXPECT_EQ(request.lines.first().itemId, std::optional<QString>(u"item-1"_s));
    EXPECT_EQ(request.lines.first().discountPercent, 0.0);
    EXPECT_EQ(request.lines.first().taxPercent, 0.0);
    draft.notes = u"  "_s;
    EXPECT_EQ(draft.toNewInvoice(u"tenant"_s).notes, std::optional<QString>(u"  "_s))
        << "blank notes are kept as typed";
}

// The invoice has no contact, so the document uses the general word for a customer. Address and
// city are joined with a comma into one line.
TEST(InvoiceDocument, takesTheCompanyAndFallsBackToACustomerWithoutAContact)
{
    InvoiceWithLines shown;
    shown.invoice.invoiceNumber = u"INV-1"_s;
    shown.invoice.status = u"paid"_s;
    shown.invoice.discountAmount = 10;
    shown.lines.append(InvoiceLine {});
    shown.lines.first().description = u"Tea"_s;
    shown.lines.first().quantity = 2.5;
    shown.lines.first().lineTotal = 25;
    Tenant company {};
    company.companyName = u"Ledrovo Co"_s;
    company.address = u"Street 1"_s;
    company.city = u"Khartoum"_s;
    const InvoicePdfData data = InvoiceDetailsActions::pdfData(shown, company);
    EXPECT_EQ(data.customerName, u"عميل"_s);
    EXPECT_TRUE(data.isPaid);
    EXPECT_EQ(data.companyAddress, std::optional<QString>(u"Street 1, Khartoum"_s));
    EXPECT_EQ(data.discount, 10.0);
    ASSERT_EQ(data.items.size(), 1);
    // The line sets no unit price, so the 25 can only be its stored total carried over, not
    // quantity times price.
    EXPECT_EQ(data.items.first(), (InvoiceItemData {u"Tea"_s, 2.5, 0.0, 25.0}));
    // Without a tenant the company name stays unset; no substitute is put in.
    EXPECT_FALSE(InvoiceDetailsActions::pdfData(shown, std::nullopt).companyName.has_value());
}

// The old type "sale" must count as a sale here too, as it does in the list's filter.
TEST(InvoiceDocument, aPurchaseNamesTheSupplierAndASaleTheCustomer)
{
    InvoiceWithLines shown;
    for (const auto& [type, isPurchase] :
         {std::pair {u"purchase"_s, true}, std::pair {u"sales"_s, false}, std::pair {u"sale"_s, false}}) {
        shown.invoice.invoiceType = type;
        EXPECT_EQ(InvoiceDetailsActions::pdfData(shown, std::nullopt).isPurchase, isPurchase) << type.toStdString();
    }
}

// The amount expected from the transfer is what is still owed, 100 − 30 = 70, not the invoice's
// total. On the way back only a QVariant holding a BankTransaction is accepted: an empty one gives
// none, and so does a bare 50.0, although it is the same amount.
TEST(TransferVerifierHandOver, asksForTheRemainderAndTakesOnlyATransferBack)
{
    Invoice invoice {};
    invoice.id = u"invoice-1"_s;
    invoice.totalAmount = 100;
    invoice.paidAmount = 30;
    const QVariantMap arguments = InvoiceDetailsActions::verifierArguments(invoice, 2);
    EXPECT_EQ(arguments.value(u"invoiceId"_s).toString(), u"invoice-1"_s);
    EXPECT_EQ(arguments.value(u"expectedAmount"_s).toDouble(), 70.0);
    BankTransaction transfer {};
    transfer.amount = 50;
    EXPECT_EQ(InvoiceDetailsActions::returnedTransfer(QVariant::fromValue(transfer))->amount, 50.0);
    EXPECT_FALSE(InvoiceDetailsActions::returnedTransfer(QVariant()).has_value());
    EXPECT_FALSE(InvoiceDetailsActions::returnedTransfer(QVariant(50.0)).has_value());
}

} // namespace
} // namespace ledrovo
