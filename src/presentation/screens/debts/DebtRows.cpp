/*
 * Defines how a debt looks as a row on screen and which of its values go into the report. columns
 * pairs each column with its DebtColumn key, the functions that draw its text from a debt and, for
 * some, a function that answers colour and font roles. reportRows copies debts into plain report
 * records. Neither keeps state; the overdue colour depends on the clock and the tones on the
 * current theme.
 */
#include "presentation/screens/debts/DebtRows.h"

#include "gui/theme/AppTheme.h"
#include "platform/services/Clock.h"
#include "providers/debts/DebtEntry.h"

#include <QCoreApplication>
#include <QFont>

namespace ledrovo::DebtRows
{

namespace
{

using Column = ColumnDescriptor<DebtWithContact>;

// Names the translation context by hand, as these are free functions without a tr() of their own.
QString debtRowsText(const char* text)
{
    return QCoreApplication::translate("DebtsScreen", text);
}

// Gives a colour for the foreground role and an empty QVariant for the rest, so role functions can
// end with it whatever role was asked for.
QVariant toneColour(Tone tone, int role)
{
    return role == Qt::ForegroundRole ? QVariant(AppTheme::current().tone(tone).foreground) : QVariant();
}

bool isReceivable(const QString& debtType)
{
    return debtType == QLatin1String("receivable");
}

} // namespace

QList<ColumnDescriptor<DebtWithContact>> columns()
{
    using enum DebtColumn;
    // Each entry carries its key, so callers refer to columns by DebtColumn and not by number, as
    // the sort and tile settings of the screen do.
    return columnsInOrder<DebtColumn, DebtWithContact>({
        {Contact, Column::text(debtRowsText("جهة الاتصال"), &DebtEntry::contactName).withWidthShare(2)},
        {Description,
         Column::text(debtRowsText("الوصف"),
                      [](const DebtWithContact& row) { return row.debt.description.value_or(QString()); })
             .withWidthShare(3)},
        {Date, Column::date(debtRowsText("التاريخ"), [](const DebtWithContact& row) { return row.debt.debtDate; })},
        {DueDate,
         Column::date(debtRowsText("الاستحقاق"),
                      [](const DebtWithContact& row) { return row.debt.dueDate.value_or(QDateTime()); })
             .withRole([](const DebtWithContact& row, int role) {
                 // Decided at each request and not stored with the row, so a due date that passes
                 // while the list is open shows at a later repaint.
                 return DebtEntry::isOverdue(row.debt, Clock::now()) ? toneColour(Tone::Danger, role) : QVariant();
             })},
        {Remaining,
         Column::text(debtRowsText("المتبقي"),
                      [](const DebtWithContact& row) {
                          // The row brings its own number of decimals, which goes along with the
                          // amount and the currency.
                          return DebtEntry::amountWithCurrency(
                              row.debt.remainingAmount, row.debt.currency, row.decimals);
                      })
             .withWidthShare(2)
             .withRole([](const DebtWithContact& row, int role) -> QVariant {
                 // A debt that is no longer payable gets a struck font and the muted colour. For
                 // an open one the font role falls through to toneColour and stays empty, while
                 // the foreground is the success tone for a receivable and the danger tone for a
                 // payable.
                 const bool isPaid = !DebtEntry::isPayable(row.debt);
                 if (role == Qt::FontRole && isPaid) {
                     QFont struck;
                     struck.setStrikeOut(true);
                     return struck;
                 }
                 if (role == Qt::ForegroundRole && isPaid)
                     return AppTheme::current().onSurfaceVariant;
                 return toneColour(isReceivable(row.debt.debtType) ? Tone::Success : Tone::Danger, role);
             })},
        {Status,
         Column::text(debtRowsText("الحالة"),
                      [](const DebtWithContact& row) { return DebtEntry::statusLabel(row.debt.status); })
             .withRole([](const DebtWithContact& row, int role) {
                 return toneColour(DebtEntry::statusTone(row.debt.status), role);
             })},
    });
}

// The rows of the report, in the order the list shows them, every status included.
QList<DebtPdfData> reportRows(const QList<DebtWithContact>& debts)
{
    // One record for each debt and no filtering, so 12 debts give 12 records and an empty list
    // gives an empty report.
    QList<DebtPdfData> rows;
    for (const DebtWithContact& row : debts)
        rows.append({.contactName = DebtEntry::contactName(row),
                     .originalAmount = row.debt.originalAmount,
                     .remainingAmount = row.debt.remainingAmount,
                     .dueDate = row.debt.dueDate,
                     .status = row.debt.status,
                     .currency = row.debt.currency});
    return rows;
}

} // namespace ledrovo::DebtRows
