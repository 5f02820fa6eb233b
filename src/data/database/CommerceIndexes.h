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

} // namespace ledrovo::CommerceIndexes
