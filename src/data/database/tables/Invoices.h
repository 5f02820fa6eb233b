/*
 * One column list declares the invoice row, its companion and its table, so a column added to the
 * list reaches all three through LEDROVO_SQL_TABLE. The shared sync columns come last, and keys()
 * supplies the constraints that the list does not carry. Amounts start at 0.0, the status at
 * "draft" and the currency at the book's default code. Of the links to other rows only contact_id
 * declares a reference; tenant_id, transaction_id and debt_id are plain ids, so code that writes
 * them has to keep them pointing at existing rows.
 */
#pragma once

// Sales and purchase invoices; an invoice number is unique within its tenant.

#include "data/database/tables/SyncColumns.h"
#include "platform/money/BookCurrency.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_INVOICES_COLUMNS(COLUMN)                                                        \
    COLUMN(QString,                  id,             "id",              maxLength(36))          \
    COLUMN(QString,                  tenantId,       "tenant_id",       maxLength(36))          \
    COLUMN(std::optional<QString>,   contactId,      "contact_id",      maxLength(36).references(QStringLiteral("contacts"))) \
    COLUMN(QString,                  invoiceNumber,  "invoice_number",  maxLength(50))          \
    COLUMN(QString,                  invoiceType,    "invoice_type",    maxLength(20))          \
    COLUMN(QDateTime,                invoiceDate,    "invoice_date",    plain())                \
    COLUMN(std::optional<QDateTime>, dueDate,        "due_date",        plain())                \
    COLUMN(double,                   subtotal,       "subtotal",        withDefault(0.0))       \
    COLUMN(double,                   taxAmount,      "tax_amount",      withDefault(0.0))       \
    COLUMN(double,                   discountAmount, "discount_amount", withDefault(0.0))       \
    COLUMN(double,                   totalAmount,    "total_amount",    withDefault(0.0))       \
    COLUMN(double,                   paidAmount,     "paid_amount",     withDefault(0.0))       \
    COLUMN(QString,                  currency,       "currency",        maxLength(3).withDefault(QString(BookCurrency::defaultCode))) \
    COLUMN(QString,                  status,         "status",          maxLength(20).withDefault(QStringLiteral("draft"))) \
    COLUMN(std::optional<QString>,   notes,          "notes",           plain())                \
    COLUMN(std::optional<QString>,   transactionId,  "transaction_id",  maxLength(36))          \
    COLUMN(std::optional<QString>,   debtId,         "debt_id",         maxLength(36))          \
    LEDROVO_SYNC_COLUMNS(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(Invoice, InvoicesCompanion, InvoicesTable, "invoices", LEDROVO_INVOICES_COLUMNS, WITH_ROWID)

inline sql::TableKeys Invoice::keys()
{
    // The first list is the primary key and the second holds one unique pair. Two tenants may both
    // have an invoice "INV-1", but one tenant may not have it twice. deleted_at is not part of the
    // pair, so a row merely marked deleted still occupies its number.
    return {{QStringLiteral("id")}, {{QStringLiteral("tenant_id"), QStringLiteral("invoice_number")}}};
}

} // namespace ledrovo
