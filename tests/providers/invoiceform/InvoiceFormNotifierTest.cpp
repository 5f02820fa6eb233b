// The invoice form's state without widgets: the line arithmetic and totals, numbers as typed (decimals kept,
// blanks and refusals), the contacts offered by type, a product filling its line, loading a stored invoice, and
// saves that store exactly one invoice with the totals of the lines kept.

#include "providers/invoiceform/InvoiceFormNotifier.h"

#include "InvoiceBookFixture.h"

namespace ledrovo::testing
{
namespace
{

// The tests drive the notifier through its setters and read its state back between steps. Numbers
// go in as typed text, and amounts come out as figures or through amountText. Tests that need a
// choice at once call waitForChoices first; without it a chosen contact or product is looked up in
// the book and shows only after a wait. save() answers through a coroutine, and its outcome is
// compared with what the fixture reads back from the book. Tables of cases cover the totals, the
// refusals and the equality of shown and stored amounts.
class InvoiceFormNotifierTest : public InvoiceBookFixture
{
protected:
    // Reads the first page of the contacts and of the products, as the form's pickers do.
    static void waitForChoices(InvoiceFormNotifier& form)
    {
        // A page of 50 holds all the contacts and products createBook makes, so a setContact or
        // chooseProduct that follows finds its row without another read.
        testsupport::waitForTask(form.contactChoices(QString(), 0, 50));
        testsupport::waitForTask(form.productChoices(QString(), 0, 50));
        // A failed ASSERT returns from this helper only, so the calling test still runs on.
        ASSERT_TRUE(form.state().contactsRead.hasData() && form.state().productsRead.hasData());
    }

    // A sale to the book's customer, its first line described, once the pickers have their first pages.
    static void startSale(InvoiceFormNotifier& form, const Book& book, const QString& description)
    {
        waitForChoices(form);
        form.setContact(book.customerId);
        // The description is what makes the line count: a save leaves out lines without one, and a
        // form with no described line is refused.
        form.setLineDescription(0, description);
    }

    // Replaces all four numbers of the line, including any filled in by a product. An empty string
    // is typed too and not skipped, so it acts as a field the user cleared.
    static void typeLine(InvoiceFormNotifier& form,
                         int position,
                         const char* quantity,
                         const char* price,
                         const char* discount,
                         const char* tax)
    {
        form.setLineNumber(position, InvoiceFormField::Quantity, QString::fromUtf8(quantity));
        form.setLineNumber(position, InvoiceFormField::UnitPrice, QString::fromUtf8(price));
        form.setLineNumber(position, InvoiceFormField::DiscountPercent, QString::fromUtf8(discount));
        form.setLineNumber(position, InvoiceFormField::TaxPercent, QString::fromUtf8(tax));
    }

    // Lines as typed (quantity, unit price, discount %, tax % each), every one with a description the save keeps.
    static void typeDescribedLines(InvoiceFormNotifier& form, const std::vector<std::array<const char*, 4>>& lines)
    {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            // A new form already has one line, so a case of n lines adds n - 1.
            if (index > 0)
                form.addLine();
            const auto& typed = lines[index];
            // Without a description the line would be left out of the totals as well, and the sums
            // would come to nothing.
            form.setLineDescription(static_cast<int>(index), QStringLiteral("سطر"));
            typeLine(form, static_cast<int>(index), typed[0], typed[1], typed[2], typed[3]);
        }
    }
};

// One row of the totals table. The line total covers the first line alone while the four texts
// cover the whole form, so in twoLinesAddUp the one is 103.5 and the other 1528.50.
struct TotalsCase
{
    // Becomes part of the test's name, so it has to be unique in its table and made of letters and
    // digits.
    const char* name;
    // Each line: quantity, unit price, discount %, tax % as typed.
    std::vector<std::array<const char*, 4>> lines;
    double lineTotal; // of the first line
    const char* subtotal;
    const char* discount;
    const char* tax;
    const char* total;
};

class InvoiceFormTotals : public InvoiceFormNotifierTest, public ::testing::WithParamInterface<TotalsCase>
{
};

// Needs no book, contact or save: the totals are worked out from the typed lines alone.
TEST_P(InvoiceFormTotals, followTheLinesAsTyped)
{
    const TotalsCase& row = GetParam();
    InvoiceFormNotifier form(container());
    typeDescribedLines(form, row.lines);
    const InvoiceFormState& state = form.state();
    // The line rounds to the number of decimals it is handed, here those of the form's own state,
    // so line and totals are measured alike.
    EXPECT_NEAR(state.lines.first().total(state.decimals), row.lineTotal, 1e-9);
    const QString currency = state.currency;
    EXPECT_EQ(InvoiceFormNotifier::amountText(state.subtotal(), currency), QString::fromUtf8(row.subtotal));
    EXPECT_EQ(InvoiceFormNotifier::amountText(state.totalDiscount(), currency), QString::fromUtf8(row.discount));
    EXPECT_EQ(InvoiceFormNotifier::amountText(state.totalTax(), currency), QString::fromUtf8(row.tax));
    EXPECT_EQ(InvoiceFormNotifier::amountText(state.total(), currency), QString::fromUtf8(row.total));
    // The subtotal is taken before any discount, so the discount is subtracted once here: 1600 -
    // 85 + 13.50 = 1528.50 in twoLinesAddUp.
    EXPECT_NEAR(state.total(), state.subtotal() - state.totalDiscount() + state.totalTax(), 1e-9);
}

// The discount comes before the tax: 2 x 50 is 100, 10 % off leaves 90, and 15 % of 90 is 13.50,
// where taxing first would give 15.00. In twoLinesAddUp the comma of "1,000" separates thousands,
// so the second line is 1.5 x 1000 = 1500 with 75 off, and the discounts add to 10 + 75 = 85. A
// blank quantity counts as 1, a blank price, discount or tax as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceFormTotals,
    ::testing::Values(
        TotalsCase {"blankForm", {{"1", "", "", ""}}, 0.0, "0.00 ج.س", "0.00 ج.س", "0.00 ج.س", "0.00 ج.س"},
        TotalsCase {
            "discountThenTax", {{"2", "50", "10", "15"}}, 103.5, "100.00 ج.س", "10.00 ج.س", "13.50 ج.س", "103.50 ج.س"},
        TotalsCase {"fullDiscountLeavesNoTax",
                    {{"3", "40", "100", "15"}},
                    0.0,
                    "120.00 ج.س",
                    "120.00 ج.س",
                    "0.00 ج.س",
                    "0.00 ج.س"},
        TotalsCase {
            "fractionalQuantity", {{"2.5", "4", "0", "0"}}, 10.0, "10.00 ج.س", "0.00 ج.س", "0.00 ج.س", "10.00 ج.س"},
        TotalsCase {"twoLinesAddUp",
                    {{"2", "50", "10", "15"}, {"1.5", "1,000", "5", "0"}},
                    103.5,
                    "1600.00 ج.س",
                    "85.00 ج.س",
                    "13.50 ج.س",
                    "1528.50 ج.س"},
        TotalsCase {"clearedQuantityCountsAsOne",
                    {{"", "80", "", "10"}},
                    88.0,
                    "80.00 ج.س",
                    "0.00 ج.س",
                    "8.00 ج.س",
                    "88.00 ج.س"}),
    [](const auto& row) { return std::string(row.param.name); });

// One typed value and what the form says to it. The rest of the sale is valid, so this field alone
// decides whether the save goes through.
struct RefusalCase
{
    const char* name;
    InvoiceFormField field;
    const char* typed;
    const char* message; // empty when the value is taken
};

class InvoiceFormRefusals : public InvoiceFormNotifierTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(InvoiceFormRefusals, standNextToTheFieldAndStopTheSave)
{
    const RefusalCase& row = GetParam();
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    startSale(form, book, QStringLiteral("بند"));
    // Gives the line a valid price first; in the rows that test the price itself, the next call
    // replaces it.
    form.setLineNumber(0, InvoiceFormField::UnitPrice, QStringLiteral("10"));
    form.setLineNumber(0, row.field, QString::fromUtf8(row.typed));

    const InvoiceFormLine& line = form.state().lines.first();
    // The text stays as typed even when it is refused, so the user can correct it in place.
    EXPECT_EQ(line.text(row.field), QString::fromUtf8(row.typed));
    const InvoiceSaveOutcome outcome = testsupport::waitForTask(form.save(false));
    // Rows of accepted values end in this branch. They show that the value is taken and the
    // invoice saved, but not which number was read from the text.
    if (*row.message == '\0') {
        EXPECT_FALSE(line.error(row.field).has_value());
        EXPECT_TRUE(outcome.isSaved());
        return;
    }
    EXPECT_EQ(form.state().lines.first().error(row.field), QString::fromUtf8(row.message));
    EXPECT_FALSE(outcome.isSaved());
    // A refused number is reported at its field. The outcome's own refusal text is kept for what
    // has no field to stand by, such as a sale without lines.
    EXPECT_TRUE(outcome.refusal.isEmpty());
    // listedInvoices() invalidates its provider before reading, so this looks at the book and not
    // at an older answer.
    EXPECT_TRUE(listedInvoices().isEmpty());

    // Typing an accepted value takes the refusal away.
    form.setLineNumber(0, row.field, QStringLiteral("1"));
    // 1 lies within the limits of all four number fields, so the same value serves every row.
    EXPECT_FALSE(form.state().lines.first().error(row.field).has_value());
}

// The rows sit on both sides of each limit. A discount of 100 is taken and 100.5 refused, a
// quantity of 0 is taken and -2 refused, and the tax has no ceiling at 100. The quantity past the
// bound is one more than the 1,000,000,000,000 named in its message. A comma is accepted only as a
// thousands separator, so "12,5" is refused although the totals table takes "1,000".
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceFormRefusals,
    ::testing::Values(RefusalCase {"negativeQuantity", InvoiceFormField::Quantity, "-2", "الكمية لا تكون سالبة"},
                      RefusalCase {"negativePrice", InvoiceFormField::UnitPrice, "-0.5", "السعر لا يكون سالباً"},
                      RefusalCase {
                          "discountOverAHundred", InvoiceFormField::DiscountPercent, "100.5", "الخصم بين 0 و 100 %"},
                      RefusalCase {"negativeDiscount", InvoiceFormField::DiscountPercent, "-1", "الخصم بين 0 و 100 %"},
                      RefusalCase {"negativeTax", InvoiceFormField::TaxPercent, "-15", "الضريبة لا تكون سالبة"},
                      RefusalCase {"fullDiscountTaken", InvoiceFormField::DiscountPercent, "100", ""},
                      RefusalCase {"zeroQuantityTaken", InvoiceFormField::Quantity, "0", ""},
                      RefusalCase {"taxOverAHundredTaken", InvoiceFormField::TaxPercent, "150", ""},
                      RefusalCase {"arabicDigitsTaken", InvoiceFormField::Quantity, "١٬٢٣٤٫٥", ""},
                      // Twenty typed digits are refused, never taken as 1e20 nor as the blank value.
                      RefusalCase {"priceOfTwentyDigits",
                                   InvoiceFormField::UnitPrice,
                                   "12345678901234567890",
                                   "السعر: المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"},
                      RefusalCase {"quantityPastTheBound",
                                   InvoiceFormField::Quantity,
                                   "1000000000001",
                                   "الكمية: المبلغ يتجاوز الحد الأقصى المسموح به (1,000,000,000,000)"},
                      // Text that is no number is refused, never read as a price of 0 or a quantity of 1.
                      RefusalCase {"priceWithAnExponent",
                                   InvoiceFormField::UnitPrice,
                                   "1e15",
                                   "السعر: رقم غير مقروء، اكتبه بالأرقام و\".\" للكسور (مثل 12.5)"},
                      RefusalCase {"quantityWithABlankInside",
                                   InvoiceFormField::Quantity,
                                   "1 234",
                                   "الكمية: رقم غير مقروء، اكتبه بالأرقام و\".\" للكسور (مثل 12.5)"},
                      RefusalCase {"discountWithADecimalComma",
                                   InvoiceFormField::DiscountPercent,
                                   "12,5",
                                   "الخصم: رقم غير مقروء، اكتبه بالأرقام و\".\" للكسور (مثل 12.5)"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InvoiceFormNotifierTest, offersContactsByTypeAndChoosesNoneThatIsNotOffered)
{
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    waitForChoices(form);
    // Asks the form again on each call, since the answer depends on the invoice type at that
    // moment. The ids are sorted here and in the expected lists, so the order in which contacts
    // are offered does not matter.
    auto offeredIds = [&form] {
        QStringList ids;
        for (const Contact& contact : testsupport::waitForTask(form.contactChoices(QString(), 0, 50)))
            ids.append(contact.id);
        ids.sort();
        return ids;
    };
    // The contact that is both stands in either list, and the inactive customer in neither.
    QStringList customers {book.customerId, book.bothId};
    customers.sort();
    QStringList vendors {book.vendorId, book.bothId};
    vendors.sort();
    EXPECT_EQ(offeredIds(), customers);

    form.setContact(book.customerId);
    // Changing the type does not drop the contact id; it only stops that contact from counting as
    // chosen, which is why going back to sales brings it back.
    form.setInvoiceType(QStringLiteral("purchase"));
    EXPECT_EQ(offeredIds(), vendors);
    // The customer is no supplier: nothing is shown chosen, and a save asks for a supplier.
    EXPECT_FALSE(form.state().chosenContact().has_value());
    // With a described line in place, the missing supplier is the only thing left to stop the
    // save.
    form.setLineDescription(0, QStringLiteral("ورق"));
    const InvoiceSaveOutcome refused = testsupport::waitForTask(form.save(false));
    EXPECT_FALSE(refused.isSaved());
    // The contacts have been read here, so the message stands at the field. When they have not,
    // the outcome's refusal carries it, as refusesWithoutAContactOrADescribedLine shows.
    EXPECT_EQ(form.state().contactError, QStringLiteral("مطلوب"));
    EXPECT_TRUE(listedInvoices().isEmpty());

    // Back on sales the remembered customer is offered and chosen again.
    form.setInvoiceType(QStringLiteral("sale"));
    // "sale" is accepted as input but held as "sales", so code that compares the state's type must
    // expect the longer word.
    EXPECT_EQ(form.state().invoiceType, QStringLiteral("sales"));
    ASSERT_TRUE(form.state().chosenContact().has_value());
    EXPECT_EQ(form.state().chosenContact()->id, book.customerId);

    // An id that is no active contact at all is never chosen.
    form.setContact(book.inactiveCustomerId);
    EXPECT_FALSE(form.state().chosenContact().has_value());
}

TEST_F(InvoiceFormNotifierTest, aProductFillsItsLineAndTheEmptyChoiceClearsOnlyTheItem)
{
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    waitForChoices(form);
    form.setLineNumber(0, InvoiceFormField::Quantity, QStringLiteral("4"));
    form.setLineNumber(0, InvoiceFormField::DiscountPercent, QStringLiteral("5"));
    // Sets the description, price and tax of the line and leaves the quantity and discount typed
    // above as they were.
    form.chooseProduct(0, book.pensId);

    // A copy, so it does not follow the form and has to be read again after the last choice.
    InvoiceFormLine line = form.state().lines.first();
    EXPECT_EQ(line.itemId, book.pensId);
    // The Arabic name is preferred when the product has one. The price is written with two
    // decimals and the tax with one: 12.5 becomes "12.50" and 15 becomes "15.0".
    EXPECT_EQ(line.description, QStringLiteral("أقلام حبر"));
    EXPECT_EQ(line.unitPriceText, QStringLiteral("12.50"));
    EXPECT_EQ(line.taxText, QStringLiteral("15.0"));
    EXPECT_EQ(line.quantityText, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(line.discountPercent, 5.0);

    form.chooseProduct(0, book.repairId);
    // This product has no Arabic name, so its plain name is used. It also replaces the description
    // left by the pens.
    EXPECT_EQ(form.state().lines.first().description, QStringLiteral("Printer repair"));

    // Only the link to the product goes. The description and the price of 200 stay, so the line
    // can still be saved as free text.
    form.chooseProduct(0, std::nullopt);
    line = form.state().lines.first();
    EXPECT_FALSE(line.itemId.has_value());
    EXPECT_EQ(line.description, QStringLiteral("Printer repair"));
    EXPECT_DOUBLE_EQ(line.unitPrice, 200.0);
}

// Lines chosen so that rounding at a different step could change a cent, with the total the form
// must show for them.
struct ShownAndSavedCase
{
    const char* name;
    // Each line: quantity, unit price, discount %, tax % as typed.
    std::vector<std::array<const char*, 4>> lines;
    const char* total;
};

class InvoiceFormShowsWhatIsSaved : public InvoiceFormNotifierTest,
                                    public ::testing::WithParamInterface<ShownAndSavedCase>
{
};

TEST_P(InvoiceFormShowsWhatIsSaved, linesAndTotalsEqualTheStoredInvoice)
{
    const ShownAndSavedCase& row = GetParam();
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    waitForChoices(form);
    form.setContact(book.customerId);
    typeDescribedLines(form, row.lines);
    // A copy taken before the save, so the comparison is with what the user saw and not with
    // anything the save changed.
    const InvoiceFormState shown = form.state();
    EXPECT_EQ(InvoiceFormNotifier::amountText(shown.total(), shown.currency), QString::fromUtf8(row.total));

    const InvoiceSaveOutcome outcome = testsupport::waitForTask(form.save(true));
    ASSERT_TRUE(outcome.isSaved());
    const InvoiceWithLines stored = storedInvoice(outcome.invoice->id);
    // Compared exactly, without a tolerance: the form and the repository must round at the same
    // steps, and a change to one of them needs the same change in the other.
    EXPECT_EQ(shown.subtotal(), stored.invoice.subtotal);
    EXPECT_EQ(shown.totalDiscount(), stored.invoice.discountAmount);
    EXPECT_EQ(shown.totalTax(), stored.invoice.taxAmount);
    EXPECT_EQ(shown.total(), stored.invoice.totalAmount);
    // The loop below indexes both lists by the stored size, so unequal sizes have to end the test
    // here.
    ASSERT_EQ(stored.lines.size(), shown.lines.size());
    for (qsizetype index = 0; index < stored.lines.size(); ++index)
        EXPECT_EQ(shown.lines.at(index).total(shown.decimals), stored.lines.at(index).lineTotal) << index;
}

// Each line is rounded before the lines are added: 0.005 becomes 0.01, and three of them make
// 0.03, where rounding the sum of 0.015 would not. The discount is rounded before it is taken off:
// 10 % of 123.45 is 12.345, rounded to 12.35, which leaves 111.10. In the last case 99.99 less
// 10.00 is 89.99, its tax of 13.4985 becomes 13.50, and the total is 103.49.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    InvoiceFormShowsWhatIsSaved,
    ::testing::Values(ShownAndSavedCase {"threeHalfCentLines",
                                         {{"1", "0.005", "0", "0"}, {"1", "0.005", "0", "0"}, {"1", "0.005", "0", "0"}},
                                         "0.03 ج.س"},
                      ShownAndSavedCase {"tenPercentOff12345", {{"1", "123.45", "10", "0"}}, "111.10 ج.س"},
                      ShownAndSavedCase {"taxOnARoundedDiscount", {{"3", "33.33", "10", "15"}}, "103.49 ج.س"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InvoiceFormNotifierTest, savesOnlyDescribedLinesWithTheirDecimalsAndTrimsTheNotes)
{
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    startSale(form, book, QStringLiteral("قماش"));
    // 2.5 x 40 is 100, less 10 is 90, plus 15 % of 90 is 103.5.
    typeLine(form, 0, "2.5", "40", "10", "15");
    form.addLine();
    // A price without a description. If this line counted, the total would be 108.5.
    form.setLineNumber(1, InvoiceFormField::UnitPrice, QStringLiteral("5"));
    form.setNotes(QStringLiteral("   "));
    // The line the save leaves out is not in the totals the form shows either.
    EXPECT_DOUBLE_EQ(form.state().total(), 103.5);

    // The argument true asks for a draft; false, used in other tests, saves the invoice as more
    // than that.
    const InvoiceSaveOutcome outcome = testsupport::waitForTask(form.save(true));
    ASSERT_TRUE(outcome.isSaved());
    const InvoiceWithLines stored = storedInvoice(outcome.invoice->id);
    ASSERT_EQ(stored.lines.size(), 1);
    EXPECT_DOUBLE_EQ(stored.lines.first().quantity, 2.5);
    EXPECT_DOUBLE_EQ(stored.invoice.subtotal, 100.0);
    EXPECT_DOUBLE_EQ(stored.invoice.totalAmount, 103.5);
    // Notes made of blanks alone are stored as no notes, not as an empty text.
    EXPECT_FALSE(stored.invoice.notes.has_value());
    // A draft posts no entry.
    EXPECT_FALSE(stored.invoice.transactionId.has_value());
}

TEST_F(InvoiceFormNotifierTest, refusesWithoutAContactOrADescribedLine)
{
    const Book book = createBook();
    {
        // The contacts never arrived: the choice is not on the screen, so the snack bar asks.
        InvoiceFormNotifier form(container(), std::nullopt, QStringLiteral("purchase"));
        // Guards the premise: had the contacts been read, the message would go to the contact
        // field instead.
        ASSERT_FALSE(form.state().contactsRead.hasData());
        form.setLineDescription(0, QStringLiteral("ورق"));
        const InvoiceSaveOutcome outcome = testsupport::waitForTask(form.save(false));
        EXPECT_EQ(outcome.refusal, QStringLiteral("الرجاء اختيار المورد"));
    }
    InvoiceFormNotifier form(container());
    waitForChoices(form);
    form.setContact(book.customerId);
    // A price alone does not make a line count, so the form is refused as having none.
    form.setLineNumber(0, InvoiceFormField::UnitPrice, QStringLiteral("5"));
    const InvoiceSaveOutcome outcome = testsupport::waitForTask(form.save(false));
    EXPECT_EQ(outcome.refusal, QStringLiteral("الرجاء إضافة بند واحد على الأقل"));
    EXPECT_TRUE(listedInvoices().isEmpty());
}

TEST_F(InvoiceFormNotifierTest, aSecondSaveWhileTheFirstRunsStoresNothing)
{
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    startSale(form, book, QStringLiteral("قماش"));
    typeLine(form, 0, "1", "75", "", "");

    // The coroutine runs as far as its first wait within this call, so isSaving is already set
    // when control comes back, before any event is processed.
    QCoro::Task<InvoiceSaveOutcome> first = form.save(false);
    EXPECT_TRUE(form.state().isSaving);
    // The second call gets an unsaved outcome and no exception. Waiting for it may also let the
    // first save move on, so isSaving is checked before this line.
    const InvoiceSaveOutcome second = testsupport::waitForTask(form.save(true));
    EXPECT_FALSE(second.isSaved());
    // A task can only be moved, so the first save is handed over here and cannot be awaited again.
    EXPECT_TRUE(testsupport::waitForTask(std::move(first)).isSaved());
    EXPECT_FALSE(form.state().isSaving);
    EXPECT_EQ(listedInvoices().size(), 1);
}

TEST_F(InvoiceFormNotifierTest, aFailedSaveKeepsTheFormAndCanBeRepeated)
{
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    startSale(form, book, QStringLiteral("قماش"));
    typeLine(form, 0, "1", "75", "", "");
    // A TEMP trigger belongs to the connection that created it, so it works only because the
    // statement and the save go through the same database.
    runSql(QStringLiteral("CREATE TEMP TRIGGER refuseInvoices BEFORE INSERT ON invoices "
                          "BEGIN SELECT RAISE(ABORT, 'invoice refused'); END"));
    // A failure in the book is thrown to the caller, unlike a refusal, which comes back in the
    // outcome.
    EXPECT_THROW(testsupport::waitForTask(form.save(false)), std::exception);
    // If the flag stayed set, the guard against a second save would turn the repeat away.
    EXPECT_FALSE(form.state().isSaving);
    EXPECT_EQ(form.state().lines.first().description, QStringLiteral("قماش"));

    runSql(QStringLiteral("DROP TRIGGER refuseInvoices"));
    EXPECT_TRUE(testsupport::waitForTask(form.save(false)).isSaved());
    // One invoice after two attempts: the aborted one left nothing behind.
    EXPECT_EQ(listedInvoices().size(), 1);
}

TEST_F(InvoiceFormNotifierTest, aContactOrProductNotAmongTheChoicesReadIsReadFromTheBook)
{
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    // waitForChoices is left out on purpose here, so neither row is at hand and both arrive later,
    // which is why the checks below poll the state.
    form.setContact(book.customerId);
    form.chooseProduct(0, book.pensId);
    ASSERT_TRUE(testsupport::waitUntil([&form] { return form.state().chosenContact().has_value(); }));
    EXPECT_EQ(form.state().chosenContact()->id, book.customerId);
    ASSERT_TRUE(testsupport::waitUntil([&form] { return form.state().lines.first().itemId.has_value(); }));
    EXPECT_EQ(form.state().lines.first().unitPriceText, QStringLiteral("12.50"));

    // A stored invoice brings its contact and the products of its lines: a change of currency prices them again.
    form.setLineNumber(0, InvoiceFormField::Quantity, QStringLiteral("2"));
    // value() throws if the save was refused, so the test cannot go on without a stored invoice.
    const Invoice stored = testsupport::waitForTask(form.save(true)).invoice.value();
    InvoiceFormNotifier reopened(container(), stored.id);
    ASSERT_TRUE(testsupport::waitUntil([&reopened] { return !reopened.state().isLoading; }));
    ASSERT_TRUE(reopened.state().chosenContact().has_value());
    // Pricing the line again needs the product itself and not just the stored price, so this also
    // proves that the product was read while loading.
    reopened.setCurrency(QStringLiteral("USD"));
    ASSERT_TRUE(testsupport::waitUntil([&reopened] { return !reopened.state().lines.first().awaitsRate; }));
    // With no rate to convert by, the price falls to 0.00 and carries an error. Keeping 12.50
    // would pass an amount in the old currency off as dollars.
    EXPECT_EQ(reopened.state().lines.first().unitPriceText, QStringLiteral("0.00"));
    EXPECT_TRUE(reopened.state().lines.first().unitPriceError.value_or(QString()).startsWith(
        QStringLiteral("لا يوجد سعر صرف")));
}

TEST_F(InvoiceFormNotifierTest, loadsAStoredInvoiceAndAnUnknownIdGivesNoLines)
{
    const Book book = createBook();
    InvoiceRepository invoices(*database());
    // Stored through the repository and not through the form, so loading is tested apart from
    // saving. The line comes to 2.5 x 12.5 = 31.25, less 3.125, plus 15 % tax, about 32.34.
    NewInvoice created {.tenantId = tenantId(),
                        .invoiceType = QStringLiteral("sale"),
                        .invoiceDate = QDateTime(QDate(2025, 6, 1), QTime(0, 0)),
                        .lines = {InvoiceLineInput {.itemId = book.pensId,
                                                    .description = QStringLiteral("أقلام"),
                                                    .quantity = 2.5,
                                                    .unitPrice = 12.5,
                                                    .discountPercent = 10,
                                                    .taxPercent = 15}},
                        .contactId = book.customerId,
                        .currency = QStringLiteral("USD")};
    const Invoice invoice = testsupport::waitForTask(invoices.createInvoice(created));

    InvoiceFormNotifier form(container(), invoice.id);
    // Loading starts in the constructor and needs the event loop to finish, so the state is not
    // yet filled here.
    EXPECT_TRUE(form.state().isLoading);
    ASSERT_TRUE(testsupport::waitUntil([&form] { return !form.state().isLoading; }));
    const InvoiceFormState& state = form.state();
    EXPECT_TRUE(state.isSales());
    // The currency comes from the stored invoice and not from the form's default.
    EXPECT_EQ(state.currency, QStringLiteral("USD"));
    EXPECT_EQ(state.contactId, book.customerId);
    ASSERT_EQ(state.lines.size(), 1);
    EXPECT_EQ(state.lines.first().quantityText, QStringLiteral("2.5"));
    EXPECT_EQ(state.lines.first().unitPriceText, QStringLiteral("12.50"));
    // The stored amounts are rounded to the currency's cents; the form adds up the loaded lines again.
    EXPECT_NEAR(state.total(), invoice.totalAmount, 0.005);
    // A loaded invoice keeps its type.
    form.setInvoiceType(QStringLiteral("purchase"));
    EXPECT_TRUE(form.state().isSales());

    InvoiceFormNotifier unknown(container(), QStringLiteral("no-such-invoice"));
    ASSERT_TRUE(testsupport::waitUntil([&unknown] { return !unknown.state().isLoading; }));
    // An unknown id ends the loading without an error and leaves no line at all, unlike a new
    // form, which starts with one. Code that takes the first line must allow for this.
    EXPECT_TRUE(unknown.state().lines.isEmpty());
}

} // namespace
} // namespace ledrovo::testing
