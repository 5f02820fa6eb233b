#pragma once

// Input as the window system hands it to Qt: to the window, where Qt finds the widget under the pointer and gives
// it the focus as its policy says before the widget sees the event. A QWheelEvent sent straight to a widget skips
// both, so a control that wrongly takes the focus from the wheel would pass a test made that way.
//
//     testsupport::turnWheelFromWindowSystem(picker, picker->rect().center());   // one notch down

#include <QPoint>

class QWidget;

namespace testsupport
{

// One notch of the wheel (down for a negative `angleDeltaY`) with the pointer over `local` in `widget`; the
// events are processed before it returns.
void turnWheelFromWindowSystem(QWidget* widget, QPoint local, int angleDeltaY = -120);

} // namespace testsupport
