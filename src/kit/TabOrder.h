#pragma once

class QWidget;

namespace ledrovo
{

// Tab goes through a form in its reading order: the order of its layouts, from the top and, along a row, from
// the reading side, whatever order its controls were made or moved in and however the form places them at the
// window's width (two columns are read one after the other, never row by row across both). A form's FormGuard
// moves the focus with it on Tab and Shift+Tab.
//
// Moves the focus to the next (or the previous) control of `form` that is shown and enabled, round from the last
// to the first; false, moving nothing, when the focus is not on one of the form's controls. Of a group of buttons
// of which one is chosen, only the chosen one is stopped at (the arrows move within it).
bool focusInReadingOrder(QWidget* form, bool forward);

} // namespace ledrovo
