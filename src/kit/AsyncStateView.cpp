/*
 * Switches a stacked widget between loading, failure, empty and content pages. The constructor
 * adds the pages once, and each show method then goes through _setState, which records the state
 * and raises the matching page.
 */
#include "kit/AsyncStateView.h"

#include "gui/ui/CircularProgressIndicator.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

AsyncStateView::AsyncStateView(const QString& name, QWidget* content, QWidget* empty, QWidget* parent)
    : QStackedWidget(parent)
    , _loading(new QWidget)
    , _errorLabel(new QLabel)
    , _empty(empty)
    , _content(content)
{
    setObjectName(name + QStringLiteral("StateView"));
    auto* loadingLayout = new QVBoxLayout(_loading);
    loadingLayout->addWidget(new CircularProgressIndicator, 0, Qt::AlignCenter);
    _errorLabel->setObjectName(name + QStringLiteral("ErrorLabel"));
    _errorLabel->setAlignment(Qt::AlignCenter);
    _errorLabel->setWordWrap(true);
    // addWidget makes the stack the parent of each page, so the content and empty widgets handed
    // in belong to this view from here on.
    addWidget(_loading);
    addWidget(_errorLabel);
    if (_empty)
        addWidget(_empty);
    addWidget(_content);
    _setState(State::Loading);
}

void AsyncStateView::showLoading()
{
    _setState(State::Loading);
}

void AsyncStateView::showError(const QString& errorText)
{
    // The prefix is joined at this moment; a prefix set later shows only with the next error.
    _errorLabel->setText(_errorPrefix + errorText);
    _setState(State::Failed);
}

void AsyncStateView::showEmpty()
{
    // Without an empty widget the state becomes Content, so _setState never reaches the Empty case
    // with a null page.
    _setState(_empty ? State::Empty : State::Content);
}

void AsyncStateView::showContent()
{
    _setState(State::Content);
}

void AsyncStateView::_setState(State state)
{
    _state = state;
    switch (state) {
    case State::Loading:
        setCurrentWidget(_loading);
        break;
    case State::Failed:
        setCurrentWidget(_errorLabel);
        break;
    case State::Empty:
        setCurrentWidget(_empty);
        break;
    case State::Content:
        setCurrentWidget(_content);
        break;
    }
}

} // namespace ledrovo
