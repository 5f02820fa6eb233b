/*
 * Does the work behind one invoice's details: the asynchronous calls go to the repository and
 * services taken from the container at construction, and the static helpers turn an invoice, typed
 * text or a verifier's result into plain values. A payment typed by hand passes checkPaymentAmount
 * first; recordPayment then forwards the amount without testing it again. For a transfer,
 * verifierArguments supplies the expected amount and returnedTransfer unwraps the answer for
 * recordTransferPayment. No invoice is kept here, so the caller shows the one a call returns or
 * loads again.
 */
#include "providers/invoices/InvoiceDetailsActions.h"

#include "platform/money/Money.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "providers/DatabaseProviders.h"
#include "providers/invoices/InvoiceProviders.h"
#include "providers/settings/CompanyProfileProviders.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString invoiceDetailsActionsText(const char* text)
{
    return QCoreApplication::translate("InvoiceDetailsActions", text);
}

} // namespace

// The services are held by shared pointer but the container by reference: later calls read the
// current tenant from it, so it must outlive this object.
InvoiceDetailsActions::InvoiceDetailsActions(ProviderContainer& container, QString invoiceId)
    : _container(container)
    , _invoiceId(std::move(invoiceId))
    , _invoices(container.read(invoiceRepositoryProvider))
    , _payments(container.read(invoiceServiceProvider))
    , _profiles(container.read(companyProfileServiceProvider))
{
}

QCoro::Task<std::optional<InvoiceWithLines>> InvoiceDetailsActions::load()
{
    // Copied into the coroutine's own frame: the task may resume after this object is gone, and
    // what it still uses then must not be a member. The other calls that await a service do the
    // same.
    std::shared_ptr<InvoiceRepository> invoices = _invoices;
    QString invoiceId = _invoiceId;
    co_return co_await invoices->getInvoiceWithLines(invoiceId);
}

QCoro::Task<Invoice> InvoiceDetailsActions::recordPayment(double amount)
{
    std::shared_ptr<InvoiceService> payments = _payments;
    // The amount is passed on as given. Without a current tenant the request carries an empty
    // tenant id; it is not turned away here.
    InvoicePaymentRequest payment {
        .tenantId = _container.read(currentTenantIdProvider).value_or(QString()),
        .invoiceId = _invoiceId,
        .amount = amount,
        .paymentMethod = QStringLiteral("cash"),
    };
    co_return co_await payments->recordPayment(std::move(payment));
}

QCoro::Task<Invoice> InvoiceDetailsActions::recordTransferPayment(BankTransaction transfer)
{
    std::shared_ptr<InvoiceService> payments = _payments;
    // Tenant and amount come from the transfer, not from the container or from what remains: a
    // transfer of 80 against a remaining 100 is sent as 80.
    InvoicePaymentRequest payment {
        .tenantId = transfer.tenantId,
        .invoiceId = _invoiceId,
        .amount = transfer.amount,
        .paymentMethod = QStringLiteral("bankak"),
        .reference = transfer.referenceNumber,
    };
    co_return co_await payments->recordPayment(std::move(payment));
}

QCoro::Task<Invoice> InvoiceDetailsActions::markAsPaid()
{
    std::shared_ptr<InvoiceService> payments = _payments;
    QString invoiceId = _invoiceId;
    co_return co_await payments->markPaid(invoiceId);
}

QCoro::Task<Invoice> InvoiceDetailsActions::postDraft()
{
    std::shared_ptr<InvoiceService> posting = _payments;
    QString invoiceId = _invoiceId;
    co_return co_await posting->postDraft(invoiceId);
}

QCoro::Task<std::optional<Tenant>> InvoiceDetailsActions::companyRow()
{
    // Read before the first suspension, so a tenant switched while the profile loads does not
    // change whose company is returned.
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId)
        co_return std::nullopt;
    std::shared_ptr<CompanyProfileService> profiles = _profiles;
    QString id = *tenantId;
    const LoadedCompanyProfile loaded = co_await profiles->load(id);
    co_return loaded.row;
}

double InvoiceDetailsActions::remaining(const Invoice& invoice, int decimals)
{
    return Money::remaining(invoice.totalAmount, invoice.paidAmount, decimals);
}

bool InvoiceDetailsActions::takesPayments(const Invoice& invoice)
{
    // Judged by the stored status, while isUnpostedDraft goes by the shown one. A draft passes
    // this test, so holding its payments back takes a call of isUnpostedDraft as well.
    return invoice.status != InvoiceRepository::paidStatus && invoice.status != QLatin1String("cancelled");
}

bool InvoiceDetailsActions::isUnpostedDraft(const Invoice& invoice)
{
    return InvoiceRepository::shownStatus(invoice) == InvoiceRepository::draftStatus && invoice.totalAmount > 0.0;
}

InvoiceDetailsActions::PaymentAmount InvoiceDetailsActions::checkPaymentAmount(const QString& text, int decimals)
{
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(text);
    // Asked first because this problem has its own message; text that gives no number for another
    // reason falls through to the general one below.
    if (reading.problem == InputLimits::AmountProblem::TooLarge)
        return {std::nullopt, InputLimits::tooLargeAmountMessage()};
    // Held at the currency's unit, as the payment is stored: 0.004 is no amount.
    const std::optional<Money::Amount> amount
        = reading.typed ? std::optional(Money::Amount::fromDecimal(*reading.typed, decimals)) : std::nullopt;
    // The unit decides: 0.004 is refused at two decimals, but at three it is four of the smallest
    // unit and accepted.
    if (!amount || !amount->isPositive())
        return {std::nullopt, invoiceDetailsActionsText("الرجاء إدخال مبلغ صحيح")};
    return {amount->toDouble(), std::nullopt};
}

QVariantMap InvoiceDetailsActions::verifierArguments(const Invoice& invoice, int decimals)
{
    // The expected amount is not clamped: a total of 100 with 120 paid gives -20.
    return {{QStringLiteral("invoiceId"), invoice.id},
            {QStringLiteral("expectedAmount"), remaining(invoice, decimals)}};
}

std::optional<BankTransaction> InvoiceDetailsActions::returnedTransfer(const QVariant& result)
{
    // The type must match exactly. Without this test, value() would turn an empty result into a
    // default-constructed transfer, which the caller would take for a real one.
    if (result.metaType() != QMetaType::fromType<BankTransaction>())
        return std::nullopt;
    return result.value<BankTransaction>();
}

InvoicePdfData InvoiceDetailsActions::pdfData(const InvoiceWithLines& shown, const std::optional<Tenant>& company)
{
    const Invoice& invoice = shown.invoice;
    // The paid mark follows the shown status, not a comparison of the paid sum with the total.
    // Without a contact a general word for a customer fills the name and the phone stays unset.
    InvoicePdfData data {
        .invoiceNumber = invoice.invoiceNumber,
        .invoiceDate = invoice.invoiceDate,
        .isPaid = InvoiceRepository::shownStatus(invoice) == InvoiceRepository::paidStatus,
        .customerName = shown.contact ? shown.contact->name : invoiceDetailsActionsText("عميل"),
        .customerPhone = shown.contact ? shown.contact->phone : std::nullopt,
        .currency = invoice.currency,
        .decimals = shown.decimals,
        .subtotal = invoice.subtotal,
        .discount = invoice.discountAmount,
        .tax = invoice.taxAmount,
        .total = invoice.totalAmount,
        .paid = invoice.paidAmount,
        .notes = invoice.notes,
    };
    if (company) {
        data.companyName = company->companyName;
        data.companyNameAr = company->companyNameAr;
        data.companyPhone = company->phone;
        data.taxNumber = company->taxNumber;
        data.logoPath = company->logoPath;
        // The city is only ever appended to an address: "Street 5" and "Khartoum" give "Street 5,
        // Khartoum".
        if (company->address)
            data.companyAddress
                = company->city ? *company->address + QStringLiteral(", ") + *company->city : *company->address;
    }
    data.isPurchase = !InvoiceRepository::isSalesType(invoice.invoiceType);
    // Line totals are taken as stored, not multiplied out again, so the document agrees with the
    // invoice's own figures.
    for (const InvoiceLine& line : shown.lines)
        data.items.append({line.description, line.quantity, line.unitPrice, line.lineTotal});
    return data;
}

} // namespace ledrovo
