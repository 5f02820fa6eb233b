#pragma once

// A card for a group of form rows or figures: the rounded card of the kit with room between its border and
// its content, and between the rows. (A plain card holds tiles edge to edge.)
//
//     auto* totals = contentCard({totalDebitLabel, totalCreditLabel}, Tone::Success);

#include "gui/ui/Tone.h"

#include <QList>

class QFrame;
class QWidget;

namespace ledrovo
{

QFrame* contentCard(const QList<QWidget*>& content, Tone tone = Tone::Normal);

} // namespace ledrovo
