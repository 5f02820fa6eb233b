#pragma once

// Tells a screen that shows figures read once (a statement, a record's summary) that the book moved under it,
// so that it reads them again, as the watched lists do by themselves.
//
//     onBookChanged(container, this, BookChanges::figureTables(), [this] { _container.refresh(...); });

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace ledrovo
{

class ProviderContainer;

namespace BookChanges
{

// The tables whose writes move balances, totals and stock: entries and their lines, accounts, invoices and
// their lines, debts and their payments, products and stock.
QSet<QString> figureTables();

} // namespace BookChanges

// Calls `changed` on the window's thread after writes to any of the tables, once however many writes
// arrive together, for as long as `context` lives.
void onBookChanged(ProviderContainer& container, QObject* context, QSet<QString> tables, std::function<void()> changed);

} // namespace ledrovo
