/*
 * Mirrors the router's stack in nested stacked widgets. Each stack change first gives every page
 * its parent, the shell's page host or this view, and then raises the top page; a shell page needs
 * two switches, one inside the shell and one to the shell itself.
 */
#include "platform/router/RouterView.h"

RouterView::RouterView(Router& router, QWidget* parent)
    : QWidget(parent)
    , _router(&router)
    , _layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("routerView"));
    connect(&router, &Router::stackChanged, this, &RouterView::showStack);
    showStack();
}

QWidget* RouterView::currentPage() const
{
    if (!_router || _router->stack().isEmpty())
        return nullptr;
    return _router->stack().last().widget;
}

void RouterView::showStack()
{
    if (!_router || _router->stack().isEmpty())
        return;
    for (const Router::Page& page : _router->stack()) {
        if (!page.widget)
            continue;
        // The shell is built when the first shell page appears and then reused for later ones.
        if (page.isInShell && !_shell && _router->table().shell.builder) {
            _shell = _router->table().shell.builder();
            _layout->addWidget(_shell);
        }
        QWidget* host = page.isInShell && _shell ? static_cast<QWidget*>(_shell->pageHost()) : this;
        // Pages placed by an earlier call are skipped, so only new ones are added.
        if (page.widget->parentWidget() == host)
            continue;
        if (host == this)
            _layout->addWidget(page.widget);
        else
            _shell->pageHost()->addWidget(page.widget);
    }
    const Router::Page& top = _router->stack().last();
    if (!top.widget)
        return;
    if (top.isInShell && _shell) {
        _shell->setLocation(top.state);
        _shell->pageHost()->setCurrentWidget(top.widget);
        _layout->setCurrentWidget(_shell);
    } else {
        _layout->setCurrentWidget(top.widget);
    }
}
