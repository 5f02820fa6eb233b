/*
 * Stacks a bar of fixed height over a divider. The widgets go into the row of the bar, not of the
 * toolbar itself, so the divider adds its own height below barHeightPixels.
 */
#include "kit/DesktopToolbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ledrovo
{

DesktopToolbar::DesktopToolbar(const QList<QWidget*>& leading,
                               QWidget* centre,
                               const QList<QWidget*>& trailing,
                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopToolbar"));
    _bar = new QFrame(this);
    _bar->setObjectName(QStringLiteral("desktopToolbarBar"));
    _bar->setFixedHeight(barHeightPixels);
    auto* row = new QHBoxLayout(_bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    for (QWidget* widget : leading)
        row->addWidget(widget);
    row->addSpacing(16);
    // Without a centre widget a stretch takes the free width instead, so the trailing widgets
    // still stand at the far end.
    if (centre)
        row->addWidget(centre, 1);
    else
        row->addStretch(1);
    for (QWidget* widget : trailing)
        row->addWidget(widget);

    auto* divider = new QFrame(this);
    divider->setProperty("divider", true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_bar);
    column->addWidget(divider);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

} // namespace ledrovo
