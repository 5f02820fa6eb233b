/*
 * Runs an on-disk database class through a two-table schema, from the first open to queries that
 * watch their tables. Each database call gives back a QCoro task, and the tests drive it to its
 * end with waitForTask, or with failureMessage where they expect it to fail. The jobs run on a
 * worker thread and resume on the calling thread through its event loop, so a result arrives only
 * while the test is waiting. Watch tests hand over a callback and a QObject context, then count
 * the results delivered after writes, rollbacks and the end of the context.
 */
#include "platform/sql/Database.h"

#include "platform/sql/TableDeclaration.h"
#include "platform/sql/TaskTestSupport.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

using namespace ledrovo;
using namespace Qt::StringLiterals;
using testsupport::failureMessage;

namespace
{

// clang-format off
#define NOTES_COLUMNS(COLUMN)                                           \
    COLUMN(QString,                id,        "id",         maxLength(8)) \
    COLUMN(QString,                title,     "title",      maxLength(5)) \
    COLUMN(std::optional<QString>, body,      "body",       plain())      \
    COLUMN(bool,                   isPinned,  "is_pinned",  withDefault(false)) \
    COLUMN(QDateTime,              writtenAt, "written_at", plain())
// None of these columns is nullable or has a default, so an insert of a tag has to give all three.
#define TAGS_COLUMNS(COLUMN)                                            \
    COLUMN(QString, id,     "id",      plain())                         \
    COLUMN(QString, noteId, "note_id", references(QStringLiteral("notes"))) \
    COLUMN(QString, label,  "label",   plain())
// clang-format on

LEDROVO_SQL_TABLE(Note, NotesCompanion, NotesTable, "notes", NOTES_COLUMNS, WITH_ROWID)
LEDROVO_SQL_TABLE(Tag, TagsCompanion, TagsTable, "tags", TAGS_COLUMNS, WITH_ROWID)

sql::TableKeys Note::keys()
{
    // Makes id the key: a second insert of the same id fails with "UNIQUE constraint failed:
    // notes.id", on which the rollback and conflict tests depend.
    return {{QStringLiteral("id")}, {}};
}
sql::TableKeys Tag::keys()
{
    return {{QStringLiteral("id")}, {}};
}

// A database of two tables, with the table descriptions as members so that tests can build queries
// from the same objects that create the schema.
class NotesDatabase : public sql::Database
{
public:
    // The path goes in as a callable that holds its own copy, because the file is opened long
    // after this constructor and its argument are gone.
    explicit NotesDatabase(const QString& path)
        : sql::Database([path] { return path; })
    {
    }
    // The worker has to stop in this body: once it ends, notes and tags are destroyed, and a
    // virtual call would no longer reach this class's createSchema.
    ~NotesDatabase() override { stopWorker(); }

    NotesTable notes;
    TagsTable tags;

protected:
    void createSchema(sql::Executor& executor) const override
    {
        // Notes come first, since note_id in tags refers to them.
        executor.createTable(notes);
        executor.createTable(tags);
    }
};

// A local time in whole seconds. Its epoch value depends on the time zone of the machine, so the
// sum test computes its expectation with toSecsSinceEpoch() instead of a fixed number.
const QDateTime writtenAt = QDateTime(QDate(2025, 1, 31), QTime(14, 5));

// Fills just the columns an insert can't do without: body may be null and isPinned has a default,
// so both stay absent. The default title is one character, within the limit of five.
NotesCompanion note(const QString& id, const QString& title = QStringLiteral("t"))
{
    return NotesCompanion {.id = id, .title = title, .writtenAt = writtenAt};
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and no
// database file in it.
class DatabaseTest : public ::testing::Test
{
protected:
    QString path() const { return _folder.filePath(QStringLiteral("notes.db")); }

    // Ordered by id, so that first() and at(n) name a known row whatever the order of the inserts.
    QList<Note> allNotes()
    {
        return testsupport::waitForTask(_database.get(sql::select(_database.notes).orderBy(u"id"_s)));
    }

    // Must stay declared before _database, whose initializer calls path() and so reads this
    // folder. Members are destroyed in reverse order, so the database also stops its worker before
    // the folder object goes.
    testsupport::TemporaryFolder _folder;
    NotesDatabase _database {path()};
};

TEST_F(DatabaseTest, opensTheFileOnlyAtTheFirstStatement)
{
    // The fixture has already constructed the database here, so construction alone must not create
    // the file.
    EXPECT_FALSE(QFileInfo::exists(path()));
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s)));
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(allNotes().size(), 1);
}

TEST_F(DatabaseTest, runsOnTheWorkerAndResumesOnTheCallingThread)
{
    QThread* worker = nullptr;
    // The closure has a name because a coroutine lambda reads its captures through the closure
    // object, which must live until the task has ended.
    auto probe = [&]() -> QCoro::Task<QThread*> {
        auto currentThread = [](sql::Executor&) { return QThread::currentThread(); };
        worker = co_await _database.run(currentThread);
        // Evaluated after the co_await, so it names the thread on which the coroutine was resumed.
        co_return QThread::currentThread();
    };
    QThread* resumedOn = testsupport::waitForTask(probe());
    EXPECT_NE(worker, QThread::currentThread());
    EXPECT_EQ(resumedOn, QThread::currentThread());
}

// What a job holds (a page of rows to write, say) is neither copied nor let go on the calling thread: both would
// hold the window for as long as the rows take.
TEST_F(DatabaseTest, aJobsCapturesAreNeverCopiedAndAreLetGoOnTheWorker)
{
    // A capture that counts how often it is copied and notes the thread that destroys it. Both
    // records sit behind shared pointers, so they outlive the job and the test can read them
    // afterwards.
    struct Held
    {
        explicit Held(std::shared_ptr<int> copyCount, std::shared_ptr<QThread*> releasedOn)
            : copies(std::move(copyCount))
            , letGoOn(std::move(releasedOn))
        {
        }
        Held(const Held& other)
            : copies(other.copies)
            , letGoOn(other.letGoOn)
        {
            ++*copies;
        }
        Held(Held&& other) noexcept = default;
        // Without assignment a copy can be made only by the copy constructor, so the count misses
        // none.
        Held& operator=(const Held&) = delete;
        Held& operator=(Held&&) = delete;
        ~Held()
        {
            // The defaulted move leaves the source's pointer null, so a moved-from Held records
            // nothing when it dies; only the one that still holds the pointer does.
            if (letGoOn)
                *letGoOn = QThread::currentThread();
        }

        std::shared_ptr<int> copies;
        std::shared_ptr<QThread*> letGoOn;
    };
    const auto copies = std::make_shared<int>(0);
    const auto letGoOn = std::make_shared<QThread*>(nullptr);
    QThread* worker = nullptr;
    auto probe = [&]() -> QCoro::Task<> {
        auto job = [held = Held(copies, letGoOn), &worker](sql::Executor&) { worker = QThread::currentThread(); };
        // Moved in, since passing the named job itself would call for a copy and raise the count.
        co_await _database.run(std::move(job));
    };

    testsupport::waitForTask(probe());

    EXPECT_EQ(*copies, 0);
    ASSERT_NE(worker, nullptr);
    // No copy was made, so a single Held still had the pointer and its destruction is the one
    // recorded. The job must be let go before the caller resumes, as this line reads the record
    // right after the task ends.
    EXPECT_EQ(*letGoOn, worker);
}

TEST_F(DatabaseTest, reportsAFailedOpenToTheCallerAndTriesAgainLater)
{
    // SQLite creates a missing file but not missing folders, so opening this path fails each time.
    NotesDatabase broken(_folder.filePath(QStringLiteral("missing/folder/notes.db")));
    EXPECT_EQ(failureMessage(broken.get(sql::select(broken.notes))), u"unable to open database file"_s);
    // A second call after the failure must again end with the message, not hang or return rows.
    EXPECT_EQ(failureMessage(broken.get(sql::select(broken.notes))), u"unable to open database file"_s);
}

// Tests wait for no call in flight before a book closes, so a call must count until its coroutine has resumed, not
// only until the worker has answered it, and a failed call must count down as well.
TEST_F(DatabaseTest, countsACallUntilItsCoroutineResumesWhetherItSucceedsOrFails)
{
    NotesDatabase broken(_folder.filePath(QStringLiteral("missing/folder/notes.db")));
    EXPECT_EQ(_database.callsInFlight(), 0);
    // The task is kept without being awaited: the call starts as soon as it is made, so it already
    // counts on the next lines.
    QCoro::Task<QList<Note>> read = _database.get(sql::select(_database.notes));
    QCoro::Task<QList<Note>> failing = broken.get(sql::select(broken.notes));
    EXPECT_EQ(_database.callsInFlight(), 1);
    EXPECT_EQ(broken.callsInFlight(), 1);
    // Long enough for the worker to answer; the answer resumes only through this thread's event loop.
    QThread::msleep(100);
    EXPECT_EQ(_database.callsInFlight(), 1);
    EXPECT_TRUE(testsupport::waitForTask(std::move(read)).isEmpty());
    EXPECT_EQ(failureMessage(std::move(failing)), u"unable to open database file"_s);
    EXPECT_EQ(_database.callsInFlight(), 0);
    EXPECT_EQ(broken.callsInFlight(), 0);
}

TEST_F(DatabaseTest, rollsBackAWholeTransactionWhenItsBodyThrows)
{
    // The body captures a copy of the table description and so keeps no reference to the fixture.
    const NotesTable notes = _database.notes;
    const QString message = failureMessage(_database.transaction([notes](sql::Executor& executor) {
        executor.insert(notes, note(u"a"_s));
        executor.insert(notes, note(u"b"_s));
        executor.insert(notes, note(u"a"_s)); // the key exists already
    }));
    EXPECT_EQ(message, u"UNIQUE constraint failed: notes.id"_s);
    // The first two inserts had succeeded before the third threw, so an empty table shows that
    // they were undone too.
    EXPECT_TRUE(allNotes().isEmpty());
}

TEST_F(DatabaseTest, refusesAnInvalidWriteBeforeAnySqlRuns)
{
    // Neither the over-long title nor the missing date may reach SQLite.
    const QString message
        = failureMessage(_database.insert(_database.notes, NotesCompanion {.id = u"a"_s, .title = u"sixsix"_s}));
    // One message reports both problems, not just the first: "sixsix" has six characters where
    // five are allowed, and writtenAt is absent. The absent body and isPinned draw no complaint,
    // as one is nullable and the other has a default.
    EXPECT_EQ(message,
              u"Sorry, NotesCompanion(id: Value(a), title: Value(sixsix), body: Value.absent(), "
              u"isPinned: Value.absent(), writtenAt: Value.absent(), rowid: Value.absent()) "
              u"cannot be used for that because: \n"
              u"• title: Must at most be 5 characters long.\n"
              u"• writtenAt: This value was required, but isn't present\n"_s);
    EXPECT_TRUE(allNotes().isEmpty());
}

TEST_F(DatabaseTest, updatesOnlyThePresentSlots)
{
    testsupport::waitForTask(_database.insert(
        _database.notes, NotesCompanion {.id = u"a"_s, .title = u"t"_s, .body = u"keep"_s, .writtenAt = writtenAt}));
    const int changed = testsupport::waitForTask(
        _database.update(_database.notes, NotesCompanion {.isPinned = true}, sql::where(u"id = ?"_s, u"a"_s)));
    EXPECT_EQ(changed, 1);
    // An update without a condition would reach the one stored row, so the 0 comes from the
    // companion having nothing to set.
    EXPECT_EQ(testsupport::waitForTask(_database.update(_database.notes, NotesCompanion {})), 0);
    const Note stored = allNotes().first();
    EXPECT_TRUE(stored.isPinned);
    EXPECT_EQ(stored.body, u"keep"_s);

    // A present null clears a nullable column; in a not-null one it is refused.
    testsupport::waitForTask(_database.update(_database.notes, NotesCompanion {.body = std::nullopt}));
    EXPECT_EQ(allNotes().first().body, std::nullopt);
    EXPECT_TRUE(failureMessage(_database.update(_database.notes, NotesCompanion {.title = sql::null}))
                    .contains(u"title: This column is not nullable"_s));
}

TEST_F(DatabaseTest, insertOrUpdateReplacesTheProposedColumns)
{
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s, u"old"_s)));
    testsupport::waitForTask(_database.insertOnConflictUpdate(_database.notes, note(u"a"_s, u"new"_s)));
    testsupport::waitForTask(_database.insertOnConflictUpdate(_database.notes, note(u"b"_s, u"other"_s)));
    const QList<Note> notes = allNotes();
    // The first upsert meets the held key "a" and changes its title; the second finds no "b" and
    // inserts it. That leaves two rows from three writes.
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0).title, u"new"_s);
    EXPECT_EQ(notes.at(1).title, u"other"_s);
}

TEST_F(DatabaseTest, insertOrIgnoreSkipsAnExistingKey)
{
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s, u"first"_s)));
    testsupport::waitForTask(
        _database.insert(_database.notes, note(u"a"_s, u"again"_s), sql::InsertMode::InsertOrIgnore));
    // In the default mode the second insert would fail on the key. Here it completes and the first
    // title stays.
    EXPECT_EQ(allNotes().first().title, u"first"_s);
}

TEST_F(DatabaseTest, joinsReadEachTableUnderItsOwnName)
{
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s)));
    testsupport::waitForTask(_database.insert(_database.notes, note(u"b"_s)));
    testsupport::waitForTask(
        _database.insert(_database.tags, TagsCompanion {.id = u"t1"_s, .noteId = u"a"_s, .label = u"x"_s}));

    // Both tables have an id column, so the join condition and the order name their table.
    const auto query = sql::select(_database.notes)
                           .leftOuterJoin(_database.tags, u"tags.note_id = notes.id"_s)
                           .orderBy(u"notes.id"_s);
    const QList<sql::JoinedRow> rows = testsupport::waitForTask(_database.getJoined(query));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).read(_database.notes).id, u"a"_s);
    EXPECT_EQ(rows.at(0).readOrNull(_database.tags)->id, u"t1"_s);
    // No tag refers to note "b", so the outer join fills its tag columns with NULL, which must
    // read as no tag and not as an empty one.
    EXPECT_EQ(rows.at(1).readOrNull(_database.tags), std::nullopt);

    const auto inner = sql::select(_database.notes).innerJoin(_database.tags, u"tags.note_id = notes.id"_s);
    // The inner join drops "b", leaving one of the outer join's two rows.
    EXPECT_EQ(testsupport::waitForTask(_database.get(inner)).size(), 1);
}

TEST_F(DatabaseTest, countsAndSumsTheRowsOfASelect)
{
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s)));
    testsupport::waitForTask(_database.insert(_database.notes, note(u"b"_s)));
    testsupport::waitForTask(_database.insert(_database.notes, note(u"c"_s)));
    const auto afterA = sql::select(_database.notes).where(u"id > ?"_s, u"a"_s);
    EXPECT_EQ(testsupport::waitForTask(_database.count(afterA)), 2);
    // Dates are stored as seconds since the epoch. The condition leaves "b" and "c", which share
    // one date, so the sum is twice its seconds.
    EXPECT_EQ(testsupport::waitForTask(_database.sum(afterA, u"written_at"_s)), 2.0 * writtenAt.toSecsSinceEpoch());
    // SQL's SUM over no rows is NULL, which has to arrive as 0.0.
    EXPECT_EQ(testsupport::waitForTask(
                  _database.sum(sql::select(_database.notes).where(u"id = ?"_s, u"none"_s), u"written_at"_s)),
              0.0);
}

TEST_F(DatabaseTest, singleRowReadsFailOnTheWrongNumberOfRows)
{
    EXPECT_FALSE(testsupport::waitForTask(_database.getSingleOrNull(sql::select(_database.notes))).has_value());
    // With no row, getSingleOrNull gives an empty result while getSingle fails.
    EXPECT_FALSE(failureMessage(_database.getSingle(sql::select(_database.notes))).isEmpty());
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s)));
    testsupport::waitForTask(_database.insert(_database.notes, note(u"b"_s)));
    // Two rows are an error even for the variant that accepts none; it doesn't pick one of them.
    EXPECT_FALSE(failureMessage(_database.getSingleOrNull(sql::select(_database.notes))).isEmpty());
}

// Records what a watched query delivers.
template <typename Result>
struct Listener
{
    QList<Result> results;
    std::function<void(const Result&)> callback()
    {
        // The callback points at this Listener, which therefore has to stay in place for as long
        // as a result can still be delivered.
        return [this](const Result& result) { results.append(result); };
    }
    bool waitForCount(int count)
    {
        // Succeeds on more results than asked for as well, so a test that must rule out an extra
        // one settles first and then compares the exact size.
        return testsupport::waitUntil([&] { return results.size() >= count; });
    }
};

class WatchTest : public DatabaseTest
{
protected:
    // A round trip through the worker and the event loop, after which any re-run a write caused
    // has been delivered.
    void settle()
    {
        testsupport::waitForTask(_database.customSelect(u"SELECT 1"_s));
        testsupport::waitForTask(_database.customSelect(u"SELECT 1"_s));
        // Delivers whatever is still queued for this thread after the two answers.
        QCoreApplication::processEvents();
    }

    // As a member of the derived fixture it is destroyed before _database, so the watches tied to
    // it end while the database still exists.
    QObject _context;
};

TEST_F(WatchTest, emitsAtOnceAndAfterEachWriteToItsTable)
{
    Listener<QList<Note>> listener;
    _database.watch(sql::select(_database.notes), &_context, listener.callback());
    ASSERT_TRUE(listener.waitForCount(1));
    EXPECT_TRUE(listener.results.last().isEmpty());

    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s)));
    // The insert's own task may end before the re-run is delivered, so the result is waited for
    // separately.
    ASSERT_TRUE(listener.waitForCount(2));
    EXPECT_EQ(listener.results.last().size(), 1);

    // A write to another table does not re-run it.
    testsupport::waitForTask(
        _database.insert(_database.tags, TagsCompanion {.id = u"t"_s, .noteId = u"a"_s, .label = u"x"_s}));
    settle();
    EXPECT_EQ(listener.results.size(), 2);
}

TEST_F(WatchTest, seesUnconditionalDeletesAndCustomStatements)
{
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s)));
    Listener<QList<sql::SqlRow>> counts;
    // No table is named outside the SQL text, yet the query must re-run when notes changes. The
    // counts delivered through this test are 1, 0, 1 and 0.
    _database.watchCustom(u"SELECT COUNT(*) AS n FROM notes"_s, {}, &_context, counts.callback());
    ASSERT_TRUE(counts.waitForCount(1));
    EXPECT_EQ(counts.results.last().first().read<qint64>(u"n"_s), 1);

    // SQLite's truncate optimisation fires no update hook for these; they are seen all the same.
    testsupport::waitForTask(_database.deleteWhere(_database.notes));
    ASSERT_TRUE(counts.waitForCount(2));
    EXPECT_EQ(counts.results.last().first().read<qint64>(u"n"_s), 0);

    testsupport::waitForTask(
        _database.customStatement(u"INSERT INTO notes (id, title, written_at) VALUES ('b', 't', 0)"_s));
    // Waiting for the third result before the next delete keeps the two writes from being seen as
    // one change.
    ASSERT_TRUE(counts.waitForCount(3));
    testsupport::waitForTask(_database.customStatement(u"DELETE FROM notes"_s));
    ASSERT_TRUE(counts.waitForCount(4));
    EXPECT_EQ(counts.results.last().first().read<qint64>(u"n"_s), 0);
}

TEST_F(WatchTest, countsFollowInsertsAtOnce)
{
    Listener<qint64> counts;
    _database.watchCount(sql::select(_database.notes), &_context, counts.callback());
    ASSERT_TRUE(counts.waitForCount(1));
    // An empty table still delivers a first result, a count of 0.
    EXPECT_EQ(counts.results.last(), 0);
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s)));
    ASSERT_TRUE(counts.waitForCount(2));
    EXPECT_EQ(counts.results.last(), 1);
}

TEST_F(WatchTest, hearsOfATransactionOnlyWhenItCommits)
{
    Listener<QList<Note>> listener;
    _database.watch(sql::select(_database.notes), &_context, listener.callback());
    ASSERT_TRUE(listener.waitForCount(1));

    const NotesTable notes = _database.notes;
    // failureMessage is used only to take up the exception; its text doesn't matter here.
    failureMessage(_database.transaction([notes](sql::Executor& executor) {
        executor.insert(notes, note(u"a"_s));
        throw std::runtime_error("abandoned");
    }));
    settle();
    // The insert was rolled back, so only the first result is there, and "a" is free to be
    // inserted again below.
    EXPECT_EQ(listener.results.size(), 1);

    testsupport::waitForTask(_database.transaction([notes](sql::Executor& executor) {
        executor.insert(notes, note(u"a"_s));
        executor.insert(notes, note(u"b"_s));
    }));
    ASSERT_TRUE(listener.waitForCount(2));
    EXPECT_EQ(listener.results.last().size(), 2);
    settle();
    // Two inserts in one transaction give one new result holding both rows; a re-run for each
    // insert would make the size three.
    EXPECT_EQ(listener.results.size(), 2);
}

TEST_F(WatchTest, stopsWithItsContext)
{
    Listener<QList<Note>> listener;
    // A context of its own, which the test can destroy midway, unlike the fixture's _context.
    auto context = std::make_unique<QObject>();
    _database.watch(sql::select(_database.notes), context.get(), listener.callback());
    ASSERT_TRUE(listener.waitForCount(1));
    context.reset();
    testsupport::waitForTask(_database.insert(_database.notes, note(u"a"_s)));
    // Gives a watch that was still alive time to deliver; without it the size below would prove
    // little.
    settle();
    EXPECT_EQ(listener.results.size(), 1);
}

} // namespace
