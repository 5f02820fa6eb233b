#pragma once

// The business's book queued again whole for a server that no longer holds it (it lost the business's data, or it
// is another server), the pulls set to start from the beginning.

#include "data/database/AppDatabase.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

namespace ledrovo
{

// Queues every row of the business again for a server that no longer holds them, and has the pulls start from the
// beginning, in one database transaction: a run that stops half-way leaves the next one to send what is left and
// to pull everything. The server's new name of the business's data (`dataId`, when it gave one) is kept with them:
// the book is on its way to the data so named, and a later run need not find the loss again. The conflicts the
// run's pushes set aside because the server had no such row are taken back: their rows go again whole. Answers how
// many were.
QCoro::Task<qint64>
queueBookForServer(AppDatabase& database, QString tenantId, QString dataId, QList<QPair<QString, QString>> missing);

} // namespace ledrovo
