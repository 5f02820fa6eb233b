#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace cloudserver
{

class SqliteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement; values are always bound, never pasted into the SQL text.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, const QString& value);
    SqliteStatement& bind(int index, const std::optional<QString>& value);
    SqliteStatement& bind(int index, qint64 value);

    // True while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    // The column's text as the UTF-8 it is stored in, valid until the next step.
    QByteArrayView utf8(int column) const;
    qint64 integer(int column) const;

private:
    sqlite3* _connection;
    sqlite3_stmt* _statement = nullptr;
};

} // namespace cloudserver
