#pragma once

// Provides the SQLite library the database runs on and says whether it can do what the program
// needs of it. Here SQLite is linked with the program, so the real implementation reports that
// linked library; the recording one pretends any version for tests.

#include "platform/services/PluginRegistry.h"

#include <QObject>
#include <QString>

namespace ledrovo
{

struct SqliteLibraryInfo
{
    QString version; // "3.40.1"
    int versionNumber {}; // 3040001
    QString sourceId;
    bool isThreadSafe {};
};

// Backups are written with VACUUM INTO, which SQLite has had since 3.27.0.
inline constexpr int minimumSqliteVersionNumber = 3027000;

// Why the library cannot serve the program, or an empty text when it can.
QString sqliteLibraryProblem(const SqliteLibraryInfo& info);

class SqliteLibrary : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual SqliteLibraryInfo info() const = 0;
    // Throws std::runtime_error with the problem when the library cannot serve the program.
    void ensureUsable() const;
};

class LinkedSqliteLibrary : public SqliteLibrary
{
    Q_OBJECT

public:
    using SqliteLibrary::SqliteLibrary;

    SqliteLibraryInfo info() const override;
};

class RecordingSqliteLibrary : public SqliteLibrary
{
    Q_OBJECT

public:
    explicit RecordingSqliteLibrary(SqliteLibraryInfo info, QObject* parent = nullptr);

    SqliteLibraryInfo info() const override { return _info; }

private:
    SqliteLibraryInfo _info;
};

} // namespace ledrovo

extern "C" {
void SqliteLibraryPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar);
}
