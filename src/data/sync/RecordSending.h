#pragma once

// The request of a record made ready, sent while the next record is made ready; a create the server refuses as
// one it may hold already goes again as an update, for members that allow it.

#include "data/sync/PushPass.h"

#include <QCoro/QCoroTask>

namespace ledrovo::pushloop
{

// What the server made of a record: its answer or its failure, and the operation it answered (a create the
// server already held goes again as an update).
struct SentRecord
{
    PendingSync answered {};
    // Where the answered request went.
    QString path {};
    HttpResponse response {};
    std::optional<HttpException> failure {};
};

// Sends the record's request, and makes the next record ready while it is on its way (whatever the answer, the
// next record's turn comes after it). A create refused with 409 by a member that allows it goes again as an update
// that names none of the row's values: the row's changes here travel in records of their own (an edit's fields, a
// stock count's change), and the row as it stands would put back what other installations changed since. The
// update only tells whether the server holds the row; a 409 that carries the server's copy already tells.
QCoro::Task<SentRecord> sendRecord(PushPass& pass, qsizetype index, PreparedRecord& prepared);

} // namespace ledrovo::pushloop
