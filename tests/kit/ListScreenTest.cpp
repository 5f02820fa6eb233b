/*
 * Shows small list screens as real windows and checks what a user would see as records arrive or
 * covers open. Subclasses supply the records and republish base calls so that the tests can make
 * them. One group feeds a tile screen loading, data, error and empty values and follows the page
 * state and the tiles. The other opens and closes a cover over the list, added in the constructor
 * or built on first request, and checks its size and its lifetime.
 */
#include "kit/ListScreen.h"

#include "kit/PageScaffold.h"
#include "kit/TileListScreen.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

struct ListedShelf
{
    QString name;
};

class ShelvesScreen : public TileListScreen
{
public:
    explicit ShelvesScreen(QWidget* emptyAction)
        : TileListScreen(QStringLiteral("shelves"), QStringLiteral("الرفوف"), nullptr)
    {
        setEmptyState(IconName::Storage, QStringLiteral("لا توجد رفوف"), emptyAction);
    }

    // Takes the whole AsyncValue, so loading and failure go through the same call as data; the
    // lambda makes one tile per record.
    void showShelves(const AsyncValue<QList<ListedShelf>>& shelves)
    {
        showTiles<ListedShelf>(shelves, [](const ListedShelf& shelf) {
            auto* tile = new QLabel(shelf.name);
            // tilesShown() finds tiles by this name, which keeps them apart from the page's own
            // labels, such as pageEmptyLabel.
            tile->setObjectName(QStringLiteral("shelfTile"));
            return tile;
        });
    }

    // The search goes through all descendants, hidden ones too, so an empty result means the tiles
    // have left the screen, not just gone out of sight.
    QStringList tilesShown() const
    {
        QStringList names;
        for (const QLabel* tile : findChildren<QLabel*>(QStringLiteral("shelfTile")))
            names.append(tile->text());
        return names;
    }
};

// Wraps the names as a finished read. No names still gives data, with zero records, which is how
// the tests reach Empty rather than Loading.
AsyncValue<QList<ListedShelf>> shelves(const QStringList& names)
{
    QList<ListedShelf> list;
    for (const QString& name : names)
        list.append({name});
    return AsyncValue<QList<ListedShelf>>::data(list);
}

TEST(TileListScreenTest, followsTheStateOfTheRecordsAndReplacesTheTilesOfTheLastShowing)
{
    auto* addFirst = new QPushButton(QStringLiteral("إضافة رف"));
    ShelvesScreen screen(addFirst);
    screen.resize(500, 600);
    screen.show();
    EXPECT_EQ(screen.objectName(), QStringLiteral("shelvesScreen"));
    PageScaffold* page = screen.page();

    screen.showShelves(AsyncValue<QList<ListedShelf>>::loading());
    EXPECT_EQ(page->state(), PageScaffold::State::Loading);

    screen.showShelves(shelves({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(page->state(), PageScaffold::State::Content);
    EXPECT_EQ(screen.tilesShown(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    // A QPointer turns null when its widget is destroyed, so it can be tested later without
    // touching a deleted tile.
    const QPointer<QLabel> firstTile = screen.findChild<QLabel*>(QStringLiteral("shelfTile"));

    // A failed read keeps the tiles behind the error; the next answer replaces them.
    screen.showShelves(AsyncValue<QList<ListedShelf>>::error(std::make_exception_ptr(std::runtime_error("disk"))));
    EXPECT_EQ(page->state(), PageScaffold::State::Error);
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("pageErrorLabel"))->text().startsWith(QStringLiteral("خطأ: ")));
    screen.showShelves(shelves({QStringLiteral("C")}));
    EXPECT_EQ(screen.tilesShown(), QStringList({QStringLiteral("C")}));
    // The test runs no event loop after the new answer, so the old tile has to be gone by the time
    // showShelves() returns.
    EXPECT_FALSE(firstTile) << "the tiles of the last showing are deleted";

    // Emptied, filled and emptied again: one action, shown in the empty state each time.
    for (int round = 0; round < 2; ++round) {
        // The second round matters: the button must outlive being hidden by tile D to appear
        // again.
        screen.showShelves(shelves({}));
        EXPECT_EQ(page->state(), PageScaffold::State::Empty);
        EXPECT_TRUE(screen.tilesShown().isEmpty());
        EXPECT_TRUE(addFirst->isVisible());
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("pageEmptyLabel"))->text(), QStringLiteral("لا توجد رفوف"));
        screen.showShelves(shelves({QStringLiteral("D")}));
        EXPECT_FALSE(addFirst->isVisible());
    }
}

// The screen gets one record and no empty list, so the button is never asked for; leaving the
// inner scope destroys the screen, and the button must go too.
TEST(TileListScreenTest, anEmptyStatesActionNeverShownGoesWithTheScreen)
{
    QPointer<QPushButton> addFirst = new QPushButton(QStringLiteral("إضافة رف"));
    {
        ShelvesScreen screen(addFirst);
        screen.showShelves(shelves({QStringLiteral("A")}));
    }
    EXPECT_FALSE(addFirst);
}

class CoveredScreen : public RecordListScreen<ListedShelf>
{
public:
    CoveredScreen()
        : RecordListScreen(
            QStringLiteral("covered"),
            QStringLiteral("مغطاة"),
            {ColumnDescriptor<ListedShelf>::text(QStringLiteral("الاسم"),
                                                 [](const ListedShelf& shelf) { return shelf.name; })},
            [](const ListedShelf& shelf) { return shelf.name; },
            nullptr)
        , cover(new QWidget)
    {
        // A cover whose content asks for more room than the window has.
        auto* wide = new QLabel(QStringLiteral("بحث"));
        // Through the layout this gives the cover a minimum of at least 2000 by 2000, far above
        // the 500 by 600 window, so a cover that counted towards the screen's minimum size would
        // show up in the test.
        wide->setMinimumSize(2000, 2000);
        (new QVBoxLayout(cover))->addWidget(wide);
        addCover(cover);
    }

    using ListScreen::showCover;
    QWidget* cover;
};

TEST(ListScreenTest, aCoverShowsOverTheListOnlyWhenAskedAndTakesTheScreensSize)
{
    CoveredScreen screen;
    screen.resize(500, 600);
    screen.show();
    EXPECT_TRUE(screen.page()->isVisible());
    EXPECT_FALSE(screen.cover->isVisible());
    EXPECT_LT(screen.minimumSizeHint().width(), 2000) << "a cover leaves the screen's size alone";

    screen.showCover(screen.cover);
    EXPECT_TRUE(screen.cover->isVisible());
    EXPECT_FALSE(screen.page()->isVisible());
    screen.resize(1280, 720);
    // Waits because the new size may reach the cover only once events are processed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen.cover->width() == 1280; }));
    EXPECT_TRUE(screen.cover->isVisible()) << "a resize leaves the cover open";

    screen.showCover(nullptr);
    EXPECT_TRUE(screen.page()->isVisible());
    EXPECT_FALSE(screen.cover->isVisible());
}

class LazilyCoveredScreen : public RecordListScreen<ListedShelf>
{
public:
    LazilyCoveredScreen()
        : RecordListScreen(
            QStringLiteral("lazy"),
            QStringLiteral("مغطاة"),
            {ColumnDescriptor<ListedShelf>::text(QStringLiteral("الاسم"),
                                                 [](const ListedShelf& shelf) { return shelf.name; })},
            [](const ListedShelf& shelf) { return shelf.name; },
            nullptr)
    {
        // The builder captures this and runs later, on request. It returns a widget without a
        // parent, which the screen takes over; the returned number is what cover() and
        // isCoverBuilt() are asked with.
        search = addCoverOnFirstShow([this] {
            ++builds;
            // Content that asks for more room than the window has.
            auto* built = new QWidget;
            auto* wide = new QLabel(QStringLiteral("بحث"));
            wide->setMinimumSize(2000, 2000);
            (new QVBoxLayout(built))->addWidget(wide);
            return built;
        });
    }

    using ListScreen::cover;
    using ListScreen::isCoverBuilt;
    using ListScreen::showCover;
    // Member initializers run before the constructor body, so -1 is replaced by the cover's number
    // there.
    int search = -1;
    int builds = 0;
};

TEST(ListScreenTest, aCoverBuiltOnFirstShowIsBuiltOnceAndOpensAtTheScreensSize)
{
    QPointer<QWidget> built;
    {
        LazilyCoveredScreen screen;
        screen.resize(500, 600);
        screen.show();
        // Lets the window's first events run, so the zero count below covers the showing as well
        // as the construction.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        EXPECT_FALSE(screen.isCoverBuilt(screen.search));
        EXPECT_EQ(screen.builds, 0) << "opening the screen builds no cover";

        // Built while the screen shows: it still covers the whole screen, and the list's page stays where it was.
        built = screen.cover(screen.search);
        EXPECT_FALSE(built->isVisible()) << "built, not shown";
        screen.showCover(built);
        ASSERT_TRUE(testsupport::waitUntil([&] { return built->size() == screen.size(); }))
            << built->width() << "x" << built->height() << " in " << screen.width() << "x" << screen.height();
        EXPECT_FALSE(screen.page()->isVisible());
        EXPECT_LT(screen.minimumSizeHint().width(), 2000) << "a cover leaves the screen's size alone";

        screen.showCover(nullptr);
        EXPECT_TRUE(screen.page()->isVisible());
        // Asking again must return the same widget, and the count of one shows that the builder
        // did not run a second time.
        EXPECT_EQ(screen.cover(screen.search), built.data());
        EXPECT_EQ(screen.builds, 1) << "shown again, the cover is the one built before";
    }
    // The pointer is declared outside the block so that it can be read after the screen is
    // destroyed.
    EXPECT_TRUE(built.isNull()) << "the screen takes the cover it built";
}

} // namespace
} // namespace ledrovo
