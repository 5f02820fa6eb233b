#pragma once

// The count and sums of each tenant's invoices by type, status and currency, kept in the file beside the invoices
// in stretches of invoice dates, so that the invoices list's totals read a few rows per stretch instead of every
// invoice each time the list opens. Thread: the database worker (the functions take the executor).
//
// The sums live in tables of their own, outside the declared schema: invoice_sums holds a tenant's invoices of one
// stretch (stretchSeconds of invoice dates) by type, status and currency, left out the deleted ones;
// invoice_changed_stretches the stretches whose sums no longer hold. Triggers on the invoices only mark a stretch
// as changed, whichever code writes them (a form, a payment, a pull); before a read the marked stretches are added
// up again from their invoices (bringUpToDate). A stretch's sums are therefore always the sums of its invoices,
// never a running total that additions and removals have rounded.
//
//     if (InvoiceSums::bringUpToDate(executor))
//         rows = executor.select("SELECT ... FROM invoice_sums WHERE tenant_id = ? GROUP BY ...");

#include "platform/sql/Executor.h"

namespace ledrovo::InvoiceSums
{

constexpr qint64 stretchSeconds = 30 * 86400;

// Creates the tables, their indexes and the triggers where they are missing; a file that had no sums yet gets them
// added up from its invoices. Run at every open, after the commerce indexes.
void prepare(sql::Executor& executor);

// Adds up again the sums of the stretches marked as changed (nothing to do when none is), in one database
// transaction. False when the sums cannot be trusted and the invoices must be read instead: a book open for reading
// only whose marked stretches cannot be added up (or that has no sums at all).
bool bringUpToDate(sql::Executor& executor);

} // namespace ledrovo::InvoiceSums
