#include "platform/sql/Executor.h"

#include "platform/sql/ResultCursor.h"

#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QStringEncoder>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace ledrovo::sql
{

namespace
{

[[noreturn]] void throwError(sqlite3* connection)
{
    throw SqlException(QString::fromUtf8(sqlite3_errmsg(connection)), sqlite3_extended_errcode(connection));
}

// A file SQLite creates gets 0644 less the umask; made here first, empty, it is the user's alone, and SQLite gives
// its journals the same mode. Names SQLite reads in its own way (":memory:", URIs) are left to it.
void createPrivateFile(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("file:")))
        return;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0)
        ::close(descriptor);
    // Already there, or not creatable: SQLite's open says what is wrong.
}

// quoteName added to the end of a text: the statements made for every row written build in one text.
void appendQuotedName(QString& text, const QString& name)
{
    if (name.contains(QLatin1Char('"'))) {
        text += quoteName(name);
        return;
    }
    text += QLatin1Char('"');
    text += name;
    text += QLatin1Char('"');
}

bool isInternalTable(const char* name)
{
    return !name || qstrncmp(name, "sqlite_", 7) == 0;
}

} // namespace

// One run of a prepared statement; afterwards the statement is reset for its next run.
class Executor::PreparedStatement
{
public:
    // `texts`: where the UTF-8 of the bound texts is kept until the statement is reset; none to have SQLite copy
    // each text.
    PreparedStatement(sqlite3* connection, sqlite3_stmt* statement, QByteArray* texts)
        : _connection(connection)
        , _statement(statement)
        , _texts(texts)
    {
    }
    ~PreparedStatement()
    {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    void bind(const SqlValues& arguments)
    {
        const int expected = sqlite3_bind_parameter_count(_statement);
        if (arguments.size() != expected)
            throw SqlException(QStringLiteral("The statement expects %1 argument(s) but was given %2.")
                                   .arg(expected)
                                   .arg(arguments.size()),
                               SQLITE_RANGE);
        // The texts' UTF-8 one after the other in one buffer that outlives the run, which SQLite reads where it
        // lies: no buffer made, filled and copied again for each text bound.
        const char* textsEnd = nullptr;
        if (_texts) {
            qsizetype room = 0;
            for (const SqlValue& argument : arguments) {
                if (const auto* text = std::get_if<QString>(&argument))
                    room += _encoder.requiredSpace(text->size());
            }
            if (room > maximumSharedTextBytes) {
                _texts = nullptr;
            } else {
                if (_texts->size() < room)
                    _texts->resize(room);
                _textsAt = _texts->data();
                textsEnd = _textsAt + room;
            }
        }
        for (int index = 0; index < arguments.size(); ++index)
            bindOne(index + 1, arguments.at(index));
        Q_ASSERT(!_texts || _textsAt <= textsEnd);
    }

    // Steps until the statement is done, each row to the sink (if any).
    void stepAll(const RowSink& onRow)
    {
        while (true) {
            const int result = sqlite3_step(_statement);
            if (result == SQLITE_DONE)
                return;
            if (result != SQLITE_ROW)
                throwError(_connection);
            if (onRow)
                onRow(_statement);
        }
    }

private:
    void bindOne(int position, const SqlValue& value)
    {
        int result = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(value)) {
            result = sqlite3_bind_null(_statement, position);
        } else if (const auto* number = std::get_if<qint64>(&value)) {
            result = sqlite3_bind_int64(_statement, position, *number);
        } else if (const auto* real = std::get_if<double>(&value)) {
            result = sqlite3_bind_double(_statement, position, *real);
        } else if (const auto* text = std::get_if<QString>(&value)) {
            if (_texts) {
                char* start = _textsAt;
                _textsAt = _encoder.appendToBuffer(start, *text);
                result = sqlite3_bind_text64(
                    _statement, position, start, sqlite3_uint64(_textsAt - start), SQLITE_STATIC, SQLITE_UTF8);
            } else {
                const QByteArray utf8 = text->toUtf8();
                result = sqlite3_bind_text64(
                    _statement, position, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        } else if (const auto* blob = std::get_if<QByteArray>(&value)) {
            result = sqlite3_bind_blob64(
                _statement, position, blob->constData(), sqlite3_uint64(blob->size()), SQLITE_TRANSIENT);
        }
        if (result != SQLITE_OK)
            throwError(_connection);
    }

    // Larger texts are bound each in a buffer of its own, so that the one kept stays small.
    static constexpr qsizetype maximumSharedTextBytes = 256 * 1024;

    sqlite3* _connection;
    sqlite3_stmt* _statement;
    QByteArray* _texts;
    char* _textsAt = nullptr;
    // Each text on its own: a text ending in half a surrogate pair leaves nothing for the next.
    QStringEncoder _encoder {QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

std::unique_ptr<Executor> Executor::open(const QString& path)
{
    createPrivateFile(path);
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(),
                                       &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
    if (result != SQLITE_OK) {
        const QString message
            = connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString::fromUtf8(sqlite3_errstr(result));
        const int code = connection ? sqlite3_extended_errcode(connection) : result;
        sqlite3_close_v2(connection);
        throw DatabaseOpenException(message, code, path);
    }
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
    return std::unique_ptr<Executor>(new Executor(connection, path));
}

Executor::Executor(sqlite3* connection, QString path)
    : _connection(connection)
    , _path(std::move(path))
{
    sqlite3_set_authorizer(_connection, &Executor::authorize, this);
}

Executor::~Executor()
{
    clearStatementCache();
    sqlite3_close_v2(_connection);
}

void Executor::clearStatementCache()
{
    for (const CachedStatement& cached : std::as_const(_statements))
        sqlite3_finalize(cached.statement);
    _statements.clear();
}

void Executor::setTemporaryDirectory(const QString& path)
{
    // sqlite3_temp_directory is one global of the library: change it only under a lock and only
    // when it differs, never while a statement of this process may be reading it.
    static QMutex mutex;
    QMutexLocker locker(&mutex);
    const QByteArray utf8 = path.toUtf8();
    if (sqlite3_temp_directory && utf8 == sqlite3_temp_directory)
        return;
    char* previous = sqlite3_temp_directory;
    sqlite3_temp_directory = utf8.isEmpty() ? nullptr : sqlite3_mprintf("%s", utf8.constData());
    sqlite3_free(previous);
}

int Executor::authorize(void* executor, int action, const char* first, const char*, const char*, const char*)
{
    auto* self = static_cast<Executor*>(executor);
    if (!self->_preparing || isInternalTable(first))
        return SQLITE_OK;
    switch (action) {
    case SQLITE_READ:
        self->_preparing->read.insert(QString::fromUtf8(first));
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        self->_preparing->written.insert(QString::fromUtf8(first));
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

void Executor::run(const QString& sql, const SqlValues& arguments, bool allStatements, const RowSink& onRow)
{
    // A text that is one statement is prepared once and kept: the program runs the same few
    // statements again and again.
    if (const auto cached = _statements.constFind(sql); cached != _statements.cend())
        return step(cached->statement, cached->access, arguments, onRow);

    const QByteArray utf8 = sql.toUtf8();
    const char* next = utf8.constData();
    const char* end = next + utf8.size();
    bool first = true;
    while (next < end) {
        Access access;
        _preparing = &access;
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v2(_connection, next, int(end - next), &raw, &next);
        _preparing = nullptr;
        if (prepared != SQLITE_OK)
            throwError(_connection);
        if (!raw) // only blanks or a comment were left
            break;
        if (first && QByteArray(next, int(end - next)).trimmed().isEmpty()) {
            if (_statements.size() >= maximumCachedStatements)
                clearStatementCache();
            _statements.insert(sql, {raw, access});
            return step(raw, access, arguments, onRow);
        }
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(raw, &sqlite3_finalize);
        step(raw, access, first ? arguments : SqlValues {}, onRow);
        first = false;
        if (!allStatements)
            break;
    }
}

void Executor::step(sqlite3_stmt* raw, const Access& access, const SqlValues& arguments, const RowSink& onRow)
{
    // A statement run while another one's texts are bound (none does so today) has SQLite copy its own.
    QByteArray* texts = _boundTextsInUse ? nullptr : &_boundTexts;
    _boundTextsInUse = true;
    const auto released = qScopeGuard([this, texts] {
        if (texts)
            _boundTextsInUse = false;
    });
    {
        PreparedStatement statement(_connection, raw, texts);
        statement.bind(arguments);
        statement.stepAll(onRow);
    }
    recordFinished(access);
}

void Executor::recordFinished(const Access& access)
{
    // A statement run again adds nothing its last run since the sets were last taken or emptied did not add.
    if (access.readAt != _readGeneration) {
        _readTables.unite(access.read);
        access.readAt = _readGeneration;
    }
    if (access.writtenAt != _writeGeneration) {
        _uncommittedWrites.unite(access.written);
        access.writtenAt = _writeGeneration;
    }
    if (sqlite3_get_autocommit(_connection) && !_uncommittedWrites.isEmpty()) {
        _committedWrites.unite(_uncommittedWrites);
        clearUncommittedWrites();
    }
}

void Executor::clearUncommittedWrites()
{
    _uncommittedWrites.clear();
    ++_writeGeneration;
}

void Executor::execute(const QString& sql, const SqlValues& arguments)
{
    run(sql, arguments, true, {});
}

QList<SqlRow> Executor::select(const QString& sql, const SqlValues& arguments)
{
    QList<SqlRow> rows;
    std::shared_ptr<const ResultColumns> columns;
    const RowSink collect = [&rows, &columns](sqlite3_stmt* statement) {
        const ResultCursor row(statement);
        const int count = row.columnCount();
        if (!columns) {
            QStringList names;
            for (int index = 0; index < count; ++index)
                names << row.columnName(index);
            columns = std::make_shared<const ResultColumns>(names);
        }
        SqlValues values;
        values.reserve(count);
        for (int index = 0; index < count; ++index)
            values.append(row.value(index));
        rows.append(SqlRow(columns, std::move(values)));
    };
    run(sql, arguments, false, collect);
    return rows;
}

void Executor::selectEach(const QString& sql,
                          const SqlValues& arguments,
                          const std::function<void(const ResultCursor&)>& onRow)
{
    // One cursor for the whole result, so that it looks the column names up once.
    std::optional<ResultCursor> cursor;
    const RowSink each = [&cursor, &onRow](sqlite3_stmt* statement) {
        if (!cursor)
            cursor.emplace(statement);
        onRow(*cursor);
    };
    run(sql, arguments, false, each);
}

qint64 Executor::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(_connection);
}

int Executor::changes() const
{
    return sqlite3_changes(_connection);
}

int Executor::userVersion()
{
    const QList<SqlRow> rows = select(QStringLiteral("PRAGMA user_version"));
    return rows.isEmpty() ? 0 : int(ColumnType<qint64>::fromSql(rows.first().value(0)));
}

void Executor::setUserVersion(int version)
{
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

std::optional<ReadOnlyReason> Executor::readOnlyReason() const
{
    if (_refusedWrites)
        return _refusedWrites;
    // SQLite opens a file it may not write for reading, without a word: 1 here.
    if (sqlite3_db_readonly(_connection, "main") == 1)
        return ReadOnlyReason::ReadOnlyFile;
    return std::nullopt;
}

void Executor::refuseWrites(ReadOnlyReason reason)
{
    execute(QStringLiteral("PRAGMA query_only = 1"));
    _refusedWrites = reason;
}

QSet<QString> Executor::takeReadTables()
{
    ++_readGeneration;
    return std::exchange(_readTables, {});
}

QSet<QString> Executor::takeCommittedWrites()
{
    return std::exchange(_committedWrites, {});
}

qint64 Executor::aggregate(const Statement& rows, const QString& function)
{
    const QList<SqlRow> result = select(QStringLiteral("SELECT %1 FROM (%2)").arg(function, rows.text), rows.arguments);
    return ColumnType<qint64>::fromSql(result.first().value(0));
}

double Executor::aggregateReal(const Statement& rows, const QString& expression)
{
    const QList<SqlRow> result
        = select(QStringLiteral("SELECT COALESCE(SUM(%1), 0.0) FROM (%2)").arg(expression, rows.text), rows.arguments);
    return ColumnType<double>::fromSql(result.first().value(0));
}

Statement Executor::insertStatement(const TableInfo& table, const ColumnValues& columns, InsertMode mode)
{
    // Made for every row written: one text, grown once, rather than a list of parts joined.
    Statement statement;
    QString& text = statement.text;
    text.reserve(64 + columns.size() * 24);
    text
        += mode == InsertMode::InsertOrIgnore ? QLatin1String("INSERT OR IGNORE INTO ") : QLatin1String("INSERT INTO ");
    appendQuotedName(text, table.tableName());
    if (columns.isEmpty()) {
        text += QLatin1String(" DEFAULT VALUES");
        return statement;
    }
    statement.arguments.reserve(columns.size());
    text += QLatin1String(" (");
    for (qsizetype index = 0; index < columns.size(); ++index) {
        if (index > 0)
            text += QLatin1String(", ");
        appendQuotedName(text, columns.at(index).sqlName);
        statement.arguments.append(columns.at(index).value);
    }
    text += QLatin1String(") VALUES (");
    for (qsizetype index = 0; index < columns.size(); ++index)
        text += index > 0 ? QLatin1String(", ?") : QLatin1String("?");
    text += QLatin1Char(')');
    return statement;
}

Statement Executor::upsertStatement(const TableInfo& table, const QString& excludedName, const ColumnValues& columns)
{
    Statement statement = insertStatement(table, columns, InsertMode::Insert);
    QStringList names;
    names.reserve(columns.size());
    for (const ColumnValue& column : columns)
        names.append(column.sqlName);
    appendUpsertClause(statement.text, table, excludedName, names);
    return statement;
}

void Executor::appendUpsertClause(QString& text,
                                  const TableInfo& table,
                                  const QString& excludedName,
                                  const QStringList& columns)
{
    const QStringList& keys = table.primaryKey();
    text.reserve(text.size() + 32 + columns.size() * (32 + excludedName.size()));
    text += QLatin1String(" ON CONFLICT (");
    for (qsizetype index = 0; index < keys.size(); ++index) {
        if (index > 0)
            text += QLatin1String(", ");
        appendQuotedName(text, keys.at(index));
    }
    text += QLatin1String(") DO ");
    bool assigned = false;
    for (const QString& column : columns) {
        if (keys.contains(column) || column == QLatin1String("rowid"))
            continue;
        text += assigned ? QLatin1String(", ") : QLatin1String("UPDATE SET ");
        assigned = true;
        appendQuotedName(text, column);
        text += QLatin1String(" = ");
        appendQuotedName(text, excludedName);
        text += QLatin1Char('.');
        appendQuotedName(text, column);
    }
    if (!assigned)
        text += QLatin1String("NOTHING");
}

Statement Executor::updateStatement(const TableInfo& table, const ColumnValues& columns, const Condition& condition)
{
    Statement statement;
    QString& text = statement.text;
    text.reserve(64 + columns.size() * 24 + condition.text.size());
    text += QLatin1String("UPDATE ");
    appendQuotedName(text, table.tableName());
    text += QLatin1String(" SET ");
    statement.arguments.reserve(columns.size() + condition.arguments.size());
    for (qsizetype index = 0; index < columns.size(); ++index) {
        if (index > 0)
            text += QLatin1String(", ");
        appendQuotedName(text, columns.at(index).sqlName);
        text += QLatin1String(" = ?");
        statement.arguments.append(columns.at(index).value);
    }
    if (!condition.isEmpty()) {
        text += QLatin1String(" WHERE ") + condition.text;
        statement.arguments += condition.arguments;
    }
    return statement;
}

void Executor::beginTransaction()
{
    if (_transactionDepth == 0)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT nested_%1").arg(_transactionDepth));
    ++_transactionDepth;
}

void Executor::commitTransaction()
{
    --_transactionDepth;
    try {
        if (_transactionDepth == 0)
            execute(QStringLiteral("COMMIT"));
        else
            execute(QStringLiteral("RELEASE nested_%1").arg(_transactionDepth));
    } catch (...) {
        ++_transactionDepth; // the caller's rollback undoes this level
        throw;
    }
}

void Executor::rollbackTransaction()
{
    // A failed rollback must not hide the error that caused it; SQLite has rolled back already
    // when it refuses one.
    --_transactionDepth;
    const QString statement = _transactionDepth == 0
        ? QStringLiteral("ROLLBACK")
        : QStringLiteral("ROLLBACK TO nested_%1; RELEASE nested_%1").arg(_transactionDepth);
    if (_transactionDepth == 0)
        clearUncommittedWrites(); // nothing of it happened
    try {
        execute(statement);
    } catch (const SqlException&) {
    }
}

} // namespace ledrovo::sql
