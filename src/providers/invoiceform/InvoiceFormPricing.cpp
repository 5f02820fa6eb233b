#include "data/repositories/AmountChecks.h"
#include "data/repositories/CurrencyRepository.h"
#include "platform/money/BookCurrency.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "providers/DatabaseProviders.h"
#include "providers/RepositoryProviders.h"
#include "providers/currencies/CurrencyUnits.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

// How the invoice form prices its lines: at the unit of the invoice's currency, a chosen product at its own price
// in that currency or converted at the day's rate.

namespace ledrovo
{

namespace
{

QString invoiceFormPricingText(const char* source)
{
    return QCoreApplication::translate("InvoiceFormScreen", source);
}

} // namespace

void InvoiceFormNotifier::_takeUnits(InvoiceFormState& next) const
{
    // While the table is read the form keeps the decimals it has: a stored invoice's own, or the default.
    const AsyncValue<CurrencyUnits> units = _container.read(currencyUnitsProvider);
    if (units.hasData())
        next.decimals = units.value().decimalsOf(next.currency);
}

// The product's own price when it is in the invoice's currency; otherwise the line awaits the day's rate.
void InvoiceFormNotifier::_priceFromProduct(InvoiceFormLine& line,
                                            const Product& product,
                                            const QString& currency,
                                            int decimals)
{
    const QString productCurrency = product.currency.isEmpty() ? QString(BookCurrency::defaultCode) : product.currency;
    line.awaitsRate = productCurrency != currency;
    const double price = line.awaitsRate ? 0.0 : product.unitPrice;
    line.unitPrice = price;
    line.unitPriceText = line.awaitsRate ? QString() : Formatters::fixed(price, decimals);
    line.unitPriceError = line.awaitsRate ? std::optional<QString>(invoiceFormPricingText("جاري قراءة سعر الصرف..."))
                                          : amountchecks::refusal(AmountField::UnitPrice, price);
}

void InvoiceFormNotifier::_repriceProductLines(InvoiceFormState& next)
{
    for (InvoiceFormLine& line : next.lines) {
        if (!line.itemId)
            continue;
        if (const std::optional<Product> product = next.product(*line.itemId))
            _priceFromProduct(line, *product, next.currency, next.decimals);
    }
}

QCoro::Task<> InvoiceFormNotifier::_convertAwaitedPrices()
{
    const bool awaits = std::any_of(
        state().lines.cbegin(), state().lines.cend(), [](const InvoiceFormLine& line) { return line.awaitsRate; });
    if (!awaits)
        co_return;
    QPointer<InvoiceFormNotifier> self(this);
    const QString currency = state().currency;
    const int decimals = state().decimals;
    const QDateTime day = state().invoiceDate;
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    const std::shared_ptr<CurrencyRepository> rates = _container.read(currencyRepositoryProvider);
    QList<ExchangeRate> dayRates;
    try {
        if (tenantId)
            dayRates = co_await rates->getRatesForDate(*tenantId, day);
    } catch (const std::exception&) {
        // Read as no rate: the user is told and types the price.
        dayRates.clear();
    }
    // A newer change of the currency or the date runs its own conversion.
    if (!self || state().currency != currency || state().decimals != decimals || state().invoiceDate != day)
        co_return;
    InvoiceFormState next = state();
    for (InvoiceFormLine& line : next.lines) {
        if (!line.awaitsRate || !line.itemId)
            continue;
        const std::optional<Product> product = next.product(*line.itemId);
        if (!product)
            continue;
        const QString from = product->currency.isEmpty() ? QString(BookCurrency::defaultCode) : product->currency;
        line.awaitsRate = false;
        const std::optional<double> rate = CurrencyRepository::rateBetween(dayRates, from, currency);
        if (rate) {
            // Held at the unit shown: three units of a 3.333 price are 3.33 × 3 = 9.99, on the form and stored.
            const double price = Money::converted(product->unitPrice, *rate, decimals).toDouble();
            line.unitPrice = price;
            line.unitPriceText = Formatters::fixed(price, decimals);
            line.unitPriceError = amountchecks::refusal(AmountField::UnitPrice, price);
        } else {
            line.unitPrice = 0.0;
            line.unitPriceText = Formatters::fixed(0.0, decimals);
            line.unitPriceError = invoiceFormPricingText("لا يوجد سعر صرف لهذا اليوم (%1 إلى %2)")
                                      .arg(Formatters::currencyLabel(from), Formatters::currencyLabel(currency));
        }
    }
    setState(std::move(next));
}

} // namespace ledrovo
