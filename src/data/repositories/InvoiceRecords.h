#pragma once

// What the invoice screens hand the invoice repository: a new invoice with its lines, and the two kinds an invoice
// is stored as.

#include "data/repositories/InvoiceLineInput.h"
#include "platform/money/BookCurrency.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

namespace invoicetype
{
inline const QString sales = QStringLiteral("sales");
inline const QString purchase = QStringLiteral("purchase");
} // namespace invoicetype

// The arguments of InvoiceRepository::createInvoice.
struct NewInvoice
{
    QString tenantId {};
    QString invoiceType {}; // "sales" or "purchase"; "sale" is stored as "sales"
    QDateTime invoiceDate {};
    QList<InvoiceLineInput> lines {}; // stored in this order, line_order 0..n-1
    std::optional<QString> notes {};
    std::optional<QString> contactId {};
    QString currency = QString(BookCurrency::defaultCode);
    std::optional<QDateTime> dueDate {};
};

} // namespace ledrovo
