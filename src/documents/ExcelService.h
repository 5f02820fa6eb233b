#pragma once

// Writes the three financial statements (trial balance, income statement, balance sheet) as one-sheet XLSX
// workbooks, and saves or shares them. Static operations only. The workbook is written by libxlsxwriter to a
// temporary file off the UI thread and read back as bytes. Totals always come from the figures passed in.
//
//     const QByteArray bytes = co_await ExcelService::generateTrialBalanceExcel(name, nameAr, trialBalance);
//     co_await ExcelService::shareExcel(bytes, QStringLiteral("trial_balance_2026-12-14"));

#include "data/engine/AccountingEquation.h"
#include "data/engine/TrialBalance.h"
#include "documents/BalanceSheetEntry.h"
#include "documents/IncomeStatementEntry.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

class ExcelService
{
public:
    // The fills of the statements' header, section, total and result rows.
    static inline const char* const blueLight = "#BBDEFB";
    static inline const char* const greenLight = "#C8E6C9";
    static inline const char* const grayLight = "#F5F5F5";
    static inline const char* const grayMedium = "#E0E0E0";
    static inline const char* const greenMedium = "#A5D6A7";
    static inline const char* const redLight = "#FFCDD2";
    static inline const char* const blueMedium = "#90CAF9";

    static QCoro::Task<QByteArray>
    generateTrialBalanceExcel(QString companyName, std::optional<QString> companyNameAr, TrialBalance trialBalance);
    static QCoro::Task<QByteArray> generateIncomeStatementExcel(QString companyName,
                                                                std::optional<QString> companyNameAr,
                                                                AccountingEquation equation,
                                                                QList<IncomeStatementEntry> expenses,
                                                                QDateTime periodStart,
                                                                QList<IncomeStatementEntry> revenues,
                                                                QDateTime periodEnd);
    static QCoro::Task<QByteArray> generateBalanceSheetExcel(QDateTime asOfDate,
                                                             QList<BalanceSheetEntry> assets,
                                                             QString companyName,
                                                             std::optional<QString> companyNameAr,
                                                             AccountingEquation equation,
                                                             QList<BalanceSheetEntry> equity,
                                                             QList<BalanceSheetEntry> liabilities);

    // Writes documents folder + "/" + the (made safe) base name + ".xlsx", replacing any file, and answers the path.
    static QCoro::Task<QString> saveExcel(QByteArray bytes, QString baseName);
    // Saves the workbook, then hands the saved file to the share dialog with the base name as its subject.
    static QCoro::Task<> shareExcel(QByteArray bytes, QString baseName);
};

} // namespace ledrovo
