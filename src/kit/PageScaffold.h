#pragma once

#include "gui/ui/Icons.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace ledrovo
{

class AppBar;

// The frame of a page: the app bar on top (title, back on the leading side, actions on the trailing side) and
// the body below it, or, instead of the body, a loading circle, an empty state or an error with a retry
// button. While busy, a veil over the body takes the clicks, so nothing is pressed twice. The body keeps its
// widgets through every state, so what the user typed survives a failed load or a busy spell.
//
//     auto* page = new PageScaffold(tr("جهات الاتصال"), this);
//     page->addAction(addButton);
//     page->setBody(table);
//     page->showLoading();   ...   page->showEmpty(IconName::People, tr("لا توجد جهات اتصال"));
class PageScaffold : public QWidget
{
    Q_OBJECT

public:
    enum class State
    {
        Content,
        Loading,
        Empty,
        Error,
    };

    explicit PageScaffold(const QString& title, QWidget* parent = nullptr);

    AppBar* appBar() const { return _appBar; }
    void setAppBarVisible(bool isVisible);
    // Takes the widget; any body set before is deleted.
    void setBody(QWidget* body);
    QWidget* body() const { return _body; }
    void addAction(QWidget* action);
    // A widget above the body (a toolbar, tabs, figures) or below it (a status bar) that stays in every state, so
    // a search that finds nothing still shows its field. Taken by the page; added in order.
    void addHeader(QWidget* header);
    void addFooter(QWidget* footer);
    // A widget beside the body, on its leading side (filters in a card next to a table), that stays in every
    // state: a filter that empties the list is still there to be changed. Taken by the page.
    void addBeside(QWidget* panel);

    State state() const { return _state; }
    void showContent();
    void showLoading();
    void showEmpty(IconName icon, const QString& text, QWidget* action = nullptr);
    // The retry button shows only with a callback.
    void showError(const QString& text, std::function<void()> retry = {});

    void setBusy(bool isBusy);
    bool isBusy() const { return _isBusy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int emptyIconPixels = 64;

    void _setState(State state);
    // The empty state's icon, drawn when it first shows: most lists are empty only until their first read answers.
    void _drawEmptyIcon();
    // The error page and the busy veil, made the first time they are needed: most pages never show them.
    void _makeErrorPage();
    void _makeBusyVeil();

    AppBar* _appBar;
    QStackedWidget* _stack;
    // The stack and what stands beside it.
    QHBoxLayout* _middle;
    QWidget* _bodyHost;
    QWidget* _body = nullptr;
    QWidget* _loadingPage;
    QWidget* _emptyPage;
    QWidget* _errorPage = nullptr;
    QWidget* _busyVeil = nullptr;
    QLabel* _emptyIconLabel;
    std::optional<IconName> _emptyIconToDraw;
    QLabel* _emptyTextLabel;
    QWidget* _emptyAction = nullptr;
    QLabel* _errorTextLabel = nullptr;
    QPushButton* _retryButton = nullptr;
    std::function<void()> _retry;
    State _state = State::Content;
    bool _isBusy = false;
};

} // namespace ledrovo
