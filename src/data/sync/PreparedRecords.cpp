#include "data/sync/PreparedRecords.h"

#include "data/sync/PushAnswers.h"
#include "data/sync/PushPass.h"

#include <utility>

namespace ledrovo::pushloop
{

namespace
{

Json decodePayload(const PendingSync& record)
{
    Json payload = Json::parse(record.payload.toStdString(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object())
        throw UnsendableRecord("The queued payload is not a JSON object");
    return payload;
}

// The ids of the rows of records [from, to), which the loop reads ahead: a create is completed with its row, and
// every sent row is marked synced only while it is still the row that was read.
QStringList rowIds(const QList<PendingSync>& records, qsizetype from, qsizetype to)
{
    QStringList ids;
    for (qsizetype index = from; index < to; ++index) {
        if (!ids.contains(records.at(index).entityId))
            ids.append(records.at(index).entityId);
    }
    return ids;
}

std::optional<Json> rowAhead(const QHash<QString, Json>& rowsAhead, const QString& id)
{
    const auto found = rowsAhead.constFind(id);
    return found != rowsAhead.cend() ? std::optional<Json>(*found) : std::nullopt;
}

} // namespace

QCoro::Task<> dropNextRows(PushPass& pass)
{
    if (!pass.nextRows)
        co_return;
    RowsReading reading = std::move(*pass.nextRows);
    pass.nextRows.reset();
    try {
        co_await std::move(reading.rows);
    } catch (...) {
    }
}

namespace
{

// Reads the rows of the creates ahead of `index` when the last read does not reach it: the ones read while the
// last were used when they start there, or read now. Then starts reading those that follow.
QCoro::Task<> readRowsAhead(PushPass& pass, qsizetype index)
{
    if (!pass.member.readRows || index < pass.aheadUntil)
        co_return;
    if (pass.nextRows && pass.nextRows->from == index) {
        RowsReading reading = std::move(*pass.nextRows);
        pass.nextRows.reset();
        pass.aheadUntil = reading.until;
        pass.rowsAhead = co_await std::move(reading.rows);
    } else {
        co_await dropNextRows(pass);
        pass.aheadUntil = std::min(pass.records.size(), index + pushRowsAhead);
        QStringList ids = rowIds(pass.records, index, pass.aheadUntil);
        pass.rowsAhead = co_await pass.member.readRows(std::move(ids));
    }
    if (pass.aheadUntil < pass.records.size()) {
        const qsizetype from = pass.aheadUntil;
        const qsizetype until = std::min(pass.records.size(), from + pushRowsAhead);
        pass.nextRows.emplace(RowsReading {from, until, pass.member.readRows(rowIds(pass.records, from, until))});
    }
}

// The queued payload as the member sends it. A create without an id would make the server name the row itself,
// and the row would come back as a second one: it travels under the id it has here.
void decodeRecord(const PushMember& member, const PendingSync& record, PreparedRecord& prepared)
{
    try {
        prepared.stored = decodePayload(record);
        Json payload = prepared.stored;
        if (member.changePayload)
            member.changePayload(payload);
        if (record.operation == createOperation && !payload.contains("id"))
            payload["id"] = toUtf8(record.entityId);
        prepared.body = std::move(payload);
    } catch (const UnsendableRecord& error) {
        prepared.unsendable = error.what();
    }
}

// A create carries the row as it stands where the queued payload names nothing (or, for a member that sends the
// row as it stands, over it), and each of its lines the columns its queued copy lacks.
QCoro::Task<> completeCreate(const PushPass& pass, const PendingSync& record, Json& body)
{
    const PushMember& member = pass.member;
    const QString rowId = record.entityId;
    if (member.readRow) {
        std::optional<Json> row;
        if (member.readRows)
            row = rowAhead(pass.rowsAhead, rowId);
        else
            row = co_await member.readRow(rowId);
        if (row) {
            for (const QString& column : member.notCompleted)
                row->erase(toUtf8(column));
            if (member.sendsRowAsItStands) {
                if (member.changePayload)
                    member.changePayload(*row);
                for (const auto& [key, value] : row->items())
                    body[key] = value;
            }
            wire::completeWith(body, *row);
            if (member.changePayload)
                member.changePayload(body);
        }
    }
    if (member.readChildren) {
        const QList<Json> children = co_await member.readChildren(rowId);
        const auto sent = body.find(member.childrenKey);
        if (sent != body.end() && sent->is_array() && qsizetype(sent->size()) == children.size()) {
            for (qsizetype lineIndex = 0; lineIndex < children.size(); ++lineIndex) {
                Json& line = (*sent)[std::size_t(lineIndex)];
                if (line.is_object())
                    wire::completeWith(line, children.at(lineIndex));
            }
        }
    }
}

// The record decoded, completed and turned into its request (none when its operation sends nothing).
QCoro::Task<PreparedRecord> prepareRecord(PushPass& pass, qsizetype index)
{
    co_await readRowsAhead(pass, index);
    const PendingSync& record = pass.records.at(index);
    PreparedRecord prepared;
    if (pass.member.readRows)
        prepared.sentRow = rowAhead(pass.rowsAhead, record.entityId);
    decodeRecord(pass.member, record, prepared);
    if (!prepared.unsendable && record.operation == createOperation)
        co_await completeCreate(pass, record, prepared.body);
    if (!prepared.unsendable) {
        try {
            prepared.request = pass.member.requestFor(record, prepared.body);
        } catch (const UnsendableRecord& error) {
            prepared.unsendable = error.what();
        }
    }
    co_return prepared;
}

} // namespace

QCoro::Task<> prepareAhead(PushPass& pass, qsizetype index)
{
    if (index >= pass.records.size())
        co_return;
    RecordAhead ahead {index};
    try {
        ahead.prepared = co_await prepareRecord(pass, index);
    } catch (...) {
        ahead.failure = std::current_exception();
    }
    pass.recordAhead = std::move(ahead);
}

QCoro::Task<PreparedRecord> takePrepared(PushPass& pass, qsizetype index)
{
    std::optional<RecordAhead> ahead = std::exchange(pass.recordAhead, std::nullopt);
    if (!ahead || ahead->index != index)
        co_return co_await prepareRecord(pass, index);
    if (ahead->failure)
        std::rethrow_exception(ahead->failure);
    co_return std::move(ahead->prepared);
}

} // namespace ledrovo::pushloop
