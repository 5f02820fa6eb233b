#pragma once

#include "presentation/widgets/dashboard/DashboardActions.h"
#include "providers/dashboard/DashboardState.h"

#include <functional>

class QObject;
class QWidget;

namespace ledrovo
{

// The dashboard's body as the state has it: a spinner while the figures are read, the failure with a way to try
// again when they never were, else the figures, shortcuts, charts, alerts and latest entries in a scrolling page
// (two columns from the desktop width, one below).
namespace DashboardSections
{

QWidget* loading();
// Why the figures could not be read, with a "try again" button that runs `retry`, in place of the figures.
QWidget* failure(const QString& message, std::function<void()> retry);
// The sections of the figures read; `recent` is the latest-entries card. A failure after an earlier reading shows
// above the figures kept from it.
QWidget* page(const DashboardState& state, bool isDesktop, const QList<QuickAction>& actions, QWidget* recent);
// The card of a book without entries, with a button to add the first one (`addFirst`, kept alive by `context`).
QWidget* noEntriesCard(QObject* context, std::function<void()> addFirst);

} // namespace DashboardSections

} // namespace ledrovo
