/*
 * Sets up a frameless card list that scrolls by pixels, takes no selection and keeps a strip free
 * at its bottom edge.
 */
#include "presentation/screens/inventory/InventoryItemListView.h"

#include "core/theme/AppTheme.h"

namespace ledrovo
{

namespace
{

// The height of the floating button and its margins.
constexpr int floatingButtonBand = 80;

} // namespace

InventoryItemListView::InventoryItemListView(QWidget* parent)
    : QListView(parent)
{
    // Viewport margins lie outside the scrolled area, so the bottom strip stays free at every
    // scroll position.
    setViewportMargins(0, ThemeData::Spacing::extraSmall, 0, floatingButtonBand);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace ledrovo
