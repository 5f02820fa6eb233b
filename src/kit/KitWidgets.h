#pragma once

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QList>
#include <QString>

class QFrame;
class QLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace ledrovo
{

// The small building blocks every page uses, styled by the theme through dynamic properties only.
//
//     auto* title = new QLabel(tr("الحساب"));
//     setTextStyle(title, TextStyle::TitleLarge);
//     column->addWidget(card({logoutTile}, Tone::Danger));

// Gives a label one of the theme's text styles.
void setTextStyle(QWidget* label, TextStyle style);
// The same margin on all four sides of a layout, from the spacing scale.
void setUniformMargins(QLayout* layout, int pixels);
// A one-pixel line across, in the outline colour.
QFrame* divider();
// A rounded card holding the widgets in a column without gaps; a danger card has a tinted ground.
QFrame* card(const QList<QWidget*>& content, Tone tone = Tone::Normal);
// A frameless scroll area that fits the content to its width. The content is set in the area when the area is
// first styled (shown, or sized), so that it is styled once, where it shows; until then it waits hidden under it.
QScrollArea* scrollingPage(QWidget* content);
// Shows or hides a widget that may not have been placed yet (an empty state's action the page places later). Shown
// without a parent it would open as a window of its own; instead it is only no longer marked hidden, and shows with
// the parent it is given.
void setVisibleWhenPlaced(QWidget* widget, bool isVisible);
// An icon drawn at a fixed size, in the colour asked for (the text colour when none is given).
QLabel* iconLabel(IconName icon, int sizePixels, const QColor& color = {});
// A search field with the search icon at its start and the hint given; named searchLineEdit unless named otherwise.
QLineEdit* searchLineEdit(const QString& hint, const QString& objectName = QStringLiteral("searchLineEdit"));
// A short word on a pill: the primary container for the normal tone, the tone's tint for the others.
QLabel* badge(const QString& text, Tone tone = Tone::Normal);

} // namespace ledrovo
