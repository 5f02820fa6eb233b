#include "platform/sql/Executor.h"

#include <gtest/gtest.h>

using namespace ledrovo;
using namespace Qt::StringLiterals;

namespace
{

class ExecutorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        executor = sql::Executor::open(u":memory:"_s);
        executor->execute(u"CREATE TABLE notes (position INTEGER, body TEXT)"_s);
        executor->execute(u"CREATE TABLE tags (name TEXT)"_s);
    }

    // The bodies as stored, in their order; a NULL reads "<null>".
    QStringList bodies()
    {
        QStringList read;
        for (const sql::SqlRow& row : executor->select(u"SELECT body FROM notes ORDER BY position"_s)) {
            const std::optional<QString> body = row.read<std::optional<QString>>(u"body"_s);
            read << body.value_or(u"<null>"_s);
        }
        return read;
    }

    std::unique_ptr<sql::Executor> executor;
};

// The texts of a statement are bound from one buffer the statement's runs share: each text must read back as it
// was, whatever came before it in the same run or in the run before, and a text too large for the buffer too.
TEST_F(ExecutorTest, textsBoundTogetherReadBackAsTheyWere)
{
    const QString large(300 * 1024, QChar(0x0639));
    const struct
    {
        const char* name;
        QList<std::optional<QString>> texts;
    } cases[] = {
        {"plain and empty", {u"one"_s, u""_s, u"three"_s}},
        {"empty beside null", {u""_s, std::nullopt, u""_s}},
        {"Arabic, emoji and quotes", {u"عميل ١"_s, u"😀 x"_s, u"say \"hi\"; DROP TABLE notes; --"_s}},
        {"control characters", {u"tab\tnew\nline"_s, QString(QChar(0)) + u"after nul"_s, u"\u001f"_s}},
        {"a text larger than the shared buffer", {u"before"_s, large, u"after"_s}},
        {"short texts after a large one", {u"a"_s, u"bc"_s, u"def"_s}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        executor->execute(u"DELETE FROM notes"_s);
        for (qsizetype index = 0; index < each.texts.size(); ++index) {
            const std::optional<QString>& text = each.texts.at(index);
            executor->execute(u"INSERT INTO notes (position, body) VALUES (?, ?)"_s,
                              {qint64(index), text ? sql::SqlValue(*text) : sql::SqlValue()});
        }
        // All of them in one statement as well: each text at its own place in the buffer.
        sql::SqlValues arguments;
        for (const std::optional<QString>& text : each.texts)
            arguments << (text ? sql::SqlValue(*text) : sql::SqlValue());
        const QList<sql::SqlRow> together = executor->select(u"SELECT ?1 AS a, ?2 AS b, ?3 AS c"_s, arguments);

        QStringList expected;
        for (const std::optional<QString>& text : each.texts)
            expected << text.value_or(u"<null>"_s);
        EXPECT_EQ(bodies(), expected);
        ASSERT_EQ(together.size(), 1);
        QStringList read;
        for (const QString& column : {u"a"_s, u"b"_s, u"c"_s})
            read << together.first().read<std::optional<QString>>(column).value_or(u"<null>"_s);
        EXPECT_EQ(read, expected);
    }
}

// A statement run again reports its tables again once they were taken, committed or rolled back: a watched query
// hears of every write that commits, however often the same statement ran before.
TEST_F(ExecutorTest, eachRunOfAStatementReportsItsTablesUntilTheyAreTaken)
{
    const QString insert = u"INSERT INTO tags (name) VALUES (?)"_s;
    const QSet<QString> tags {u"tags"_s};
    executor->takeCommittedWrites();
    executor->takeReadTables();

    executor->execute(insert, {u"alone"_s});
    EXPECT_EQ(executor->takeCommittedWrites(), tags);
    executor->execute(insert, {u"alone again"_s});
    EXPECT_EQ(executor->takeCommittedWrites(), tags);

    // Written, then rolled back: nothing to report, and the next transaction's run reports again.
    EXPECT_THROW(executor->transaction([&](sql::Executor& inner) {
        inner.execute(insert, {u"undone"_s});
        throw std::runtime_error("undo");
    }),
                 std::runtime_error);
    EXPECT_TRUE(executor->takeCommittedWrites().isEmpty());
    executor->transaction([&](sql::Executor& inner) {
        inner.execute(insert, {u"kept"_s});
        inner.execute(insert, {u"kept too"_s});
        EXPECT_TRUE(inner.takeCommittedWrites().isEmpty());
    });
    EXPECT_EQ(executor->takeCommittedWrites(), tags);
    executor->transaction([&](sql::Executor& inner) { inner.execute(insert, {u"later"_s}); });
    EXPECT_EQ(executor->takeCommittedWrites(), tags);

    const QString read = u"SELECT COUNT(*) AS count FROM tags"_s;
    executor->select(read);
    EXPECT_TRUE(executor->takeReadTables().contains(u"tags"_s));
    executor->select(read);
    EXPECT_TRUE(executor->takeReadTables().contains(u"tags"_s));
    EXPECT_EQ(executor->select(read).first().read<qint64>(u"count"_s), 5);
}

} // namespace
