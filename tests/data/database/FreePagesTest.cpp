// The pages a book frees (a long queue pushed and taken out) go back to the disk when it is asked to give them
// back, in a new book and in a book made before that was possible, which is rewritten once and still opens whole.

#include "data/database/AppDatabase.h"
#include "data/database/AppDatabaseFixture.h"

#include <QFileInfo>

using namespace ledrovo;
using ledrovo::testing::AppDatabaseFixture;

namespace
{

struct FreePagesCase
{
    const char* name;
    bool olderBook;
};

class FreePages : public AppDatabaseFixture, public ::testing::WithParamInterface<FreePagesCase>
{
protected:
    qint64 pragma(const char* name)
    {
        return sql::ColumnType<qint64>::fromSql(scalar(QStringLiteral("PRAGMA ") + QString::fromLatin1(name)));
    }

    // A book as the program left it before it could give pages back: every page it freed kept in the file.
    void makeItAnOlderBook()
    {
        wait(_database->getAllAccountTypes());
        _database.reset();
        std::unique_ptr<sql::Executor> file = sql::Executor::open(databasePath());
        file->execute(QStringLiteral("PRAGMA auto_vacuum = NONE"));
        file->execute(QStringLiteral("VACUUM"));
        file.reset();
        _database = std::make_unique<AppDatabase>();
    }
};

TEST_P(FreePages, aPushedQueuesPagesGoBackToTheDiskAndTheBookStillOpens)
{
    if (GetParam().olderBook)
        makeItAnOlderBook();
    // 4 MB of queued payloads, then the queue emptied as a push does.
    wait(_database->customStatement(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO pending_syncs (entity_type, entity_id, operation, payload, created_at) "
        "SELECT 'contact', 'c' || i, 'create', json_object('notes', printf('%.2000c', 'x')), 0 FROM n")));
    wait(_database->customStatement(QStringLiteral("INSERT INTO app_settings (key, value) VALUES ('kept', 'yes')")));
    wait(_database->customStatement(QStringLiteral("DELETE FROM pending_syncs")));
    const qint64 sizeWithQueue = QFileInfo(databasePath()).size();
    ASSERT_GT(pragma("freelist_count"), 900);

    wait(_database->giveBackFreePages());

    EXPECT_EQ(pragma("freelist_count"), 0);
    EXPECT_EQ(pragma("auto_vacuum"), 2);
    EXPECT_LT(QFileInfo(databasePath()).size(), sizeWithQueue - 3'000'000);
    _database.reset();
    _database = std::make_unique<AppDatabase>();
    EXPECT_EQ(
        sql::ColumnType<QString>::fromSql(scalar(QStringLiteral("SELECT value FROM app_settings WHERE key = 'kept'"))),
        QStringLiteral("yes"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")), sql::SqlValue(QStringLiteral("ok")));
}

INSTANTIATE_TEST_SUITE_P(Books,
                         FreePages,
                         ::testing::Values(FreePagesCase {"aNewBook", false}, FreePagesCase {"anOlderBook", true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
