// The invoice form and the point of sale count at the unit of the invoice's currency, as its row in the currencies
// table gives it: a currency of three decimals keeps the tenth of a cent that one of two rounds away, a currency of
// none rounds every price to the whole unit. What each shows is what the stored invoice, its debt and its message
// hold.

#include "InvoiceBookFixture.h"
#include "documents/SharingService.h"
#include "platform/text/Formatters.h"
#include "providers/currencies/CurrencyUnits.h"
#include "providers/pos/PosCheckout.h"
#include "providers/pos/PosProviders.h"
#include "providers/pos/PosSale.h"

#include <QUuid>

namespace ledrovo::testing
{
namespace
{

// A currency of the case's decimals for the invoice form; the point of sale sells in the book's default currency.
const QString formCurrency = QStringLiteral("KWD");

struct UnitCase
{
    const char* name;
    int decimals;
    // Each line: quantity, unit price, discount %, tax % as typed.
    std::vector<std::array<const char*, 4>> lines;
    // The total at the currency's unit, with all of its decimals.
    const char* total;
};

void PrintTo(const UnitCase& row, std::ostream* out)
{
    *out << row.name;
}

class SalesAtTheCurrencysUnit : public InvoiceBookFixture, public ::testing::WithParamInterface<UnitCase>
{
protected:
    // The currency's row with these decimals, and the form's and the cart's counting following it.
    void setDecimals(const QString& code, int decimals)
    {
        runSql(QStringLiteral("INSERT INTO currencies (code, name_en, name_ar, symbol, decimals) "
                              "VALUES ('%1', '%1', '%1', '%1', %2) "
                              "ON CONFLICT(code) DO UPDATE SET decimals = excluded.decimals")
                   .arg(code)
                   .arg(decimals));
        ASSERT_TRUE(testsupport::eventually([&] {
            const AsyncValue<CurrencyUnits> units = container().read(currencyUnitsProvider);
            return units.hasData() && units.value().decimalsOf(code) == decimals;
        }));
    }

    PosCartNotifier& cart() { return container().notifier(posCartProvider); }
};

TEST_P(SalesAtTheCurrencysUnit, theFormShowsWhatItsInvoiceDebtAndMessageHold)
{
    const UnitCase& row = GetParam();
    const Book book = createBook();
    InvoiceFormNotifier form(container());
    testsupport::waitForTask(form.contactChoices(QString(), 0, 50));
    form.setContact(book.customerId);
    setDecimals(formCurrency, row.decimals);
    form.setCurrency(formCurrency);
    ASSERT_EQ(form.state().decimals, row.decimals);
    for (std::size_t index = 0; index < row.lines.size(); ++index) {
        const int position = static_cast<int>(index);
        if (index > 0)
            form.addLine();
        form.setLineDescription(position, QStringLiteral("سطر"));
        const std::array<const char*, 4>& typed = row.lines[index];
        form.setLineNumber(position, InvoiceFormField::Quantity, QString::fromUtf8(typed[0]));
        form.setLineNumber(position, InvoiceFormField::UnitPrice, QString::fromUtf8(typed[1]));
        form.setLineNumber(position, InvoiceFormField::DiscountPercent, QString::fromUtf8(typed[2]));
        form.setLineNumber(position, InvoiceFormField::TaxPercent, QString::fromUtf8(typed[3]));
    }
    const InvoiceFormState shown = form.state();
    const QString total = QString::fromUtf8(row.total);
    EXPECT_EQ(InvoiceFormNotifier::amountText(shown.total(), shown.currency, shown.decimals),
              total + QStringLiteral(" KWD"));

    const InvoiceSaveOutcome outcome = testsupport::waitForTask(form.save(true));
    ASSERT_TRUE(outcome.isSaved());
    const InvoiceWithLines stored = storedInvoice(outcome.invoice->id);
    EXPECT_EQ(stored.decimals, row.decimals);
    EXPECT_EQ(stored.invoice.subtotal, shown.subtotal());
    EXPECT_EQ(stored.invoice.discountAmount, shown.totalDiscount());
    EXPECT_EQ(stored.invoice.taxAmount, shown.totalTax());
    EXPECT_EQ(stored.invoice.totalAmount, shown.total());
    ASSERT_EQ(stored.lines.size(), shown.lines.size());
    for (qsizetype index = 0; index < stored.lines.size(); ++index)
        EXPECT_EQ(stored.lines.at(index).lineTotal, shown.lines.at(index).total(shown.decimals)) << index;
    ASSERT_TRUE(stored.invoice.debtId.has_value());
    EXPECT_EQ(storedDebt(*stored.invoice.debtId)->originalAmount, shown.total());
    // The message groups the thousands.
    const QString message = SharingService::formatInvoiceMessage(stored);
    EXPECT_TRUE(QString(message).remove(u',').contains(QStringLiteral("*المجموع: ") + total)) << message.toStdString();
}

TEST_P(SalesAtTheCurrencysUnit, theCartChargesWhatItsSaleStoresAndItsNotesPrint)
{
    const UnitCase& row = GetParam();
    setDecimals(posSaleCurrency, row.decimals);
    ASSERT_EQ(cart().state().decimals, row.decimals);
    for (const std::array<const char*, 4>& typed : row.lines) {
        Product product;
        product.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        product.tenantId = tenantId();
        product.name = QStringLiteral("Item");
        product.unitPrice = QString::fromUtf8(typed[1]).toDouble();
        product.taxRate = QString::fromUtf8(typed[3]).toDouble();
        cart().addProduct(product);
        cart().updateQuantity(product.id, QString::fromUtf8(typed[0]).toDouble());
        EXPECT_FALSE(cart().updateItemDiscount(product.id, QString::fromUtf8(typed[2]).toDouble()).has_value());
    }
    const PosCartState shown = cart().state();
    const QString total = QString::fromUtf8(row.total);
    EXPECT_EQ(Formatters::fixed(shown.grandTotal(), shown.decimals), total);
    // The cashier's field starts at the total as it is typed, and takes exactly it.
    const QString prefilled = PosCheckout::initialReceivedText(shown.grandTotal(), shown.decimals);
    EXPECT_TRUE(PosCheckout::canComplete(PaymentMethod::cash,
                                         PosCheckout::receivedAmount(prefilled, shown.decimals),
                                         shown.grandTotal(),
                                         shown.decimals,
                                         false))
        << prefilled.toStdString();

    // One unit more is handed over, and given back.
    const Money::Amount oneUnit = Money::Amount::ofUnits(1, row.decimals);
    const Money::Amount received = Money::held(shown.grandTotal(), row.decimals) + oneUnit;
    cart().setPaymentMethod(PaymentMethod::cash);
    cart().setAmountReceived(received.toDouble());
    EXPECT_EQ(cart().state().change(), oneUnit.toDouble());
    const std::optional<PosSaleResult> sale = testsupport::waitForTask(PosSale::process(container()));
    ASSERT_TRUE(sale && sale->success) << (sale && sale->errorMessage ? sale->errorMessage->toStdString() : "");
    const QList<InvoiceWithDetails> listed = listedInvoices();
    ASSERT_EQ(listed.size(), 1);
    const InvoiceWithLines stored = storedInvoice(listed.first().invoice.id);
    EXPECT_EQ(stored.invoice.totalAmount, shown.grandTotal());
    EXPECT_EQ(stored.invoice.paidAmount, shown.grandTotal());
    EXPECT_EQ(stored.invoice.status, QStringLiteral("paid"));
    const QString notes = stored.invoice.notes.value_or(QString());
    EXPECT_TRUE(notes.contains(QStringLiteral("المبلغ المستلم: ") + QString::fromStdString(received.text())))
        << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("الباقي: ") + QString::fromStdString(oneUnit.text())))
        << notes.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SalesAtTheCurrencysUnit,
    ::testing::Values(
        UnitCase {"twoDecimalsQuantityTimesALargePrice", 2, {{"1.5", "11372954.35", "0", "0"}}, "17059431.53"},
        UnitCase {"twoDecimalsHalfPastADoublesCentSpacing", 2, {{"1", "16777216.025", "0", "0"}}, "16777216.03"},
        // At three decimals the half cents are whole units: nothing rounds.
        UnitCase {"threeDecimalsKeepHalfCents",
                  3,
                  {{"1", "0.005", "0", "0"}, {"1", "0.005", "0", "0"}, {"1", "0.005", "0", "0"}},
                  "0.015"},
        UnitCase {"threeDecimalsQuantityTimesALargePrice", 3, {{"1.5", "11372954.35", "0", "0"}}, "17059431.525"},
        UnitCase {"threeDecimalsTenPercentOff", 3, {{"1", "123.45", "10", "0"}}, "111.105"},
        // A price between the units is held at the nearer one, a half away from zero: 1.001 and 2.676.
        UnitCase {
            "threeDecimalsPricesBetweenUnits", 3, {{"1", "1.0005", "0", "0"}, {"1", "2.6755", "0", "0"}}, "3.677"},
        // At none every price is a whole unit first: 3 and 1; 11,372,954 × 1.5; 123 less 12.
        UnitCase {"noDecimalsPricesAtTheWholeUnit", 0, {{"1", "2.675", "0", "0"}, {"1", "1.005", "0", "0"}}, "4"},
        UnitCase {"noDecimalsQuantityTimesALargePrice", 0, {{"1.5", "11372954.35", "0", "0"}}, "17059431"},
        UnitCase {"noDecimalsTenPercentOff", 0, {{"1", "123.45", "10", "0"}}, "111"},
        // 3 × 33 = 99, 10 % off 9.9 → 10, 15 % tax on 89 = 13.35 → 13.
        UnitCase {"noDecimalsTaxOnTheRoundedDiscount", 0, {{"3", "33.33", "10", "15"}}, "102"}),
    [](const ::testing::TestParamInfo<UnitCase>& row) { return std::string(row.param.name); });

TEST_F(SalesAtTheCurrencysUnit, aProductPriceConvertedIntoTheInvoicesCurrencyIsHeldAtItsUnit)
{
    const Book book = createBook();
    setDecimals(formCurrency, 3);
    ProductRepository products(*database());
    NewProduct priced {.tenantId = tenantId(),
                       .productType = producttype::goods,
                       .name = QStringLiteral("Generator"),
                       .unitPrice = 123456.78};
    const QString productId = testsupport::waitForTask(products.createProduct(priced)).id;
    InvoiceFormNotifier form(container());
    const QDateTime day = form.state().invoiceDate;
    recordRate(QString(BookCurrency::defaultCode), formCurrency, 0.000385, day);
    testsupport::waitForTask(form.productChoices(QString(), 0, 50));
    form.setCurrency(formCurrency);
    form.setLineNumber(0, InvoiceFormField::Quantity, QStringLiteral("3"));
    form.chooseProduct(0, productId);
    ASSERT_TRUE(testsupport::eventually([&] { return !form.state().lines.first().awaitsRate; }));

    // 123,456.78 × 0.000385 = 47.5308603: 47.531 a unit, three of them 142.593.
    const InvoiceFormLine& line = form.state().lines.first();
    EXPECT_EQ(line.unitPriceText, QStringLiteral("47.531"));
    EXPECT_EQ(line.unitPrice, 47.531);
    EXPECT_EQ(InvoiceFormNotifier::amountText(form.state().total(), formCurrency, form.state().decimals),
              QStringLiteral("142.593 KWD"));
}

} // namespace
} // namespace ledrovo::testing
