#include "kit/PageScaffold.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/AppBar.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>

namespace ledrovo
{

namespace
{

using Spacing = ThemeData::Spacing;

// A page of the stack with its content centred.
QWidget* centredPage(const QString& objectName, const QList<QWidget*>& content, QWidget* parent)
{
    auto* page = new QFrame(parent);
    page->setObjectName(objectName);
    page->setProperty("emptyState", true);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(Spacing::medium);
    column->addStretch(1);
    for (QWidget* widget : content) {
        // A wrapped text takes the page's width and centres its own lines: aligned in the column it would be
        // squeezed to a guessed width and cut to a line and a half.
        const auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->wordWrap())
            column->addWidget(widget);
        else
            column->addWidget(widget, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    Tones::setGround(page, QStringLiteral("emptyState"));
    return page;
}

} // namespace

PageScaffold::PageScaffold(const QString& title, QWidget* parent)
    : QWidget(parent)
    , _appBar(new AppBar(title, this))
    , _stack(new QStackedWidget(this))
    , _middle(new QHBoxLayout)
    , _bodyHost(new QWidget(_stack))
    , _emptyIconLabel(new QLabel)
    , _emptyTextLabel(new QLabel)
{
    setObjectName(QStringLiteral("pageScaffold"));
    _stack->setObjectName(QStringLiteral("pageStateStack"));
    // The body and the veil share one cell, the veil on top.
    auto* bodyLayout = new QGridLayout(_bodyHost);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    auto* spinner = new CircularProgressIndicator;
    spinner->setObjectName(QStringLiteral("pageLoadingIndicator"));
    _emptyIconLabel->setObjectName(QStringLiteral("pageEmptyIconLabel"));
    // The icon's size whether it is drawn yet or not, so that drawing it moves nothing.
    _emptyIconLabel->setFixedSize(emptyIconPixels, emptyIconPixels);
    // The label's Show event is the sign that the empty page has really come up; eventFilter()
    // draws the icon then.
    _emptyIconLabel->installEventFilter(this);
    _emptyTextLabel->setObjectName(QStringLiteral("pageEmptyLabel"));
    _emptyTextLabel->setAlignment(Qt::AlignCenter);
    _emptyTextLabel->setWordWrap(true);
    // The first page added is the one the stack starts on, which matches the initial
    // State::Content. The empty page must stay third, since showEmpty() finds it by index 2.
    _stack->addWidget(_bodyHost);
    _loadingPage = centredPage(QStringLiteral("pageLoadingState"), {spinner}, _stack);
    _stack->addWidget(_loadingPage);
    _emptyPage = centredPage(QStringLiteral("pageEmptyState"), {_emptyIconLabel, _emptyTextLabel}, _stack);
    _stack->addWidget(_emptyPage);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_appBar);
    _middle->setContentsMargins(0, 0, 0, 0);
    _middle->setSpacing(0);
    _middle->addWidget(_stack, 1);
    column->addLayout(_middle, 1);
}

void PageScaffold::setAppBarVisible(bool isVisible)
{
    _appBar->setVisible(isVisible);
}

void PageScaffold::setBody(QWidget* body)
{
    delete _body;
    _body = body;
    static_cast<QGridLayout*>(_bodyHost->layout())->addWidget(body, 0, 0);
    // A body added after the veil would be stacked above it and take the clicks the veil is there
    // to stop.
    if (_busyVeil)
        _busyVeil->raise();
}

void PageScaffold::addAction(QWidget* action)
{
    _appBar->addAction(action);
}

void PageScaffold::addHeader(QWidget* header)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Inserting just before _middle keeps headers in the order they were added: with the app bar
    // at 0 and _middle at 1, the first header takes 1 and pushes _middle to 2, where the second
    // header then goes.
    column->insertWidget(column->indexOf(_middle), header);
}

void PageScaffold::addFooter(QWidget* footer)
{
    layout()->addWidget(footer);
}

void PageScaffold::addBeside(QWidget* panel)
{
    // Each new panel goes in front of those added earlier; the stack stays last.
    _middle->insertWidget(0, panel);
}

void PageScaffold::showContent()
{
    _setState(State::Content);
}

void PageScaffold::showLoading()
{
    _setState(State::Loading);
}

void PageScaffold::showEmpty(IconName icon, const QString& text, QWidget* action)
{
    _emptyIconToDraw = icon;
    // A label already on screen gets no new Show event, so its icon is drawn at once; otherwise
    // the choice waits in _emptyIconToDraw.
    if (_emptyIconLabel->isVisible())
        _drawEmptyIcon();
    _emptyTextLabel->setText(text);
    // The page owns the action: a different one, or null, deletes the old, while the same pointer
    // passed again is left in place.
    if (_emptyAction != action) {
        delete _emptyAction;
        _emptyAction = action;
        // The column holds a stretch at 0, the icon at 1, the text at 2 and the closing stretch at
        // 3, so inserting at 3 puts the action under the text and moves that stretch to 4.
        if (action)
            static_cast<QVBoxLayout*>(_stack->widget(2)->layout())->insertWidget(3, action, 0, Qt::AlignHCenter);
    }
    _setState(State::Empty);
}

bool PageScaffold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _emptyIconLabel && event->type() == QEvent::Show)
        _drawEmptyIcon();
    return QWidget::eventFilter(watched, event);
}

void PageScaffold::_drawEmptyIcon()
{
    // Nothing waiting means the current icon is already drawn, so showing the page again does no
    // work.
    if (!_emptyIconToDraw)
        return;
    _emptyIconLabel->setPixmap(Icons::icon(*_emptyIconToDraw, IconStyle::Outlined, AppTheme::current().onSurfaceVariant)
                                   .pixmap(emptyIconPixels, emptyIconPixels));
    _emptyIconToDraw.reset();
}

void PageScaffold::showError(const QString& text, std::function<void()> retry)
{
    // This comes first: until it has run, the label, the button and the page _setState() would
    // pick are all null.
    _makeErrorPage();
    _errorTextLabel->setText(text);
    _retry = std::move(retry);
    _retryButton->setVisible(static_cast<bool>(_retry));
    _setState(State::Error);
}

void PageScaffold::setBusy(bool isBusy)
{
    _isBusy = isBusy;
    // With no veil made yet there is nothing to hide, so a page that was never busy does not build
    // one.
    if (!isBusy && !_busyVeil)
        return;
    _makeBusyVeil();
    _busyVeil->setVisible(isBusy);
    _busyVeil->raise();
}

void PageScaffold::_setState(State state)
{
    _state = state;
    // In the order of the states.
    const std::array<QWidget*, 4> pages {_bodyHost, _loadingPage, _emptyPage, _errorPage};
    // The state's value is the index: State::Empty is 2 and picks _emptyPage.
    _stack->setCurrentWidget(pages.at(static_cast<std::size_t>(state)));
}

void PageScaffold::_makeErrorPage()
{
    if (_errorPage)
        return;
    _errorTextLabel = new QLabel;
    _errorTextLabel->setObjectName(QStringLiteral("pageErrorLabel"));
    _errorTextLabel->setAlignment(Qt::AlignCenter);
    _errorTextLabel->setWordWrap(true);
    Tones::apply(_errorTextLabel, Tone::Danger);
    _retryButton = new QPushButton(tr("إعادة المحاولة"));
    _retryButton->setObjectName(QStringLiteral("pageRetryButton"));
    _retryButton->setProperty("variant", QStringLiteral("outlined"));
    // _retry is read at the click, not captured, so a later showError() replaces the callback
    // without a new connection.
    connect(_retryButton, &QPushButton::clicked, this, [this] {
        if (_retry)
            _retry();
    });
    _errorPage = centredPage(QStringLiteral("pageErrorState"), {_errorTextLabel, _retryButton}, _stack);
    _stack->addWidget(_errorPage);
}

void PageScaffold::_makeBusyVeil()
{
    if (_busyVeil)
        return;
    // As a child of the body host the veil covers the body alone; the app bar, headers and footers
    // stay usable while busy.
    _busyVeil = new QFrame(_bodyHost);
    _busyVeil->setObjectName(QStringLiteral("pageBusyVeil"));
    _busyVeil->setProperty("pageState", QStringLiteral("busy"));
    auto* veilLayout = new QVBoxLayout(_busyVeil);
    veilLayout->addWidget(new CircularProgressIndicator(_busyVeil), 0, Qt::AlignCenter);
    _busyVeil->hide();
    static_cast<QGridLayout*>(_bodyHost->layout())->addWidget(_busyVeil, 0, 0);
}

} // namespace ledrovo
