/*
 * Fills one day's summary by hand and checks the print data the notifier makes of it: the figures,
 * the transaction lines and the decimals for the debts. The same notifier is moved to the previous
 * day at the end, which changes the day of later documents and so has to follow the checks on the
 * first day.
 */
#include "providers/dailysummary/DailySummaryState.h"

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

TEST(DailySummaryDocumentTest, printsTheDebtFiguresOnlyWhenSomethingMovedAndEveryLineAsRead)
{
    const QDateTime day(QDate(2026, 3, 7), QTime(10, 0));
    DailySummaryNotifier notifier(day);
    DailySummaryData summary;
    summary.totalRevenue = 300;
    summary.totalExpenses = 120.5;
    summary.collected = 50;
    // The second row has a null first text and an unset last one; both must reach the document as
    // they are.
    summary.transactions
        = {{QStringLiteral("بيع"), 300, true, QStringLiteral("المبيعات")}, {QString(), 120.5, false, std::nullopt}};

    const DailySummaryPdfData document = notifier.document(summary);
    EXPECT_EQ(document.day, day);
    EXPECT_EQ(document.debtsCollected, 50.0);
    EXPECT_EQ(document.debtsPaid, std::nullopt) << "nothing paid out: no line for it";
    EXPECT_EQ(document.revenue, 300.0);
    EXPECT_EQ(document.expenses, 120.5);
    const QList<TransactionPdfData> lines {{QStringLiteral("بيع"), 300, true, QStringLiteral("المبيعات")},
                                           {QString(), 120.5, false, std::nullopt}};
    EXPECT_EQ(document.transactions, lines);
    EXPECT_EQ(document.debtDecimals, 2) << "a sheet that holds no decimals of its currency prints the default's";
    // With three decimals held for the sheet's currency the default of 2 no longer applies, and
    // the 0 held for USD has no effect.
    summary.decimals = {{DailySummaryReader::sheetCurrency, 3}, {QStringLiteral("USD"), 0}};
    EXPECT_EQ(notifier.document(summary).debtDecimals, 3) << "the debts are printed at the sheet currency's unit";
    EXPECT_EQ(DailySummaryNotifier::moneyText(12.5, 3), QStringLiteral("12.500 ج.س"));
    EXPECT_EQ(DailySummaryNotifier::moneyText(12.5), QStringLiteral("12.50 ج.س")) << "the ledger's decimals";

    notifier.previousDay();
    EXPECT_EQ(notifier.document({}).day, day.addDays(-1)) << "the document follows the selected day";
}

} // namespace
} // namespace ledrovo
