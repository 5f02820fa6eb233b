#pragma once

#include "gui/router/RouteState.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace ledrovo
{

class RouterShell;

// One entry of a route table: a path pattern ("/accounts", ":id", "edit"), a name and the page it builds.
// Children take paths relative to their parent; siblings are tried in declaration order, so declare "new"
// before ":id". The builder makes the page a child of `parent` (the widget it will be shown in, or none).
struct Route
{
    using Builder = std::function<QWidget*(const RouteState&, QWidget* parent)>;

    QString path;
    QString name;
    Builder builder;
    QList<Route> routes = {};
};

// The one shell: pages of its routes are shown inside the shell widget (which it builds once), so the frame
// around them stays while the user moves between them.
struct ShellRoute
{
    std::function<RouterShell*()> builder;
    QList<Route> routes;
};

// The whole table: full-window routes first, then the shell's routes.
struct RouteTable
{
    QList<Route> routes;
    ShellRoute shell;
};

} // namespace ledrovo
