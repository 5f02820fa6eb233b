#pragma once

// The figures the product page shows beside the stored row: the margin and its colour, low stock, and the date
// texts. The wide panel and the narrow cards colour a zero margin differently on purpose: the panel calls a
// margin of 0 or more good, the cards only a price above the cost.

#include "data/database/tables/Products.h"
#include "gui/ui/Tone.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo::ProductDetail
{

// (price − cost) ÷ cost × 100, only for a cost above 0.
std::optional<double> marginPercent(const Product& product);
// The margin with one decimal and "%": "50.0%", "-20.0%".
QString marginText(double percent);
// Success for a margin of 0 or more, else danger.
Tone panelMarginTone(double percent);
// Success when the price is above the cost, else danger.
Tone cardMarginTone(const Product& product);
// Goods that track stock.
bool showsStock(const Product& product);
// A reorder level is set and the quantity is at most that level (whatever the type).
bool isBelowReorderLevel(const Product& product);
// "2025-03-07 09:05" and "2025-03-07", in local time.
QString dateTimeText(const QDateTime& moment);
QString dateText(const QDateTime& moment);
// The Arabic name when there is one, else the English name.
QString displayName(const Product& product);

} // namespace ledrovo::ProductDetail
