/*
 * Turns the statement on the shown tab into workbook bytes and a file name. The totals come from
 * the report providers and are read before anything is awaited; the per-account rows and the
 * company's names are then read from the database, and ExcelService makes the bytes. A statement
 * that failed or has no value ends the export with an exception before the export starts any
 * database read of its own.
 */
#include "providers/reports/StatementExport.h"

#include "data/errors/DataError.h"
#include "documents/ExcelService.h"
#include "platform/state/Providers.h"
#include "providers/DatabaseProviders.h"

#include <QCoreApplication>

#include <stdexcept>

namespace ledrovo
{

namespace
{

// Looks the text up under the ReportsScreen context; where no translation is installed there,
// translate gives back the Arabic source itself.
QString statementExportText(const char* text)
{
    return QCoreApplication::translate("ReportsScreen", text);
}

// The statement value the tab shows now; a failure passes on, a first load has none (the refusal names the
// statement).
template <typename T>
T shownValue(const AsyncValue<std::optional<T>>& value, const QString& statementName)
{
    // The error is tested first, so a failed statement rethrows its own exception instead of being
    // reported as not read yet.
    if (value.hasError())
        std::rethrow_exception(value.error());
    // The loading test comes before value() is asked. An empty optional is refused as well, which
    // is what makes the dereference below valid.
    if (value.isLoading() || !value.value())
        throw DataRefusal(DataErrorKind::NoDataYet, "The statement has not been read yet", {statementName});
    return *value.value();
}

} // namespace

QCoro::Task<StatementWorkbook>
StatementExport::build(ProviderContainer& container, ReportsState state, ReportDates dates)
{
    // The container comes in by reference and is used only up to the first wait. What is needed
    // later is copied into this coroutine's frame, which also keeps a share of the database until
    // the export ends.
    std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    // For 31 March 2024 this gives "2024-03-31". The file name carries this date even when the
    // income statement covers a chosen period.
    const QString asOfText = state.asOfDate.date().toString(QStringLiteral("yyyy-MM-dd"));

    // Read before the first wait: the export covers what the tab showed when it was asked for.
    const AsyncValue<std::optional<TrialBalance>> trialBalanceValue = container.read(reportTrialBalanceProvider(dates));
    // Both values are read whichever tab is shown, but only the tab's own is unwrapped below, so
    // an error held in the other does not stop the export.
    const AsyncValue<std::optional<ReportEquations>> equationsValue = container.read(reportEquationsProvider(dates));

    // The captures of a coroutine lambda live in the lambda object, not in the coroutine's frame;
    // the copy in book ties the database to the frame across the wait.
    const auto company = [database]() -> QCoro::Task<std::pair<QString, std::optional<QString>>> {
        std::shared_ptr<AppDatabase> book = database;
        const ReportCompany found = co_await ReportProviders::company(book);
        co_return std::pair(found.name, found.nameAr);
    };

    switch (state.tab) {
    case ReportsState::Tab::TrialBalance: {
        TrialBalance trialBalance = shownValue(trialBalanceValue, statementExportText("ميزان المراجعة"));
        // The workbook's "until" line names the day the balances run to.
        trialBalance.generatedAt = state.asOfDate;
        const auto [name, nameAr] = co_await company();
        QString companyName = name;
        std::optional<QString> companyNameAr = nameAr;
        const QByteArray bytes
            = co_await ExcelService::generateTrialBalanceExcel(companyName, companyNameAr, trialBalance);
        co_return StatementWorkbook {bytes, QStringLiteral("ميزان_المراجعة_") + asOfText};
    }
    case ReportsState::Tab::IncomeStatement: {
        AccountingEquation equation = shownValue(equationsValue, statementExportText("قائمة الدخل")).incomeStatement;
        // The rows are read from the database now, while the equation is the one already shown;
        // both take their period from the same dates.
        DateRange period = dates.incomeRange();
        std::optional<QString> tenant = tenantId;
        const IncomeStatementRows rows = co_await ReportProviders::incomeStatementRows(database, tenant, period);
        const auto [name, nameAr] = co_await company();
        QString companyName = name;
        std::optional<QString> companyNameAr = nameAr;
        QList<IncomeStatementEntry> expenses = rows.expenses;
        QList<IncomeStatementEntry> revenues = rows.revenues;
        QDateTime periodStart = dates.periodStart;
        QDateTime periodEnd = dates.periodEnd;
        const QByteArray bytes = co_await ExcelService::generateIncomeStatementExcel(
            companyName, companyNameAr, equation, expenses, periodStart, revenues, periodEnd);
        co_return StatementWorkbook {bytes, QStringLiteral("قائمة_الدخل_") + asOfText};
    }
    case ReportsState::Tab::BalanceSheet: {
        AccountingEquation equation
            = shownValue(equationsValue, statementExportText("الميزانية العمومية")).balanceSheet;
        std::optional<QString> tenant = tenantId;
        QDateTime balancesUntil = dates.balancesUntil;
        const BalanceSheetRows rows = co_await ReportProviders::balanceSheetRows(database, tenant, balancesUntil);
        const auto [name, nameAr] = co_await company();
        QString companyName = name;
        std::optional<QString> companyNameAr = nameAr;
        QDateTime asOfDate = state.asOfDate;
        QList<BalanceSheetEntry> assets = rows.assets;
        QList<BalanceSheetEntry> equity = rows.equity;
        QList<BalanceSheetEntry> liabilities = rows.liabilities;
        const QByteArray bytes = co_await ExcelService::generateBalanceSheetExcel(
            asOfDate, assets, companyName, companyNameAr, equation, equity, liabilities);
        co_return StatementWorkbook {bytes, QStringLiteral("الميزانية_العمومية_") + asOfText};
    }
    }
    // Each known tab returns above, so only a value outside the enum gets here. Running off the
    // end of a coroutine that owes a value would be undefined behaviour.
    throw std::logic_error("unknown report tab");
}

} // namespace ledrovo
