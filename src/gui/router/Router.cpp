/*
 * Turns a location into a chain of pages, parents first, and keeps the stack that shows them. go()
 * matches, asks the top page's guard, builds or keeps pages and swaps the stack; push() adds one
 * page and suspends its caller; pop() takes one off. In each the stack is changed first, the
 * signals follow, and waiting pushers are resumed last, because they may navigate again at once.
 */
#include "gui/router/Router.h"

#include "gui/router/LeaveGuard.h"
#include "gui/router/NotFoundPage.h"

#include <QCoro/QCoroSignal>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace ledrovo
{

namespace
{

// Carries a pushed page's result back to the coroutine that pushed it.
class PageCompletion : public QObject
{
    Q_OBJECT

public:
    void complete(const QVariant& result) { emit completed(result); }

signals:
    void completed(const QVariant& result);
};

// Splits before decoding, so an encoded slash stays inside its segment: "/a%2Fb" gives the one
// segment "a/b". Empty parts are dropped: "/accounts/" equals "/accounts", and "/" gives no
// segments.
QStringList decodedSegments(const QString& encodedPath)
{
    QStringList segments = encodedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString& segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    return segments;
}

QStringList patternSegments(const QString& pattern)
{
    return pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

struct MatchedRoute
{
    const Route* route;
    QString path; // the part of the location this route matched, from the root: "/accounts/42"
    QString pattern; // its full pattern: "/accounts/:id"
};

// Matches the route's own segments at the offset, then, when segments remain, its children in declaration
// order. Fills the chain (parents first) and the path parameters only on success.
bool matchRoute(const Route& route,
                const QStringList& segments,
                qsizetype offset,
                const MatchedRoute& parent,
                QMap<QString, QString>& parameters,
                QList<MatchedRoute>& chain)
{
    // For "/accounts/42", the route "/accounts" takes segment 0 and leaves next = 1 of 2; its
    // child "new" fails on "42", then ":id" takes it and sets id = "42".
    const QStringList expected = patternSegments(route.path);
    if (offset + expected.size() > segments.size())
        return false;
    // A copy, so a branch that fails halfway leaves the caller's parameters as they were for the
    // next sibling.
    QMap<QString, QString> ownParameters = parameters;
    MatchedRoute matched {&route, parent.path, parent.pattern};
    for (qsizetype index = 0; index < expected.size(); ++index) {
        const QString& actual = segments.at(offset + index);
        if (expected.at(index).startsWith(QLatin1Char(':')))
            ownParameters.insert(expected.at(index).mid(1), actual);
        else if (expected.at(index) != actual)
            return false;
        matched.path += QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(actual));
        matched.pattern += QLatin1Char('/') + expected.at(index);
    }
    const qsizetype next = offset + expected.size();
    // All segments must be used up: a route that matches just the start of the location counts
    // only if a child matches the rest.
    if (next == segments.size()) {
        parameters = ownParameters;
        chain.prepend(matched);
        return true;
    }
    for (const Route& child : route.routes) {
        if (matchRoute(child, segments, next, matched, ownParameters, chain)) {
            parameters = ownParameters;
            // The deepest route is added first, as the recursion unwinds, so prepending puts
            // parents in front.
            chain.prepend(matched);
            return true;
        }
    }
    return false;
}

QList<MatchedRoute>
matchRoutes(const QList<Route>& routes, const QStringList& segments, QMap<QString, QString>& parameters)
{
    for (const Route& route : routes) {
        QList<MatchedRoute> chain;
        if (matchRoute(route, segments, 0, MatchedRoute {nullptr, {}, {}}, parameters, chain))
            return chain;
    }
    return {};
}

} // namespace

Router::Router(RouteTable table, QObject* parent)
    : QObject(parent)
    , _table(std::move(table))
{
}

Router::~Router()
{
    QList<std::shared_ptr<QObject>> completions;
    for (Page& page : _stack) {
        // No event loop may run after the router goes: delete the pages now rather than later.
        delete page.widget.data();
        // The widget pointer is null after the delete, so discard() only hands over the
        // completion.
        completions += discard(page);
    }
    complete(completions, QVariant());
}

QList<Router::Match> Router::matchPages(const QString& location, const QVariant& extra) const
{
    const QUrl url(location);
    // The path is taken still encoded because decodedSegments() decodes it, once, after splitting.
    const QStringList segments = decodedSegments(url.path(QUrl::FullyEncoded));
    QMap<QString, QString> pathParameters;
    bool isInShell = false;
    QList<MatchedRoute> chain = matchRoutes(_table.routes, segments, pathParameters);
    if (chain.isEmpty()) {
        // Full-window routes win over shell routes. The parameters are still empty here, since a
        // failed match writes none.
        chain = matchRoutes(_table.shell.routes, segments, pathParameters);
        isInShell = true;
    }
    if (chain.isEmpty()) {
        RouteState notFound;
        notFound.location = location;
        notFound.path = url.path();
        notFound.extra = extra;
        notFound.error = QStringLiteral("no routes for location: ") + location;
        // A null route marks the not-found page for buildPage() and match(); it is shown outside
        // the shell.
        return {Match {notFound, nullptr, false}};
    }
    QList<Match> matches;
    for (const MatchedRoute& matched : chain) {
        RouteState state;
        state.path = matched.path.isEmpty() ? QStringLiteral("/") : matched.path;
        // A parent's location is its own path without the query, so go() can recognise it later:
        // from "/accounts/42" to "/accounts/43" the "/accounts" page is kept.
        state.location = state.path;
        state.name = matched.route->name;
        state.pattern = matched.pattern.isEmpty() ? QStringLiteral("/") : matched.pattern;
        state.pathParameters = pathParameters;
        matches.append(Match {state, matched.route, isInShell});
    }
    // The query and the extra belong to the page that the location names: the last one.
    RouteState& named = matches.last().state;
    named.location = location;
    named.extra = extra;
    // With a repeated key the last value stays: "a=1&a=2" gives "2".
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        named.queryParameters.insert(key, value);
    return matches;
}

QList<RouteState> Router::match(const QString& location) const
{
    QList<RouteState> states;
    for (const Match& matched : matchPages(location, {}))
        if (matched.route)
            states.append(matched.state);
    return states;
}

Router::Page Router::buildPage(const Match& match)
{
    Page page;
    page.state = match.state;
    page.isInShell = match.isInShell;
    // Asked before building, since the answer may have to create the shell first.
    QWidget* parent = _pageParentOf ? _pageParentOf(match.isInShell) : nullptr;
    if (!match.route)
        page.widget = new NotFoundPage(
            match.state.error, [this] { go(QStringLiteral("/")); }, parent);
    else if (match.route->builder)
        page.widget = match.route->builder(match.state, parent);
    // A route without a builder still yields a page, with a null widget, so users of the stack
    // must check for it.
    return page;
}

// Deletion is deferred because the page's own code may be what started the navigation. The
// completion is moved out of the page, so it cannot be handed over twice.
QList<std::shared_ptr<QObject>> Router::discard(Page& page)
{
    if (page.widget)
        page.widget->deleteLater();
    if (std::shared_ptr<QObject> completion = std::exchange(page.completion, nullptr))
        return {completion};
    return {};
}

void Router::complete(const QList<std::shared_ptr<QObject>>& completions, const QVariant& result)
{
    // Pushers resume inside this call and may navigate again: the stack is already consistent.
    for (const std::shared_ptr<QObject>& completion : completions)
        static_cast<PageCompletion*>(completion.get())->complete(result);
}

bool Router::mayLeaveTop(std::function<void()> retry)
{
    QWidget* top = _stack.isEmpty() ? nullptr : _stack.last().widget.data();
    // Searches the page's whole widget tree, but only the first guard found is asked.
    auto* guard = top ? top->findChild<LeaveGuard*>() : nullptr;
    if (!guard || guard->canLeaveQuietly())
        return true;
    // The answer may come long after this call returns, when the router or the page may be gone.
    QPointer<Router> self(this);
    QPointer<QWidget> page(top);
    guard->askToLeave([self, page, retry] {
        // Only while the page asked about is still the one on top.
        if (self && page && !self->_stack.isEmpty() && self->_stack.last().widget == page)
            retry();
    });
    return false;
}

void Router::go(const QString& location, const QVariant& extra)
{
    const QList<Match> matches = matchPages(location, extra);
    // The top page stays only where the new stack has the same place at its depth.
    const qsizetype topDepth = _stack.size() - 1;
    // With "/accounts" and "/accounts/42" on the stack, go("/accounts") has one match and topDepth
    // is 1, so the top page would close and its guard is asked, although the page below is kept.
    const bool keepsTop = topDepth >= 0 && topDepth < matches.size() && !extra.isValid() && !_stack.last().completion
        && _stack.last().state.location == matches.at(topDepth).state.location
        && _stack.last().state.pattern == matches.at(topDepth).state.pattern;
    // Asked before any page is built or discarded, so a refusal leaves the stack untouched. The
    // retry runs go() from the start and matches again.
    if (!keepsTop && !mayLeaveTop([this, location, extra] { go(location, extra); }))
        return;
    QList<Page> pages;
    for (const Match& matched : matches) {
        // Keep a page that the stack already shows for the same place at the same depth, with the state its
        // user left it in; a page opened with an extra is always built anew.
        const qsizetype depth = pages.size();
        // A pushed page is not kept even at the same location, because its pusher still waits for
        // a result.
        const bool canKeep = depth < _stack.size() && !_stack.at(depth).completion && !extra.isValid()
            && _stack.at(depth).state.location == matched.state.location
            && _stack.at(depth).state.pattern == matched.state.pattern;
        if (canKeep)
            pages.append(_stack.at(depth));
        else
            pages.append(buildPage(matched));
    }
    QList<std::shared_ptr<QObject>> completions;
    for (Page& old : _stack) {
        const bool isKept
            = std::any_of(pages.cbegin(), pages.cend(), [&old](const Page& page) { return page.widget == old.widget; });
        if (!isKept)
            completions += discard(old);
    }
    // The old widgets are only scheduled for deletion here, so the view can switch to the new page
    // while they still exist.
    _stack = pages;
    emit stackChanged();
    emit replaced(_stack.last().state);
    complete(completions, QVariant());
}

QCoro::Task<QVariant> Router::push(const QString& location, const QVariant& extra)
{
    // Only the named page is built; its parents are not put on the stack.
    Page page = buildPage(matchPages(location, extra).last());
    auto completion = std::make_shared<PageCompletion>();
    page.completion = completion;
    _stack.append(page);
    emit stackChanged();
    emit pushed(page.state);
    // The local pointer keeps the emitter alive after pop() or go() has dropped the page. Nothing
    // below may read location or extra: they are references that can dangle once the coroutine has
    // suspended.
    const QVariant result = co_await qCoro(completion.get(), &PageCompletion::completed);
    co_return result;
}

bool Router::pop(const QVariant& result)
{
    if (!canPop())
        return false;
    // True here means the request was taken up, not that the page has closed; the retry calls
    // pop() with the same result.
    if (!mayLeaveTop([this, result] { pop(result); }))
        return true;
    Page page = _stack.takeLast();
    const QList<std::shared_ptr<QObject>> completions = discard(page);
    emit stackChanged();
    // There is a page left to report, because canPop() required at least two.
    emit popped(_stack.last().state);
    complete(completions, result);
    return true;
}

RouteState Router::currentState() const
{
    return _stack.isEmpty() ? RouteState() : _stack.last().state;
}

} // namespace ledrovo

#include "Router.moc"
