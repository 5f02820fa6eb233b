/*
 * Runs whole sales through PosSale::process on the fixture's container, then compares the stored
 * rows with the cart. A test fills the container's cart, sell() sets the payment method and the
 * amount received before processing, and the helpers read invoices, debts and entry lines back
 * from the database. The outcomes covered are paid and credit sales, sales that fail halfway, a
 * second press during a sale, and sales refused before or during checkout. The cart lives in the
 * container, so its state carries over between two sales of the same test.
 */
#include "providers/pos/PosSale.h"

#include "../ProviderGraphFixture.h"
#include "data/database/AppDatabase.h"
#include "providers/DataProviders.h"
#include "providers/invoices/InvoiceProviders.h"
#include "providers/pos/PosProviders.h"

#include <QUuid>

namespace ledrovo::testing
{
namespace
{

const QString tenant = QStringLiteral("tenant-pos");

// One line of a stored entry, told by its account's code.
struct BookedLine
{
    QString accountCode;
    double debit = 0.0;
    double credit = 0.0;

    bool operator==(const BookedLine&) const = default;
};
void PrintTo(const BookedLine& line, std::ostream* out)
{
    *out << line.accountCode.toStdString() << " Dr " << line.debit << " Cr " << line.credit;
}

class PosSaleTest : public ProviderGraphFixture
{
protected:
    PosSaleTest() { signIn().signIn(tenant); }

    AppDatabase& database() { return *_container->read(databaseProvider); }
    // This is the notifier the sale itself works on, so edits made here are what it reads, and its
    // emptying of the cart or its isProcessing flag can be seen here.
    PosCartNotifier& cart() { return _container->notifier(posCartProvider); }

    // A cart of 2 × tea at 1000 with 10 % off and 15 % tax: 2070 in all.
    void fillCart()
    {
        Product tea;
        // Both addProduct calls must use one id to give a single line of quantity 2. The id is new
        // on every call of fillCart, and the product goes only into the cart, not into the
        // products table.
        tea.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        tea.tenantId = tenant;
        tea.name = QStringLiteral("Tea");
        tea.unitPrice = 1000;
        tea.taxRate = 15;
        cart().addProduct(tea);
        cart().addProduct(tea);
        cart().updateItemDiscount(tea.id, 10);
    }

    // No value means that the sale was not started because another one is running. A sale that was
    // refused or failed does give a result, with its errorMessage set.
    std::optional<PosSaleResult> sell(const QString& method, double received)
    {
        cart().setPaymentMethod(method);
        cart().setAmountReceived(received);
        return wait(PosSale::process(*_container));
    }

    QList<Invoice> invoices()
    {
        return wait(database().get(sql::select(database().invoices()).orderBy(QStringLiteral("invoice_number ASC"))));
    }

    // A name without a branch here gives 0, which reads like an empty table, so add a branch
    // before counting another table.
    qint64 rowCount(const QString& table)
    {
        qint64 count = 0;
        if (table == u"invoices")
            count = wait(database().get(sql::select(database().invoices()))).size();
        else if (table == u"invoice_lines")
            count = wait(database().get(sql::select(database().invoiceLines()))).size();
        else if (table == u"transactions")
            count = wait(database().get(sql::select(database().transactions()))).size();
        else if (table == u"debts")
            count = wait(database().get(sql::select(database().debts()))).size();
        return count;
    }

    // The entry with this reference ("POS-..." for a payment), by account code.
    QList<BookedLine> linesOfEntry(const std::function<bool(const Transaction&)>& which)
    {
        const QList<Transaction> entries = wait(database().get(sql::select(database().transactions())));
        for (const Transaction& entry : entries) {
            if (!which(entry))
                continue;
            QList<BookedLine> lines;
            const QList<TransactionLine> stored = wait(database().get(
                sql::select(database().transactionLines()).where(QStringLiteral("transaction_id = ?"), entry.id)));
            for (const TransactionLine& line : stored) {
                const Account account = wait(database().getSingle(
                    sql::select(database().accounts()).where(QStringLiteral("id = ?"), line.accountId)));
                lines.append({account.code, line.debit, line.credit});
            }
            return lines;
        }
        return {};
    }

    QList<BookedLine> paymentLines()
    {
        return linesOfEntry([](const Transaction& entry) {
            // An entry without a reference is read as an empty string and so never counts as a
            // payment.
            return entry.reference.value_or(QString()).startsWith(QStringLiteral("POS-"));
        });
    }

    bool isTrialBalanceBalanced()
    {
        // Drops any balance worked out earlier, so the next read reflects the rows the sale has
        // just written.
        _container->invalidate(trialBalanceProvider);
        const std::optional<TrialBalance> balance = valueOf(trialBalanceProvider);
        // With no entries at all debits and credits would trivially agree, so an empty balance
        // doesn't count as balanced.
        return balance && balance->isBalanced && !balance->entries.isEmpty();
    }
};

// The received amount may exceed the 2070 due. moneyAccount is the code of the account the payment
// must debit, and notes are the invoice's note lines in order, without their line breaks.
struct PaidSaleCase
{
    const char* name;
    const char* method;
    double received;
    const char* moneyAccount;
    QStringList notes;
};
void PrintTo(const PaidSaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class PaidSale : public PosSaleTest, public ::testing::WithParamInterface<PaidSaleCase>
{
};

TEST_P(PaidSale, storesAPaidInvoiceAndItsEntriesOwingNothingAndEmptiesTheCart)
{
    const PaidSaleCase& c = GetParam();
    fillCart();

    const std::optional<PosSaleResult> result = sell(QString::fromLatin1(c.method), c.received);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->success) << result->errorMessage.value_or(QString()).toStdString();
    const QList<Invoice> stored = invoices();
    ASSERT_EQ(stored.size(), 1);
    const Invoice& invoice = stored.first();
    EXPECT_EQ(result->invoiceNumber, invoice.invoiceNumber);
    EXPECT_EQ(invoice.invoiceType, QStringLiteral("sales"));
    EXPECT_EQ(invoice.contactId, PosSale::walkInCustomerId);
    EXPECT_DOUBLE_EQ(invoice.totalAmount, 2070);
    // In the row that receives 2100, the 30 given back must not be recorded as paid.
    EXPECT_DOUBLE_EQ(invoice.paidAmount, 2070) << "the change stays out of the books";
    EXPECT_EQ(invoice.status, QStringLiteral("paid"));
    // join puts a line break only between the lines, and the stored notes also end with one, so it
    // is added here.
    EXPECT_EQ(invoice.notes, c.notes.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // The payment is one balanced entry of 2070, the full total, whatever amount was handed over.
    EXPECT_EQ(paymentLines(),
              (QList<BookedLine> {{QString::fromLatin1(c.moneyAccount), 2070, 0}, {QStringLiteral("1200"), 0, 2070}}));
    // Paid at the counter, the sale leaves no debt on the debts screen.
    EXPECT_TRUE(wait(database().get(sql::select(database().debts()))).isEmpty());
    EXPECT_FALSE(invoice.debtId.has_value());
    EXPECT_TRUE(isTrialBalanceBalanced());

    EXPECT_TRUE(cart().state().isEmpty());
    EXPECT_FALSE(cart().state().isProcessing);
    EXPECT_EQ(cart().state().paymentMethod, QString::fromLatin1(c.method)) << "the next sale keeps the method";
}

// The rows differ in account and notes. Cash goes to 1100 and notes the amount received, with a
// line for the change only when there is some: 2100 - 2070 = 30.00. Card and bankak go to 1110 and
// note the method alone.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PaidSale,
    ::testing::Values(
        PaidSaleCase {"cashWithChange",
                      "cash",
                      2100,
                      "1100",
                      {QStringLiteral("بيع من نقطة البيع"),
                       QStringLiteral("طريقة الدفع: نقداً"),
                       QStringLiteral("المبلغ المستلم: 2100.00"),
                       QStringLiteral("الباقي: 30.00")}},
        PaidSaleCase {"cashExact",
                      "cash",
                      2070,
                      "1100",
                      {QStringLiteral("بيع من نقطة البيع"),
                       QStringLiteral("طريقة الدفع: نقداً"),
                       QStringLiteral("المبلغ المستلم: 2070.00")}},
        PaidSaleCase {
            "card", "card", 2070, "1110", {QStringLiteral("بيع من نقطة البيع"), QStringLiteral("طريقة الدفع: بطاقة")}},
        PaidSaleCase {"bankak",
                      "bankak",
                      2070,
                      "1110",
                      {QStringLiteral("بيع من نقطة البيع"), QStringLiteral("طريقة الدفع: بنكك")}}),
    [](const auto& row) { return std::string(row.param.name); });

struct CartLineCase
{
    double unitPrice;
    double discountPercent;
};

// The lines are untaxed and of quantity 1, so grandTotal depends only on prices, discounts and how
// they are rounded.
struct ShownCartCase
{
    const char* name;
    std::vector<CartLineCase> lines;
    double grandTotal;
};

class CartShowsWhatIsSaved : public PosSaleTest, public ::testing::WithParamInterface<ShownCartCase>
{
};

TEST_P(CartShowsWhatIsSaved, itsTotalsAndLinesAreTheStoredInvoicesAndThePaymentSettlesIt)
{
    for (const CartLineCase& line : GetParam().lines) {
        Product product;
        // A new id per line keeps equal prices from merging into one line. Three lines of 0.005
        // each round to 0.01 and add up to 0.03, while a single line of quantity 3 would start
        // from 0.015.
        product.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        product.tenantId = tenant;
        product.name = QStringLiteral("Item");
        product.unitPrice = line.unitPrice;
        cart().addProduct(product);
        cart().updateItemDiscount(product.id, line.discountPercent);
    }
    // This has to be a copy, because a successful sale empties the cart and the comparisons below
    // still need what it showed.
    const PosCartState shown = cart().state();
    EXPECT_DOUBLE_EQ(shown.grandTotal(), GetParam().grandTotal);

    const std::optional<PosSaleResult> result = sell(QStringLiteral("card"), shown.grandTotal());
    ASSERT_TRUE(result && result->success);
    const Invoice invoice = invoices().first();
    // The stored amounts are compared exactly and not with EXPECT_DOUBLE_EQ: screen and invoice
    // must hold the very same numbers, so that paying the shown total settles the invoice.
    EXPECT_EQ(invoice.subtotal, shown.subtotal());
    EXPECT_EQ(invoice.discountAmount, shown.itemDiscounts());
    EXPECT_EQ(invoice.taxAmount, shown.totalTax());
    EXPECT_EQ(invoice.totalAmount, shown.grandTotal());
    EXPECT_EQ(invoice.status, QStringLiteral("paid"));
    // Sorting by line_order pairs stored line and cart line by index in the loop below.
    const QList<InvoiceLine> lines
        = wait(database().get(sql::select(database().invoiceLines()).orderBy(QStringLiteral("line_order ASC"))));
    // Stops the test on a mismatch, since the loop would otherwise index past the end of the
    // cart's items.
    ASSERT_EQ(lines.size(), shown.items.size());
    for (qsizetype index = 0; index < lines.size(); ++index)
        EXPECT_EQ(lines.at(index).lineTotal, shown.items.at(index).amounts(shown.decimals).total) << index;
}

// In the second row 10 % of 123.45 is 12.345. Rounding that discount to 12.35 first leaves 111.10,
// whereas rounding the remainder of 111.105 up would give 111.11.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CartShowsWhatIsSaved,
    ::testing::Values(ShownCartCase {"threeHalfCentLines", {{0.005, 0}, {0.005, 0}, {0.005, 0}}, 0.03},
                      ShownCartCase {"tenPercentOff12345", {{123.45, 10}}, 111.10}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PosSaleTest, aCreditSaleForACustomerLeavesADraftAndAnOpenDebtForTheWholeTotal)
{
    fillCart();
    cart().setCustomer(QStringLiteral("customer-7"), QStringLiteral("Amna"));

    // The 5000 received must have no effect on a credit sale: nothing is recorded as paid, no
    // payment entry is made, and the debt is the full 2070.
    const std::optional<PosSaleResult> result = sell(PaymentMethod::credit, 5000);

    ASSERT_TRUE(result && result->success);
    const Invoice invoice = invoices().first();
    EXPECT_EQ(invoice.contactId, QStringLiteral("customer-7"));
    EXPECT_EQ(invoice.status, QStringLiteral("draft"));
    EXPECT_EQ(invoice.paidAmount, 0.0);
    EXPECT_EQ(invoice.notes, QStringLiteral("بيع من نقطة البيع\nطريقة الدفع: آجل\n"));
    EXPECT_TRUE(paymentLines().isEmpty());
    const Debt debt = wait(database().getSingle(sql::select(database().debts())));
    EXPECT_EQ(debt.contactId, QStringLiteral("customer-7"));
    EXPECT_DOUBLE_EQ(debt.remainingAmount, 2070);
    EXPECT_TRUE(isTrialBalanceBalanced());
}

// The invoice (and so its document) names each product as the screens do: in Arabic where it has that name.
TEST_F(PosSaleTest, invoiceLinesTakeTheArabicNameWhereThereIsOne)
{
    Product sugar;
    sugar.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sugar.tenantId = tenant;
    sugar.name = QStringLiteral("Sugar 1kg");
    sugar.nameAr = QStringLiteral("سكر 1 كجم");
    sugar.unitPrice = 1500;
    // Copying sugar carries over the tenant and the price; the new id is what makes it a second
    // line.
    Product delivery = sugar;
    delivery.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    delivery.name = QStringLiteral("Delivery");
    // A name of blanks only counts as missing, so this line must fall back to "Delivery".
    delivery.nameAr = QStringLiteral("  ");
    cart().addProduct(sugar);
    cart().addProduct(delivery);

    // Two untaxed products at 1500 make exactly 3000.
    ASSERT_TRUE(sell(PaymentMethod::cash, 3000).value().success);

    QStringList descriptions;
    for (const InvoiceLine& line : wait(database().get(sql::select(database().invoiceLines()))))
        descriptions << line.description;
    // The query sets no order, so the descriptions are sorted before comparing; Latin letters come
    // before Arabic ones.
    descriptions.sort();
    EXPECT_EQ(descriptions, (QStringList {QStringLiteral("Delivery"), QStringLiteral("سكر 1 كجم")}));
}

TEST_F(PosSaleTest, twoSalesInARowEachGetTheirOwnNumber)
{
    fillCart();
    const std::optional<PosSaleResult> first = sell(PaymentMethod::cash, 2070);
    // The first sale emptied the cart, so it has to be filled again.
    fillCart();
    const std::optional<PosSaleResult> second = sell(PaymentMethod::cash, 2070);

    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->invoiceNumber, QStringLiteral("INV-2025-00001"));
    EXPECT_EQ(second->invoiceNumber, QStringLiteral("INV-2025-00002"));
}

// The sale is one transaction: a payment that fails takes its invoice, entry and debt with it.
struct FailedSaleCase
{
    const char* name;
    const char* refusal; // a trigger made by the test itself
};
void PrintTo(const FailedSaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class FailedSale : public PosSaleTest, public ::testing::WithParamInterface<FailedSaleCase>
{
};

// The trigger is put in place after the cart is filled and before the sale, so it is the sale's
// own writes that hit it. The cashier must be able to try again afterwards, which takes both the
// untouched cart and a cleared isProcessing, as a set flag would block the next sale.
TEST_P(FailedSale, leavesNoRowsAndTheCartFull)
{
    fillCart();
    wait(database().customStatement(QString::fromLatin1(GetParam().refusal)));

    const std::optional<PosSaleResult> result = sell(PaymentMethod::cash, 2100);

    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->success);
    // Only the opening words are fixed; the rest of the message depends on what failed.
    EXPECT_TRUE(result->errorMessage.value_or(QString()).startsWith(QStringLiteral("فشل إتمام البيع: ")))
        << result->errorMessage.value_or(QString()).toStdString();
    for (const QString& table : {QStringLiteral("invoices"),
                                 QStringLiteral("invoice_lines"),
                                 QStringLiteral("transactions"),
                                 QStringLiteral("debts")})
        EXPECT_EQ(rowCount(table), 0) << table.toStdString();
    EXPECT_EQ(cart().state().items.size(), 1);
    EXPECT_DOUBLE_EQ(cart().state().items.first().quantity, 2);
    EXPECT_FALSE(cart().state().isProcessing);
}

// The first trigger refuses the lines of an entry. The second lets the invoice be inserted and
// refuses the later update of paid_amount. SQLite's ABORT undoes just the failing statement, so
// the tables are empty only if the sale rolls back its whole transaction.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FailedSale,
    ::testing::Values(
        FailedSaleCase {
            "salesEntry",
            "CREATE TRIGGER refuse BEFORE INSERT ON transaction_lines BEGIN SELECT RAISE(ABORT, 'no'); END"},
        FailedSaleCase {"paymentAfterTheInvoice",
                        "CREATE TRIGGER refuse BEFORE UPDATE OF paid_amount ON invoices "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PosSaleTest, aSecondPressWhileASaleRunsMakesNoSecondSale)
{
    fillCart();
    cart().setAmountReceived(2070);
    // Left unawaited on purpose: the coroutine runs up to its first suspension, by which time
    // isProcessing is already set, and the second call meets that flag.
    QCoro::Task<std::optional<PosSaleResult>> first = PosSale::process(*_container);
    EXPECT_TRUE(cart().state().isProcessing);
    const std::optional<PosSaleResult> second = wait(PosSale::process(*_container));

    EXPECT_FALSE(second.has_value());
    // A QCoro task can't be copied, so it is moved into wait, which sees the first sale through
    // before its result is checked.
    const std::optional<PosSaleResult> done = wait(std::move(first));
    ASSERT_TRUE(done && done->success);
    EXPECT_EQ(invoices().size(), 1);
}

TEST_F(PosSaleTest, anEmptyCartOrNoTenantStoresNothing)
{
    // The tenant is still signed in here, so the empty cart is the only reason for the refusal.
    // Unlike a second press, it yields a result with a message.
    std::optional<PosSaleResult> result = sell(PaymentMethod::cash, 100);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->errorMessage, QStringLiteral("السلة فارغة"));

    fillCart();
    // Signing out leaves the cart filled, so this time only the tenant is missing, and the line
    // must still be there after the refusal.
    signIn().signOut();
    result = sell(PaymentMethod::cash, 2070);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->errorMessage, QStringLiteral("لم يتم تحديد المستأجر"));
    EXPECT_EQ(cart().state().items.size(), 1);
    EXPECT_EQ(rowCount(QStringLiteral("invoices")), 0);
}

// A product whose stored price is negative (as a copy from elsewhere may be) reaches the cart; the checkout's
// refusal names the line and the field.
TEST_F(PosSaleTest, aRefusedLineIsNamedWithItsFieldAndNothingIsStored)
{
    Product sugar;
    sugar.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sugar.tenantId = tenant;
    sugar.name = QStringLiteral("Sugar");
    sugar.unitPrice = -50;
    // addProduct takes the price as it is, while updateItemPrice would have refused -50, so the
    // check at checkout is the one that stops this sale.
    cart().addProduct(sugar);

    const std::optional<PosSaleResult> result = sell(PaymentMethod::cash, 0);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->success);
    // The message is built from the general failure text, the line's position counted from 1, and
    // the same price sentence that the cart gives for a negative edit.
    EXPECT_EQ(result->errorMessage, QStringLiteral("فشل إتمام البيع: السطر 1 من الفاتورة: السعر لا يكون سالباً"));
    EXPECT_EQ(rowCount(QStringLiteral("invoices")), 0);
    EXPECT_EQ(cart().state().items.size(), 1);
}

} // namespace
} // namespace ledrovo::testing
