// A shop's day through the book's own write paths, with amounts that do not fall on the cent as typed: afterwards
// every money column of the book is at its currency's unit and the trial balance is equal to the unit.

#include "../repositories/InvoiceBook.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/ProductRepository.h"
#include "platform/money/Money.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

const QString shopCustomer = QStringLiteral("customer-1");
const QString counterCustomer = QStringLiteral("walk-in-customer");

// The REAL columns that hold no money: counts and percentages, kept exactly as typed.
const QStringList notMoney {QStringLiteral("quantity"),
                            QStringLiteral("discount_percent"),
                            QStringLiteral("tax_percent"),
                            QStringLiteral("tax_rate"),
                            QStringLiteral("rate"),
                            QStringLiteral("stock_quantity"),
                            QStringLiteral("reorder_level")};

InvoiceLineInput itemLine(double quantity, double unitPrice, double discountPercent = 0.0, double taxPercent = 0.0)
{
    return InvoiceLineInput {.description = QStringLiteral("Item"),
                             .quantity = quantity,
                             .unitPrice = unitPrice,
                             .discountPercent = discountPercent,
                             .taxPercent = taxPercent};
}

class ShopDay : public ::testing::Test
{
protected:
    void SetUp() override { book.addContact(tenantA, shopCustomer, QStringLiteral("Amna")); }

    InvoicePostingRequest request(const QString& contactId, const QList<InvoiceLineInput>& lines)
    {
        return InvoicePostingRequest {.tenantId = tenantA,
                                      .contactId = contactId,
                                      .invoiceDate = RepositoryBook::at(2026, 3, 12, 9, 30),
                                      .lines = lines};
    }

    DebtPayment payDebt(const QString& debtId, double amount)
    {
        return RepositoryBook::wait(book.service().recordDebtPayment(
            NewDebtPayment {.debtId = debtId, .amount = amount, .paymentMethod = QStringLiteral("cash")}));
    }

    // "table.column = value" for every money figure of the book that is not a whole number of cents.
    QStringList offTheUnit()
    {
        QStringList off;
        const QList<sql::SqlRow> tables = RepositoryBook::wait(book.database().customSelect(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")));
        for (const sql::SqlRow& table : tables) {
            const QString name = table.read<QString>(QStringLiteral("name"));
            const QList<sql::SqlRow> columns = RepositoryBook::wait(book.database().customSelect(
                QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {sql::toSql(name)}));
            for (const sql::SqlRow& column : columns) {
                const QString columnName = column.read<QString>(QStringLiteral("name"));
                if (column.read<QString>(QStringLiteral("type")).toUpper() != QLatin1String("REAL")
                    || notMoney.contains(columnName))
                    continue;
                const QList<sql::SqlRow> values = RepositoryBook::wait(book.database().customSelect(
                    QStringLiteral("SELECT \"%1\" AS v FROM \"%2\" WHERE \"%1\" IS NOT NULL").arg(columnName, name)));
                for (const sql::SqlRow& value : values) {
                    const double figure = value.read<double>(QStringLiteral("v"));
                    if (Money::rounded(figure, 2) != figure)
                        off << QStringLiteral("%1.%2 = %3").arg(name, columnName, QString::number(figure, 'g', 17));
                }
            }
        }
        return off;
    }

    InvoiceBook book;
};

TEST_F(ShopDay, leavesEveryMoneyColumnAtItsCurrencysUnitAndTheTrialBalanceEqual)
{
    // A product priced at half a cent is priced at a cent.
    ProductRepository products(book.database());
    const Product tea = RepositoryBook::wait(products.createProduct(NewProduct {.tenantId = tenantA,
                                                                                .productType = producttype::goods,
                                                                                .name = QStringLiteral("Tea"),
                                                                                .unitPrice = 0.005,
                                                                                .costPrice = 0.0049}));
    EXPECT_EQ(tea.unitPrice, 0.01);

    // A cash sale at the counter, paid with a sub-cent more than its total.
    const Invoice cash = RepositoryBook::wait(book.service().recordSale(
        request(counterCustomer, {itemLine(1, 2.345), itemLine(1.5, 11372954.35, 10), itemLine(2, 16777216.025)}),
        InvoicePaymentRequest {.tenantId = tenantA, .amount = 48907922.794, .paymentMethod = QStringLiteral("cash")}));
    // 2.35 + (17,059,431.53 less 1,705,943.15) + 33,554,432.06.
    EXPECT_EQ(cash.totalAmount, 48907922.79);

    // A sale on credit, paid in two parts that leave nothing.
    const Invoice credit = RepositoryBook::wait(
        book.service().createSalesInvoice(request(shopCustomer, {itemLine(1, 1.00), itemLine(3, 3.333, 0, 15)})));
    ASSERT_TRUE(credit.debtId.has_value());
    EXPECT_EQ(credit.totalAmount, 12.49); // 1.00 + 9.99 + 1.50
    payDebt(*credit.debtId, 0.70);
    payDebt(*credit.debtId, 11.79);
    EXPECT_EQ(book.debt(*credit.debtId).status, QStringLiteral("paid"));
    EXPECT_EQ(book.invoice(credit.id).status, QStringLiteral("paid"));

    // A debt made by hand, paid 60.004 then 39.995: 60.00 and 40.00.
    DebtRepository debts(book.database());
    const Debt handMade = RepositoryBook::wait(debts.createDebt({.tenantId = tenantA,
                                                                 .contactId = shopCustomer,
                                                                 .debtType = QStringLiteral("receivable"),
                                                                 .amount = 100.004,
                                                                 .debtDate = RepositoryBook::now()}));
    payDebt(handMade.id, 60.004);
    EXPECT_EQ(book.debt(handMade.id).status, QStringLiteral("partial"));
    EXPECT_EQ(book.debt(handMade.id).remainingAmount, 40.0);
    payDebt(handMade.id, 39.995);
    EXPECT_EQ(book.debt(handMade.id).status, QStringLiteral("paid"));

    // A dollar invoice at the day's rate, part paid.
    CurrencyRepository rates(book.database());
    RepositoryBook::wait(rates.recordRate({.tenantId = tenantA,
                                           .fromCurrency = QStringLiteral("USD"),
                                           .toCurrency = QStringLiteral("SDG"),
                                           .rate = 2600.5,
                                           .effectiveDate = RepositoryBook::at(2026, 3, 12, 8)}));
    InvoicePostingRequest dollars = request(shopCustomer, {itemLine(3, 3.333), itemLine(1, 0.005)});
    dollars.currency = QStringLiteral("USD");
    const Invoice usd = RepositoryBook::wait(book.service().createSalesInvoice(dollars));
    EXPECT_EQ(usd.totalAmount, 10.0);
    RepositoryBook::wait(
        book.service().recordPayment(InvoicePaymentRequest {.tenantId = tenantA,
                                                            .invoiceId = usd.id,
                                                            .amount = 3.333,
                                                            .paymentMethod = QStringLiteral("cash"),
                                                            .paymentDate = RepositoryBook::at(2026, 3, 12, 10)}));
    EXPECT_EQ(book.invoice(usd.id).paidAmount, 3.33);

    // A quick invoice, kept as a draft and posted later.
    const Invoice quick
        = book.createInvoice(tenantA, QStringLiteral("sales"), {itemLine(1, 2.345), itemLine(1, 2.345)}, shopCustomer);
    EXPECT_EQ(quick.totalAmount, 4.70);
    const Invoice posted = RepositoryBook::wait(book.service().postDraft(quick.id));
    EXPECT_TRUE(posted.transactionId.has_value());

    // A bank transfer typed as half a cent, and an entry typed to the tenth of a cent.
    const BankTransaction transfer = RepositoryBook::wait(book.bankTransactions().createTransaction(
        NewBankTransaction {.tenantId = tenantA, .amount = 0.005, .referenceNumber = QStringLiteral("TR-1")}));
    EXPECT_EQ(transfer.amount, 0.01);
    const Account cashBox
        = book.addAccount(tenantA, QStringLiteral("1190"), QStringLiteral("asset"), QStringLiteral("Box"));
    const Account capital
        = book.addAccount(tenantA, QStringLiteral("3100"), QStringLiteral("equity"), QStringLiteral("Capital"));
    const TransactionWithLines entry = book.addEntry(tenantA, RepositoryBook::now(), cashBox.id, capital.id, 100.004);
    EXPECT_EQ(entry.lines.first().debit, 100.0);

    EXPECT_EQ(offTheUnit(), QStringList());

    // The trial balance is equal to the unit: the same whole number of cents on each side.
    const TrialBalance balance = RepositoryBook::wait(book.transactions().getTrialBalance(tenantA));
    EXPECT_TRUE(balance.isBalanced);
    EXPECT_EQ(Money::held(balance.totalDebit, 2), Money::held(balance.totalCredit, 2));
    const QList<sql::SqlRow> sides = RepositoryBook::wait(
        book.database().customSelect(QStringLiteral("SELECT debit, credit FROM transaction_lines")));
    Money::Amount debits;
    Money::Amount credits;
    for (const sql::SqlRow& side : sides) {
        debits += Money::held(side.read<double>(QStringLiteral("debit")), 2);
        credits += Money::held(side.read<double>(QStringLiteral("credit")), 2);
    }
    EXPECT_EQ(debits.text(), credits.text());
}

} // namespace
} // namespace ledrovo::testing
