#pragma once

// A fresh book for one test: a database file in a temporary folder (the documents folder pointed into it too),
// a fixed clock, and a fixed time zone when one is asked for. The book is closed when the test ends. The
// area fixtures (the ledger book over the data access objects, the repository book over the repositories)
// build on it.
//
//     testsupport::TemporaryBook book(QDateTime(QDate(2026, 3, 15), QTime(10, 30)), "CAT-2");
//     const QList<Account> accounts = book.wait(book.database().get(sql::select(book.database().accounts())));

#include "platform/services/Clock.h"
#include "platform/services/Paths.h"
#include "support/TestSupport.h"
#include "support/TimeZoneScope.h"
#include "support/WaitForTask.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace ledrovo
{
class AppDatabase;
}

namespace testsupport
{

class TemporaryBook
{
public:
    // `timeZone` is a TZ value ("CAT-2": two hours east of UTC, so a local midnight is not a UTC one); none
    // keeps the machine's.
    explicit TemporaryBook(const QDateTime& now, const char* timeZone = nullptr);
    ~TemporaryBook();
    TemporaryBook(const TemporaryBook&) = delete;
    TemporaryBook& operator=(const TemporaryBook&) = delete;

    ledrovo::AppDatabase& database() { return *_database; }
    ledrovo::FixedClock& clock() { return _clock.clock(); }
    QString filePath(const QString& name) const { return _folder.filePath(name); }
    // The book's own file.
    QString bookPath() const { return filePath(QStringLiteral("ledrovo.db")); }

    // The number of rows of a table named by the test itself.
    qint64 countRows(const QString& table);

    // Runs the task to its end and answers its result, or throws what it threw.
    template <typename T>
    static T wait(QCoro::Task<T>&& task)
    {
        return waitForTask(std::move(task));
    }

private:
    std::unique_ptr<TimeZoneScope> _zone;
    TemporaryFolder _folder;
    ledrovo::PathsRootScope _paths;
    ledrovo::FixedClockScope _clock;
    std::unique_ptr<ledrovo::AppDatabase> _database;
};

} // namespace testsupport
