/*
 * Derives the product page's display values from a stored product through small functions that
 * keep no state and change nothing.
 */
#include "providers/products/ProductDetail.h"

#include "platform/text/Formatters.h"

namespace ledrovo::ProductDetail
{

std::optional<double> marginPercent(const Product& product)
{
    // A cost of 0 would divide by zero, so it has no margin. Price 15 over cost 10 gives 5 / 10 *
    // 100 = 50.
    if (product.costPrice <= 0)
        return std::nullopt;
    return (product.unitPrice - product.costPrice) / product.costPrice * 100.0;
}

QString marginText(double percent)
{
    return Formatters::fixed(percent, 1) + QLatin1Char('%');
}

Tone panelMarginTone(double percent)
{
    return percent >= 0 ? Tone::Success : Tone::Danger;
}

Tone cardMarginTone(const Product& product)
{
    return product.unitPrice > product.costPrice ? Tone::Success : Tone::Danger;
}

bool showsStock(const Product& product)
{
    return product.productType == QLatin1String("product") && product.trackInventory;
}

bool isBelowReorderLevel(const Product& product)
{
    // Without a level the && stops before the dereference; stock equal to the level, 5 against 5,
    // already counts.
    return product.reorderLevel && product.stockQuantity <= *product.reorderLevel;
}

QString dateTimeText(const QDateTime& moment)
{
    return Formatters::dateTime(moment.toLocalTime(),
                                QString::fromLatin1(Formatters::dayPattern) + QStringLiteral(" HH:mm"));
}

QString dateText(const QDateTime& moment)
{
    return Formatters::day(moment.toLocalTime());
}

QString displayName(const Product& product)
{
    return product.nameAr.value_or(product.name);
}

} // namespace ledrovo::ProductDetail
