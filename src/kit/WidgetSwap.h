#pragma once

// Taking a small part of a screen out for another while the part may still be handling the click that led
// there: the old one leaves the tree at once (nothing styles or shows it any more) and is deleted later.
//
//     WidgetSwap::replace(_statusWord, statusWordFor(status));    // where the old word stood
//     WidgetSwap::retire(_notice);                                 // the caller took it out of its layout

class QWidget;

namespace ledrovo::WidgetSwap
{

// Hidden, out of the tree, deleted on the next turn of the event loop.
void retire(QWidget* widget);
// `next` takes the place of `slot` in the layout of its parent, and `slot` is retired and set to `next`.
void replace(QWidget*& slot, QWidget* next);

} // namespace ledrovo::WidgetSwap
