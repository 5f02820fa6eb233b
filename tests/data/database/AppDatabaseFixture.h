/*
 * Gives a database test its surroundings and the helpers to query them. The members build on one
 * another: the folder exists first, then the documents path is pointed into it, then the clock is
 * fixed, and the database comes last. They are destroyed in reverse, so the database goes while
 * its folder and paths still stand.
 */
#pragma once

// A fresh AppDatabase over "ledrovo.db" in a temporary documents folder, with a fixed clock.

#include "data/database/AppDatabase.h"
#include "platform/services/Clock.h"
#include "platform/services/Paths.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QDir>

#include <gtest/gtest.h>

namespace ledrovo::testing
{

class AppDatabaseFixture : public ::testing::Test
{
protected:
    QString databasePath() const { return QDir(Paths::documents()).filePath(QStringLiteral("ledrovo.db")); }

    // Blocks until the coroutine is done and returns its result. The task is moved because a QCoro
    // task cannot be copied.
    template <typename T>
    T wait(QCoro::Task<T> task)
    {
        return testsupport::waitForTask(std::move(task));
    }

    // One value of a custom query's first row.
    sql::SqlValue scalar(const QString& sql, const sql::SqlValues& arguments = {})
    {
        // The query must yield at least one row, as COUNT(*) does, since first() may not be called
        // on an empty list.
        return wait(_database->customSelect(sql, arguments)).first().value(0);
    }

public:
    // An account with only its required values.
    static AccountsCompanion accountCompanion(const QString& id,
                                              const QString& tenantId,
                                              qint64 accountTypeId,
                                              const QString& code,
                                              const QDateTime& createdAt)
    {
        // The code doubles as the English name and createdAt as updatedAt, so a test passes just
        // the values that matter to it.
        return AccountsCompanion {.id = id,
                                  .tenantId = tenantId,
                                  .accountTypeId = accountTypeId,
                                  .code = code,
                                  .nameEn = code,
                                  .createdAt = createdAt,
                                  .updatedAt = createdAt};
    }

protected:
    testsupport::TemporaryFolder _folder;
    PathsRootScope _paths {_folder.path()};
    FixedClockScope _clock {QDateTime(QDate(2025, 7, 3), QTime(9, 5, 30))};
    std::unique_ptr<AppDatabase> _database = std::make_unique<AppDatabase>();
};

} // namespace ledrovo::testing
