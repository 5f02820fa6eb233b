#pragma once

// What the invoice details sheet does to one invoice, without a widget: read it with its lines, record a
// payment by hand or from a verified bank transfer, and mark it paid, each through the posting service's one
// payment road (the entry, the invoice's paid sum and status and its debt together); the arguments of the
// transfer verifier and what it hands back, and the invoice document's inputs.
//
//     InvoiceDetailsActions actions(container, invoiceId);
//     const std::optional<InvoiceWithLines> shown = co_await actions.load();
//     const PaymentAmount typed = InvoiceDetailsActions::checkPaymentAmount(amountLineEdit->text());
//     if (typed.amount) co_await actions.recordPayment(*typed.amount);

#include "data/database/tables/BankTransactions.h"
#include "data/database/tables/Tenants.h"
#include "data/repositories/InvoiceWithLines.h"
#include "documents/PdfService.h"

#include <QCoro/QCoroTask>
#include <QVariant>

#include <memory>
#include <optional>

namespace ledrovo
{

class ProviderContainer;

class CompanyProfileService;
class InvoiceRepository;
class InvoiceService;

class InvoiceDetailsActions
{
public:
    // A typed payment: the amount, or why it was refused (shown beside the field).
    struct PaymentAmount
    {
        std::optional<double> amount;
        std::optional<QString> error;
    };

    InvoiceDetailsActions(ProviderContainer& container, QString invoiceId);

    const QString& invoiceId() const { return _invoiceId; }

    // None when no invoice has the id.
    QCoro::Task<std::optional<InvoiceWithLines>> load();
    // Money received in cash (paid out, for a purchase). More than remains is refused with an Arabic message.
    QCoro::Task<Invoice> recordPayment(double amount);
    // The verified transfer's amount, into the bank, under the transfer's reference.
    QCoro::Task<Invoice> recordTransferPayment(BankTransaction transfer);
    // Pays what remains in cash and marks the invoice paid.
    QCoro::Task<Invoice> markAsPaid();
    // Posts the invoice saved as a draft, as "حفظ وترحيل" would have (see InvoiceService::postDraft).
    QCoro::Task<Invoice> postDraft();
    // The company of the current tenant for the document; none without a tenant or a stored profile.
    QCoro::Task<std::optional<Tenant>> companyRow();

    // Total less paid, each at the unit of the invoice's currency, of `decimals` (InvoiceWithLines::decimals); not
    // limited to 0 or above.
    static double remaining(const Invoice& invoice, int decimals);
    // "paid" and "cancelled" take no more payments.
    static bool takesPayments(const Invoice& invoice);
    // A draft with something to post; its payments wait until it is posted.
    static bool isUnpostedDraft(const Invoice& invoice);
    // A number above 0 once held at the unit of the invoice's currency (of `decimals`), else
    // "الرجاء إدخال مبلغ صحيح".
    static PaymentAmount checkPaymentAmount(const QString& text, int decimals);
    // The extra map of "/verify-transfer": the invoice id and the remaining amount.
    static QVariantMap verifierArguments(const Invoice& invoice, int decimals);
    // The transfer the verifier closed with, when it closed with one.
    static std::optional<BankTransaction> returnedTransfer(const QVariant& result);
    static InvoicePdfData pdfData(const InvoiceWithLines& invoice, const std::optional<Tenant>& company);

private:
    ProviderContainer& _container;
    QString _invoiceId;
    std::shared_ptr<InvoiceRepository> _invoices;
    std::shared_ptr<InvoiceService> _payments;
    std::shared_ptr<CompanyProfileService> _profiles;
};

} // namespace ledrovo
