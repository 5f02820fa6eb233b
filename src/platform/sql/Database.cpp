#include "platform/sql/Database.h"

#include "platform/services/DetachedTask.h"

#include <QCoreApplication>

#include <sqlite3.h>

namespace ledrovo::sql
{

namespace
{

thread_local std::exception_ptr currentWatchedFailure;

} // namespace

std::exception_ptr watchedFailure()
{
    return currentWatchedFailure;
}

namespace detail
{

WatchedFailureScope::WatchedFailureScope(std::exception_ptr failure)
    : _previous(std::exchange(currentWatchedFailure, std::move(failure)))
{
}

WatchedFailureScope::~WatchedFailureScope()
{
    currentWatchedFailure = std::move(_previous);
}

DatabaseWorker::DatabaseWorker(Database& database)
    : _database(database)
{
}

DatabaseWorker::~DatabaseWorker() = default;

Executor& DatabaseWorker::executor()
{
    if (!_executor) {
        std::unique_ptr<Executor> opened = Executor::open(_database._path());
        try {
            _database.openSchema(*opened);
        } catch (const DatabaseOpenException&) {
            throw;
        } catch (const SqlException& error) {
            // A file that is no database (its header overwritten) or whose pages are broken: told as damaged, and
            // left exactly as it is; nothing was written to it.
            const int primaryCode = error.extendedCode() & 0xff;
            if (primaryCode != SQLITE_NOTADB && primaryCode != SQLITE_CORRUPT)
                throw;
            throw DatabaseOpenException(error.message(),
                                        error.extendedCode(),
                                        opened->path(),
                                        DatabaseOpenException::Problem::Damaged,
                                        _database.latestBackup());
        }
        opened->takeCommittedWrites(); // creating the file is no change that a watcher has seen
        _executor = std::move(opened);
    }
    return *_executor;
}

std::exception_ptr DatabaseWorker::explained(std::exception_ptr error) const
{
    if (!_executor)
        return error;
    const std::optional<ReadOnlyReason> reason = _executor->readOnlyReason();
    if (!reason)
        return error;
    try {
        std::rethrow_exception(error);
    } catch (const ReadOnlyDatabaseException&) {
        return error;
    } catch (const SqlException& failure) {
        if ((failure.extendedCode() & 0xff) == SQLITE_READONLY)
            return std::make_exception_ptr(
                ReadOnlyDatabaseException(failure.message(), failure.extendedCode(), _executor->path(), *reason));
    } catch (...) {
    }
    return error;
}

void DatabaseWorker::publishWrites()
{
    if (!_executor)
        return;
    const QSet<QString> written = _executor->takeCommittedWrites();
    if (written.isEmpty())
        return;
    QPointer<Database> database(&_database);
    QMetaObject::invokeMethod(
        &_database,
        [database, written] {
            if (database)
                emit database->tablesWritten(written);
        },
        Qt::QueuedConnection);
}

void DatabaseWorker::close()
{
    _executor.reset();
}

QObject* resumerForCurrentThread()
{
    // One plain object per thread that has awaited the database; queued calls to it run on that
    // thread's event loop. It dies with its thread.
    thread_local std::unique_ptr<QObject> resumer;
    if (!resumer)
        resumer = std::make_unique<QObject>();
    return resumer.get();
}

} // namespace detail

Subscription::Subscription(Database& database, Refresh refresh, QObject* context)
    : QObject(context)
    , _refresh(std::move(refresh))
{
    connect(&database, &Database::tablesWritten, this, &Subscription::onTablesWritten);
    startDetached(this->refresh(), QStringLiteral("Reading a watched query"));
}

void Subscription::onTablesWritten(const QSet<QString>& tables)
{
    // Until the first run has told which tables the query reads, any write may matter.
    if (!_tables.isEmpty() && !_tables.intersects(tables))
        return;
    if (_running) {
        _stale = true;
        return;
    }
    startDetached(refresh(), QStringLiteral("Reading a watched query again"));
}

QCoro::Task<> Subscription::refresh()
{
    QPointer<Subscription> self(this);
    Refresh refresh = _refresh;
    _running = true;
    do {
        _stale = false;
        const QSet<QString> tables = co_await refresh(self);
        if (!self)
            co_return;
        if (!tables.isEmpty())
            _tables = tables;
    } while (_stale);
    _running = false;
}

Database::Database(PathProvider path, QObject* parent)
    : QObject(parent)
    , _path(std::move(path))
{
    _thread.setObjectName(QStringLiteral("database"));
    _worker = new detail::DatabaseWorker(*this);
    _worker->moveToThread(&_thread);
    _thread.start();
}

Database::~Database()
{
    stopWorker();
}

void Database::stopWorker()
{
    if (!_thread.isRunning())
        return;
    // The connection closes on its own thread, after the jobs already queued.
    QMetaObject::invokeMethod(
        _worker, [worker = _worker] { worker->close(); }, Qt::QueuedConnection);
    _thread.quit();
    _thread.wait();
    // Its thread has ended: nothing else can touch it now.
    delete _worker;
    _worker = nullptr;
}

void Database::post(std::function<void(detail::DatabaseWorker&)> job)
{
    if (!_worker)
        throw SqlException(QStringLiteral("The database has been shut down."), 21 /* SQLITE_MISUSE */);
    ++*_waitingJobs;
    QMetaObject::invokeMethod(
        _worker,
        [worker = _worker, job = std::move(job), waiting = _waitingJobs] {
            --*waiting;
            job(*worker);
        },
        Qt::QueuedConnection);
}

void Database::openSchema(Executor& executor) const
{
    // Reading the version is the first read of the file: a damaged one fails here, before anything is written.
    const int stored = executor.userVersion();
    const int wanted = schemaVersion();
    if (stored > wanted) {
        // A newer program's file: its schema may hold what this one cannot keep consistent. It is read, never
        // written, not even the indexes and sums every open of a current file adds.
        executor.refuseWrites(ReadOnlyReason::NewerVersion);
        return;
    }
    if (executor.isReadOnly()) {
        if (stored < wanted)
            throw DatabaseOpenException(QStringLiteral("The file is read-only and needs creating or upgrading"),
                                        SQLITE_READONLY,
                                        executor.path(),
                                        DatabaseOpenException::Problem::CannotPrepare);
        // A current file opened for reading: it has what the opens that wrote it added.
        return;
    }
    // A new file gives back the pages it frees when asked to (PRAGMA incremental_vacuum): set before its first
    // page is written, which the transaction below does, and of no effect on a file that has tables.
    if (stored == 0)
        executor.execute(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
    executor.transaction([this](Executor& opened) {
        const int storedInside = opened.userVersion();
        const int wantedInside = schemaVersion();
        if (storedInside == 0)
            createSchema(opened);
        else if (storedInside < wantedInside)
            upgradeSchema(opened, storedInside);
        if (storedInside < wantedInside)
            opened.setUserVersion(wantedInside);
        completeSchema(opened);
    });
}

QString Database::latestBackup() const
{
    return {};
}

QCoro::Task<> Database::customStatement(QString sql, SqlValues arguments)
{
    return run([sql = std::move(sql), arguments = std::move(arguments)](Executor& executor) {
        executor.execute(sql, arguments);
    });
}

QCoro::Task<QList<SqlRow>> Database::customSelect(QString sql, SqlValues arguments)
{
    return run([sql = std::move(sql), arguments = std::move(arguments)](Executor& executor) {
        return executor.select(sql, arguments);
    });
}

Subscription* Database::watchCustom(QString sql,
                                    SqlValues arguments,
                                    QObject* context,
                                    std::function<void(const QList<SqlRow>&)> onData,
                                    std::function<void(const QString&)> onError)
{
    return watchJob<QList<SqlRow>>([sql = std::move(sql), arguments = std::move(arguments)](
                                       Executor& executor) { return executor.select(sql, arguments); },
                                   context,
                                   std::move(onData),
                                   std::move(onError));
}

QCoro::Task<> Database::close()
{
    detail::WorkerCall<void> call(*this, [](detail::DatabaseWorker& worker) { worker.close(); });
    co_await call;
}

} // namespace ledrovo::sql
