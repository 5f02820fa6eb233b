#pragma once

// The database object: one SQLite connection on one worker thread that it owns, opened on the
// first statement. Every call returns a QCoro::Task that runs on the worker and resumes on the
// calling thread:
//
//     QList<Account> accounts = co_await db.get(sql::select(db.accounts()).where(u"tenant_id = ?"_s, tenantId));
//
//     const auto journal = JournalsCompanion{.id = id, .tenantId = tenantId, .code = u"GJ"_s, ...};
//     co_await db.insert(db.journals(), journal);
//
//     const auto posted = TransactionsCompanion{.status = u"posted"_s};
//     int changed = co_await db.update(db.transactions(), posted, sql::where(u"id = ?"_s, id));
//
//     auto writeEntry = [transactions = db.transactions(), lines = db.transactionLines(), header, items](
//                           sql::Executor& executor) {   // runs whole on the worker
//         executor.insert(transactions, header);
//         for (const auto& line : items)
//             executor.insert(lines, line);
//     };
//     co_await db.transaction(writeEntry);
//
// A transaction body and anything captured into it run on the worker: capture values (and the
// table objects, which never change), never widgets. Failures arrive as exceptions at the
// co_await: SqlException (SQLite's message), InvalidDataException (an integrity-check refusal)
// or MappingError.
//
// Watched queries deliver the current result and again after every committed write to a table
// that they read (see watch()).
//
// Inside a coroutine, build companions, rows and lambdas in a statement of their own and await
// them in the next one (the coroutine rule in kit/README.md).

#include "platform/sql/Executor.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThread>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace ledrovo::sql
{

class Database;

// The failure itself while a watched query's onError runs (the message it is handed has lost the failure's type,
// which the error mapper words by); null at any other time. On the thread that watches.
std::exception_ptr watchedFailure();

namespace detail
{

// Lives on the worker thread; opens the connection on the first job.
class DatabaseWorker : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseWorker(Database& database);
    ~DatabaseWorker() override;

    // The open connection; opens (and creates or upgrades) the file on first use and throws what
    // that failed with. A failed open is tried again by the next statement.
    Executor& executor();
    // The failure a job ended with, told more exactly where the connection knows more: a refused write to a book
    // open for reading only becomes a ReadOnlyDatabaseException that says why.
    std::exception_ptr explained(std::exception_ptr error) const;
    // Hands the tables written since the last call to the database object on its thread.
    void publishWrites();
    void close();

private:
    Database& _database;
    std::unique_ptr<Executor> _executor;
};

// Resumes awaiting coroutines on the thread they suspended on.
QObject* resumerForCurrentThread();

// Holds the failure a watched query's onError is told of for as long as that call runs.
class WatchedFailureScope
{
public:
    explicit WatchedFailureScope(std::exception_ptr failure);
    ~WatchedFailureScope();
    WatchedFailureScope(const WatchedFailureScope&) = delete;
    WatchedFailureScope& operator=(const WatchedFailureScope&) = delete;

private:
    std::exception_ptr _previous;
};

template <typename Result>
class WorkerCall
{
public:
    WorkerCall(Database& database, std::function<Result(DatabaseWorker&)> job)
        : _database(database)
        , _state(std::make_shared<State>())
    {
        _state->job = std::move(job);
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting);
    Result await_resume()
    {
        if (_state->error)
            std::rethrow_exception(_state->error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*_state->value);
    }

private:
    // The job is held here rather than in the awaiter itself: GCC 12 copies an awaiter that is co_awaited by name,
    // and a copy of the job (a page of rows, say) would be made, and the original let go, on the awaiting thread.
    struct State
    {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value {};
        std::exception_ptr error;
        std::function<Result(DatabaseWorker&)> job {};
    };
    Database& _database;
    std::shared_ptr<State> _state;
};

} // namespace detail

// A watched query: re-runs after writes to the tables it read and hands each result to its
// listener. It is a child of the context object given to watch() and stops when deleted.
class Subscription : public QObject
{
    Q_OBJECT

public:
    // Runs the query once, delivers its result (unless the subscription is gone by then) and
    // returns the tables it read.
    using Refresh = std::function<QCoro::Task<QSet<QString>>(QPointer<Subscription>)>;

    Subscription(Database& database, Refresh refresh, QObject* context);

private:
    void onTablesWritten(const QSet<QString>& tables);
    QCoro::Task<> refresh();

    Refresh _refresh;
    QSet<QString> _tables;
    bool _running = false;
    bool _stale = false;
};

class Database : public QObject
{
    Q_OBJECT

public:
    // Returns the file's path; runs on the worker right before the file opens, once.
    using PathProvider = std::function<QString()>;

    explicit Database(PathProvider path, QObject* parent = nullptr);
    ~Database() override;

    // Runs the job on the worker and resumes here with its result or its exception.
    template <typename Job>
    auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, Executor&>>
    {
        using Result = std::invoke_result_t<Job&, Executor&>;
        // A named awaiter, as the coroutine rule asks.
        detail::WorkerCall<Result> call(
            *this, [job = std::move(job)](detail::DatabaseWorker& worker) mutable { return job(worker.executor()); });
        co_return co_await call;
    }

    // One database transaction: committed when the body returns, rolled back when it throws.
    template <typename Body>
    auto transaction(Body body) -> QCoro::Task<std::invoke_result_t<Body&, Executor&>>
    {
        return run([body = std::move(body)](Executor& executor) mutable { return executor.transaction(body); });
    }
    // A batch of writes that land together or not at all.
    template <typename Body>
    auto batch(Body body)
    {
        return transaction(std::move(body));
    }

    // True while a job waits on the worker behind the one running: a long job (the writing of a large pull) asks, and
    // makes way rather than keep the screens' reads and writes waiting. Any thread.
    bool hasWaitingJobs() const { return _waitingJobs->load() > 0; }

    template <typename R>
    QCoro::Task<QList<R>> get(Select<R> query)
    {
        return run([query = std::move(query)](Executor& executor) { return executor.get(query); });
    }
    template <typename R>
    QCoro::Task<QList<JoinedRow>> getJoined(Select<R> query)
    {
        return run([query = std::move(query)](Executor& executor) { return executor.getJoined(query); });
    }
    template <typename R>
    QCoro::Task<R> getSingle(Select<R> query)
    {
        return run([query = std::move(query)](Executor& executor) { return executor.getSingle(query); });
    }
    template <typename R>
    QCoro::Task<std::optional<R>> getSingleOrNull(Select<R> query)
    {
        return run([query = std::move(query)](Executor& executor) { return executor.getSingleOrNull(query); });
    }

    template <typename R>
    QCoro::Task<qint64> count(Select<R> query)
    {
        return run([query = std::move(query)](Executor& executor) { return executor.count(query); });
    }
    template <typename R>
    QCoro::Task<double> sum(Select<R> query, QString expression)
    {
        return run([query = std::move(query), expression = std::move(expression)](Executor& executor) {
            return executor.sum(query, expression);
        });
    }

    template <typename R>
    QCoro::Task<qint64>
    insert(const Table<R>& table, typename R::Companion companion, InsertMode mode = InsertMode::Insert)
    {
        return run([table, companion = std::move(companion), mode](Executor& executor) {
            return executor.insert(table, companion, mode);
        });
    }
    template <typename R>
    QCoro::Task<qint64> insertOnConflictUpdate(const Table<R>& table, typename R::Companion companion)
    {
        return run([table, companion = std::move(companion)](Executor& executor) {
            return executor.insertOnConflictUpdate(table, companion);
        });
    }
    template <typename R>
    QCoro::Task<int> update(const Table<R>& table, typename R::Companion companion, Condition condition = {})
    {
        return run([table, companion = std::move(companion), condition = std::move(condition)](Executor& executor) {
            return executor.update(table, companion, condition);
        });
    }
    template <typename R>
    QCoro::Task<int> replace(const Table<R>& table, R row)
    {
        return run([table, row = std::move(row)](Executor& executor) { return executor.replace(table, row); });
    }
    template <typename R>
    QCoro::Task<int> deleteWhere(const Table<R>& table, Condition condition = {})
    {
        return run([table, condition = std::move(condition)](Executor& executor) {
            return executor.deleteWhere(table, condition);
        });
    }

    QCoro::Task<> customStatement(QString sql, SqlValues arguments = {});
    QCoro::Task<QList<SqlRow>> customSelect(QString sql, SqlValues arguments = {});

    // Watched reads. The listener gets the current result soon after the call, then a new one
    // after each committed write to a table the query read; `onError` gets a failed run's
    // message (and watchedFailure() the failure itself while it runs). Results stop when the context object (or the
    // returned subscription) is deleted.
    template <typename R>
    Subscription* watch(Select<R> query,
                        QObject* context,
                        std::function<void(const QList<R>&)> onData,
                        std::function<void(const QString&)> onError = {})
    {
        return watchJob<QList<R>>([query = std::move(query)](Executor& executor) { return executor.get(query); },
                                  context,
                                  std::move(onData),
                                  std::move(onError));
    }
    template <typename R>
    Subscription* watchSingleOrNull(Select<R> query,
                                    QObject* context,
                                    std::function<void(const std::optional<R>&)> onData,
                                    std::function<void(const QString&)> onError = {})
    {
        return watchJob<std::optional<R>>(
            [query = std::move(query)](Executor& executor) { return executor.getSingleOrNull(query); },
            context,
            std::move(onData),
            std::move(onError));
    }
    Subscription* watchCustom(QString sql,
                              SqlValues arguments,
                              QObject* context,
                              std::function<void(const QList<SqlRow>&)> onData,
                              std::function<void(const QString&)> onError = {});

    template <typename R>
    Subscription* watchCount(Select<R> query,
                             QObject* context,
                             std::function<void(const qint64&)> onData,
                             std::function<void(const QString&)> onError = {})
    {
        return watchJob<qint64>([query = std::move(query)](Executor& executor) { return executor.count(query); },
                                context,
                                std::move(onData),
                                std::move(onError));
    }

    // Any read job watched the same way: re-run after writes to the tables it read.
    template <typename Result>
    Subscription* watchJob(std::function<Result(Executor&)> job,
                           QObject* context,
                           std::function<void(const Result&)> onData,
                           std::function<void(const QString&)> onError)
    {
        QPointer<Database> self(this);
        return new Subscription(
            *this,
            [self, job, onData, onError](QPointer<Subscription> subscription) {
                return refreshWatched<Result>(self, job, onData, onError, subscription);
            },
            context);
    }

    // Closes the connection; the next statement opens it again.
    QCoro::Task<> close();

    // Calls whose coroutine has not resumed yet, on any thread: none means no coroutine waits on this database.
    int callsInFlight() const { return _callsInFlight->load(); }

signals:
    // Committed writes, reported once per statement or transaction on the database's thread.
    void tablesWritten(const QSet<QString>& tables);

protected:
    // The schema of the file: the version it must reach, how a new file is created and how an
    // older one is upgraded. They run on the worker inside one transaction, while the file opens.
    virtual int schemaVersion() const { return 1; }
    virtual void createSchema(Executor&) const { }
    virtual void upgradeSchema(Executor&, int /*fromVersion*/) const { }
    // Runs at every open, after the creation or upgrade and in the same transaction: what every
    // file must have whatever its version (indexes created if missing).
    virtual void completeSchema(Executor&) const { }
    // Where the newest backup copy of the file lies, for the message about a damaged file; empty when there is
    // none. Runs on the worker.
    virtual QString latestBackup() const;

    // Stops the worker (running jobs finish first). A subclass whose schema hooks use its own
    // members calls it in its destructor, before those members go.
    void stopWorker();

private:
    friend class detail::DatabaseWorker;
    template <typename Result>
    friend class detail::WorkerCall;

    void post(std::function<void(detail::DatabaseWorker&)> job);
    void openSchema(Executor& executor) const;

    template <typename Result>
    static QCoro::Task<QSet<QString>> refreshWatched(QPointer<Database> database,
                                                     std::function<Result(Executor&)> job,
                                                     std::function<void(const Result&)> onData,
                                                     std::function<void(const QString&)> onError,
                                                     QPointer<Subscription> subscription)
    {
        if (!database)
            co_return QSet<QString> {};
        try {
            auto readWithTables = [job](Executor& executor) {
                executor.takeReadTables();
                Result value = job(executor);
                return std::make_pair(std::move(value), executor.takeReadTables());
            };
            auto [result, tables] = co_await database->run(readWithTables);
            if (subscription && onData)
                onData(result);
            co_return tables;
        } catch (const std::exception& error) {
            const detail::WatchedFailureScope failure(std::current_exception());
            if (subscription && onError)
                onError(QString::fromUtf8(error.what()));
        }
        co_return QSet<QString> {};
    }

    PathProvider _path;
    QThread _thread;
    detail::DatabaseWorker* _worker = nullptr;
    // Shared with the queued resumptions, which may run after the database is gone.
    std::shared_ptr<std::atomic<int>> _callsInFlight = std::make_shared<std::atomic<int>>(0);
    // Jobs posted to the worker and not started yet; shared with them, which may start after the database is gone.
    std::shared_ptr<std::atomic<int>> _waitingJobs = std::make_shared<std::atomic<int>>(0);
};

template <typename Result>
void detail::WorkerCall<Result>::await_suspend(std::coroutine_handle<> awaiting)
{
    QObject* resumer = resumerForCurrentThread();
    std::shared_ptr<std::atomic<int>> inFlight = _database._callsInFlight;
    std::function<Result(DatabaseWorker&)> job = std::move(_state->job);
    _state->job = nullptr;
    _database.post([state = _state, job = std::move(job), awaiting, resumer, inFlight](DatabaseWorker& worker) mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                job(worker);
            else
                state->value.emplace(job(worker));
        } catch (...) {
            state->error = worker.explained(std::current_exception());
        }
        // What the job holds is let go here, on the worker, before the awaiting thread resumes.
        job = nullptr;
        worker.publishWrites();
        QMetaObject::invokeMethod(
            resumer,
            [awaiting, inFlight] {
                --*inFlight;
                awaiting.resume();
            },
            Qt::QueuedConnection);
    });
    // Counted once posted (a shut-down database throws instead); it resumes on this thread, so not before this.
    ++*inFlight;
}

} // namespace ledrovo::sql
