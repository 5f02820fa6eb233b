/*
 * Creates the stacked widget that hosts the pages; setLocation() does nothing unless a subclass
 * overrides it.
 */
#include "gui/router/RouterShell.h"

namespace ledrovo
{

RouterShell::RouterShell(QWidget* parent)
    : QWidget(parent)
    , _pageHost(new QStackedWidget(this))
{
    _pageHost->setObjectName(QStringLiteral("shellPageHost"));
}

void RouterShell::setLocation(const RouteState&) { }

} // namespace ledrovo
