/*
 * Checks that records read straight from a running statement's cursor equal those mapped from
 * selected rows, whatever kind of value SQLite holds. The fixture opens an in-memory database for
 * each test, and rows go in mostly as SQL literals so that a test decides how a value is stored.
 * readRecords and get then run the same query side by side. Later tests use selectEach with a
 * callback per row, for joins, for bound arguments and for failures raised inside the callback.
 */
#include "platform/sql/ResultCursor.h"

#include "platform/sql/TableDeclaration.h"

#include <gtest/gtest.h>

using namespace ledrovo;
using namespace Qt::StringLiterals;

namespace
{

// clang-format off
#define SAMPLES_COLUMNS(COLUMN)                                          \
    COLUMN(QString,                   id,      "id",      plain())        \
    COLUMN(qint64,                    number,  "number",  plain())        \
    COLUMN(std::optional<qint64>,     maybe,   "maybe",   plain())        \
    COLUMN(double,                    amount,  "amount",  plain())        \
    COLUMN(std::optional<double>,     rate,    "rate",    plain())        \
    COLUMN(bool,                      flag,    "flag",    plain())        \
    COLUMN(QDateTime,                 at,      "at",      plain())        \
    COLUMN(std::optional<QString>,    note,    "note",    plain())        \
    COLUMN(std::optional<QByteArray>, data,    "data",    plain())
// Shares the column name id with samples, so a join of the two has to tell them apart by table.
#define OWNERS_COLUMNS(COLUMN)                                           \
    COLUMN(QString, id,   "id",   plain())                               \
    COLUMN(QString, name, "name", plain())
// clang-format on

LEDROVO_SQL_TABLE(Sample, SamplesCompanion, SamplesTable, "samples", SAMPLES_COLUMNS, WITH_ROWID)
LEDROVO_SQL_TABLE(Owner, OwnersCompanion, OwnersTable, "owners", OWNERS_COLUMNS, WITH_ROWID)

sql::TableKeys Sample::keys()
{
    return {{u"id"_s}, {}};
}
sql::TableKeys Owner::keys()
{
    return {{u"id"_s}, {}};
}

// A sample row written with plain SQL, each value as SQLite stores it (whatever the column's declared type), and
// what its record must hold.
struct StoredCase
{
    const char* name;
    QString values; // the VALUES of (id, number, maybe, amount, rate, flag, at, note, data)
    // Receives the record read in place; by then it has been compared with the mapped one, so one
    // check serves both readings.
    std::function<void(const Sample&)> check;
};

class ResultCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        executor = sql::Executor::open(u":memory:"_s);
        executor->createTable(samples);
        executor->createTable(owners);
    }

    // The values are spliced in as SQL text, not bound, so the literal decides the stored kind: 4
    // is an integer, '3.5' a text, x'00ff' a blob. They must be nine, in the order of the column
    // list.
    void insertSample(const QString& values)
    {
        executor->execute(u"INSERT INTO samples (id, number, maybe, amount, rate, flag, at, note, data) VALUES ("_s
                          + values + u")"_s);
    }

    // The record read in place beside the record read from a selected row, as every other read maps it.
    std::pair<Sample, Sample> bothReadings(qint64 rowid)
    {
        const sql::Select<Sample> query = sql::select(samples).where(u"rowid = ?"_s, rowid);
        const QList<Sample> inPlace = sql::readRecords(*executor, query);
        const QList<Sample> mapped = executor->get(query);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // If a list is empty, value(0) yields a default record instead of reading out of range.
        EXPECT_EQ(inPlace.size(), 1);
        EXPECT_EQ(mapped.size(), 1);
        return {inPlace.value(0), mapped.value(0)};
    }

    std::unique_ptr<sql::Executor> executor;
    SamplesTable samples;
    OwnersTable owners;
};

TEST_F(ResultCursorTest, readsEveryStoredValueAsASelectedRowReadsIt)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QList<StoredCase> cases {
        {"plain",
         u"'a', 7, NULL, 2.5, NULL, 0, 1700000000, NULL, NULL"_s,
         [&](const Sample& row) {
             EXPECT_EQ(row.number, 7);
             EXPECT_EQ(row.maybe, std::nullopt);
             EXPECT_EQ(row.amount, 2.5);
             EXPECT_EQ(row.rate, std::nullopt);
             EXPECT_FALSE(row.flag);
             EXPECT_EQ(row.at, at);
             // The stored seconds must come back as a local time, not as UTC.
             EXPECT_EQ(row.at.timeSpec(), Qt::LocalTime);
             EXPECT_EQ(row.note, std::nullopt);
             EXPECT_EQ(row.data, std::nullopt);
         }},
        {"present optionals",
         u"'b', -9223372036854775808, 0, -0.125, 15.0, 2, -2, '', x'00ff'"_s,
         [](const Sample& row) {
             // The smallest 64-bit integer must survive without a detour through a double.
             EXPECT_EQ(row.number, std::numeric_limits<qint64>::min());
             // A stored 0 is a present value, distinct from the NULL of the case before.
             EXPECT_EQ(row.maybe, 0);
             EXPECT_EQ(row.rate, 15.0);
             // The stored flag is 2: true isn't limited to 1.
             EXPECT_TRUE(row.flag);
             // A negative number is a time before the epoch, here by two seconds.
             EXPECT_EQ(row.at.toSecsSinceEpoch(), -2);
             // An empty text is present and empty, whereas NULL gives no text at all.
             ASSERT_TRUE(row.note);
             EXPECT_TRUE(row.note->isEmpty());
             EXPECT_EQ(row.data, QByteArray::fromHex("00ff"));
         }},
        {"arabic text",
         u"'ج', 1, 1, 1, 1, 1, 1, 'فاتورة رقم ١٢ — عميل', NULL"_s,
         [](const Sample& row) {
             EXPECT_EQ(row.id, u"ج"_s);
             EXPECT_EQ(row.note, u"فاتورة رقم ١٢ — عميل"_s);
         }},
        // SQLite keeps what it is given in a column without a declared affinity of its kind: texts in number
        // columns, a real in an integer column, an integer in a real one, a blob in a text column.
        {"other kinds",
         u"'d', ' 42 ', '7.9', '3.5', 4, 0.0, 1700000000.9, x'd8b3', 'text'"_s,
         [](const Sample& row) {
             // The spaces around the digits don't stop the text from reading as a number. The
             // '7.9' in maybe, the 0.0 in flag and the fraction in at have no expectation here;
             // only the comparison with the mapped record covers them.
             EXPECT_EQ(row.number, 42);
             EXPECT_EQ(row.amount, 3.5);
             EXPECT_EQ(row.rate, 4.0);
             // The blob's two bytes are the UTF-8 form of this one letter.
             EXPECT_EQ(row.note, u"س"_s);
             EXPECT_EQ(row.data, "text");
         }},
        {"numbers in text columns",
         u"12, 1, 1, 1, 1, 1, 1, 0.5, NULL"_s,
         [](const Sample& row) {
             // Stored as the integer 12, since the untyped column doesn't turn it into text; the
             // conversion happens on reading.
             EXPECT_EQ(row.id, u"12"_s);
             EXPECT_EQ(row.note, u"0.5"_s);
         }},
    };
    // Declared types would convert the values on the way in: a table that keeps them as given.
    executor->execute(u"DROP TABLE samples"_s);
    // The same column names without types or constraints, so queries built from samples still fit.
    executor->execute(u"CREATE TABLE samples (id, number, maybe, amount, rate, flag, at, note, data)"_s);
    for (const StoredCase& stored : cases) {
        SCOPED_TRACE(stored.name);
        insertSample(stored.values);
        // Rows of earlier cases stay in the table, so the reading is narrowed to the row just
        // inserted.
        const auto [inPlace, mapped] = bothReadings(executor->lastInsertRowId());
        EXPECT_EQ(inPlace, mapped) << inPlace.toString().toStdString() << "\n" << mapped.toString().toStdString();
        stored.check(inPlace);
    }
}

TEST_F(ResultCursorTest, refusesNullInAColumnThatMayNotHoldIt)
{
    executor->execute(u"DROP TABLE samples"_s);
    // A bare table, so that the NULL gets stored in number and it is the reading that refuses it.
    executor->execute(u"CREATE TABLE samples (id, number, maybe, amount, rate, flag, at, note, data)"_s);
    insertSample(u"'a', NULL, NULL, 1, NULL, 0, 0, NULL, NULL"_s);
    EXPECT_THROW(sql::readRecords(*executor, sql::select(samples)), sql::MappingError);
    EXPECT_THROW(executor->get(sql::select(samples)), sql::MappingError);
    // The statement was left ready for its next run.
    executor->execute(u"UPDATE samples SET number = 3"_s);
    // Both reads above threw in the middle of a row; the update and this read show that neither
    // left the table or the statement blocked.
    EXPECT_EQ(sql::readRecords(*executor, sql::select(samples)).value(0).number, 3);
}

TEST_F(ResultCursorTest, readsOnePageOfARunAndStartsAgainForTheNext)
{
    for (int index = 0; index < 5; ++index)
        insertSample(u"'s%1', %1, NULL, 0, NULL, 0, 0, NULL, NULL"_s.arg(index));
    auto page = [&](qint64 offset) {
        QList<qint64> numbers;
        const sql::Select<Sample> query = sql::select(samples).orderBy(u"number"_s).limit(2, offset);
        // The 2 matches the query's limit but doesn't demand that many rows: the page at offset 4
        // has one and the page at 5 none.
        for (const Sample& row : sql::readRecords(*executor, query, 2))
            numbers << row.number;
        return numbers;
    };
    EXPECT_EQ(page(0), (QList<qint64> {0, 1}));
    EXPECT_EQ(page(2), (QList<qint64> {2, 3}));
    EXPECT_EQ(page(4), (QList<qint64> {4}));
    EXPECT_TRUE(page(5).isEmpty());
    // Goes back to an offset between the earlier pages, so nothing of the last, empty run may
    // linger.
    EXPECT_EQ(page(1), (QList<qint64> {1, 2}));
}

// Rows that repeat the text of the row before share it; any other text, of the same length or not, is its own.
TEST_F(ResultCursorTest, keepsEachRowsOwnTextWhereRowsRepeatOrChangeTheirTexts)
{
    // The order matters, as each text is set against the one before: "x" repeats, "y" has the same
    // length, and "xy" and "ج" both take two bytes in UTF-8. The empty text stands next to a null,
    // and they must stay distinct.
    const QList<std::optional<QString>> notes {
        u"x"_s, u"x"_s, u"y"_s, u"xy"_s, u"ج"_s, u""_s, std::nullopt, u"x"_s, u"ج"_s, u"جد"_s, u"جد"_s};
    for (int index = 0; index < notes.size(); ++index) {
        executor->execute(u"INSERT INTO samples (id, number, amount, flag, at, note) VALUES (?, ?, 0, 0, 0, ?)"_s,
                          sql::values(u"s%1"_s.arg(index), index, notes.at(index)));
    }
    QList<std::optional<QString>> read;
    for (const Sample& row : sql::readRecords(*executor, sql::select(samples).orderBy(u"number"_s)))
        read << row.note;
    EXPECT_EQ(read, notes);
}

TEST_F(ResultCursorTest, readsEachTableOfAJoinUnderItsNameAndTheMissingSideAsNothing)
{
    executor->execute(u"INSERT INTO owners (id, name) VALUES ('o1', 'مالك')"_s);
    // The note column holds the owner's id here and serves as the join's foreign key.
    insertSample(u"'a', 1, NULL, 0, NULL, 0, 0, 'o1', NULL"_s);
    insertSample(u"'b', 2, NULL, 0, NULL, 0, 0, 'nobody', NULL"_s);
    const sql::Statement statement = sql::select(samples)
                                         .leftOuterJoin(owners, u"owners.id = samples.note"_s)
                                         .orderBy(u"samples.number"_s)
                                         .statement();
    // Each reader is told the name its table goes by in the statement, which is how two columns
    // called id are kept apart. Both readers serve all rows of the run.
    sql::RecordReader<Sample> sampleReader(samples, u"samples"_s);
    sql::RecordReader<Owner> ownerReader(owners, u"owners"_s);
    QList<std::pair<Sample, std::optional<Owner>>> rows;
    const std::function<void(const sql::ResultCursor&)> append = [&](const sql::ResultCursor& row) {
        rows.append({sampleReader.read(row), ownerReader.readOrNull(row)});
    };
    executor->selectEach(statement.text, statement.arguments, append);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).first.id, u"a"_s);
    ASSERT_TRUE(rows.at(0).second);
    EXPECT_EQ(rows.at(0).second->name, u"مالك"_s);
    EXPECT_EQ(rows.at(1).first.id, u"b"_s);
    // No owner is called 'nobody', so the owner's side of this row is NULL and readOrNull gives
    // nothing, while the sample itself still reads.
    EXPECT_FALSE(rows.at(1).second);
}

TEST_F(ResultCursorTest, tellsWatchersOfTheTablesItReadAndBindsItsArguments)
{
    insertSample(u"'a', 1, NULL, 0, NULL, 0, 0, NULL, NULL"_s);
    insertSample(u"'b', 2, NULL, 0, NULL, 0, 0, NULL, NULL"_s);
    // Discards the tables noted so far, so that the set compared below comes from this select
    // alone.
    executor->takeReadTables();
    QStringList ids;
    const std::function<void(const sql::ResultCursor&)> append
        = [&](const sql::ResultCursor& row) { ids << row.readText(row.indexOf(u"id"_s)); };
    executor->selectEach(u"SELECT id FROM samples WHERE number > ?"_s, sql::values(1), append);
    // The bound 1 excludes "a", whose number is 1, and leaves "b".
    EXPECT_EQ(ids, QStringList {u"b"_s});
    EXPECT_EQ(executor->takeReadTables(), QSet<QString> {u"samples"_s});
    // A wrong number of arguments and a missing column fail as for any select.
    EXPECT_THROW(executor->selectEach(u"SELECT id FROM samples WHERE number > ?"_s, {}, append), sql::SqlException);
    // The error is raised inside the callback and has to pass out through selectEach. This needs a
    // stored row, because the callback isn't called without one.
    const std::function<void(const sql::ResultCursor&)> missing
        = [](const sql::ResultCursor& row) { row.indexOf(u"absent"_s); };
    EXPECT_THROW(executor->selectEach(u"SELECT id FROM samples"_s, {}, missing), sql::MappingError);
}

} // namespace
