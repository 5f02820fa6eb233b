/*
 * Checks how a Router turns a location into pages and how a RouterView shows them, using a small
 * route table whose pages are plain labels. Matching is tested on the Router alone, as a chain of
 * RouteStates from the outermost parent to the page itself. The navigation tests attach a view,
 * call go, push and pop, and recognize the page on show by its object name. Pushes are awaited in
 * coroutines, because a push completes only when its page leaves the stack.
 */
#include "platform/router/Router.h"

#include "platform/router/RouterView.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// The route's name becomes the object name, which is how the tests tell one page from another.
QWidget* labelPage(const RouteState& state)
{
    auto* page = new QLabel(state.name);
    page->setObjectName(state.name);
    return page;
}

// A shell that only remembers the last path it was told, so a test can see that navigation reached
// it.
class RecordingShell : public RouterShell
{
public:
    QString lastPath;
    void setLocation(const RouteState& state) override { lastPath = state.path; }
};

// `/login` stands outside the shell, all other routes inside it. Siblings are tried in order, so
// `new` has to come before `:id`; otherwise `/items/new` would open the details page with the id
// "new". Child paths have no leading slash and continue their parent's path.
RouteTable table()
{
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
    EXPECT_EQ(names(router.match(QStringLiteral("/items/7/edit"))),
              (QStringList {"items", "item-details", "item-edit"}));
    // The id belongs to the parent's segment, yet the state of the `edit` child carries it too.
    EXPECT_EQ(router.match(QStringLiteral("/items/7/edit")).last().pathParameters.value(QStringLiteral("id")),
              QStringLiteral("7"));
    EXPECT_EQ(router.match(QStringLiteral("/items/7/edit")).last().pattern, QStringLiteral("/items/:id/edit"));
    // A location must match to its last segment; a known beginning gives no partial chain.
    EXPECT_TRUE(router.match(QStringLiteral("/items/7/delete")).isEmpty());
    EXPECT_TRUE(router.match(QStringLiteral("/nowhere")).isEmpty());
}

TEST(RouterMatching, decodesParametersAndQuery)
{
    Router router(table());
    const RouteState state = router.match(QStringLiteral("/items/a%20b?type=sales&note=%D8%A8")).last();
    EXPECT_EQ(state.pathParameters.value(QStringLiteral("id")), QStringLiteral("a b"));
    EXPECT_EQ(state.queryParameter(QStringLiteral("type")), QStringLiteral("sales"));
    // Percent escapes are decoded as UTF-8: the bytes D8 A8 are one Arabic letter.
    EXPECT_EQ(state.queryParameter(QStringLiteral("note")), QStringLiteral("ب"));
    EXPECT_EQ(state.queryParameter(QStringLiteral("missing")), std::nullopt);
}

class RouterNavigation : public ::testing::Test
{
protected:
    // Declared before the view, which is built on it, so the router is also destroyed after the
    // view.
    Router _router {table()};
    RouterView _view {_router};

    QString currentName() const { return _view.currentPage() ? _view.currentPage()->objectName() : QString(); }
};

TEST_F(RouterNavigation, goBuildsParentPagesSoThatPopReturnsToTheList)
{
    _router.go(QStringLiteral("/items/3"));
    EXPECT_EQ(currentName(), QStringLiteral("item-details"));
    ASSERT_TRUE(_view.shell());
    // The cast is unchecked and relies on the table above creating no other kind of shell.
    EXPECT_EQ(static_cast<RecordingShell*>(_view.shell())->lastPath, QStringLiteral("/items/3"));
    EXPECT_TRUE(_router.pop());
    EXPECT_EQ(currentName(), QStringLiteral("items"));
    // The list is now the only page left, and the last page cannot be popped.
    EXPECT_FALSE(_router.pop());
}

TEST_F(RouterNavigation, goKeepsThePagesItStillShows)
{
    _router.go(QStringLiteral("/items"));
    // A QPointer turns null when its widget is deleted, so the comparison below fails if the list
    // was rebuilt instead of kept.
    QPointer<QWidget> list = _view.currentPage();
    _router.go(QStringLiteral("/items/3"));
    _router.go(QStringLiteral("/items"));
    EXPECT_EQ(_view.currentPage(), list.data());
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
    // The lambda is stored in a variable because its captures live in the lambda object, which
    // must outlast the suspended coroutine.
    auto pushAndWait = [&]() -> QCoro::Task<> {
        result = co_await _router.push(location, extra);
        isDone = true;
    };
    // The coroutine runs at once up to its `co_await`, so the pushed page is already on show in
    // the next line.
    auto task = pushAndWait();
    EXPECT_EQ(currentName(), QStringLiteral("item-new"));
    EXPECT_EQ(_router.currentState().extra.toMap().value(QStringLiteral("a")), 1);
    EXPECT_FALSE(isDone);
    _router.pop(QStringLiteral("saved"));
    // The awaiting coroutine may resume only through the event loop, so the test waits for the
    // flag.
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_EQ(result.toString(), QStringLiteral("saved"));
    EXPECT_EQ(currentName(), QStringLiteral("items"));
}

TEST_F(RouterNavigation, goAwayFromAPushedPageCompletesItWithoutResult)
{
    _router.go(QStringLiteral("/items"));
    // Starts with a valid value, so an invalid one at the end proves that the push assigned its
    // empty result.
    QVariant result = QStringLiteral("untouched");
    bool isDone = false;
    const QString location = QStringLiteral("/items/new");
    auto pushAndWait = [&]() -> QCoro::Task<> {
        result = co_await _router.push(location);
        isDone = true;
    };
    auto task = pushAndWait();
    _router.go(QStringLiteral("/"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return isDone; }));
    EXPECT_FALSE(result.isValid());
}

TEST_F(RouterNavigation, fullWindowRoutesCoverTheShell)
{
    _router.go(QStringLiteral("/"));
    _router.go(QStringLiteral("/login"));
    EXPECT_EQ(currentName(), QStringLiteral("login"));
    // The view is not shown in the test, so `isVisible` would be false in any case; `isVisibleTo`
    // tells whether the shell itself was hidden.
    EXPECT_FALSE(_view.shell()->isVisibleTo(&_view));
}

TEST_F(RouterNavigation, anUnknownLocationShowsNotFoundWithAWayHome)
{
    _router.go(QStringLiteral("/nowhere"));
    // Asserted rather than expected, because the lines below search inside this page.
    ASSERT_EQ(currentName(), QStringLiteral("notFoundPage"));
    auto* error = _view.currentPage()->findChild<QLabel*>(QStringLiteral("notFoundErrorLabel"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("no routes for location: /nowhere"));
    _view.currentPage()->findChild<QPushButton*>(QStringLiteral("goHomeButton"))->click();
    ASSERT_TRUE(testsupport::waitUntil([this] { return currentName() == QStringLiteral("home"); }));
}

TEST_F(RouterNavigation, observersHearPushReplaceAndPop)
{
    QSignalSpy pushed(&_router, &Router::pushed);
    QSignalSpy replaced(&_router, &Router::replaced);
    QSignalSpy popped(&_router, &Router::popped);
    _router.go(QStringLiteral("/items"));
    auto task = _router.push(QStringLiteral("/items/5"));
    _router.pop();
    // `go` is reported as a replacement, not as a push.
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced.at(0).at(0).value<RouteState>().name, QStringLiteral("items"));
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed.at(0).at(0).value<RouteState>().name, QStringLiteral("item-details"));
    ASSERT_EQ(popped.size(), 1);
    // The signal carries the page that is on show after the pop, not the one that was closed.
    EXPECT_EQ(popped.at(0).at(0).value<RouteState>().name, QStringLiteral("items"));
}

} // namespace
