#include "data/database/CommerceIndexes.h"

namespace ledrovo
{

QString CommerceIndexes::invoiceShownStatusOrder(const QString& qualifier)
{
    // A draft or pending invoice with its journal entry and nothing paid shows as unpaid (as
    // InvoiceRepository::shownStatus); the statuses in the order of the list's filters, any other after them by its
    // text (SQLite puts every number before every text). Fixed texts only.
    return QStringLiteral("CASE WHEN %1status IN ('draft', 'pending') AND %1transaction_id IS NOT NULL "
                          "AND %1paid_amount <= 0 THEN 1 "
                          "ELSE CASE %1status WHEN 'draft' THEN 0 WHEN 'unpaid' THEN 1 WHEN 'pending' THEN 2 "
                          "WHEN 'partial' THEN 3 WHEN 'paid' THEN 4 WHEN 'cancelled' THEN 5 ELSE %1status END END")
        .arg(qualifier);
}

QStringList CommerceIndexes::indexStatements()
{
    return {
        // One invoice's lines, in line order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS invoice_lines_invoice ON invoice_lines (invoice_id, line_order)"),
        // The invoices list, newest first, and a tenant's next invoice number.
        QStringLiteral("CREATE INDEX IF NOT EXISTS invoices_tenant_date "
                       "ON invoices (tenant_id, invoice_date, invoice_number)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS invoices_tenant_status_date "
                       "ON invoices (tenant_id, status, invoice_date, invoice_number)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS invoices_tenant_number ON invoices (tenant_id, invoice_number)"),
        // The invoices list by the status it shows.
        QStringLiteral("CREATE INDEX IF NOT EXISTS invoices_tenant_shown_status "
                       "ON invoices (tenant_id, (%1), invoice_date)")
            .arg(invoiceShownStatusOrder()),
        // The list's totals read from the index alone, already in group order.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS invoices_tenant_totals "
            "ON invoices (tenant_id, invoice_type, status, currency, deleted_at, total_amount, paid_amount)"),
        // A contact's invoices.
        QStringLiteral("CREATE INDEX IF NOT EXISTS invoices_contact ON invoices (contact_id)"),
        // The invoices of a debt, which the settling of its payments walks for every debt of the business.
        QStringLiteral("CREATE INDEX IF NOT EXISTS invoices_debt ON invoices (debt_id)"),
        // The debts list of one type, newest first.
        QStringLiteral("CREATE INDEX IF NOT EXISTS debts_tenant_type_date ON debts (tenant_id, debt_type, debt_date)"),
        // The open totals and every status count, read from the index alone, already in group order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS debts_tenant_totals "
                       "ON debts (tenant_id, debt_type, status, currency, deleted_at, original_amount, "
                       "remaining_amount)"),
        // A contact's debts by status: its balance read from the index alone, and its statement.
        QStringLiteral("CREATE INDEX IF NOT EXISTS debts_contact_status "
                       "ON debts (contact_id, status, deleted_at, debt_type, remaining_amount)"),
        // A debt's payments, in date order.
        QStringLiteral("CREATE INDEX IF NOT EXISTS debt_payments_debt ON debt_payments (debt_id, payment_date)"),
        // The payments of a day, whichever debt (the daily summary).
        QStringLiteral("CREATE INDEX IF NOT EXISTS debt_payments_date ON debt_payments (payment_date)"),
        // The contacts, stock and products lists by name.
        QStringLiteral("CREATE INDEX IF NOT EXISTS contacts_tenant_name ON contacts (tenant_id, name)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS inventory_items_tenant_name ON inventory_items (tenant_id, name)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS products_tenant_name ON products (tenant_id, name)"),
        // The queued changes of one row, which a pull leaves alone until the server has them.
        QStringLiteral("CREATE INDEX IF NOT EXISTS pending_syncs_entity ON pending_syncs (entity_type, entity_id)"),
    };
}

} // namespace ledrovo
