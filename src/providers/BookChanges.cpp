#include "providers/BookChanges.h"

#include "data/database/AppDatabase.h"
#include "data/database/tables/Accounts.h"
#include "data/database/tables/DebtPayments.h"
#include "data/database/tables/Debts.h"
#include "data/database/tables/InventoryItems.h"
#include "data/database/tables/InventoryMovements.h"
#include "data/database/tables/InvoiceLines.h"
#include "data/database/tables/Invoices.h"
#include "data/database/tables/Products.h"
#include "data/database/tables/TransactionLines.h"
#include "data/database/tables/Transactions.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"

#include <QTimer>

namespace ledrovo
{

QSet<QString> BookChanges::figureTables()
{
    return {Transaction::tableName(),
            TransactionLine::tableName(),
            Account::tableName(),
            Invoice::tableName(),
            InvoiceLine::tableName(),
            Debt::tableName(),
            DebtPayment::tableName(),
            Product::tableName(),
            InventoryItem::tableName(),
            InventoryMovement::tableName()};
}

BookChangesNotifier::BookChangesNotifier(ProviderContainer& container)
    : StateNotifier(0)
{
    // The ledger's own tables: whatever moves a balance (a sale, a payment, a posting, the sync) writes an entry
    // and its lines, and an account's changes come with its rows; a product or a draft invoice moves none.
    onBookChanged(container,
                  this,
                  {Transaction::tableName(), TransactionLine::tableName(), Account::tableName()},
                  [this] { setState(state() + 1); });
}

std::shared_ptr<BookChangesNotifier> buildBookChanges(Ref& ref)
{
    // Watched so that a new database (a test's, another scope's) gets a counter listening to it.
    ref.watch(databaseProvider);
    return std::make_shared<BookChangesNotifier>(ref.container());
}

void onBookChanged(ProviderContainer& container, QObject* context, QSet<QString> tables, std::function<void()> changed)
{
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    // A sale writes several tables in a few statements: the reads start once, after the last of them.
    auto* settle = new QTimer(context);
    settle->setSingleShot(true);
    settle->setInterval(0);
    QObject::connect(settle, &QTimer::timeout, context, std::move(changed));
    QObject::connect(database.get(),
                     &sql::Database::tablesWritten,
                     settle,
                     [settle, tables = std::move(tables)](const QSet<QString>& written) {
                         if (written.intersects(tables))
                             settle->start();
                     });
}

} // namespace ledrovo
