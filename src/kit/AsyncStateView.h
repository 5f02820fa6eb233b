#pragma once

#include "kit/FailureWording.h"
// The place of one watched value inside a page, a card or a dialog: a progress circle centred while it loads, the
// failure's text centred when it failed, an empty state when there is nothing, and the content otherwise. The
// content keeps its widgets through every state. (PageScaffold does the same for a whole page.)
//
//     auto* place = new AsyncStateView(QStringLiteral("categories"), categoryList, emptyLabel);
//     place->setErrorPrefix(tr("فشل التحميل: "));          // "خطأ: " unless the page words it otherwise
//     if (place->show(categories, categories.hasData() && categories.value().isEmpty())) fillList(categories.value());

#include "platform/state/AsyncValue.h"

#include <QStackedWidget>

class QLabel;

namespace ledrovo
{

class AsyncStateView : public QStackedWidget
{
    Q_OBJECT

public:
    enum class State
    {
        Loading,
        Failed,
        Empty,
        Content,
    };

    // Object names: <name>StateView and <name>ErrorLabel. Without an empty widget, an empty value shows the content.
    AsyncStateView(const QString& name, QWidget* content, QWidget* empty = nullptr, QWidget* parent = nullptr);

    void setErrorPrefix(const QString& prefix) { _errorPrefix = prefix; }

    void showLoading();
    void showError(const QString& errorText);
    void showEmpty();
    void showContent();
    State state() const { return _state; }

    // Shows the value's state; answers whether the content is shown with data to fill it.
    template <typename T>
    bool show(const AsyncValue<T>& value, bool isEmpty)
    {
        if (value.isLoading())
            showLoading();
        else if (value.hasError())
            showError(FailureWording::forUser(value.error()));
        else if (isEmpty)
            showEmpty();
        else
            showContent();
        return _state == State::Content && value.hasData();
    }

private:
    void _setState(State state);

    QWidget* _loading;
    QLabel* _errorLabel;
    QWidget* _empty;
    QWidget* _content;
    QString _errorPrefix = QStringLiteral("خطأ: ");
    State _state = State::Loading;
};

} // namespace ledrovo
