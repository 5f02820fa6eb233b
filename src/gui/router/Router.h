#pragma once

#include "gui/router/Route.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>

namespace ledrovo
{

// Maps locations to pages and keeps the page stack. go() replaces the stack with the pages of the matched
// route and its parents; push() adds one page on top and completes with what pop() hands back; a location
// that matches no route shows the "Page Not Found" page. A RouterView shows the stack. UI thread only.
// A top page with a LeaveGuard that holds unsaved work is not closed by pop() or go() before its guard agrees.
//
//     Router router(RouteTable{{{"/login", "login", buildLogin}},
//                              {[] { return new MainShell; }, {{"/", "dashboard", buildDashboard},
//                                                             {"/accounts", "accounts", buildAccounts,
//                                                              {{"new", "account-new", buildNewAccount},
//                                                               {":id", "account-details", buildAccount}}}}}});
//     router.go(QStringLiteral("/accounts/42"));          // stack: accounts, account-details (id = "42")
//     QVariant picked = co_await router.push(QStringLiteral("/contacts"), extra);   // in a coroutine
//     router.pop(QVariant::fromValue(contactId));          // the page that was pushed closes with a result
class Router : public QObject
{
    Q_OBJECT

public:
    // One page of the stack.
    struct Page
    {
        RouteState state;
        bool isInShell = false;
        QPointer<QWidget> widget;
        std::shared_ptr<QObject> completion; // set for pushed pages; tells the pusher the result
    };

    explicit Router(RouteTable table, QObject* parent = nullptr);
    ~Router() override;

    // Replaces the stack with the pages of the location (pages already shown for the same matched locations
    // are kept as they are).
    void go(const QString& location, const QVariant& extra = {});
    // Puts the location's page on top; completes with the value pop() gives it (invalid when it is closed
    // any other way). Callers that want no result may drop the task.
    QCoro::Task<QVariant> push(const QString& location, const QVariant& extra = {});
    // Closes the top page, handing the result to its pusher; false (and nothing happens) on the last page. A page
    // whose guard asks first closes (or stays) once the user has answered.
    bool pop(const QVariant& result = {});
    bool canPop() const { return _stack.size() > 1; }

    const QList<Page>& stack() const { return _stack; }
    RouteState currentState() const;
    const RouteTable& table() const { return _table; }

    // Where pages will be shown, asked for each page before it is built: the page is built inside it. Under a
    // style sheet a widget moved to new parents is styled again, whole, so a page built alone and moved in
    // afterwards would be styled twice. Cleared with an empty function.
    void setPageParents(std::function<QWidget*(bool isInShell)> parentOf) { _pageParentOf = std::move(parentOf); }

    // The pages a location opens, parents first; empty when no route matches. For tests and tools.
    QList<RouteState> match(const QString& location) const;

signals:
    // The stack changed: the view shows the new top page.
    void stackChanged();
    // Observers: a page was pushed; a go() replaced the top page; a pop made this page visible.
    void pushed(const RouteState& state);
    void replaced(const RouteState& state);
    void popped(const RouteState& visible);

private:
    struct Match
    {
        RouteState state;
        const Route* route;
        bool isInShell;
    };

    QList<Match> matchPages(const QString& location, const QVariant& extra) const;
    Page buildPage(const Match& match);
    // Deletes the page's widget and gives back its pusher's completion, to be completed once the stack is set.
    static QList<std::shared_ptr<QObject>> discard(Page& page);
    static void complete(const QList<std::shared_ptr<QObject>>& completions, const QVariant& result);
    // True when the top page may close now; otherwise its guard asks, and `retry` runs if the user lets it go.
    bool mayLeaveTop(std::function<void()> retry);

    RouteTable _table;
    std::function<QWidget*(bool isInShell)> _pageParentOf;
    QList<Page> _stack;
};

} // namespace ledrovo
