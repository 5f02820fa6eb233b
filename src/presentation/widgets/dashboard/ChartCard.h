#pragma once

// The pieces the dashboard's chart cards share: the card's column, its title, a legend's colour square and the
// card of a chart with nothing to draw.

#include "gui/ui/Icons.h"

#include <QColor>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace ledrovo
{

namespace ChartCard
{

// The column of a chart's card, with the large margin all round.
QVBoxLayout* column(QFrame* card);
// The card's title, in the medium title style.
QLabel* title(const QString& text);
// A legend's square of colour.
QLabel* swatch(const QColor& color);
// A legend entry: the square of colour and its small text.
QHBoxLayout* legendEntry(const QColor& color, const QString& text);
// The card of a chart with nothing to draw: the chart's icon over a short text, as high as a chart's plot.
void fillEmpty(QFrame* card, IconName icon, const QString& text);

} // namespace ChartCard

} // namespace ledrovo
