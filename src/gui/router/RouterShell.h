#pragma once

#include "gui/router/RouteState.h"

#include <QStackedWidget>
#include <QWidget>

namespace ledrovo
{

// The base of the shell widget that frames the shell's pages. The router view puts the pages into
// pageHost(); a subclass places pageHost() in its own layout and reacts to setLocation().
class RouterShell : public QWidget
{
    Q_OBJECT

public:
    explicit RouterShell(QWidget* parent = nullptr);

    QStackedWidget* pageHost() const { return _pageHost; }
    // Told before each page of the shell is shown.
    virtual void setLocation(const RouteState& state);

private:
    QStackedWidget* _pageHost;
};

} // namespace ledrovo
