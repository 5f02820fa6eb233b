#pragma once

// Tells whoever shows figures read once (a balance, a statement, a record's summary) that the book moved under
// it, so that it reads them again, as the watched lists do by themselves. Providers of figures watch
// bookChangesProvider, so every value they hold, shown or kept for later, is read anew after a write; a screen
// that reads outside the provider graph asks onBookChanged.
//
//     ref.watch(bookChangesProvider);             // in a figure provider's builder, before its first co_await
//     onBookChanged(container, this, BookChanges::figureTables(), [this] { _feed->refresh(); });

#include "platform/state/Providers.h"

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

// Counts the settled writes to the ledger (entries, their lines, accounts): its state moves on once after every
// burst of writes (a sale's several statements), so whatever watches it is thrown away and read again. UI thread
// only.
class BookChangesNotifier : public StateNotifier<quint64>
{
public:
    explicit BookChangesNotifier(ProviderContainer& container);
};

std::shared_ptr<BookChangesNotifier> buildBookChanges(Ref& ref);
inline const StateNotifierProvider<BookChangesNotifier> bookChangesProvider(&buildBookChanges);

// Calls `changed` on the window's thread after writes to any of the tables, once however many writes
// arrive together, for as long as `context` lives.
void onBookChanged(ProviderContainer& container, QObject* context, QSet<QString> tables, std::function<void()> changed);

} // namespace ledrovo
