/*
 * Declares the invoice line table, in which the invoice and a description are required but the
 * stock item is optional, so a line can stand for something outside the stock. Quantity defaults
 * to 1.0 and both percentages to 0.0. The line_total is a stored column without a default:
 * changing quantity or price in a row does not by itself update it.
 */
#pragma once

// The lines of each invoice.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_INVOICE_LINES_COLUMNS(COLUMN)                                                   \
    COLUMN(QString,                id,              "id",               maxLength(36))          \
    COLUMN(QString,                invoiceId,       "invoice_id",       maxLength(36).references(QStringLiteral("invoices"))) \
    COLUMN(std::optional<QString>, itemId,          "item_id",          maxLength(36).references(QStringLiteral("inventory_items"))) \
    COLUMN(QString,                description,     "description",      plain())                \
    COLUMN(double,                 quantity,        "quantity",         withDefault(1.0))       \
    COLUMN(double,                 unitPrice,       "unit_price",       plain())                \
    COLUMN(double,                 discountPercent, "discount_percent", withDefault(0.0))       \
    COLUMN(double,                 taxPercent,      "tax_percent",      withDefault(0.0))       \
    COLUMN(double,                 lineTotal,       "line_total",       plain())                \
    COLUMN(qint64,                 lineOrder,       "line_order",       withDefault(0))         \
    COLUMN(std::optional<QString>, accountId,       "account_id",       maxLength(36))
// clang-format on

LEDROVO_SQL_TABLE(
    InvoiceLine, InvoiceLinesCompanion, InvoiceLinesTable, "invoice_lines", LEDROVO_INVOICE_LINES_COLUMNS, WITH_ROWID)

inline sql::TableKeys InvoiceLine::keys()
{
    // The keys do not pair invoice_id with line_order, so several lines of one invoice may all
    // keep the default order 0.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo
