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

QList<ColumnDescriptor<InvoiceWithDetails>> invoiceColumns();
TileColumns invoiceTiles();
// The card's columns, which the table hides.
QList<int> invoiceTileOnlyColumns();
// The columns the reader can order the list by.
QMap<int, InvoiceSortKey> invoiceSortColumns();

} // namespace ledrovo
