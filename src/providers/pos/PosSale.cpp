/*
 * Turns the cart into one posted invoice and reports how it went. process() works on a copy of the
 * cart state, refuses a sale that is already running, lacks a tenant or has no lines, then fills
 * the request through invoiceLines() and buildSaleNotes() and awaits the service. The cart
 * notifier is the shared state: its processing flag keeps two sales from overlapping. A standard
 * exception raised once the flag is up becomes a failed result with a message.
 */
#include "providers/pos/PosSale.h"

#include "data/errors/ErrorMessages.h"
#include "platform/services/Clock.h"
#include "platform/text/Formatters.h"
#include "providers/invoices/InvoiceProviders.h"
#include "providers/pos/PosProviders.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>

namespace ledrovo::PosSale
{

namespace
{

// The context string is part of the translation lookup key; under another context the entries are
// not found and Qt returns the source text.
QString posSaleText(const char* text)
{
    return QCoreApplication::translate("ledrovo::PosSale", text);
}

// Keeps the cart's order. Quantity, price and discount come from the cart line, the tax rate from
// the product; an Arabic name made only of blanks counts as absent.
QList<InvoiceLineInput> invoiceLines(const PosCartState& cart)
{
    QList<InvoiceLineInput> lines;
    for (const PosCartItem& item : cart.items) {
        // The invoice and its document name the product as the screens do: in Arabic where it has a name in Arabic.
        const QString name = item.product.nameAr && !item.product.nameAr->trimmed().isEmpty() ? *item.product.nameAr
                                                                                              : item.product.name;
        lines.append(InvoiceLineInput {
            .itemId = item.product.id,
            .description = name,
            .quantity = item.quantity,
            .unitPrice = item.unitPrice,
            .discountPercent = item.discount,
            .taxPercent = item.product.taxRate,
        });
    }
    return lines;
}

PosSaleResult failure(const QString& message)
{
    return PosSaleResult {.success = false, .invoiceNumber = std::nullopt, .errorMessage = message};
}

// Clears the cart's processing flag however the sale ends.
class ProcessingFlag
{
public:
    explicit ProcessingFlag(PosCartNotifier& cart)
        : _cart(&cart)
    {
        _cart->setProcessing(true);
    }
    ~ProcessingFlag()
    {
        if (_cart)
            _cart->setProcessing(false);
    }
    ProcessingFlag(const ProcessingFlag&) = delete;
    ProcessingFlag& operator=(const ProcessingFlag&) = delete;

private:
    // The guarded pointer turns null when the notifier is destroyed, so the destructor then leaves
    // it alone.
    QPointer<PosCartNotifier> _cart;
};

} // namespace

QString buildSaleNotes(const PosCartState& cart)
{
    QString notes = posSaleText("بيع من نقطة البيع") + QLatin1Char('\n');
    notes += posSaleText("طريقة الدفع: ") + PaymentMethod::label(cart.paymentMethod) + QLatin1Char('\n');
    if (cart.amountReceived > 0.0 && cart.paymentMethod == PaymentMethod::cash) {
        notes += posSaleText("المبلغ المستلم: ") + Formatters::fixed(cart.amountReceived, cart.decimals)
            + QLatin1Char('\n');
        // With 100 received and a change of 14.5 at 2 decimals, the notes show 100.00 and 14.50;
        // an exact amount gets no change line.
        const double change = cart.change();
        if (change > 0.0)
            notes += posSaleText("الباقي: ") + Formatters::fixed(change, cart.decimals) + QLatin1Char('\n');
    }
    return notes;
}

QCoro::Task<std::optional<PosSaleResult>> process(ProviderContainer& container)
{
    PosCartNotifier& cartNotifier = container.notifier(posCartProvider);
    const PosCartState cart = cartNotifier.state();
    if (cart.isProcessing)
        co_return std::nullopt;
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    if (!tenantId)
        co_return failure(posSaleText("لم يتم تحديد المستأجر"));
    if (cart.isEmpty())
        co_return failure(posSaleText("السلة فارغة"));

    // Nothing suspends between the isProcessing check and this line, so on the UI thread a second
    // press cannot slip in. The refusals above return before the flag is raised and leave it
    // untouched.
    const ProcessingFlag processing(cartNotifier);
    try {
        std::shared_ptr<InvoiceService> service = container.read(invoiceServiceProvider);
        InvoicePostingRequest sale {
            .tenantId = *tenantId,
            .contactId = cart.customerId.value_or(walkInCustomerId),
            .invoiceDate = Clock::now(),
            .lines = invoiceLines(cart),
            .notes = buildSaleNotes(cart),
            .currency = posSaleCurrency,
        };
        // Stays empty for a credit sale or when no amount was received; recordSale then gets the
        // invoice without a payment.
        std::optional<InvoicePaymentRequest> payment;
        if (cart.paymentMethod != PaymentMethod::credit && cart.amountReceived > 0.0) {
            // The amount handed over is not the amount paid: the change stays out of the books.
            payment = InvoicePaymentRequest {
                .tenantId = *tenantId,
                .amount = cart.grandTotal(),
                .paymentMethod = cart.paymentMethod,
                .reference = QStringLiteral("POS-") + QString::number(Clock::now().toMSecsSinceEpoch()),
            };
        }
        // A throw here skips the reset below, which is how the cart keeps its lines after a
        // failure.
        const Invoice invoice = co_await service->recordSale(std::move(sale), std::move(payment));
        // The container outlives every screen, so the notifier is still there after the wait.
        container.notifier(posCartProvider).resetForNewSale();
        co_return PosSaleResult {.success = true, .invoiceNumber = invoice.invoiceNumber, .errorMessage = std::nullopt};
    } catch (const std::exception& error) {
        co_return failure(posSaleText("فشل إتمام البيع: ")
                          + ErrorMessages::report(QStringLiteral("Point-of-sale sale failed"), error));
    }
}

} // namespace ledrovo::PosSale
