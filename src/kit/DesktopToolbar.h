#pragma once

#include <QFrame>
#include <QList>
#include <QWidget>

namespace ledrovo
{

// The bar across the top of a desktop layout: leading widgets, a centre widget that takes the free width (a
// title, or a search field with filters), trailing widgets, and a thin divider below. 48 pixels high.
//
//     auto* toolbar = new DesktopToolbar({new ToolbarButton(IconName::Add, ...), new ToolbarSeparator},
//                                        titleLabel,
//                                        {new ToolbarButton(IconName::Refresh, ..., QStringLiteral("F5"))});
class DesktopToolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeightPixels = 48;

    DesktopToolbar(const QList<QWidget*>& leading,
                   QWidget* centre,
                   const QList<QWidget*>& trailing,
                   QWidget* parent = nullptr);

    // The bar itself, whose row holds the widgets (others may put one at its leading end).
    QFrame* bar() const { return _bar; }

private:
    QFrame* _bar = nullptr;
};

} // namespace ledrovo
