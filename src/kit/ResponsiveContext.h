#pragma once

class QWidget;

namespace ledrovo
{

// The one width rule that picks a screen's layout: desktop from 1200 logical pixels, tablet from 600 to below
// 1200, mobile below 600 (both bounds inclusive at the low end). Screens ask it on every resize, so a window
// that crosses a bound switches layout at once; keep state in members, not in the layout's widgets.
//
//     void AccountsScreen::resizeEvent(QResizeEvent* event)
//     {
//         QWidget::resizeEvent(event);
//         showLayout(ResponsiveContext::of(this).useDesktopLayout() ? _desktopLayout : _mobileLayout);
//     }
class ResponsiveContext
{
public:
    enum class LayoutKind
    {
        Desktop,
        Tablet,
        Mobile,
    };

    static constexpr double desktopMinimumWidth = 1200;
    static constexpr double tabletMinimumWidth = 600;

    explicit ResponsiveContext(double screenWidth)
        : _screenWidth(screenWidth)
    {
    }
    // The rule for the window that holds the widget.
    static ResponsiveContext of(const QWidget* widget);

    double screenWidth() const { return _screenWidth; }
    bool isDesktopSize() const { return _screenWidth >= desktopMinimumWidth; }
    bool isTabletSize() const { return _screenWidth >= tabletMinimumWidth && _screenWidth < desktopMinimumWidth; }
    bool useDesktopLayout() const { return isDesktopSize(); }
    bool useTabletLayout() const { return isTabletSize(); }
    LayoutKind layoutKind() const
    {
        if (isDesktopSize())
            return LayoutKind::Desktop;
        return isTabletSize() ? LayoutKind::Tablet : LayoutKind::Mobile;
    }

private:
    double _screenWidth;
};

} // namespace ledrovo
