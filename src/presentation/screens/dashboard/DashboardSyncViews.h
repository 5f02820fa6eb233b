#pragma once

#include "data/sync/SyncStatus.h"
#include "platform/state/AsyncValue.h"

#include <functional>

class QLabel;
class QObject;
class QWidget;

namespace ledrovo
{

// The dashboard's views of the sync state: the narrow layout's indicator and the sheet it opens, the wide layout's
// toolbar status and its status-bar word. Each is built from the state as it stands and is built again on a change.
namespace DashboardSyncViews
{

// A label in the small body style, named for the tests.
QLabel* smallText(const QString& text, const QString& objectName);
// The icon button of the narrow layout: a spinner while the state is read, the error icon when it cannot be, else
// the state's icon with a dot for what waits; a click runs `showSheet` (kept alive by `context`).
QWidget* indicator(const AsyncValue<SyncStatus>& status, QObject* context, std::function<void()> showSheet);
// What the indicator's sheet holds: the state, the counts, the last run and a "sync now" button that runs
// `syncNow` (kept alive by `context`) and closes the sheet.
QWidget* sheetContent(const SyncStatus& sync, QObject* context, std::function<void()> syncNow);
// The icon and word in the wide layout's toolbar.
QWidget* toolbarStatus(const AsyncValue<SyncStatus>& status);
// The word in the wide layout's status bar.
QWidget* statusBarWord(const AsyncValue<SyncStatus>& status);

} // namespace DashboardSyncViews

} // namespace ledrovo
