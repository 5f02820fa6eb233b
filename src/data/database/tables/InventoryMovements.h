/*
 * Declares the stock movement table, where a row ties a quantity and unit cost to one item and
 * also stores balance_after. That balance is a stored value without a default, so the writer must
 * work it out and pass it in. The tenant is not stored and has to be reached through the item.
 * Links to a transaction or an invoice are optional, as are reason and reference.
 */
#pragma once

// The log of stock movements recorded against an item.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_INVENTORY_MOVEMENTS_COLUMNS(COLUMN)                                             \
    COLUMN(QString,                id,            "id",             maxLength(36))              \
    COLUMN(QString,                itemId,        "item_id",        maxLength(36).references(QStringLiteral("inventory_items"))) \
    COLUMN(QString,                movementType,  "movement_type",  maxLength(20))              \
    COLUMN(double,                 quantity,      "quantity",       plain())                    \
    COLUMN(double,                 unitCost,      "unit_cost",      plain())                    \
    COLUMN(double,                 balanceAfter,  "balance_after",  plain())                    \
    COLUMN(std::optional<QString>, reason,        "reason",         maxLength(50))              \
    COLUMN(std::optional<QString>, reference,     "reference",      maxLength(50))              \
    COLUMN(std::optional<QString>, transactionId, "transaction_id", maxLength(36))              \
    COLUMN(std::optional<QString>, invoiceId,     "invoice_id",     maxLength(36))              \
    COLUMN(std::optional<QString>, notes,         "notes",          plain())                    \
    COLUMN(QDateTime,              movementDate,  "movement_date",  plain())                    \
    COLUMN(QDateTime,              createdAt,     "created_at",     plain())                    \
    COLUMN(qint64,                 version,       "version",        withDefault(1))             \
    COLUMN(bool,                   isSynced,      "is_synced",      withDefault(false))
// clang-format on

LEDROVO_SQL_TABLE(InventoryMovement,
                  InventoryMovementsCompanion,
                  InventoryMovementsTable,
                  "inventory_movements",
                  LEDROVO_INVENTORY_MOVEMENTS_COLUMNS,
                  WITH_ROWID)

inline sql::TableKeys InventoryMovement::keys()
{
    // Only id is unique. Several movements of one item may carry the same movement_date, so
    // sorting by date alone does not settle their order.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
