/*
 * Turns one invoice row into the cell texts, colours and icons of the table and of the narrow
 * list's cards. invoiceColumns() pairs each descriptor with an InvoiceColumn value, and the other
 * functions name those same values for the tile parts, the hidden columns and the sort keys. The
 * callbacks work from the row they are given and from the current theme, and nothing is stored
 * here between calls. A new column therefore needs its enumerator and descriptor first, then an
 * entry in whichever of the other lists it concerns.
 */
#include "presentation/screens/invoices/InvoiceColumns.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "platform/money/Money.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"
#include "providers/invoices/InvoiceList.h"

#include <QCoreApplication>
#include <QFont>

#include <cmath>

namespace ledrovo
{

namespace
{

using Column = ColumnDescriptor<InvoiceWithDetails>;

// The texts keep the screen's translation context.
QString invoiceColumnsText(const char* text)
{
    // Free functions have no tr() of their own, so the context is spelled out. A text without a
    // translation under exactly this context comes back as it is written in the source.
    return QCoreApplication::translate("ledrovo::InvoicesScreen", text);
}

// Whatever isSales() does not accept is coloured as a purchase; there is no third kind.
Tone kindTone(const Invoice& invoice)
{
    return InvoiceList::isSales(invoice) ? Tone::Success : Tone::Danger;
}

// Asks the theme at each call instead of keeping a colour, so a later theme is picked up when
// cells are drawn again.
QVariant toneColour(Tone tone)
{
    return AppTheme::current().tone(tone).foreground;
}

// The amount of a row: bold, green for a sale and red for a purchase.
QVariant amountRole(const InvoiceWithDetails& row, int role)
{
    if (role == Qt::ForegroundRole)
        return toneColour(kindTone(row.invoice));
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // An invalid QVariant says that this callback has nothing for the role.
    return {};
}

// Shared by the table's amount and the card's, so both read the same, at the decimals the row
// carries.
QString amountText(const InvoiceWithDetails& row)
{
    return InvoiceList::amountWithCurrency(row.invoice.totalAmount, row.invoice.currency, row.decimals);
}

} // namespace

QList<Column> invoiceColumns()
{
    using enum InvoiceColumn;
    return columnsInOrder<InvoiceColumn, InvoiceWithDetails>({
        {Number,
         Column::text(invoiceColumnsText("رقم الفاتورة"),
                      [](const InvoiceWithDetails& row) { return row.invoice.invoiceNumber; })
             .withWidthShare(2)},
        {Kind,
         Column::text(invoiceColumnsText("النوع"),
                      [](const InvoiceWithDetails& row) {
                          return InvoiceList::isSales(row.invoice) ? invoiceColumnsText("بيع")
                                                                   : invoiceColumnsText("شراء");
                      })
             .withRole([](const InvoiceWithDetails& row, int role) -> QVariant {
                 // A sale gets an upward arrow and a purchase a downward one, in the same tone as
                 // the text.
                 const bool isSales = InvoiceList::isSales(row.invoice);
                 if (role == Qt::DecorationRole)
                     return Icons::icon(isSales ? IconName::ArrowUpward : IconName::ArrowDownward,
                                        IconStyle::Outlined,
                                        AppTheme::current().tone(kindTone(row.invoice)).foreground);
                 return role == Qt::ForegroundRole ? toneColour(kindTone(row.invoice)) : QVariant();
             })},
        {Contact,
         Column::text(invoiceColumnsText("العميل/المورد"),
                      [](const InvoiceWithDetails& row) {
                          // The table shows a dash for a row without a contact, while the card
                          // line shows whatever contactName() gives for it.
                          return row.contact ? InvoiceList::contactName(row) : QStringLiteral("-");
                      })
             .withWidthShare(2)},
        {Date,
         Column::date(
             invoiceColumnsText("التاريخ"),
             [](const InvoiceWithDetails& row) { return row.invoice.invoiceDate; },
             QStringLiteral("yyyy/MM/dd"))
             .withWidthShare(2)},
        {Amount, Column::text(invoiceColumnsText("المبلغ"), &amountText).withWidthShare(2).withRole(&amountRole)},
        {Status,
         Column::text(invoiceColumnsText("الحالة"),
                      [](const InvoiceWithDetails& row) { return InvoiceList::statusChipText(row.invoice); })
             .withRole([](const InvoiceWithDetails& row, int role) {
                 // A status with the normal tone sets no colour of its own.
                 const Tone tone = InvoiceList::statusTone(row.invoice);
                 return role == Qt::ForegroundRole && tone != Tone::Normal ? toneColour(tone) : QVariant();
             })},
        {CardTitle,
         Column::text(invoiceColumnsText("رقم الفاتورة"),
                      [](const InvoiceWithDetails& row) {
                          // The card has no kind column, so the arrow carries the kind: a sale
                          // numbered 15 starts with "↑ 15 · ", followed by the status.
                          return (InvoiceList::isSales(row.invoice) ? QStringLiteral("↑ ") : QStringLiteral("↓ "))
                              + row.invoice.invoiceNumber + QStringLiteral(" · ")
                              + InvoiceList::statusChipText(row.invoice);
                      })},
        {CardLine,
         Column::text(invoiceColumnsText("العميل"),
                      [](const InvoiceWithDetails& row) {
                          // The name is isolated because a Latin name in an Arabic line could
                          // otherwise change the order of the separator and the date around it.
                          QString line = BidiText::isolate(InvoiceList::contactName(row)) + QStringLiteral(" · ")
                              + InvoiceList::shownDate(row.invoice.invoiceDate);
                          // The paid part is shown for a partly paid invoice only. With a total of
                          // 100 and 40.6 paid it is rounded to 41; with nothing paid, or once
                          // isSettled() holds, it is left out.
                          const Invoice& invoice = row.invoice;
                          if (invoice.paidAmount > 0
                              && !Money::isSettled(invoice.totalAmount, invoice.paidAmount, Money::defaultDecimals))
                              line += QStringLiteral(" · ") + invoiceColumnsText("مدفوع: ")
                                  + Formatters::fixed(std::round(invoice.paidAmount), 0);
                          return line;
                      })},
        {CardAmount, Column::text(invoiceColumnsText("المبلغ"), &amountText).withRole(&amountRole)},
    });
}

TileParts<InvoiceColumn> invoiceTiles()
{
    return {
        .title = InvoiceColumn::CardTitle, .subtitle = InvoiceColumn::CardLine, .trailing = InvoiceColumn::CardAmount};
}

QList<int> invoiceTileOnlyColumns()
{
    // The same three columns as in invoiceTiles(): a column added to the card there has to be
    // listed here too, or the table would show it.
    return columnIndexes({InvoiceColumn::CardTitle, InvoiceColumn::CardLine, InvoiceColumn::CardAmount});
}

// Kind and the card's columns have no entry, so no sort key is offered for them.
QMap<InvoiceColumn, InvoiceSortKey> invoiceSortColumns()
{
    // The status column is ordered by the status it shows (a posted draft with nothing paid is unpaid).
    return {{InvoiceColumn::Number, InvoiceSortKey::Number},
            {InvoiceColumn::Contact, InvoiceSortKey::Contact},
            {InvoiceColumn::Date, InvoiceSortKey::Date},
            {InvoiceColumn::Amount, InvoiceSortKey::Total},
            {InvoiceColumn::Status, InvoiceSortKey::Status}};
}

} // namespace ledrovo
