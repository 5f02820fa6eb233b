/*
 * Fixes the frame's size and sets a property style sheets can select.
 */
#include "core/widgets/ToolbarSeparator.h"

ToolbarSeparator::ToolbarSeparator(QWidget* parent)
    : QFrame(parent)
{
    setProperty("toolbarSeparator", true);
    setFixedSize(1, 24);
}
