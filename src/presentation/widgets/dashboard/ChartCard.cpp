/*
 * Builds the pieces of a chart card. A card goes one of two ways: column() gives it a layout to
 * fill with a title, legend entries and a plot, or fillEmpty() lays it out whole. Both install a
 * layout, and a widget takes only one, so a card gets one call or the other.
 */
#include "presentation/widgets/dashboard/ChartCard.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

namespace ChartCard
{

namespace
{

constexpr int legendSquarePixels = 12;
constexpr int emptyHeightPixels = 200;

} // namespace

QVBoxLayout* column(QFrame* card)
{
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    return column;
}

QLabel* title(const QString& text)
{
    auto* title = new QLabel(text);
    setTextStyle(title, TextStyle::TitleMedium);
    return title;
}

QLabel* swatch(const QColor& color)
{
    auto* square = new QLabel;
    QPixmap swatch(legendSquarePixels, legendSquarePixels);
    swatch.fill(color);
    square->setPixmap(swatch);
    return square;
}

QHBoxLayout* legendEntry(const QColor& color, const QString& text)
{
    // The row and its labels have no parent yet; they get one when the row is added to a layout
    // that belongs to a widget.
    auto* row = new QHBoxLayout;
    row->setSpacing(ThemeData::Spacing::extraSmall);
    row->addWidget(swatch(color));
    auto* label = new QLabel(text);
    setTextStyle(label, TextStyle::BodySmall);
    row->addWidget(label);
    return row;
}

void fillEmpty(QFrame* card, IconName icon, const QString& text)
{
    auto* column = new QVBoxLayout(card);
    // This stretch and the one below keep icon and text in the middle of the fixed height.
    column->addStretch();
    column->addWidget(iconLabel(icon, 48, AppTheme::current().onSurfaceVariant), 0, Qt::AlignHCenter);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("chartEmptyLabel"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addStretch();
    card->setFixedHeight(emptyHeightPixels);
}

} // namespace ChartCard

} // namespace ledrovo
