#pragma once

#include <QList>
#include <QWidget>

namespace ledrovo
{

// The bar across the bottom of a desktop layout: start widgets, free space, end widgets (as a rule short texts
// such as counts and totals, shown in small text). 24 pixels high with a line along its top.
//
//     auto* status = new DesktopStatusBar({_countLabel}, {_totalLabel});
class DesktopStatusBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeightPixels = 24;

    DesktopStatusBar(const QList<QWidget*>& start, const QList<QWidget*>& end, QWidget* parent = nullptr);
};

} // namespace ledrovo
