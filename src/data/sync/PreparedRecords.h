#pragma once

// The records of a push made ready to send: the queued payload decoded, a create completed with its row as it
// stands (the rows of the creates read ahead, a page at a time), and the request built; the next record made
// ready while the request before it is on its way.

#include "data/sync/PushLoop.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <exception>
#include <optional>
#include <string>

namespace ledrovo::pushloop
{

struct PushPass;

// A record made ready to send: its payload as queued, the body as it goes, or why it cannot go.
struct PreparedRecord
{
    // The row as read ahead (none when the member reads none, or the row is gone).
    std::optional<Json> sentRow {};
    Json stored {};
    Json body {};
    std::optional<PushRequest> request {};
    std::optional<std::string> unsendable {};
};

// The next record, made ready while the request before it is on its way (or why that failed, thrown when its
// turn comes).
struct RecordAhead
{
    qsizetype index = -1;
    PreparedRecord prepared {};
    std::exception_ptr failure {};
};

// The rows of the creates among records [from, until), being read.
struct RowsReading
{
    qsizetype from = 0;
    qsizetype until = 0;
    QCoro::Task<QHash<QString, Json>> rows;
};

// Waits for the read of the next rows to end and forgets it (and whatever it failed with): the rows it reads are not
// the ones wanted, or a member settling a conflict itself may have changed them since.
QCoro::Task<> dropNextRows(PushPass& pass);

// Makes the record at `index` ready ahead of its turn; a failure is kept for that turn.
QCoro::Task<> prepareAhead(PushPass& pass, qsizetype index);

// The record at `index` made ready: the one made while the request before it was on its way, or made now.
QCoro::Task<PreparedRecord> takePrepared(PushPass& pass, qsizetype index);

} // namespace ledrovo::pushloop
