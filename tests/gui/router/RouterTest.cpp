/*
 * Tests how the router turns a location into a stack of pages and how its view shows, draws and
 * leaves them. The pages are small widgets named after their route, so the object name of the
 * current page tells where the router stands. Matching is tried on a bare router, navigation with
 * a view attached, drawing with a log of paint events and timer turns, and going back with keys
 * and clicks sent to a shown window. A pushed page is awaited through a task that completes when
 * the page is left, whichever way that happens.
 */
#include "gui/router/Router.h"

#include "gui/router/FirstFrameHold.h"
#include "gui/router/LeaveGuard.h"
#include "gui/router/RouterView.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace ledrovo;

namespace
{

// The object name is what `currentName()` and the paint log go by, so it must stay equal to the
// route's name.
QWidget* labelPage(const RouteState& state, QWidget* parent)
{
    auto* page = new QLabel(state.name, parent);
    page->setObjectName(state.name);
    return page;
}

// Lays nothing out, which is enough for tests that ask which page is current but never draw it.
class RecordingShell : public RouterShell
{
public:
    QString lastPath;
    void setLocation(const RouteState& state) override { lastPath = state.path; }
};

RouteTable table()
{
    // The first list holds pages that cover the window, the second those shown inside the shell.
    // "new" must stand before ":id": siblings are tried in order, and the other way round
    // "/items/new" would match ":id" with the id "new".
    return RouteTable {{{QStringLiteral("/login"), QStringLiteral("login"), labelPage}},
                       {[] { return new RecordingShell; },
                        {{QStringLiteral("/"), QStringLiteral("home"), labelPage},
                         {QStringLiteral("/items"),
                          QStringLiteral("items"),
                          labelPage,
                          {{QStringLiteral("new"), QStringLiteral("item-new"), labelPage},
                           {QStringLiteral(":id"),
                            QStringLiteral("item-details"),
                            labelPage,
                            {{QStringLiteral("edit"), QStringLiteral("item-edit"), labelPage}}}}}}}};
}

QStringList names(const QList<RouteState>& states)
{
    QStringList result;
    for (const RouteState& state : states)
        result << state.name;
    return result;
}

TEST(RouterMatching, picksTheFirstMatchingSiblingAndCollectsParents)
{
    Router router(table());
    EXPECT_EQ(names(router.match(QStringLiteral("/items/new"))), (QStringList {"items", "item-new"}));
    // The result has one state for each level, outermost first: "items", then ":id" taking "7",
    // then "edit". The last one carries the parameters and the full pattern.
    EXPECT_EQ(names(router.match(QStringLiteral("/items/7/edit"))),
              (QStringList {"items", "item-details", "item-edit"}));
    EXPECT_EQ(router.match(QStringLiteral("/items/7/edit")).last().pathParameters.value(QStringLiteral("id")),
              QStringLiteral("7"));
    EXPECT_EQ(router.match(QStringLiteral("/items/7/edit")).last().pattern, QStringLiteral("/items/:id/edit"));
    // A match has to use up the whole path: "/items/7" would match, but no route takes "delete",
    // so the result is empty, not the part that fitted.
    EXPECT_TRUE(router.match(QStringLiteral("/items/7/delete")).isEmpty());
    EXPECT_TRUE(router.match(QStringLiteral("/nowhere")).isEmpty());
}

TEST(RouterMatching, decodesParametersAndQuery)
{
    Router router(table());
    // Decoding happens after the split into segments and query items: "%20" becomes a space, and
    // the two UTF-8 bytes "%D8%A8" become one Arabic letter.
    const RouteState state = router.match(QStringLiteral("/items/a%20b?type=sales&note=%D8%A8")).last();
    EXPECT_EQ(state.pathParameters.value(QStringLiteral("id")), QStringLiteral("a b"));
    EXPECT_EQ(state.queryParameter(QStringLiteral("type")), QStringLiteral("sales"));
    EXPECT_EQ(state.queryParameter(QStringLiteral("note")), QStringLiteral("ب"));
    EXPECT_EQ(state.queryParameter(QStringLiteral("missing")), std::nullopt);
}

TEST(RouterPageParents, buildsEachPageInsideTheWidgetThatShowsItWhileAViewShowsThem)
{
    QList<const QWidget*> parents;
    const Route::Builder recordingPage = [&parents](const RouteState& state, QWidget* parent) {
        parents.append(parent);
        return labelPage(state, parent);
    };
    // Declared after `parents`, which the page builder writes to by reference, so the router is
    // destroyed first.
    Router router {RouteTable {
        {{QStringLiteral("/login"), QStringLiteral("login"), recordingPage}},
        {[] { return new RecordingShell; }, {{QStringLiteral("/"), QStringLiteral("home"), recordingPage}}}}};
    {
        // The inner scope destroys the view while the router lives on, which the last part of the
        // test depends on.
        RouterView view {router};
        router.go(QStringLiteral("/login"));
        router.go(QStringLiteral("/"));
        ASSERT_TRUE(view.shell());
        // A page outside the shell is built directly in the view, a shell page in the shell's page
        // host.
        EXPECT_EQ(parents, (QList<const QWidget*> {&view, view.shell()->pageHost()}));
        EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("home"));
    }
    // The view is gone with its pages: the router builds the next one on its own and does not ask the view.
    router.go(QStringLiteral("/login"));
    // Login was dropped when the router went to "/", so it is built a third time, now with a null
    // parent because no view is attached.
    EXPECT_EQ(parents.size(), 3);
    EXPECT_EQ(parents.last(), nullptr);
}

class RouterNavigation : public ::testing::Test
{
protected:
    // The view is made from the router, so the router comes first; members are destroyed in
    // reverse order, and the view goes before the router it refers to.
    Router _router {table()};
    RouterView _view {_router};

    QString currentName() const { return _view.currentPage() ? _view.currentPage()->objectName() : QString(); }
};

TEST_F(RouterNavigation, goBuildsParentPagesSoThatPopReturnsToTheList)
{
    // The location matches two levels, so the stack becomes "items" and "item-details" although
    // nobody visited the list. The first pop uncovers the list; the second finds a single page and
    // must return false.
    _router.go(QStringLiteral("/items/3"));
    EXPECT_EQ(currentName(), QStringLiteral("item-details"));
    ASSERT_TRUE(_view.shell());
    // The cast holds because the shell builder in `table()` creates nothing but a
    // `RecordingShell`.
    EXPECT_EQ(static_cast<RecordingShell*>(_view.shell())->lastPath, QStringLiteral("/items/3"));
    EXPECT_TRUE(_router.pop());
    EXPECT_EQ(currentName(), QStringLiteral("items"));
    EXPECT_FALSE(_router.pop());
}

TEST_F(RouterNavigation, goKeepsThePagesItStillShows)
{
    _router.go(QStringLiteral("/items"));
    // A `QPointer` turns null if the list is deleted, so a new page that happens to get the same
    // address cannot pass for the old one.
    QPointer<QWidget> list = _view.currentPage();
    _router.go(QStringLiteral("/items/3"));
    _router.go(QStringLiteral("/items"));
    EXPECT_EQ(_view.currentPage(), list.data());
    // Going to the parent shortens the stack: the details page is gone, not merely covered.
    EXPECT_EQ(_router.stack().size(), 1);
}

TEST_F(RouterNavigation, pushCompletesWithThePoppedResult)
{
    _router.go(QStringLiteral("/items"));
    QVariant result;
    bool isDone = false;
    // GCC 12 cannot compile QStringLiteral inside a coroutine lambda: build the arguments outside it.
    const QString location = QStringLiteral("/items/new");
    const QVariantMap extra {{QStringLiteral("a"), 1}};
    // The lambda is named and kept because its coroutine reaches the captures through the lambda
    // object, which must outlive the suspension.
    auto pushAndWait = [&]() -> QCoro::Task<> {
        result = co_await _router.push(location, extra);
        isDone = true;
    };
    auto task = pushAndWait();
    // The page is already current when the call returns; the coroutine is suspended only on the
    // wait for its result.
    EXPECT_EQ(currentName(), QStringLiteral("item-new"));
    EXPECT_EQ(_router.currentState().extra.toMap().value(QStringLiteral("a")), 1);
    EXPECT_FALSE(isDone);
    // The value given to `pop` is what the suspended `push` returns.
    _router.pop(QStringLiteral("saved"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_EQ(result.toString(), QStringLiteral("saved"));
    EXPECT_EQ(currentName(), QStringLiteral("items"));
}

TEST_F(RouterNavigation, goAwayFromAPushedPageCompletesItWithoutResult)
{
    _router.go(QStringLiteral("/items"));
    // Starts as a valid value, so an invalid one at the end can come only from the completed push,
    // not from a result that was never assigned.
    QVariant result = QStringLiteral("untouched");
    bool isDone = false;
    const QString location = QStringLiteral("/items/new");
    auto pushAndWait = [&]() -> QCoro::Task<> {
        result = co_await _router.push(location);
        isDone = true;
    };
    auto task = pushAndWait();
    // Drops both the list and the pushed page. The push must still complete, or its caller would
    // wait for good.
    _router.go(QStringLiteral("/"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_FALSE(result.isValid());
}

// A page holding unsaved work: it lets go only once the user has answered, through the `leave` it was handed.
class RecordingLeaveGuard : public LeaveGuard
{
public:
    using LeaveGuard::LeaveGuard;

    bool holdsWork = true;
    int questions = 0;
    std::function<void()> leave;

    bool canLeaveQuietly() const override { return !holdsWork; }
    void askToLeave(std::function<void()> leaveAfterwards) override
    {
        ++questions;
        // The answer is stored, not given, so the question stays open until the test calls
        // `leave`. The work is marked as settled first, so a router that checks again on the way
        // out is let through. `leaveAfterwards` is copied because it is used after this call has
        // returned.
        leave = [this, leaveAfterwards] {
            holdsWork = false;
            leaveAfterwards();
        };
    }
};

struct LeaveCase
{
    // `leave` is the navigation to attempt, `pageAfterwards` the page expected once the guard lets
    // go.
    const char* name;
    std::function<void(Router&)> leave;
    const char* pageAfterwards;
};

class RouterLeaving : public RouterNavigation, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P(RouterLeaving, aPageWithUnsavedWorkStaysUntilTheUserLetsItGo)
{
    _router.go(QStringLiteral("/items/3"));
    // The guard is tied to the page by its constructor alone; the router is told nothing about it.
    auto* guard = new RecordingLeaveGuard(_view.currentPage());

    GetParam().leave(_router);
    // The navigation has returned but the page must still be there, with the user asked exactly
    // once.
    EXPECT_EQ(currentName(), QStringLiteral("item-details"));
    EXPECT_EQ(guard->questions, 1);

    // Letting go must carry out the navigation that was held back, not just close the page.
    guard->leave();
    EXPECT_EQ(currentName(), QString::fromUtf8(GetParam().pageAfterwards));
}

// From the stack "items", "item-details", a pop ends on "items", while going to "/" replaces both
// and ends on "home".
INSTANTIATE_TEST_SUITE_P(
    Ways,
    RouterLeaving,
    ::testing::Values(LeaveCase {"pop", [](Router& router) { router.pop(); }, "items"},
                      LeaveCase {"goElsewhere", [](Router& router) { router.go(QStringLiteral("/")); }, "home"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RouterNavigation, aPageWithNothingUnsavedLeavesWithoutAQuestion)
{
    _router.go(QStringLiteral("/items/3"));
    auto* guard = new RecordingLeaveGuard(_view.currentPage());
    guard->holdsWork = false;
    // True means that the page was left within the call, with no answer pending.
    EXPECT_TRUE(_router.pop());
    EXPECT_EQ(currentName(), QStringLiteral("items"));
    EXPECT_EQ(guard->questions, 0);
}

TEST_F(RouterNavigation, fullWindowRoutesCoverTheShell)
{
    _router.go(QStringLiteral("/"));
    _router.go(QStringLiteral("/login"));
    EXPECT_EQ(currentName(), QStringLiteral("login"));
    // The view is never shown here, so `isVisible()` would be false in any case; `isVisibleTo`
    // asks whether the shell would be visible if the view were.
    EXPECT_FALSE(_view.shell()->isVisibleTo(&_view));
}

TEST_F(RouterNavigation, anUnknownLocationShowsNotFoundWithAWayHome)
{
    _router.go(QStringLiteral("/nowhere"));
    ASSERT_EQ(currentName(), QStringLiteral("notFoundPage"));
    auto* error = _view.currentPage()->findChild<QLabel*>(QStringLiteral("notFoundErrorLabel"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("no routes for location: /nowhere"));
    _view.currentPage()->findChild<QPushButton*>(QStringLiteral("goHomeButton"))->click();
    // Waited for, so the test does not depend on the click navigating before it returns.
    ASSERT_TRUE(testsupport::waitUntil([this] { return currentName() == QStringLiteral("home"); }));
}

TEST_F(RouterNavigation, observersHearPushReplaceAndPop)
{
    // The spies are set up before the first navigation, because the `go` below must be heard as a
    // replace.
    QSignalSpy pushed(&_router, &Router::pushed);
    QSignalSpy replaced(&_router, &Router::replaced);
    QSignalSpy popped(&_router, &Router::popped);
    _router.go(QStringLiteral("/items"));
    // The task is kept although its result is not used; `pop` completes it.
    auto task = _router.push(QStringLiteral("/items/5"));
    _router.pop();
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced.at(0).at(0).value<RouteState>().name, QStringLiteral("items"));
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed.at(0).at(0).value<RouteState>().name, QStringLiteral("item-details"));
    ASSERT_EQ(popped.size(), 1);
    // `popped` carries the state that is current again, "items", not the one that was removed.
    EXPECT_EQ(popped.at(0).at(0).value<RouteState>().name, QStringLiteral("items"));
}

// Pages as screens build them: a title bar named "appBar" over a field, or a plain column.
QWidget* pageWithAppBar(const RouteState& state, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(state.name);
    auto* appBar = new QFrame(page);
    appBar->setObjectName(QStringLiteral("appBar"));
    auto* bar = new QHBoxLayout(appBar);
    // The stretch of 1 gives the label the spare width, so a button added to the bar later keeps
    // its own size.
    bar->addWidget(new QLabel(state.name, appBar), 1);
    auto* field = new QLineEdit(page);
    field->setObjectName(QStringLiteral("fieldLineEdit"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(appBar);
    column->addWidget(field);
    return page;
}

QWidget* plainColumnPage(const RouteState& state, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(state.name);
    auto* column = new QVBoxLayout(page);
    // There is no widget named "appBar" here, so the back button has to find another place on this
    // page.
    column->addWidget(new QLineEdit(page));
    return page;
}

QWidget* pageWithOwnBackButton(const RouteState& state, QWidget* parent)
{
    QWidget* page = pageWithAppBar(state, parent);
    auto* own = new QToolButton(page->findChild<QFrame*>(QStringLiteral("appBar")));
    // The name differs from "routerBackButton", so a lookup of that name finds only a button the
    // router has added.
    own->setObjectName(QStringLiteral("registerBackButton"));
    page->findChild<QFrame*>(QStringLiteral("appBar"))->layout()->addWidget(own);
    return page;
}

// A shell that shows its pages, as the program's shell does.
class LaidOutShell : public RouterShell
{
public:
    LaidOutShell()
    {
        auto* column = new QVBoxLayout(this);
        // Without a layout the page host would get no useful size, and the drawing and mouse tests
        // need pages that really appear.
        column->addWidget(pageHost());
    }
};

// Paint events that reach the widgets named, and the turn of a zero-interval timer, in the order they came.
class PaintAndTurnLog : public QObject
{
public:
    explicit PaintAndTurnLog(QStringList names)
        : _names(std::move(names))
    {
        // Single-shot, so each `startTurns()` adds at most one "turn". With an interval of 0 it
        // fires once control is back in the event loop, which marks a turn there.
        _turns.setSingleShot(true);
        _turns.setInterval(0);
        connect(&_turns, &QTimer::timeout, this, [this] { entries.append(QStringLiteral("turn")); });
        // A filter on the application sees events before the widgets they are meant for, so pages
        // can be watched by name without being known beforehand.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintAndTurnLog() override { QCoreApplication::instance()->removeEventFilter(this); }

    void startTurns() { _turns.start(); }
    // Gives -1 when the entry has not come; callers compare with 0 to tell the two apart.
    qsizetype firstOf(const QString& entry) const { return entries.indexOf(entry); }

    QStringList entries;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && _names.contains(watched->objectName()))
            entries.append(QStringLiteral("paint ") + watched->objectName());
        // False lets the event go on to its widget: the log only listens, and an entry means that
        // the paint is about to be handled.
        return false;
    }

private:
    QStringList _names;
    QTimer _turns;
};

// A window whose router view shows a home page and, at "/items", the page `itemsPage` builds; the log hears both
// pages' paints and the turns between them.
struct DrawnRouter
{
    explicit DrawnRouter(Route::Builder itemsPage)
        : router {RouteTable {{},
                              {[] { return new LaidOutShell; },
                               {{QStringLiteral("/"), QStringLiteral("home"), labelPage},
                                {QStringLiteral("/items"), QStringLiteral("items"), std::move(itemsPage)}}}}}
        , view(new RouterView(router, &window))
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(view);
        window.resize(400, 300);
    }

    // Shown, with the home page drawn; the log starts empty from there.
    [[nodiscard]] bool showHome()
    {
        window.show();
        // A window that is not exposed gets no paint events, so going on would only end in the
        // wait below timing out.
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        router.go(QStringLiteral("/"));
        const bool drawn = testsupport::waitUntil([this] { return log.firstOf(QStringLiteral("paint home")) >= 0; });
        // Drops the home page's paints, so that positions in the log count from the navigation
        // under test.
        log.entries.clear();
        return drawn;
    }

    QWidget window;
    Router router;
    RouterView* view;
    PaintAndTurnLog log {{QStringLiteral("home"), QStringLiteral("items")}};
};

// The turn that builds a page does not also draw it: the window's timers and input get a turn between the two,
// so that opening a screen holds the window for the longer of them, not for both. The page is drawn in the
// end, and the view goes on drawing after it.
TEST(RouterDrawing, aNewPageIsDrawnInALaterTurnThanTheOneThatBuiltIt)
{
    DrawnRouter drawn(labelPage);
    ASSERT_TRUE(drawn.showHome());
    PaintAndTurnLog& log = drawn.log;
    RouterView* view = drawn.view;

    drawn.router.go(QStringLiteral("/items"));
    // Started after `go` has built the page, so the timer can fire only in a later turn. The log
    // then reads "turn", "paint items" (0 < 1); a page drawn straight away would come first and
    // fail the test.
    log.startTurns();
    ASSERT_TRUE(testsupport::waitUntil([&log] { return log.firstOf(QStringLiteral("paint items")) >= 0; }));
    const qsizetype firstTurn = log.firstOf(QStringLiteral("turn"));
    // Needed beside the next check: a missing turn gives -1, which would count as earlier than the
    // paint.
    EXPECT_GE(firstTurn, 0);
    EXPECT_LT(firstTurn, log.firstOf(QStringLiteral("paint items")))
        << log.entries.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(view->updatesEnabled());

    log.entries.clear();
    // A new text asks for a repaint, which would never come if the view had kept its updates
    // switched off.
    static_cast<QLabel*>(view->currentPage())->setText(QStringLiteral("changed"));
    EXPECT_TRUE(testsupport::waitUntil([&log] { return log.firstOf(QStringLiteral("paint items")) >= 0; }));
}

// A page that holds its first frame is drawn once it lets go, after the turns in between (its rows came), and no
// later than the hold's limit when it never does; the page before it stays on the window until then.
TEST(RouterDrawing, aPageThatHoldsItsFirstFrameIsDrawnOnceItLetsGoOrAtTheLimit)
{
    for (const bool letsGo : {true, false}) {
        // Filled in by the page builder below through a reference, so it is declared before the
        // router that keeps the builder.
        QPointer<FirstFrameHold> hold;
        auto heldPage = [&hold](const RouteState& state, QWidget* parent) {
            QWidget* page = labelPage(state, parent);
            hold = new FirstFrameHold(page);
            return page;
        };
        DrawnRouter drawn(heldPage);
        ASSERT_TRUE(drawn.showHome());
        PaintAndTurnLog& log = drawn.log;
        RouterView* view = drawn.view;

        QElapsedTimer sinceChange;
        sinceChange.start();
        drawn.router.go(QStringLiteral("/items"));
        // The page is built within `go`, so the hold already exists here.
        ASSERT_TRUE(hold);
        // Several turns go by, and the page is not drawn while it holds.
        for (int turn = 0; turn < 3; ++turn) {
            log.startTurns();
            // The count grows by one for each restart of the timer: round 0 waits for the first
            // turn, round 2 for the third.
            ASSERT_TRUE(
                testsupport::waitUntil([&log, turn] { return log.entries.count(QStringLiteral("turn")) > turn; }));
        }
        // On a slow machine the three turns may outlast the limit. The page may then rightly be
        // drawn, so nothing is checked.
        if (sinceChange.elapsed() < FirstFrameHold::maxHoldMs) {
            EXPECT_FALSE(view->updatesEnabled()) << letsGo;
            EXPECT_LT(log.firstOf(QStringLiteral("paint items")), 0) << letsGo;
        }
        // In the second round nobody releases the hold, so only its time limit can bring the paint
        // awaited below.
        if (letsGo)
            hold->release();
        ASSERT_TRUE(testsupport::waitUntil([&log] { return log.firstOf(QStringLiteral("paint items")) >= 0; }));
        EXPECT_TRUE(view->updatesEnabled()) << letsGo;
    }
}

// A router view in a shown, active window, driven through the window as a user drives it.
class BackNavigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&_window);
        column->addWidget(&_view);
        _outside = new QLineEdit(&_window);
        _outside->setObjectName(QStringLiteral("outsideLineEdit"));
        column->addWidget(_outside);
        _window.resize(400, 300);
        _window.show();
        QApplication::setActiveWindow(&_window);
        // Keys go to the focused widget of the active window, so the tests mean nothing before the
        // window is active; a failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
        _router.go(QStringLiteral("/"));
    }
    QString currentName() const { return _view.currentPage() ? _view.currentPage()->objectName() : QString(); }
    QToolButton* backButtonOf(QWidget* page) const
    {
        // Searches the page's whole widget tree and gives null when the router has put no button
        // there.
        return page->findChild<QToolButton*>(QStringLiteral("routerBackButton"));
    }
    void focusField()
    {
        auto* field = _view.currentPage()->findChild<QLineEdit*>();
        // Leaves only this helper: the calling test goes on even when the page has no field.
        ASSERT_TRUE(field);
        field->setFocus();
    }

    QWidget _window; // before the view, which leaves it first
    // The four routes are siblings, so going to one gives a stack of a single page; a page to go
    // back from has to be pushed.
    Router _router {RouteTable {{},
                                {[] { return new LaidOutShell; },
                                 {{QStringLiteral("/"), QStringLiteral("home"), pageWithAppBar},
                                  {QStringLiteral("/company"), QStringLiteral("company"), pageWithAppBar},
                                  {QStringLiteral("/sync"), QStringLiteral("sync"), plainColumnPage},
                                  {QStringLiteral("/register"), QStringLiteral("register"), pageWithOwnBackButton}}}}};
    RouterView _view {_router};
    QLineEdit* _outside = nullptr;
};

struct BackInput
{
    const char* name;
    // Receives the native window and a point in its coordinates; only the mouse input uses the
    // point.
    std::function<void(QWindow*, QPoint)> send;
};

class BackInputs : public BackNavigation, public ::testing::WithParamInterface<BackInput>
{
};

TEST_P(BackInputs, leaveAPushedPageWithItsResultUnset)
{
    auto pushed = _router.push(QStringLiteral("/company"));
    ASSERT_EQ(currentName(), QStringLiteral("company"));
    // With the focus in a line edit, the keys reach the field first, so this also shows that the
    // field does not keep them for itself.
    focusField();
    auto* field = _view.currentPage()->findChild<QLineEdit*>();
    // Sent to the native window rather than to a widget, so the input takes Qt's usual route to
    // its receiver. The centre of the field is mapped from the field's coordinates to the
    // window's, which the mouse click needs.
    GetParam().send(_window.windowHandle(), field->mapTo(&_window, field->rect().center()));
    EXPECT_EQ(currentName(), QStringLiteral("home"));
    EXPECT_TRUE(pushed.isReady());

    // On the first page there is nothing to go back to: the same input leaves the stack alone.
    focusField();
    // Looked up again because the earlier pointer belongs to the page that was just left.
    field = _view.currentPage()->findChild<QLineEdit*>();
    GetParam().send(_window.windowHandle(), field->mapTo(&_window, field->rect().center()));
    EXPECT_EQ(currentName(), QStringLiteral("home"));
    EXPECT_EQ(_router.stack().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs,
    BackInputs,
    ::testing::Values(
        BackInput {"escape", [](QWindow* window, QPoint) { QTest::keyClick(window, Qt::Key_Escape); }},
        BackInput {"altLeft", [](QWindow* window, QPoint) { QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier); }},
        BackInput {"mouseBackButton",
                   [](QWindow* window, QPoint at) { QTest::mouseClick(window, Qt::BackButton, {}, at); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BackNavigation, escapeOutsideThePagesIsLeftToTheirOwner)
{
    auto pushed = _router.push(QStringLiteral("/company"));
    // This field is a sibling of the view, not part of a page, so Escape pressed in it must not
    // navigate.
    _outside->setFocus();
    QTest::keyClick(_window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(currentName(), QStringLiteral("company"));
}

TEST_F(BackNavigation, escapeWorksWhenNothingHadTheKeyboard)
{
    // A user who only clicks buttons that take no focus leaves the window without a focused widget.
    if (QWidget* focused = _window.focusWidget())
        focused->clearFocus();
    // Guards the premise: with a widget still focused, the key would take the ordinary route and
    // the test would prove nothing.
    ASSERT_EQ(_window.focusWidget(), nullptr);
    auto pushed = _router.push(QStringLiteral("/company"));
    QTest::keyClick(_window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(currentName(), QStringLiteral("home"));
}

TEST_F(BackNavigation, pushedPagesGetOneVisibleBackButton)
{
    EXPECT_EQ(backButtonOf(_view.currentPage()), nullptr) << "the first page has nowhere to go back to";

    auto company = _router.push(QStringLiteral("/company"));
    QWidget* page = _view.currentPage();
    QToolButton* inBar = backButtonOf(page);
    ASSERT_TRUE(inBar);
    // The button is placed into the page's own bar, found by the name "appBar".
    EXPECT_EQ(inBar->parentWidget()->objectName(), QStringLiteral("appBar")) << "in the title bar";
    EXPECT_TRUE(inBar->isVisible());

    auto sync = _router.push(QStringLiteral("/sync"));
    QToolButton* onTop = backButtonOf(_view.currentPage());
    ASSERT_TRUE(onTop) << "a page without a title bar gets it above its content";
    // Takes "sync" off and returns to "company".
    QTest::mouseClick(onTop, Qt::LeftButton);
    EXPECT_EQ(currentName(), QStringLiteral("company"));
    // The pointer from before "sync" is used again, so the button must have survived being moved
    // to another page and back.
    QTest::mouseClick(inBar, Qt::LeftButton);
    EXPECT_EQ(currentName(), QStringLiteral("home"));

    auto own = _router.push(QStringLiteral("/register"));
    EXPECT_EQ(backButtonOf(_view.currentPage()), nullptr) << "a page with its own back button keeps only that";
}

TEST_F(BackNavigation, oneBackButtonServesEveryPageChange)
{
    // Kept until the end: each completes when its page is left.
    std::vector<QCoro::Task<QVariant>> pushed;
    pushed.push_back(_router.push(QStringLiteral("/company")));
    // Turns null if the button is deleted, which the checks below rely on.
    const QPointer<QToolButton> button = backButtonOf(_view.currentPage());
    ASSERT_TRUE(button);
    // Each round starts with "company" on "home", pops it, pushes "company" and "sync" and pops
    // once, which leaves the stack as the next round expects it.
    for (int round = 0; round < 3; ++round) {
        _router.pop();
        EXPECT_EQ(backButtonOf(_view.currentPage()), nullptr) << "round " << round << ": not on the first page";
        // While the first page shows, the button may be gone or hidden, but it must not stay
        // visible anywhere.
        EXPECT_TRUE(button.isNull() || button->isHidden());
        // The pages left are deleted later, as the program's event loop does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pushed.push_back(_router.push(QStringLiteral("/company")));
        pushed.push_back(_router.push(QStringLiteral("/sync")));
        EXPECT_EQ(backButtonOf(_view.currentPage()), button.data()) << "round " << round;
        _router.pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Must come before the pointer is used below: it shows that the button was moved off
        // "sync" before that page was deleted.
        ASSERT_TRUE(button) << "round " << round << ": deleted with a page it was on";
        EXPECT_EQ(backButtonOf(_view.currentPage()), button.data()) << "round " << round;
        EXPECT_TRUE(button->isVisible());
    }
    // Counts hidden ones too, since the whole window is searched: the rounds must not have left
    // spare buttons behind.
    EXPECT_EQ(_window.findChildren<QToolButton*>(QStringLiteral("routerBackButton")).size(), 1);
}

} // namespace
