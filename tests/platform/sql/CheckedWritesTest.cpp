#include "platform/sql/CheckedWrites.h"

#include "platform/sql/TableDeclaration.h"

#include <gtest/gtest.h>

using namespace ledrovo;
using namespace Qt::StringLiterals;

namespace
{

// clang-format off
#define MEMOS_COLUMNS(COLUMN)                                              \
    COLUMN(QString,                id,       "id",        maxLength(8))     \
    COLUMN(QString,                title,    "title",     maxLength(5))     \
    COLUMN(std::optional<QString>, body,     "body",      plain())          \
    COLUMN(qint64,                 priority, "priority",  withDefault(3))    \
    COLUMN(bool,                   isPinned, "is_pinned", withDefault(false))
// clang-format on

LEDROVO_SQL_TABLE(Memo, MemosCompanion, MemosTable, "memos", MEMOS_COLUMNS, WITH_ROWID)

sql::TableKeys Memo::keys()
{
    return {{u"id"_s}, {}};
}

class CheckedWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        executor = sql::Executor::open(u":memory:"_s);
        executor->createTable(memos);
    }

    // Each memo as "id|title|body|priority|pinned", by id; a null body reads "-".
    QStringList stored()
    {
        QStringList rows;
        for (const Memo& memo : executor->get(sql::select(memos).orderBy(u"id"_s))) {
            rows << QStringList {memo.id,
                                 memo.title,
                                 memo.body.value_or(u"-"_s),
                                 QString::number(memo.priority),
                                 memo.isPinned ? u"pinned"_s : u"loose"_s}
                        .join(u'|');
        }
        return rows;
    }

    void insert(const MemosCompanion& memo) { writes.insert(*executor, sql::checkedValues(memos, memo, true)); }

    MemosTable memos;
    std::unique_ptr<sql::Executor> executor;
    sql::CheckedWrites writes {memos};
};

// One writer for rows written with different columns, in turns: each statement must write the columns of its
// own row, whatever the row before it wrote.
TEST_F(CheckedWritesTest, eachRowIsWrittenWithItsOwnColumns)
{
    insert(MemosCompanion {.id = u"a"_s, .title = u"one"_s});
    insert(MemosCompanion {.id = u"b"_s, .title = u"two"_s, .body = u"text"_s, .isPinned = true});
    insert(MemosCompanion {.id = u"c"_s, .title = u"three"_s, .priority = qint64(9)});
    insert(MemosCompanion {.id = u"d"_s, .title = u"four"_s, .body = sql::null});
    insert(MemosCompanion {.id = u"e"_s, .title = u"five"_s, .body = u"more"_s, .isPinned = true});

    EXPECT_EQ(stored(),
              (QStringList {u"a|one|-|3|loose"_s,
                            u"b|two|text|3|pinned"_s,
                            u"c|three|-|9|loose"_s,
                            u"d|four|-|3|loose"_s,
                            u"e|five|more|3|pinned"_s}));
}

TEST_F(CheckedWritesTest, anUpdateSetsOnlyItsPresentColumnsOnTheRowsItsConditionMatches)
{
    insert(MemosCompanion {.id = u"a"_s, .title = u"one"_s, .body = u"text"_s});
    insert(MemosCompanion {.id = u"b"_s, .title = u"two"_s, .body = u"text"_s});
    const auto update = [&](const MemosCompanion& change, const QString& id) {
        return writes.update(*executor, sql::checkedValues(memos, change, false), sql::where(u"id = ?"_s, id));
    };

    EXPECT_EQ(update(MemosCompanion {.title = u"uno"_s}, u"a"_s), 1);
    EXPECT_EQ(update(MemosCompanion {.body = sql::null, .isPinned = true}, u"b"_s), 1);
    EXPECT_EQ(update(MemosCompanion {.title = u"none"_s}, u"missing"_s), 0);
    // Nothing present: no statement, nothing changed.
    EXPECT_EQ(update(MemosCompanion {}, u"a"_s), 0);

    EXPECT_EQ(stored(), (QStringList {u"a|uno|text|3|loose"_s, u"b|two|-|3|pinned"_s}));
}

// An upsert inserts a row whose key is new, and sets every column it writes but the key on the row holding it; the
// columns it leaves out keep what that row holds.
TEST_F(CheckedWritesTest, anUpsertInsertsANewKeyAndSetsItsColumnsOnAHeldOne)
{
    insert(MemosCompanion {.id = u"a"_s, .title = u"one"_s, .body = u"text"_s, .priority = qint64(7)});
    const auto upsert
        = [&](const MemosCompanion& memo) { writes.upsert(*executor, sql::checkedValues(memos, memo, true)); };

    upsert(MemosCompanion {.id = u"a"_s, .title = u"uno"_s, .isPinned = true});
    upsert(MemosCompanion {.id = u"b"_s, .title = u"two"_s, .body = u"new"_s});
    upsert(MemosCompanion {.id = u"b"_s, .title = u"dos"_s, .body = sql::null});
    // Another shape on a held row, and an insert after the upserts with the insert's own statement.
    upsert(MemosCompanion {.id = u"a"_s, .title = u"eins"_s, .priority = qint64(1)});
    insert(MemosCompanion {.id = u"c"_s, .title = u"three"_s});

    EXPECT_EQ(stored(), (QStringList {u"a|eins|text|1|pinned"_s, u"b|dos|-|3|loose"_s, u"c|three|-|3|loose"_s}));
    EXPECT_THROW(upsert(MemosCompanion {.id = u"a"_s, .title = u"far too long"_s}), sql::InvalidDataException);
    EXPECT_THROW(writes.upsert(*executor, sql::checkedValues(memos, MemosCompanion {.title = u"x"_s}, false)),
                 sql::InvalidDataException);
}

// Values the check refused are never written, nor values checked for an update (which may lack what an insert
// needs) inserted.
TEST_F(CheckedWritesTest, refusesValuesTheCheckRefusedOrCheckedForAnUpdate)
{
    const MemosCompanion tooLong {.id = u"a"_s, .title = u"far too long"_s};
    const MemosCompanion withoutTitle {.id = u"b"_s};
    const struct
    {
        const char* name;
        std::function<void()> write;
    } cases[] = {
        {"insert of a title too long", [&] { insert(tooLong); }},
        {"insert without a title", [&] { insert(withoutTitle); }},
        {"insert naming a row id",
         [&] { insert(MemosCompanion {.id = u"c"_s, .title = u"three"_s, .rowid = qint64(7)}); }},
        {"insert of values checked for an update",
         [&] { writes.insert(*executor, sql::checkedValues(memos, withoutTitle, false)); }},
        {"update to a title too long",
         [&] { writes.update(*executor, sql::checkedValues(memos, tooLong, false), sql::where(u"id = ?"_s, u"a"_s)); }},
    };
    insert(MemosCompanion {.id = u"a"_s, .title = u"one"_s});
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_THROW(each.write(), sql::InvalidDataException);
    }
    EXPECT_EQ(stored(), QStringList {u"a|one|-|3|loose"_s});
}

} // namespace
