#pragma once

// How the rows of one synced table travel, in one description: its entity type and server path, its
// conflict set, how its push body is made and how a server object becomes its upsert. Everything follows
// from the table's declaration where the names follow the convention (WireRow.h: each column under its SQL
// name, values in their wire form, the bookkeeping kept apart); the members of SyncedTable are the
// exceptions, written beside each other (SyncedTables.h).
//
//     const SyncedTable<Contact>& contacts = syncedtables::contacts();
//     PushMember member = pushMemberOf(database, contacts);         // the push loop's member (SyncedTablePush.h)
//     ServerRow<Contact> server = wire::readServerRow(contacts, serverObject); // to upsert (ServerRowReading.h)

#include "data/database/AppDatabase.h"
#include "data/sync/PulledMoney.h"
#include "data/sync/PushLoop.h"
#include "data/sync/RowReaders.h"
#include "data/sync/ServerJson.h"
#include "data/sync/VersionedUpsert.h"
#include "data/sync/WireRow.h"
#include "platform/services/Clock.h"

#include <QPair>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace ledrovo
{

namespace pagedecimals
{
class Lookup;
}

// A column that travels under a key of another name.
struct WireName
{
    QString column {};
    std::string key {};
    // True: the push sends the column under `key`. Either way a pull reads `key` when the server's object
    // gives the column no value under its own name.
    bool sent = true;
    // True: only the queued payloads name the column under `key`; a create completed with the row carries
    // the row's value under the column's own name besides.
    bool queuedOnly = false;
};

// A row of another table that a server row names by one of its columns (a debt's contact): the upsert
// refuses a server row that names one this book holds for another business. Names of the program's own.
struct WireReference
{
    QString column {};
    QString table {};
    QString what {};
};

// The row a child row belongs to (a payment's debt): a pulled child is written only under a parent of this
// business, takes its tenant from it, and waits in the book while its parent has not arrived (WaitingRows.h).
struct WireParent
{
    QString column {};
    QString table {};
    // The parent as a refusal names it ("payment's debt").
    QString what {};
    // What the sync screen says of a child waiting for its parent, in Arabic.
    QString waitingNote {};
};

template <typename R>
struct SyncedTable;

// The child lines a row's push body carries under `key` (an invoice's lines), read in their order: each
// line sent carries the columns its queued copy lacks, its id first of all. A pulled row brings its lines
// under the same key; they are written under it (childLinesOf).
struct ChildLines
{
    std::string key = "lines";
    // The lines' table (an SQL name of the program's own).
    QString table {};
    QString parentColumn {};
    QString orderColumn {};
    std::function<ChildrenReader(AppDatabase& database)> reader {};
    // The lines of a server object, read under the parent's id; none when the description pulls no lines.
    std::function<std::shared_ptr<const PulledLines>(const Json& object, const QString& parentId)> readPulled {};
};

template <typename R>
struct SyncedTable
{
    QString entityType {};
    // Where creates go; updates and deletes add the id (PushLoop.h, standardRequest).
    QString basePath {};
    QList<int> conflictStatuses {409};
    QList<HttpFailureKind> stopKinds {HttpFailureKind::ConnectionError, HttpFailureKind::ConnectionTimeout};
    // Requests other than the standard ones (standardRequest in PushLoop.h), given the base path; none when
    // the operation sends nothing. May throw UnsendableRecord.
    std::function<std::optional<PushRequest>(const QString& basePath, const PendingSync& record, const Json& payload)>
        request {};
    // A create sends the row as it stands and, refused with 409 without the server's copy, follows as an update
    // naming no value, which tells whether the server holds the row: the rows a run queues again while they are
    // unsynced (PushMember).
    bool requeued = false;

    // ---- The push body: the queued payload, a create completed with the row as it stands ----
    QList<WireName> wireNames {};
    // Columns the server keeps no copy of: never sent.
    QStringList notSent {};
    // Rewrites the rows a create reads before they are sent (an item's count to the one the server last had).
    RowsRewriter sentRows {};
    // Columns a create does not take from the row (PushMember::notCompleted).
    QStringList notCompleted {};
    // Columns a server may answer a create with its own defaults for (PushMember::reassertedColumns).
    QStringList reasserted {};
    // Values the server knows under other words, changed in the body as it is sent.
    std::function<void(Json& body)> encode {};
    std::optional<ChildLines> children {};
    // Columns a queued create leaves out (queuedCreate): the server takes them from the request or sets
    // them itself. The tenant is never queued: the request's header names it.
    QStringList notQueued {};
    // Columns a queued update leaves out although the local write changes them (queuedUpdate).
    QStringList notEdited {};
    // The operations queued after a row's create when the book sends its rows to a server that lost them (an
    // entry's posting), in their order.
    std::function<QStringList(const R& row)> resentAfterCreate {};

    // ---- The upsert: a server object as a row of this table ----
    // Values this book keeps under other words, changed in the server's object before it is read.
    std::function<void(Json& object)> decode {};
    // Columns the server must give although the convention reads a fallback for them.
    QStringList required {};
    // Values read for a column the server's object leaves out or names with null, in place of the
    // column's default.
    QList<QPair<QString, Json>> fallbacks {};
    // Columns a server copy without a value for (left out or null) leaves as they are here: a new row
    // starts from the column's default.
    QStringList keptWhenNull {};
    QList<WireReference> references {};
    // Column sets unique within a business here besides the id: a server row that would take one from
    // another row of this book is kept as a conflict naming both (UniqueKey in VersionedUpsert.h).
    QList<UniqueKey> uniqueKeys {};
    // The table's own check of a server row against the book, after its lines were found fit and before the
    // upsert (an invoice's figures against its lines and the amounts the book holds). `decimals` is the page's
    // lookup of its currencies' decimals.
    std::function<PulledCheck<R>(sql::Executor& executor,
                                 pagedecimals::Lookup& decimals,
                                 const ServerRow<R>& server,
                                 const std::optional<R>& local)>
        check {};
    std::optional<WireParent> parent {};
    // Adds to a pulled copy of a row held here what this book changed of it since the server last took it (a
    // stock count moved here), as the copy is written; true when it changed the copy.
    std::function<bool(sql::Executor& executor, ServerRow<R>& server)> addLocalShare {};
    // True: a server copy overwrites the row held here whatever the versions say, unless a change waits here.
    bool serverCopyWins = false;
    // True: a server copy's deletion time stands here (a row deleted on the server is deleted here).
    bool deletionRead = false;
    // What a server copy does to a row of this business held here, in place of the overwrite: the columns it
    // changes, none when the row stays as it is here (a journal keeps its form here, an entry follows only its
    // posting).
    std::function<std::optional<typename R::Companion>(const ServerRow<R>& server, const R& local)> heldChange {};
    // Before the upsert: a row of this book under another id that holds the server row's unique value gives way to
    // it (one made here that the server never took, replaced by the server's wherever it is named). True when one
    // did; the server row then stands.
    std::function<bool(sql::Executor& executor, const ServerRow<R>& server, const std::optional<R>& local)> giveWay {};
    // The pull's answer brings every row of the business under this key (a snapshot), rather than as changes of
    // the feed (pullSnapshotOf).
    std::string snapshotKey {};
    // The pull reads the server's list on the base path after the changes, with these query items besides
    // its page size.
    bool listed = false;
    QList<QPair<QString, QString>> listQuery {};
    // Columns of money: a server's amount is held at the unit of the row's currency before the row is written
    // (PulledMoney.h). The lines a row brings are held at the row's currency by their own description's columns.
    QStringList moneyColumns {};
    // The decimals of the currency of a server row's money (and its lines'), looked up once a page for each currency
    // (`decimals`); the ledger's when unset.
    std::function<int(sql::Executor& executor,
                      pagedecimals::Lookup& decimals,
                      const ServerRow<R>& server,
                      const std::optional<R>& local)>
        moneyDecimals {};
};

} // namespace ledrovo
