#pragma once

// A content card that opens with an icon and a bold heading over a divider; a widget given for the heading's end
// (an add button) stands on the trailing side of the heading row.
//
//     auto* heading = new QLabel(tr("بنود الفاتورة"));
//     column->addWidget(headedCard(IconName::ReceiptLong, heading, {linesTable}, addLineButton));

#include "gui/ui/Icons.h"

#include <QList>

class QFrame;
class QLabel;
class QWidget;

namespace ledrovo
{

inline constexpr int headingIconPixels = 22;

// The heading's icon in the primary colour, for a card whose icon changes later (setPixmap with the same size).
QLabel* headingIcon(IconName icon);
QFrame* headedCard(QLabel* icon, QLabel* heading, QList<QWidget*> content, QWidget* headingEnd = nullptr);
QFrame* headedCard(IconName icon, QLabel* heading, QList<QWidget*> content, QWidget* headingEnd = nullptr);

} // namespace ledrovo
