#pragma once

#include "presentation/widgets/dashboard/DashboardActions.h"

#include <functional>

namespace ledrovo
{

namespace DashboardShortcuts
{

// A callback that opens the screen at a path.
using Opener = std::function<std::function<void()>(const QString& path)>;

// The dashboard's shortcuts to the work screens, in their order: the wide layout's list names them in full with
// their keys, the narrow layout's tiles by a short word in a colour of their own.
QList<QuickAction> shortcuts(bool isDesktop, const Opener& open);

} // namespace DashboardShortcuts

} // namespace ledrovo
