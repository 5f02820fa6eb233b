#pragma once

#include "gui/router/FirstFrameHold.h"
#include "gui/router/Router.h"
#include "gui/router/RouterShell.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QWidget>

class QAction;
class QToolButton;

namespace ledrovo
{

// Shows a router's top page: a full-window page by itself, a shell page inside the one shell widget. Pages
// lower in the stack stay alive (hidden) with their state, so going back shows them as they were left.
//
// Every page above the first can be left the same way: the back action (Escape, Alt+Left, the mouse's back
// button, or the back button the view puts at the leading end of the page's "appBar" frame, or above the page
// when it has none) pops it. A page that brings its own "...BackButton" keeps it.
//
//     auto* view = new RouterView(router, window);   // the router must outlive nothing: the view follows it
//     window->setCentralWidget(view);
class RouterView : public QWidget
{
    Q_OBJECT

public:
    explicit RouterView(Router& router, QWidget* parent = nullptr);
    ~RouterView() override;

    // The shell widget, once a shell page was shown.
    RouterShell* shell() const { return _shell; }
    QWidget* currentPage() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStack();
    // The page shown now: the view's own, or the shell's.
    QWidget* shownPage() const;
    // A page just built and shown is drawn in a later turn of the event loop than the one that built it: the
    // window answers what came in meanwhile (a key, the pointer) between the two, and neither holds it as long as
    // both. The view keeps its last picture until then.
    void drawInNextTurn();
    // The draw turn came: the page is drawn now, or once its first frame is ready (FirstFrameHold.h).
    void _drawOnceReady();
    void _draw();
    void _stopHolding();
    // The widget a page is shown in: the shell's page host (the shell built on the first such page), or the view.
    QWidget* pageHost(bool isInShell);
    void goBack();
    // Puts the view's one back button on the page shown now, when it is wanted there (the page is not the first and
    // brings no back button of its own); hidden in the view otherwise. One button serves every page: a day of page
    // changes makes no new widget for it.
    void placeBackButton(QWidget* page, bool isWanted);

    QPointer<Router> _router;
    QStackedLayout* _layout;
    QPointer<RouterShell> _shell;
    QAction* _backAction;
    QTimer _drawTurn;
    // A page that holds its first frame, and the most it may hold it for.
    QPointer<FirstFrameHold> _hold;
    QTimer _holdLimit;
    QElapsedTimer _sincePageChanged;
    QPointer<QToolButton> _backButton;
};

} // namespace ledrovo
