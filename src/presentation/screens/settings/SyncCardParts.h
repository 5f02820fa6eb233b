#pragma once

#include "gui/ui/Icons.h"

#include <QList>
#include <QString>

class QWidget;

namespace ledrovo
{

// The parts the sync screen's cards share.
namespace SyncCardParts
{

// A card's title row: the icon and the title in the medium title style.
QWidget* title(IconName icon, const QString& text);
// The widgets in a column with the card's inner margin, so that text does not run into the card's edge.
QWidget* padded(const QList<QWidget*>& widgets);
// The card saying when the program syncs by itself.
QWidget* infoCard();

} // namespace SyncCardParts

} // namespace ledrovo
