#pragma once

// The columns of the invoices list: number, kind, contact, date, amount and status for the table, and after them,
// hidden in the table, the three lines of a card of the narrow list. A sale reads green and a purchase red.

#include "data/repositories/InvoiceListReader.h"
#include "data/repositories/InvoiceWithDetails.h"
#include "kit/ColumnDescriptor.h"
#include "kit/TileDelegate.h"

#include <QList>
#include <QMap>

namespace ledrovo
{

// The table's six, then the three lines of a card, which the table hides.
enum class InvoiceColumn
{
    Number,
    Kind,
    Contact,
    Date,
    Amount,
    Status,
    // The number and the status, the title of a card.
    CardTitle,
    // The contact, the date and what was paid so far.
    CardLine,
    // The amount, on the card's trailing side.
    CardAmount,
    Count,
};

QList<ColumnDescriptor<InvoiceWithDetails>> invoiceColumns();
TileParts<InvoiceColumn> invoiceTiles();
// The card's columns, which the table hides.
QList<int> invoiceTileOnlyColumns();
// The columns the reader can order the list by.
QMap<InvoiceColumn, InvoiceSortKey> invoiceSortColumns();

} // namespace ledrovo
