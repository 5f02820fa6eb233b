/*
 * Measures the widget's whole window, so nested widgets agree; null counts as width 0, hence
 * mobile.
 */
#include "kit/ResponsiveContext.h"

#include <QWidget>

namespace ledrovo
{

ResponsiveContext ResponsiveContext::of(const QWidget* widget)
{
    return ResponsiveContext(widget ? widget->window()->width() : 0);
}

} // namespace ledrovo
