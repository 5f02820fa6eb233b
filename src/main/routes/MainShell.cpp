/*
 * Frames the shell pages and ties the navigation to the router in both directions. A change of
 * location arrives in setLocation() and moves the highlight; a selected destination arrives in
 * goToDestination() and sends the router to its path. Both use the position in destinationPaths as
 * the destination's index.
 */
#include "main/routes/MainShell.h"

#include "gui/router/Router.h"
#include "kit/AdaptiveShell.h"

#include <QStringList>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// The order must match AdaptiveShell::mainDestinations(), since the two are joined by index alone.
const QStringList destinationPaths {QStringLiteral("/"),
                                    QStringLiteral("/accounts"),
                                    QStringLiteral("/transactions"),
                                    QStringLiteral("/contacts"),
                                    QStringLiteral("/products"),
                                    QStringLiteral("/reports")};

} // namespace

MainShell::MainShell(Router& router, QWidget* parent)
    : RouterShell(parent)
    , _router(&router)
    , _adaptiveShell(new AdaptiveShell(pageHost(), AdaptiveShell::mainDestinations(), this))
{
    setObjectName(QStringLiteral("mainShell"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_adaptiveShell);
    connect(_adaptiveShell, &AdaptiveShell::destinationSelected, this, &MainShell::goToDestination);
}

int MainShell::selectedIndexFor(const QString& path)
{
    // Starts at 1 because "/" is a prefix of every absolute path and would match first.
    // "/products/9" stops at index 4; "/debts" matches nothing and gives 0.
    for (int index = 1; index < destinationPaths.size(); ++index)
        if (path.startsWith(destinationPaths.at(index)))
            return index;
    return 0;
}

std::optional<QString> MainShell::destinationPath(int index)
{
    if (index < 0 || index >= destinationPaths.size())
        return std::nullopt;
    return destinationPaths.at(index);
}

void MainShell::setLocation(const RouteState& state)
{
    _adaptiveShell->setSelectedIndex(selectedIndexFor(state.path));
}

void MainShell::goToDestination(int index)
{
    const std::optional<QString> path = destinationPath(index);
    if (!path || !_router)
        return;
    // Queued: going replaces the pages, and the click may come from a page-owned widget in the future.
    QMetaObject::invokeMethod(
        this,
        [this, location = *path] {
            // Checked again because the router may be destroyed before the queued call runs; the
            // QPointer is then null.
            if (_router)
                _router->go(location);
        },
        Qt::QueuedConnection);
}

} // namespace ledrovo
