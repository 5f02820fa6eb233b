#pragma once

// The open SQLite connection and every statement the query layer runs, synchronously.
// Thread: the database worker only. Code on the UI thread reaches it through Database, whose
// calls hop here and back; a transaction body gets it directly and runs whole on the worker.
//
// Every write is checked by its table's integrity check before SQL runs. The tables each
// statement reads and writes are taken from SQLite's authorizer when it is prepared, so watched
// queries learn of every write, an unconditional DELETE and custom statements included.

#include "platform/sql/Query.h"
#include "platform/sql/SqlError.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ledrovo::sql
{

class ResultCursor;

enum class InsertMode
{
    Insert,
    InsertOrIgnore,
};

class Executor
{
public:
    // Opens (or creates) the file; throws SqlException with SQLite's message. A file it creates is readable by
    // the user alone, whatever the umask. A file this user cannot write opens for reading (isReadOnly()). While
    // another connection (a second window of the program, a backup) holds the file's write lock, a statement
    // waits for it up to busyTimeoutMilliseconds before it fails with "database is locked".
    static std::unique_ptr<Executor> open(const QString& path);
    static constexpr int busyTimeoutMilliseconds = 5000;
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // SQLite's directory for temporary files; process-wide, set before the file opens.
    static void setTemporaryDirectory(const QString& path);

    // Custom statements. `execute` runs every statement of the text (arguments bind to the
    // first), `select` one statement and returns its rows.
    void execute(const QString& sql, const SqlValues& arguments = {});
    QList<SqlRow> select(const QString& sql, const SqlValues& arguments = {});
    // One statement whose rows are handed to `onRow` one at a time, read in place while SQLite holds
    // them (ResultCursor.h): nothing of a row is kept but what the handler takes out of it. The handler
    // runs no statement of its own on this executor.
    void
    selectEach(const QString& sql, const SqlValues& arguments, const std::function<void(const ResultCursor&)>& onRow);
    qint64 lastInsertRowId() const;
    int changes() const;

    int userVersion();
    void setUserVersion(int version);

    const QString& path() const { return _path; }
    // Whether writes are refused, and why: a file this user cannot write, or one refuseWrites() closed.
    bool isReadOnly() const { return readOnlyReason().has_value(); }
    std::optional<ReadOnlyReason> readOnlyReason() const;
    // From now on every write fails (SQLite's query_only): the file is never written, its bytes stay as they are.
    void refuseWrites(ReadOnlyReason reason);

    void createTable(const TableInfo& table) { execute(table.createTableStatement()); }
    void addColumn(const TableInfo& table, const QString& sqlName) { execute(table.addColumnStatement(sqlName)); }

    template <typename R>
    QList<R> get(const Select<R>& query)
    {
        const Statement statement = query.statement();
        return query.mapRows(select(statement.text, statement.arguments));
    }

    template <typename R>
    QList<JoinedRow> getJoined(const Select<R>& query)
    {
        const Statement statement = query.statement();
        QList<JoinedRow> rows;
        for (SqlRow& row : select(statement.text, statement.arguments))
            rows.append(JoinedRow(std::move(row)));
        return rows;
    }

    // The number of rows the select yields.
    template <typename R>
    qint64 count(const Select<R>& query)
    {
        return aggregate(query.statement(), QStringLiteral("COUNT(*)"));
    }

    // The sum of one numeric expression over the rows the select yields (0.0 when there are none),
    // e.g. sum(query, u"remaining_amount"_s).
    template <typename R>
    double sum(const Select<R>& query, const QString& expression)
    {
        return aggregateReal(query.statement(), expression);
    }

    // Null when no row matches; throws MappingError when several do.
    template <typename R>
    std::optional<R> getSingleOrNull(const Select<R>& query)
    {
        QList<R> rows = get(query);
        if (rows.size() > 1)
            throw MappingError(QStringLiteral("Expected at most one row of %1, found %2.")
                                   .arg(query.table().aliasedName())
                                   .arg(rows.size()));
        return rows.isEmpty() ? std::nullopt : std::optional<R>(std::move(rows.first()));
    }

    // Throws MappingError unless exactly one row matches.
    template <typename R>
    R getSingle(const Select<R>& query)
    {
        std::optional<R> row = getSingleOrNull(query);
        if (!row)
            throw MappingError(QStringLiteral("Expected one row of %1, found none.").arg(query.table().aliasedName()));
        return std::move(*row);
    }

    // Writes the companion's present slots; absent columns take their SQL defaults. Returns the
    // new row id (for an ignored insert, the row id of the last insert that happened).
    template <typename R>
    qint64 insert(const Table<R>& table, const typename R::Companion& companion, InsertMode mode = InsertMode::Insert)
    {
        table.verify(companion, true);
        const Statement statement = insertStatement(table, table.withForms(companion.toColumns()), mode);
        execute(statement.text, statement.arguments);
        return lastInsertRowId();
    }

    template <typename R>
    void insertAll(const Table<R>& table,
                   const QList<typename R::Companion>& companions,
                   InsertMode mode = InsertMode::Insert)
    {
        for (const auto& companion : companions)
            insert(table, companion, mode);
    }

    // Insert, or on a primary-key conflict update the stored row with the companion's present
    // columns, taken from the proposed row ("excluded").
    template <typename R>
    qint64 insertOnConflictUpdate(const Table<R>& table, const typename R::Companion& companion)
    {
        table.verify(companion, true);
        table.verify(companion, false);
        const Table<R> excluded = table.createAlias(QStringLiteral("excluded"));
        const Statement statement
            = upsertStatement(table, excluded.aliasedName(), table.withForms(companion.toColumns()));
        execute(statement.text, statement.arguments);
        return lastInsertRowId();
    }

    // Sets the companion's present columns on every row the condition matches (every row when it
    // is empty); returns the number of rows changed. A companion with no present slot changes none.
    template <typename R>
    int update(const Table<R>& table, const typename R::Companion& companion, const Condition& condition = {})
    {
        table.verify(companion, false);
        const ColumnValues columns = companion.toColumns();
        if (columns.isEmpty())
            return 0;
        const Statement statement = updateStatement(table, table.withForms(columns), condition);
        execute(statement.text, statement.arguments);
        return changes();
    }

    // Replaces the stored row that has the record's primary key by the whole record.
    template <typename R>
    int replace(const Table<R>& table, const R& row)
    {
        table.verify(row, true);
        const ColumnValues columns = row.toColumns(false);
        Condition byKey;
        QStringList parts;
        for (const QString& key : table.primaryKey()) {
            parts << quoteName(key) + QStringLiteral(" = ?");
            for (const ColumnValue& column : columns) {
                if (column.sqlName == key)
                    byKey.arguments.append(column.value);
            }
        }
        byKey.text = parts.join(QStringLiteral(" AND "));
        const Statement statement = updateStatement(table, table.withForms(columns), byKey);
        execute(statement.text, statement.arguments);
        return changes();
    }

    // Deletes the rows the condition matches (every row when it is empty); returns their count.
    template <typename R>
    int deleteWhere(const Table<R>& table, const Condition& condition = {})
    {
        QString text = QStringLiteral("DELETE FROM ") + quoteName(table.tableName());
        if (!condition.isEmpty())
            text += QStringLiteral(" WHERE ") + condition.text;
        execute(text, condition.arguments);
        return changes();
    }

    // The clause that makes an insert of `columns` (SQL names, unquoted) an upsert: a row that holds the table's
    // primary key takes each proposed value but the key's, read from the insert's row named `excludedName`.
    static void
    appendUpsertClause(QString& text, const TableInfo& table, const QString& excludedName, const QStringList& columns);

    // Runs the body as one database transaction: committed when it returns, rolled back when it
    // throws (the exception goes on). Nested calls become savepoints.
    template <typename Body>
    auto transaction(Body&& body) -> std::invoke_result_t<Body&, Executor&>
    {
        beginTransaction();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body&, Executor&>>) {
                body(*this);
                commitTransaction();
            } else {
                auto result = body(*this);
                commitTransaction();
                return result;
            }
        } catch (...) {
            rollbackTransaction();
            throw;
        }
    }

    // The tables read by statements since the last call (watched queries learn their tables here).
    QSet<QString> takeReadTables();
    // The tables written by committed statements since the last call.
    QSet<QString> takeCommittedWrites();

private:
    Executor(sqlite3* connection, QString path);

    class PreparedStatement;
    struct Access
    {
        QSet<QString> read;
        QSet<QString> written;
        // The generations of the sets of tables read and written the statement's last run added to.
        mutable quint64 readAt = 0;
        mutable quint64 writtenAt = 0;
    };
    static int authorize(void* executor, int action, const char* first, const char*, const char*, const char*);
    // Every row stepped goes to `onRow`; with an empty one the rows are stepped past unread.
    using RowSink = std::function<void(sqlite3_stmt*)>;
    void run(const QString& sql, const SqlValues& arguments, bool allStatements, const RowSink& onRow);
    void step(sqlite3_stmt* statement, const Access& access, const SqlValues& arguments, const RowSink& onRow);
    void clearStatementCache();
    void recordFinished(const Access& access);
    void clearUncommittedWrites();

    qint64 aggregate(const Statement& rows, const QString& function);
    double aggregateReal(const Statement& rows, const QString& expression);

    static Statement insertStatement(const TableInfo& table, const ColumnValues& columns, InsertMode mode);
    static Statement upsertStatement(const TableInfo& table, const QString& excludedName, const ColumnValues& columns);
    static Statement updateStatement(const TableInfo& table, const ColumnValues& columns, const Condition& condition);

    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();

    struct CachedStatement
    {
        sqlite3_stmt* statement;
        Access access;
    };
    static constexpr int maximumCachedStatements = 200;

    sqlite3* _connection;
    QString _path;
    std::optional<ReadOnlyReason> _refusedWrites;
    QHash<QString, CachedStatement> _statements;
    Access* _preparing = nullptr;
    int _transactionDepth = 0;
    QSet<QString> _readTables;
    QSet<QString> _uncommittedWrites;
    QSet<QString> _committedWrites;
    // Counted up each time the set of tables read, or of writes not yet committed, starts anew: a statement whose
    // tables went into the current one need not add them again.
    quint64 _readGeneration = 1;
    quint64 _writeGeneration = 1;
    // The UTF-8 of the texts a running statement binds (PreparedStatement).
    QByteArray _boundTexts;
    bool _boundTextsInUse = false;
};

} // namespace ledrovo::sql
