/*
 * Refuses an SQLite library that is too old or lacks thread safety: ensureUsable passes the facts
 * from a subclass's info() to sqliteLibraryProblem and throws its answer unless that is empty, so
 * the linked and the recording library meet the same rules.
 */
#include "platform/services/SqliteLibrary.h"

#include <sqlite3.h>
#include <stdexcept>

namespace ledrovo
{

QString sqliteLibraryProblem(const SqliteLibraryInfo& info)
{
    // Compared as numbers, since as text "3.9.0" would sort after "3.27.0": 3.26.0 gives 3026000
    // and is refused, 3.27.0 gives 3027000 and passes.
    if (info.versionNumber < minimumSqliteVersionNumber)
        return QStringLiteral("SQLite %1 is too old: 3.27.0 or later is needed").arg(info.version);
    // The database object runs its one connection on a worker thread.
    if (!info.isThreadSafe)
        return QStringLiteral("SQLite %1 was built without thread safety").arg(info.version);
    return {};
}

void SqliteLibrary::ensureUsable() const
{
    const QString problem = sqliteLibraryProblem(info());
    if (!problem.isEmpty())
        throw std::runtime_error(problem.toStdString());
}

SqliteLibraryInfo LinkedSqliteLibrary::info() const
{
    return SqliteLibraryInfo {
        .version = QString::fromUtf8(sqlite3_libversion()),
        .versionNumber = sqlite3_libversion_number(),
        .sourceId = QString::fromUtf8(sqlite3_sourceid()),
        .isThreadSafe = sqlite3_threadsafe() != 0,
    };
}

RecordingSqliteLibrary::RecordingSqliteLibrary(SqliteLibraryInfo info, QObject* parent)
    : SqliteLibrary(parent)
    , _info(std::move(info))
{
}

} // namespace ledrovo

void SqliteLibraryPluginRegisterWithRegistrar(LedrovoPluginRegistrarRef registrar)
{
    ledrovo::fromRegistrarRef(registrar).publish(std::make_unique<ledrovo::LinkedSqliteLibrary>());
}
