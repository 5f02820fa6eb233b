#pragma once

// The indexes the commerce reads rely on (invoices and their lines, debts and their payments, contacts,
// stock items, products): the lists' pages in their default order and their grouped totals, one
// invoice's lines and one contact's statement. Like the ledger's, they are no part of the tables' own
// definitions: created when missing at every open, whatever the file's schema version.

#include <QStringList>

namespace ledrovo::CommerceIndexes
{

// CREATE INDEX IF NOT EXISTS statements.
QStringList indexStatements();

// The place of an invoice's shown status in the invoices list's order of statuses, the key of the index that keeps
// the list sorted by it (see InvoiceListReader). `qualifier` goes before each column ("invoices." or nothing): an
// ORDER BY uses the index only with this same expression.
QString invoiceShownStatusOrder(const QString& qualifier = {});

} // namespace ledrovo::CommerceIndexes
