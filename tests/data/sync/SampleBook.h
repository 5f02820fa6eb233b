#pragma once

// A little of every kind the books hold, made on one installation for sync tests.

#include "SyncInstallation.h"

namespace ledrovo::testing
{

// The id of the account type with the code ("asset", "revenue"); throws when there is none.
qint64 accountTypeId(SyncInstallation& installation, const QString& code);

// Two accounts, a journal and a posted entry, a contact edited after it was made, a product with stock, a debt
// with a payment, a warehouse, a category and an item with a movement out; the invoice only on the installation
// marked "01" (invoice numbers are counted on each installation). Codes and names carry `mark`.
void makeSampleBook(SyncInstallation& installation, const QString& tenantId, const QString& mark);

} // namespace ledrovo::testing
