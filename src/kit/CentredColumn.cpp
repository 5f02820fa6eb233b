/*
 * Centres a width-limited column inside a scroll area by means of stretches on all four sides. The
 * page must be resizable with the viewport, or the stretches would have no spare room to share.
 */
#include "kit/CentredColumn.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ledrovo
{

CentredColumn::CentredColumn(int maximumWidthPixels, QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(this);
    auto* content = new QWidget(page);
    content->setMaximumWidth(maximumWidthPixels);
    _column = new QVBoxLayout(content);
    setUniformMargins(_column, ThemeData::Spacing::extraLarge);
    _column->setSpacing(ThemeData::Spacing::large);
    auto* row = new QHBoxLayout;
    row->addStretch();
    // The factor of 1 lets the column take free width up to its maximum before the side stretches
    // get any.
    row->addWidget(content, 1);
    row->addStretch();
    auto* outer = new QVBoxLayout(page);
    outer->addStretch();
    outer->addLayout(row);
    outer->addStretch();
    setWidget(page);
}

} // namespace ledrovo
