/*
 * Follows the router's stack: each change puts new page widgets into their host, moves the shared
 * back button and makes the top page current. Painting is switched off when the shown page changes
 * and comes back from a zero timer, or later when the page's hold is released or its time runs
 * out. The back action, the button and the mouse's back button all end in goBack(). The router
 * also calls into the view for page parents, from construction until the view is destroyed.
 */
#include "gui/router/RouterView.h"

#include "gui/ui/Icons.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace ledrovo
{

namespace
{

const char* const backButtonName = "routerBackButton";

} // namespace

RouterView::RouterView(Router& router, QWidget* parent)
    : QWidget(parent)
    , _router(&router)
    , _layout(new QStackedLayout(this))
    , _backAction(new QAction(QStringLiteral("رجوع"), this))
{
    setObjectName(QStringLiteral("routerView"));
    _backAction->setObjectName(QStringLiteral("routerBackAction"));
    _backAction->setShortcuts(
        {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)});
    // Only while the keyboard is in the routed pages: a sheet or a dialog over them keeps its own Escape.
    _backAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(_backAction);
    connect(_backAction, &QAction::triggered, this, &RouterView::goBack);
    // The mouse's back button reaches whichever widget is under the pointer; the view hears it on the way.
    QCoreApplication::instance()->installEventFilter(this);
    _drawTurn.setSingleShot(true);
    // A zero interval fires in a later turn of the event loop, not inside the call that changed
    // the page.
    _drawTurn.setInterval(0);
    connect(&_drawTurn, &QTimer::timeout, this, &RouterView::_drawOnceReady);
    _holdLimit.setSingleShot(true);
    _holdLimit.setTimerType(Qt::PreciseTimer);
    connect(&_holdLimit, &QTimer::timeout, this, &RouterView::_draw);
    router.setPageParents([this](bool isInShell) { return pageHost(isInShell); });
    connect(&router, &Router::stackChanged, this, &RouterView::showStack);
    // The router may already have a stack, whose change signal went out before the view was
    // connected.
    showStack();
}

RouterView::~RouterView()
{
    // The callback captures this view, so a router that outlives it must not keep it.
    if (_router)
        _router->setPageParents({});
    QCoreApplication::instance()->removeEventFilter(this);
}

bool RouterView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::BackButton)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // isAncestorOf() stops at window borders, so a press in a dialog opened from a page is left to
    // that dialog.
    if (widget != this && !isAncestorOf(widget))
        return false;
    goBack();
    // The press is consumed even on the first page, where goBack() does nothing.
    return true;
}

void RouterView::goBack()
{
    if (_router && _router->canPop())
        _router->pop();
}

void RouterView::placeBackButton(QWidget* page, bool isWanted)
{
    QToolButton* button = _backButton;
    // Takes the button back into the view, out of the layout it was in, so it does not stay on a
    // page that may be deleted.
    const auto parkButton = [this, button] {
        if (!button)
            return;
        button->hide();
        if (button->parentWidget() == this)
            return;
        if (QLayout* layout = button->parentWidget()->layout())
            layout->removeWidget(button);
        button->setParent(this);
    };
    if (!isWanted) {
        parkButton();
        return;
    }
    const QList<QAbstractButton*> buttons = page->findChildren<QAbstractButton*>();
    // The shared button is left out of the search because its own name ends in "BackButton" too;
    // counted, it would make the page look as if it had one.
    const bool hasOwnBackButton = std::any_of(buttons.cbegin(), buttons.cend(), [button](const QAbstractButton* own) {
        return own != button && own->objectName().endsWith(QLatin1String("BackButton"));
    });
    if (hasOwnBackButton) {
        parkButton();
        return;
    }
    // At the leading end of the page's title bar (the phone app bar or the desktop toolbar shown now); above the
    // page when it has none.
    QFrame* appBar = nullptr;
    // The page may still be hidden at this point, so the test is whether the frame would show once
    // the page does.
    for (QFrame* frame : page->findChildren<QFrame*>()) {
        const QString name = frame->objectName();
        if ((name == QLatin1String("appBar") || name == QLatin1String("desktopToolbarBar"))
            && frame->isVisibleTo(page)) {
            appBar = frame;
            break;
        }
    }
    // Only a box layout can take the button at index 0; a bar with another layout falls back to
    // the page's own.
    auto* barLayout = appBar ? qobject_cast<QBoxLayout*>(appBar->layout()) : nullptr;
    auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout());
    if (!barLayout && !pageLayout) {
        parkButton();
        return;
    }
    QWidget* host = barLayout ? static_cast<QWidget*>(appBar) : page;
    // Already in place: leaving the parent alone avoids styling the button again.
    if (button && button->parentWidget() == host) {
        button->show();
        return;
    }
    // Straight from the page it was on to this one: the button changes its parent once per page change.
    if (button && button->parentWidget() != this) {
        if (QLayout* layout = button->parentWidget()->layout())
            layout->removeWidget(button);
    }
    // Style sheet colours reach the palette on polishing, and the icon below is drawn in the
    // host's text colour.
    host->ensurePolished();
    // Also reached when the earlier button was deleted together with its page: the guarded pointer
    // is null then.
    if (!button) {
        button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(backButtonName));
        // A page that builds its bar anew for another width carries the button over to the new bar.
        button->setProperty("leadingBarItem", true);
        button->setAutoRaise(true);
        button->setToolTip(_backAction->text());
        connect(button, &QToolButton::clicked, this, &RouterView::goBack);
        _backButton = button;
    }
    button->setIcon(Icons::icon(IconName::ArrowBack, IconStyle::Outlined, host->palette().color(QPalette::WindowText)));
    if (barLayout)
        barLayout->insertWidget(0, button);
    else
        pageLayout->insertWidget(0, button, 0, Qt::AlignLeading);
    button->show();
}

QWidget* RouterView::currentPage() const
{
    if (!_router || _router->stack().isEmpty())
        return nullptr;
    return _router->stack().last().widget;
}

QWidget* RouterView::shownPage() const
{
    QWidget* shown = _layout->currentWidget();
    return shown && shown == _shell ? _shell->pageHost()->currentWidget() : shown;
}

void RouterView::drawInNextTurn()
{
    // A hidden view has no picture to keep. A second change before the timer fires shares the turn
    // already waiting.
    if (!isVisible() || _drawTurn.isActive())
        return;
    // A hold of the page shown before must not switch painting on for this one.
    _stopHolding();
    setUpdatesEnabled(false);
    // Started now, so time spent waiting for the turn counts against the hold.
    _sincePageChanged.start();
    _drawTurn.start();
}

void RouterView::_drawOnceReady()
{
    FirstFrameHold* hold = FirstFrameHold::heldBy(shownPage());
    // If the turn comes 20 ms after the change, 30 ms of the 50 are left; from 50 ms on the page
    // is drawn at once.
    const qint64 leftMs = FirstFrameHold::maxHoldMs - _sincePageChanged.elapsed();
    if (!hold || leftMs <= 0) {
        _draw();
        return;
    }
    _hold = hold;
    connect(hold, &FirstFrameHold::released, this, &RouterView::_draw);
    _holdLimit.start(static_cast<int>(leftMs));
}

void RouterView::_draw()
{
    // Release and time limit both lead here; whichever comes first cancels the other.
    _stopHolding();
    setUpdatesEnabled(true);
}

void RouterView::_stopHolding()
{
    _holdLimit.stop();
    if (_hold)
        disconnect(_hold, nullptr, this, nullptr);
    _hold = nullptr;
}

// Runs from the router before a page is built and again from showStack(); the first shell page
// creates the shell. Without a shell builder such pages go straight into the view.
QWidget* RouterView::pageHost(bool isInShell)
{
    if (isInShell && !_shell && _router && _router->table().shell.builder) {
        _shell = _router->table().shell.builder();
        _layout->addWidget(_shell);
    }
    return isInShell && _shell ? static_cast<QWidget*>(_shell->pageHost()) : this;
}

void RouterView::showStack()
{
    if (!_router || _router->stack().isEmpty())
        return;
    for (const Router::Page& page : _router->stack()) {
        if (!page.widget)
            continue;
        QWidget* host = pageHost(page.isInShell);
        if (host == this) {
            if (_layout->indexOf(page.widget) < 0)
                _layout->addWidget(page.widget);
        } else if (_shell->pageHost()->indexOf(page.widget) < 0) {
            _shell->pageHost()->addWidget(page.widget);
        }
    }
    _backAction->setEnabled(_router->canPop());
    const Router::Page& top = _router->stack().last();
    // Done before the page becomes current, so it appears with its button in place. A null page is
    // never wanted, which only parks the button.
    placeBackButton(top.widget, top.widget && _router->stack().size() > 1);
    if (!top.widget)
        return;
    // Must come before the switch below, after which the top page is the shown one and no change
    // could be seen.
    if (top.widget != shownPage())
        drawInNextTurn();
    if (top.isInShell && _shell) {
        _shell->setLocation(top.state);
        // The page is set inside the shell first, so the shell does not come up with its previous
        // page.
        _shell->pageHost()->setCurrentWidget(top.widget);
        _layout->setCurrentWidget(_shell);
    } else {
        _layout->setCurrentWidget(top.widget);
    }
    // The back keys work only while the keyboard is in the view: when the page that had it went, the view
    // takes it.
    const QWidget* focused = window()->focusWidget();
    if (isVisible() && (!focused || !focused->isVisible()))
        setFocus(Qt::OtherFocusReason);
}

} // namespace ledrovo
