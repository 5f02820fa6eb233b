#pragma once

// What a sync run tells the user: the result of a run that did not finish, the failure that escaped its steps
// mapped to the sentence and kind the screens show, and the records an answer of the server kept waiting.

#include "data/sync/SyncResult.h"
#include "data/sync/SyncRun.h"

#include <QString>
#include <QStringList>

#include <exception>

namespace ledrovo::syncresults
{

// A run's message is shown on screens: whatever it quotes, it stays short.
SyncResult failure(SyncFailure kind, const QString& message, const QString& detail = {});

// "N changes waiting", as a run's message counts them.
QString waitingText(qint64 count);

// What a failure that escaped the run's steps tells the user.
SyncResult failureResult(const std::exception_ptr& error);

// The records an answer of the server kept waiting in the run, as the sync screen names them.
QStringList waitingNotesOf(const SyncRun& run);

} // namespace ledrovo::syncresults
