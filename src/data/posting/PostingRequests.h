#pragma once

// What a sale, a purchase or a payment asks of the books (InvoiceService, InvoiceBooks).

#include "data/repositories/InvoiceRepository.h"
#include "platform/money/BookCurrency.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// The arguments of InvoiceService::createSalesInvoice and createPurchaseInvoice.
struct InvoicePostingRequest
{
    QString tenantId {};
    QString contactId {}; // "walk-in-customer" for a point-of-sale sale without a customer
    QDateTime invoiceDate {};
    QList<InvoiceLineInput> lines {};
    std::optional<QString> notes {};
    bool createAccountingEntry = true; // false for a draft: no entry, but still the debt
    QString currency = QString(BookCurrency::defaultCode);
    std::optional<QDateTime> dueDate {};
};

// The arguments of InvoiceService::recordPayment.
struct InvoicePaymentRequest
{
    QString tenantId {};
    QString invoiceId {};
    double amount = 0.0;
    QString paymentMethod {}; // "cash" goes to the cash account, every other method to the bank
    QString reference {};
    std::optional<QString> notes {}; // kept on the payment row of the invoice's debt
    std::optional<QDateTime> paymentDate {}; // dates the entry and the debt's payment row; now when none
};

} // namespace ledrovo
