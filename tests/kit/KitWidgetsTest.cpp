// A scrolling page is styled once, in the window it shows in, however many parents it is placed under before; its
// content can be found in it from the start and shows when the page does. A widget placed later shows with its page.

#include "kit/KitWidgets.h"

#include "support/StylingCount.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace ledrovo::testing
{
namespace
{

class ScrollingPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _oldSheet = qApp->styleSheet();
        _styled = std::make_unique<StylingCount>();
        qApp->setStyleSheet(QStringLiteral("QLabel { color: #123456; }"));
    }

    void TearDown() override
    {
        qApp->setStyleSheet(_oldSheet);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    // A page built alone and placed under two more parents, as screens build theirs.
    static QWidget* nestedPage(QLabel* label)
    {
        auto* content = new QWidget;
        auto* rows = new QVBoxLayout(content);
        rows->addWidget(label);
        QScrollArea* scroll = scrollingPage(content);
        auto* middle = new QWidget;
        (new QVBoxLayout(middle))->addWidget(scroll);
        auto* outer = new QWidget;
        (new QVBoxLayout(outer))->addWidget(middle);
        return outer;
    }

    int countedStylings() const { return _styled->of(QStringLiteral("counted")); }

    std::unique_ptr<StylingCount> _styled;

private:
    QString _oldSheet;
};

TEST_F(ScrollingPage, stylesItsContentOnceWhereItShows)
{
    auto* label = new QLabel(QStringLiteral("الرصيد"));
    label->setObjectName(QStringLiteral("counted"));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(nestedPage(label));
    window.resize(300, 200);
    window.show();

    EXPECT_EQ(countedStylings(), 1);
    EXPECT_TRUE(label->isVisible());
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), label->parentWidget());
}

// A page put under a part already styled (a screen's body while it shows its loading state) is styled once too,
// though each of its widgets asks to be styled at the next turn of the event loop.
TEST_F(ScrollingPage, stylesItsContentOnceUnderAStyledHiddenPart)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* body = new QWidget;
    column->addWidget(body);
    auto* bodyColumn = new QVBoxLayout(body);
    window.resize(300, 200);
    window.show();
    body->hide();

    auto* label = new QLabel(QStringLiteral("الرصيد"));
    label->setObjectName(QStringLiteral("counted"));
    bodyColumn->addWidget(nestedPage(label));
    QCoreApplication::sendPostedEvents();
    body->show();
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(countedStylings(), 1);
    EXPECT_TRUE(label->isVisible());
}

TEST_F(ScrollingPage, holdsItsContentBeforeItShowsAndGivesWayToContentSetLater)
{
    auto* content = new QLabel(QStringLiteral("قبل"));
    content->setObjectName(QStringLiteral("first"));
    std::unique_ptr<QScrollArea> scroll(scrollingPage(content));
    // Found in the page before it is shown, and hidden until then.
    EXPECT_EQ(scroll->findChild<QLabel*>(QStringLiteral("first")), content);
    EXPECT_FALSE(content->isVisible());

    // Content set by hand before the page shows takes the place of the first, which goes.
    QPointer<QLabel> first(content);
    auto* later = new QLabel(QStringLiteral("بعد"));
    scroll->setWidget(later);
    scroll->resize(200, 100);
    scroll->show();
    EXPECT_EQ(scroll->widget(), later);
    EXPECT_TRUE(later->isVisible());
    EXPECT_TRUE(first.isNull());
}

TEST_F(ScrollingPage, neverShownTakesItsContentWithItWhenDeleted)
{
    auto* content = new QLabel(QStringLiteral("غير معروض"));
    QPointer<QLabel> watched(content);
    delete scrollingPage(content);
    EXPECT_TRUE(watched.isNull());
}

// An action shown before its page places it never opens as a window of its own, and takes the visibility last asked
// for once placed.
TEST(VisibleWhenPlaced, showsWithItsParentAndNeverAsAWindow)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    window.show();
    for (const bool isVisible : {true, false}) {
        SCOPED_TRACE(isVisible);
        auto* action = new QLabel(QStringLiteral("قيد جديد"));
        // Hidden first, then asked for as the window turns wide or narrow.
        setVisibleWhenPlaced(action, false);
        setVisibleWhenPlaced(action, isVisible);
        EXPECT_FALSE(action->isVisible());
        EXPECT_FALSE(action->testAttribute(Qt::WA_WState_Created));
        column->addWidget(action);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(action->isVisible(), isVisible);
        EXPECT_FALSE(action->isWindow());
    }
}

} // namespace
} // namespace ledrovo::testing
