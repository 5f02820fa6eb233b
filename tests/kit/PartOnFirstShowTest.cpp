#include "kit/PartOnFirstShow.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// A window holding a band over a body, as a list page holds a narrow window's band.
struct BandedWindow
{
    BandedWindow()
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        place = new PartOnFirstShow([this](QWidget* parent) {
            ++made;
            auto* band = new QLabel(QStringLiteral("الأرقام"), parent);
            band->setObjectName(QStringLiteral("band"));
            band->setFixedHeight(bandHeight);
            return band;
        });
        column->addWidget(place);
        body = new QWidget;
        column->addWidget(body, 1);
        window.resize(400, 300);
    }

    static constexpr int bandHeight = 40;
    QWidget window;
    PartOnFirstShow* place;
    QWidget* body;
    int made = 0;
};

TEST(PartOnFirstShow, aPlaceKeptHiddenNeverMakesItsPart)
{
    BandedWindow shown;
    shown.place->hide();
    shown.window.show();
    EXPECT_EQ(shown.made, 0);
    EXPECT_EQ(shown.place->part(), nullptr);
    EXPECT_EQ(shown.window.findChild<QLabel*>(QStringLiteral("band")), nullptr);
    EXPECT_EQ(shown.body->height(), 300) << "the hidden place takes no room";
}

// Shown by hand (a list page turning narrow) or along with its window, the part is made once, before it shows,
// and the window is laid out around it at once.
TEST(PartOnFirstShow, itsPartIsMadeOnceAsItFirstShowsAndLaidOutAtItsSize)
{
    for (const bool isShownByHand : {true, false}) {
        SCOPED_TRACE(isShownByHand ? "shown by hand" : "shown with its window");
        BandedWindow shown;
        if (isShownByHand)
            shown.place->hide();
        shown.window.show();
        if (isShownByHand)
            shown.place->show();

        ASSERT_NE(shown.place->part(), nullptr);
        EXPECT_EQ(shown.made, 1);
        EXPECT_TRUE(shown.place->part()->isVisible());
        EXPECT_EQ(shown.place->part<QLabel>()->text(), QStringLiteral("الأرقام"));
        if (isShownByHand) {
            // Shown by hand, it is made before the layout is worked out: nothing waits for a turn.
            shown.window.layout()->activate();
            EXPECT_EQ(shown.body->height(), 300 - BandedWindow::bandHeight);
        }

        shown.place->hide();
        shown.place->show();
        EXPECT_EQ(shown.made, 1);
    }
}

} // namespace
} // namespace ledrovo
