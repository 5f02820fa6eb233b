/*
 * Turns what is typed for a quick invoice into checked lines, totals them and writes the result.
 * readLine gives either a line or the field errors, and touches no draft; the caller adds the line
 * itself. toNewInvoice then copies the draft into a request, which store passes to the repository,
 * so the draft stays as it was whether or not the write succeeds.
 */
#include "providers/invoices/QuickInvoiceDraft.h"

#include "data/repositories/AmountChecks.h"
#include "platform/money/Money.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "providers/invoices/InvoiceProviders.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString quickInvoiceDraftText(const char* text)
{
    return QCoreApplication::translate("QuickInvoiceDraft", text);
}

// A typed quantity or price held to the bounds of an invoice line, or the reason it is refused, naming the field.
std::optional<double> readAmount(AmountField field, const QString& text, std::optional<QString>& error)
{
    const amountchecks::TypedAmount typed = amountchecks::readTyped(field, text, 0.0);
    // Assigned on success too, so an earlier error does not survive. A refusal wins over any value
    // read with it.
    error = typed.refusal;
    return error ? std::nullopt : typed.value;
}

} // namespace

QuickInvoiceDraft::QuickInvoiceDraft(QDateTime date)
    : invoiceDate(std::move(date))
{
}

void QuickInvoiceDraft::addLine(Line line)
{
    _lines.append(std::move(line));
}

void QuickInvoiceDraft::removeLine(int index)
{
    // An index outside the list is ignored, since removeAt needs a valid one. The lines after the
    // removed one move down: removing 0 of three leaves 0 and 1.
    if (index >= 0 && index < _lines.size())
        _lines.removeAt(index);
}

Money::LineFigures QuickInvoiceDraft::Line::figures() const
{
    // The zeros are the discount and the tax rate, so 2 × 10.25 totals 20.50 at two decimals.
    return {quantity, unitPrice, 0.0, 0.0};
}

// The lines' totals as the invoice repository stores them, at the decimals of the invoice's currency.
double QuickInvoiceDraft::Line::amount(int decimals) const
{
    return Money::lineAmounts(figures(), decimals).total;
}

double QuickInvoiceDraft::total() const
{
    QList<Money::LineFigures> lines;
    // The raw figures go in, not the results of amount(), which leaves all rounding to
    // Money::invoiceTotals.
    for (const Line& line : _lines)
        lines.append(line.figures());
    return Money::invoiceTotals(lines, decimals).total;
}

QuickInvoiceDraft::TypedLine QuickInvoiceDraft::readLine(const std::optional<QString>& itemId,
                                                         const QString& description,
                                                         const QString& quantity,
                                                         const QString& price)
{
    TypedLine typed;
    if (description.isEmpty())
        typed.descriptionError = quickInvoiceDraftText("الرجاء ملء الحقول المطلوبة");
    std::optional<double> unitPrice;
    if (price.isEmpty())
        typed.priceError = quickInvoiceDraftText("الرجاء ملء الحقول المطلوبة");
    else
        unitPrice = readAmount(AmountField::UnitPrice, price, typed.priceError);
    // Blanks alone count as an empty quantity here, while a price of blanks goes on to be read as
    // an amount.
    const std::optional<double> count = quantity.trimmed().isEmpty()
        ? std::optional<double>(1.0)
        : readAmount(AmountField::Quantity, quantity, typed.quantityError);
    // Checked only after all three fields are read, so one attempt can show several errors
    // together.
    if (typed.descriptionError || !count || !unitPrice)
        return typed;
    typed.line = Line {.itemId = itemId, .description = description, .quantity = *count, .unitPrice = *unitPrice};
    return typed;
}

NewInvoice QuickInvoiceDraft::toNewInvoice(const QString& tenantId) const
{
    // The draft's decimals are not carried over, and canCreate is not consulted: a draft without
    // lines gives an invoice without lines.
    NewInvoice invoice {
        .tenantId = tenantId,
        .invoiceType = invoiceType,
        .invoiceDate = invoiceDate,
        .notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes),
    };
    for (const Line& line : _lines)
        invoice.lines.append({.itemId = line.itemId,
                              .description = line.description,
                              .quantity = line.quantity,
                              .unitPrice = line.unitPrice});
    return invoice;
}

QCoro::Task<Invoice> QuickInvoiceDraft::store(ProviderContainer& container, NewInvoice invoice)
{
    // The local pointer keeps the repository alive across the await, and the container is not used
    // after it.
    const std::shared_ptr<InvoiceRepository> invoices = container.read(invoiceRepositoryProvider);
    co_return co_await invoices->createInvoice(std::move(invoice));
}

} // namespace ledrovo
