// Every screen of the application, opened with a seeded book on a wide window that is then narrowed to 500 pixels
// in one step (as restoring a maximised window does), fits that width: no layout of the wide page holds the window
// wider before the page hears that it is narrow, so the window is as narrow as the user made it. Nor does any part of
// a screen show as a window of its own on the way (a part shown before it was placed).

#include "AppWalkFixture.h"

#include <QLayout>

namespace ledrovo::testing
{
namespace
{

class NarrowWalk : public AppWalkFixture, public ::testing::WithParamInterface<WalkCase>
{
protected:
    // The shown widgets that ask for more than `width` while none of their shown children does: where a too wide
    // minimum starts, with the width each asks for.
    static QStringList widestParts(QWidget* within, int width)
    {
        QStringList parts;
        for (QWidget* part : within->findChildren<QWidget*>()) {
            if (!part->isVisible() || part->isWindow() || minimumWidthOf(part) <= width)
                continue;
            bool childAsksToo = false;
            for (QWidget* child : part->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                childAsksToo = childAsksToo || (child->isVisible() && minimumWidthOf(child) > width);
            if (!childAsksToo)
                parts << QStringLiteral("%1 (%2): %3")
                             .arg(part->objectName(), QString::fromLatin1(part->metaObject()->className()))
                             .arg(minimumWidthOf(part));
        }
        return parts;
    }

    // What the layout holding the widget gives it at the least.
    static int minimumWidthOf(QWidget* widget)
    {
        return qMax(widget->minimumWidth(), widget->minimumSizeHint().width());
    }
};

TEST_P(NarrowWalk, fitsAWindowFiveHundredPixelsWide)
{
    StrayWindows strays(window());
    start(desktopSize);
    appRouter().go(locationOf(GetParam()));
    settleScreen();
    resizeTo(mobileSize);
    settleScreen();
    ASSERT_TRUE(currentPage());
    ASSERT_NE(currentPage()->objectName(), QStringLiteral("notFoundPage"));
    const int width = mobileSize.width();
    EXPECT_LE(minimumWidthOf(&window()), width) << widestParts(&window(), width).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window().width(), width);
    EXPECT_TRUE(strays.shown().isEmpty()) << strays.shown().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, NarrowWalk, ::testing::ValuesIn(everyRoute()), [](const auto& row) {
    return std::string(row.param.name);
});

} // namespace
} // namespace ledrovo::testing
