/*
 * Fixes a styled frame at 1 by 24 pixels.
 */
#include "kit/ToolbarSeparator.h"

namespace ledrovo
{

ToolbarSeparator::ToolbarSeparator(QWidget* parent)
    : QFrame(parent)
{
    setProperty("toolbarSeparator", true);
    setFixedSize(1, 24);
}

} // namespace ledrovo
