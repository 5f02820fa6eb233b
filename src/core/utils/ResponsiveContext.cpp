/*
 * Takes the width of the widget's top-level window, or 0 for a null widget.
 */
#include "core/utils/ResponsiveContext.h"

#include <QWidget>

ResponsiveContext ResponsiveContext::of(const QWidget* widget)
{
    return ResponsiveContext(widget ? widget->window()->width() : 0);
}
