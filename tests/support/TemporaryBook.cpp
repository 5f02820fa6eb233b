/*
 * Opens a database file in a temporary folder under a fixed clock, and closes it before either
 * goes away.
 */
#include "support/TemporaryBook.h"

#include "data/database/AppDatabase.h"

namespace testsupport
{

using namespace ledrovo;

TemporaryBook::TemporaryBook(const QDateTime& now, const char* timeZone)
    : _zone(timeZone ? std::make_unique<TimeZoneScope>(timeZone) : nullptr)
    , _paths(_folder.path())
    , _clock(now)
{
    const QString path = bookPath();
    // The lambda owns a copy of the path, so calling it later does not depend on the local.
    _database = std::make_unique<AppDatabase>([path] { return path; });
}

TemporaryBook::~TemporaryBook()
{
    // Waited for here, while the folder and the clock still exist.
    waitForTask(_database->close());
}

qint64 TemporaryBook::countRows(const QString& table)
{
    // Table names come from the tests themselves, never from input.
    const QList<sql::SqlRow> rows
        = wait(_database->customSelect(QStringLiteral("SELECT COUNT(*) AS count FROM ") + sql::quoteName(table)));
    return rows.first().read<qint64>(QStringLiteral("count"));
}

} // namespace testsupport
