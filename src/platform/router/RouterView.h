#pragma once

#include "platform/router/Router.h"
#include "platform/router/RouterShell.h"

#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

// Shows a router's top page: a full-window page by itself, a shell page inside the one shell widget. Pages
// lower in the stack stay alive (hidden) with their state, so going back shows them as they were left.
//
//     auto* view = new RouterView(router, window);   // the router must outlive nothing: the view follows it
//     window->setCentralWidget(view);
class RouterView : public QWidget
{
    Q_OBJECT

public:
    explicit RouterView(Router& router, QWidget* parent = nullptr);

    // The shell widget, once a shell page was shown.
    RouterShell* shell() const { return _shell; }
    QWidget* currentPage() const;

private:
    void showStack();

    QPointer<Router> _router;
    QStackedLayout* _layout;
    QPointer<RouterShell> _shell;
};
