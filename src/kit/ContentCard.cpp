/*
 * Stacks the given widgets in a column with margins and hands it to card() as its single child.
 */
#include "kit/ContentCard.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"

#include <QFrame>
#include <QVBoxLayout>

namespace ledrovo
{

QFrame* contentCard(const QList<QWidget*>& content, Tone tone)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::medium, ThemeData::Spacing::large, ThemeData::Spacing::medium);
    column->setSpacing(ThemeData::Spacing::small);
    // addWidget makes inner the parent of each widget, so the card's content owns them.
    for (QWidget* widget : content)
        column->addWidget(widget);
    return card({inner}, tone);
}

} // namespace ledrovo
