#include "providers/invoices/QuickInvoiceDraft.h"

#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace
{

QString quickInvoiceDraftText(const char* text)
{
    return QCoreApplication::translate("QuickInvoiceDraft", text);
}

// A typed quantity or price: a number of 0 or more, or the reason it is refused.
std::optional<double> readAmount(const QString& text, std::optional<QString>& error)
{
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(text);
    const std::optional<double> amount = reading.amount;
    if (reading.problem == InputLimits::AmountProblem::TooLarge)
        error = InputLimits::tooLargeAmountMessage();
    else if (!amount)
        error = quickInvoiceDraftText("أدخل رقماً صحيحاً");
    else if (*amount < 0.0)
        error = quickInvoiceDraftText("لا يمكن أن تكون القيمة سالبة");
    return error ? std::nullopt : amount;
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
    if (index >= 0 && index < _lines.size())
        _lines.removeAt(index);
}

double QuickInvoiceDraft::total() const
{
    double sum = 0.0;
    for (const Line& line : _lines)
        sum += line.amount();
    return sum;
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
        unitPrice = readAmount(price, typed.priceError);
    const std::optional<double> count
        = quantity.trimmed().isEmpty() ? std::optional<double>(1.0) : readAmount(quantity, typed.quantityError);
    if (typed.descriptionError || !count || !unitPrice)
        return typed;
    typed.line = Line {.itemId = itemId, .description = description, .quantity = *count, .unitPrice = *unitPrice};
    return typed;
}

NewInvoice QuickInvoiceDraft::toNewInvoice(const QString& tenantId) const
{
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

QCoro::Task<Invoice> QuickInvoiceDraft::store(std::shared_ptr<InvoiceRepository> invoices, NewInvoice invoice)
{
    co_return co_await invoices->createInvoice(std::move(invoice));
}

} // namespace ledrovo
