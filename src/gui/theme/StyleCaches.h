#pragma once

#include <functional>

class QApplication;
class QPainter;
class QStyleOption;
class QStyleOptionHeader;

namespace ledrovo
{

// Keeps what Qt's styles file away for the widgets they draw from growing with every page a user opens.
//
// Two stores in Qt 6.4 keep something for ever for each widget made and deleted while an application style sheet
// is set:
//   - the pixmap cache keeps every text key it was handed, also after the pixmap under it is gone, and the styles
//     name what they cache after the widget's palette, which the style sheet makes anew for every widget: every
//     table header, tool button and drop-down drawn left a key behind (some 700 bytes for each page changed);
//   - the style sheet style files what it works out for the widgets that take their rules from the widget they
//     belong to (a scroll area's viewport, a drop-down's popup frame) under the widget's address, and never forgets
//     it, since it counts these among the widgets it does not style (a few hundred bytes each).
// So the pixmap cache takes nothing (what is worth keeping drawn keeps a store of its own: the icons, see Icons, and
// the header sections below), and such widgets are given an empty style sheet of their own, with which the style
// sheet style forgets them as they go.
//
// Called once the application's style is set; calling it again changes nothing.
void keepStyleCachesBounded(QApplication& application);

// Draws a table header's section from a store of the sections drawn so far, kept by what they look like (state,
// direction, place, size, colours) rather than by the widget's palette: without the pixmap cache the style would draw
// each section afresh at every paint of a header, as every letter typed in a list's search repaints it. `draw`
// draws the section as the style does, for the option it is given, on the painter it is given.
void drawKeptHeaderSection(const QStyleOptionHeader& option,
                           QPainter& painter,
                           const std::function<void(const QStyleOption&, QPainter&)>& draw);

} // namespace ledrovo
