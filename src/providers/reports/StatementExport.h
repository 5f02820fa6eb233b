#pragma once

// The workbook of the statement a reports screen shows, for the dates it shows: the trial balance, the income
// statement with its per-account rows for the income period, or the balance sheet with its rows up to the
// as-of day. The statement is the one the tab shows now; while it is first loading there is none and the
// export fails with the tab's message.
//
//     const StatementWorkbook workbook = co_await StatementExport::build(container, reports.state(), reports.dates());
//     co_await Documents::shareWorkbook(workbook.bytes, workbook.baseName);

#include "providers/reports/ReportsState.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace ledrovo
{

class ProviderContainer;

struct StatementWorkbook
{
    QByteArray bytes;
    // "ميزان_المراجعة_", "قائمة_الدخل_" or "الميزانية_العمومية_" and the as-of date as yyyy-MM-dd.
    QString baseName;
};

namespace StatementExport
{

// Throws a NoDataYet refusal naming the statement (shown as "لا توجد بيانات ميزان المراجعة", ...) when the tab's
// statement has no value yet, and
// passes on every database and workbook failure.
QCoro::Task<StatementWorkbook> build(ProviderContainer& container, ReportsState state, ReportDates dates);

} // namespace StatementExport

} // namespace ledrovo
