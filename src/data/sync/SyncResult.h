#pragma once

#include <QString>

namespace ledrovo
{

// The outcome of one sync run; failures inside a run end up here rather than as exceptions.
struct SyncResult
{
    bool success = false;
    QString message {};
    // The tenant's changes still waiting for the server after the run.
    qint64 waitingCount = 0;
    // The tenant's changes the server refused in the run, kept aside as conflicts.
    qint64 refusedCount = 0;
};

} // namespace ledrovo
