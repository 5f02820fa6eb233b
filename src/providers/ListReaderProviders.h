#pragma once

// The readers of the commerce lists (invoices, debts, contacts, stock items, products): pages of rows and
// the grouped counts and totals of the same rows, read on the database worker when asked, so a list holds
// only the pages it has shown. A list model reads through its reader and reads again when the database
// reports a write to one of the tables the reader names.
//
//     std::shared_ptr<InvoiceListReader> reader = container.read(invoiceListReaderProvider);
//     model->setLoader([reader, query](qint64 offset, int count) { return reader->page(query, offset, count); });
//     reader->watchTotals(query, this, [this](const InvoiceListTotals& totals) { showChips(totals); });

#include "data/repositories/ContactListReader.h"
#include "data/repositories/DebtListReader.h"
#include "data/repositories/InvoiceListReader.h"
#include "data/repositories/ProductListReader.h"
#include "data/repositories/StockListReader.h"
#include "providers/RepositoryProviders.h"

namespace ledrovo
{

inline const Provider<std::shared_ptr<InvoiceListReader>>
    invoiceListReaderProvider(&buildRepository<InvoiceListReader>);
inline const Provider<std::shared_ptr<DebtListReader>> debtListReaderProvider(&buildRepository<DebtListReader>);
inline const Provider<std::shared_ptr<ContactListReader>>
    contactListReaderProvider(&buildRepository<ContactListReader>);
inline const Provider<std::shared_ptr<StockListReader>> stockListReaderProvider(&buildRepository<StockListReader>);
inline const Provider<std::shared_ptr<ProductListReader>>
    productListReaderProvider(&buildRepository<ProductListReader>);

} // namespace ledrovo
