/*
 * Lays out two groups of widgets in one row of fixed height, with a stretch between them that
 * pushes the second group to the far end.
 */
#include "kit/DesktopStatusBar.h"

#include "gui/ui/Tone.h"

#include <QHBoxLayout>

namespace ledrovo
{

DesktopStatusBar::DesktopStatusBar(const QList<QWidget*>& start, const QList<QWidget*>& end, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopStatusBar"));
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(barHeightPixels);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(16);
    for (QWidget* widget : start) {
        Tones::setGround(widget, QStringLiteral("statusBar"));
        row->addWidget(widget);
    }
    row->addStretch(1);
    for (QWidget* widget : end) {
        Tones::setGround(widget, QStringLiteral("statusBar"));
        row->addWidget(widget);
    }
}

} // namespace ledrovo
