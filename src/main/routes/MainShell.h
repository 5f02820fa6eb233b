#pragma once

#include "gui/router/RouterShell.h"

#include <QPointer>

#include <optional>

namespace ledrovo
{

class AdaptiveShell;
class Router;

// The frame around every page of the shell route: the adaptive shell (sidebar, rail or bottom bar) with the
// destination that matches the current location highlighted. The highlight is computed from the location on
// every change, so back, go and push keep it right.
class MainShell : public RouterShell
{
    Q_OBJECT

public:
    explicit MainShell(Router& router, QWidget* parent = nullptr);

    // 1 for "/accounts…", 2 "/transactions…", 3 "/contacts…", 4 "/products…", 5 "/reports…", else 0.
    static int selectedIndexFor(const QString& path);
    // The list path of a destination; none for an index outside 0 to 5.
    static std::optional<QString> destinationPath(int index);

    void setLocation(const RouteState& state) override;
    AdaptiveShell* adaptiveShell() const { return _adaptiveShell; }

private:
    void goToDestination(int index);

    QPointer<Router> _router;
    AdaptiveShell* _adaptiveShell;
};

} // namespace ledrovo
