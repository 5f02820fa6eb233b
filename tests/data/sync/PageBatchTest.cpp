// The batches a pull's pages are written in: a batch is written whole or not at all, nothing is written after a batch
// that failed, and a pull that fails otherwise still writes what it gathered.

#include "data/sync/PageBatch.h"

#include "data/database/AppDatabase.h"
#include "support/TemporaryBook.h"

#include <QThread>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

using testsupport::TemporaryBook;

class PageBatchTest : public ::testing::Test
{
protected:
    PageBatchTest()
    {
        execute(QStringLiteral("CREATE TABLE pulled (page INTEGER NOT NULL)"));
        // A page numbered 0 stands for one whose write fails.
        execute(QStringLiteral("CREATE TRIGGER page_refused BEFORE INSERT ON pulled WHEN NEW.page = 0 "
                               "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    }

    void execute(const QString& statement)
    {
        TemporaryBook::wait(
            book.database().transaction([statement](sql::Executor& executor) { executor.execute(statement); }));
    }

    static PageNote page(int number)
    {
        return [number](sql::Executor& executor) {
            executor.execute(QStringLiteral("INSERT INTO pulled (page) VALUES (?)"), {sql::toSql(qint64(number))});
        };
    }

    void add(PageBatch& batch, int number) { TemporaryBook::wait(batch.add(page(number), 1)); }

    qint64 written() { return book.countRows(QStringLiteral("pulled")); }

    TemporaryBook book {QDateTime(QDate(2026, 3, 15), QTime(10, 30))};
};

// Pages gather until the batch holds its rows, then go in the order added; what is left goes when asked.
TEST_F(PageBatchTest, writesFullBatchesAndTheRestWhenAsked)
{
    PageBatch batch(book.database(), 3);
    add(batch, 1);
    add(batch, 2);
    EXPECT_EQ(written(), 0);
    add(batch, 3);
    add(batch, 4);
    TemporaryBook::wait(batch.written());

    EXPECT_EQ(written(), 4);
    const QList<sql::SqlRow> rows = TemporaryBook::wait(book.database().run([](sql::Executor& executor) {
        return executor.select(QStringLiteral("SELECT page FROM pulled ORDER BY rowid"));
    }));
    QList<qint64> order;
    for (const sql::SqlRow& row : rows)
        order.append(row.read<qint64>(QStringLiteral("page")));
    EXPECT_EQ(order, (QList<qint64> {1, 2, 3, 4}));
}

// A page that fails takes the pages of its transaction with it (the batches before it that share the transaction,
// and the progress noted among them too: the flag is set), and no batch after it is written, not even when the failed
// pull settles.
TEST_F(PageBatchTest, aFailedBatchWritesNothingOfItsTransactionAndNothingAfterIt)
{
    struct Case
    {
        qsizetype batchesPerTransaction;
        qint64 written;
    };
    // Batches of three: 1 2 3 | 4 0 6 | 7.
    for (const Case& expected : {Case {1, 3}, Case {2, 0}}) {
        SCOPED_TRACE(expected.batchesPerTransaction);
        execute(QStringLiteral("DELETE FROM pulled"));
        const auto failedWrites = std::make_shared<std::atomic<bool>>(false);
        PageBatch batch(book.database(), 3, pageBatchBytes, expected.batchesPerTransaction);
        batch.reportFailedWritesTo(failedWrites);
        for (const int number : {1, 2, 3, 4, 0, 6, 7})
            add(batch, number);
        EXPECT_THROW(TemporaryBook::wait(batch.written()), std::exception);
        EXPECT_THROW(TemporaryBook::wait(batch.add(page(8), 1)), std::exception);
        TemporaryBook::wait(batch.settle());

        EXPECT_EQ(written(), expected.written);
        EXPECT_TRUE(failedWrites->load());
    }
}

// A pull that failed for another reason (the answer was cut) still writes what it gathered.
TEST_F(PageBatchTest, aFailedPullThatWroteNoFailedBatchWritesWhatItGathered)
{
    PageBatch batch(book.database(), 3);
    for (const int number : {1, 2, 3, 4, 5})
        add(batch, number);

    TemporaryBook::wait(batch.settle());

    EXPECT_EQ(written(), 5);
}

// Batches that follow one another share a transaction, but a job that comes for the database meanwhile (a screen's
// read) does not wait behind the pull: the transaction is committed with what it holds, the job runs, and the next
// batch is written after it.
TEST_F(PageBatchTest, aJobThatWaitsForTheDatabaseRunsBeforeTheNextBatch)
{
    PageBatch batch(book.database(), 1);
    add(batch, 1);
    QCoro::Task<qint64> screen = book.database().run([](sql::Executor& executor) {
        return executor.select(QStringLiteral("SELECT COUNT(*) AS pages FROM pulled"))
            .first()
            .read<qint64>(QStringLiteral("pages"));
    });
    add(batch, 2);
    TemporaryBook::wait(batch.written());

    EXPECT_EQ(TemporaryBook::wait(std::move(screen)), 1);
    EXPECT_EQ(written(), 2);
}

// A written batch's rows are let go in its own job on the database's thread, before the next batch is written: not
// on the window's thread, where they would hold it for longer than a frame, nor kept until later, when the memory
// they held would no longer be given back with the batch.
TEST_F(PageBatchTest, aWrittenBatchLetsGoOfItsRowsOnTheDatabasesThreadBeforeTheNextIsWritten)
{
    struct Event
    {
        int page = 0;
        bool letGo = false;
        QThread* thread = nullptr;
    };
    const auto events = std::make_shared<QList<Event>>();
    // A page of rows that notes when it is written and when it is let go.
    const auto noted = [&events](int number) -> PageNote {
        const auto rows = std::shared_ptr<int>(new int(number), [events](int* held) {
            events->append({*held, true, QThread::currentThread()});
            delete held;
        });
        return [rows, events](sql::Executor& executor) {
            executor.execute(QStringLiteral("INSERT INTO pulled (page) VALUES (?)"), {sql::toSql(qint64(*rows))});
            events->append({*rows, false, QThread::currentThread()});
        };
    };
    PageBatch batch(book.database(), 2);
    for (const int number : {1, 2, 3, 4, 5})
        TemporaryBook::wait(batch.add(noted(number), 1));
    TemporaryBook::wait(batch.written());

    QThread* database
        = TemporaryBook::wait(book.database().run([](sql::Executor&) { return QThread::currentThread(); }));
    QStringList order;
    for (const Event& event : std::as_const(*events)) {
        order.append((event.letGo ? QStringLiteral("let go ") : QStringLiteral("written "))
                     + QString::number(event.page));
        EXPECT_EQ(event.thread, database) << order.constLast().toStdString();
    }
    // Written, then let go, batch by batch.
    EXPECT_EQ(order.join(QStringLiteral(", ")),
              QStringLiteral("written 1, written 2, let go 1, let go 2, written 3, written 4, let go 3, let go 4, "
                             "written 5, let go 5"));
}

} // namespace
} // namespace ledrovo
