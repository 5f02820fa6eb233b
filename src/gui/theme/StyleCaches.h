#pragma once

class QApplication;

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
//     belong to (a scroll area's viewport, a drop-down's popup frame) under the widget's address,
//     and never forgets it, since it counts these among the widgets it does not style (a few hundred bytes each).
// So the pixmap cache takes nothing (what the program itself caches keeps its own store, see Icons), and such
// widgets are given an empty style sheet of their own, with which the style sheet style forgets them as they go.
//
// Called once the application's style is set; calling it again changes nothing.
void keepStyleCachesBounded(QApplication& application);

} // namespace ledrovo
