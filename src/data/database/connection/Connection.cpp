/*
 * The path and the temporary directory are looked up when the returned lambda runs, not when
 * openConnection() is called.
 */
#include "data/database/connection/Connection.h"

#include "platform/services/Paths.h"

#include <QDir>

namespace ledrovo
{

sql::Database::PathProvider openConnection()
{
    return [] {
        const QString path = QDir(Paths::documents()).filePath(QStringLiteral("ledrovo.db"));
        sql::Executor::setTemporaryDirectory(Paths::temporary());
        return path;
    };
}

} // namespace ledrovo
