#pragma once

// The figures of an invoice the server hands in, checked before the book writes it. Another installation of the
// business never changes an invoice's amounts once it is made: its subtotal, discount, tax and total are the sums
// of its lines' rounded amounts (Money::invoiceTotals, at the decimals of the invoice's currency), and its posted
// entry carries the same total. A server copy that says otherwise (another server, a broken or hostile one) is
// kept aside as a conflict the sync screen names, and the book's amounts stay as they are:
//
// - an invoice the book holds: a copy that would change an amount the book holds (a figure, a line's quantity,
//   price, discount, tax or total, the currency), or that adds lines its total does not count;
// - a new invoice: one whose figures or line totals disagree with its lines, or whose total disagrees with the
//   posted entry the book already holds for it (in the book's own currency).
//
// A copy that leaves figures out is not refused for it: a held invoice keeps its own, a new one takes those its
// lines give. A new invoice whose lines the copy does not bring (and the book does not hold) cannot be checked
// against them; it goes in as it came, and a later copy with the lines is checked against its figures.

#include "data/database/tables/Invoices.h"
#include "data/sync/VersionedUpsert.h"

namespace ledrovo
{

namespace pagedecimals
{
class Lookup;
}

PulledCheck<Invoice> checkPulledInvoice(sql::Executor& executor,
                                        pagedecimals::Lookup& decimals,
                                        const ServerRow<Invoice>& server,
                                        const std::optional<Invoice>& local);

} // namespace ledrovo
