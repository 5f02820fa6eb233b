// The batches a pull's pages are written in: a batch is written whole or not at all, nothing is written after a batch
// that failed, and a pull that fails otherwise still writes what it gathered.

#include "data/sync/PageBatch.h"

#include "data/database/AppDatabase.h"
#include "support/TemporaryBook.h"

#include <QHash>
#include <QMutex>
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

// A written batch's rows are let go of on a worker while the next batch is written: never on the window's thread,
// where they would hold it for longer than a frame, and never kept past the writing of the batch after next, or past
// the end of the pull, when the memory they held would no longer be given back with them.
TEST_F(PageBatchTest, aWrittenBatchLetsGoOfItsRowsOffTheWindowsThreadBeforeTheBatchAfterNextIsWritten)
{
    struct Event
    {
        int page = 0;
        bool letGo = false;
        QThread* thread = nullptr;
    };
    struct Events
    {
        QMutex mutex;
        QList<Event> list;

        void note(int page, bool letGo)
        {
            const QMutexLocker locker(&mutex);
            list.append({page, letGo, QThread::currentThread()});
        }
    };
    const auto events = std::make_shared<Events>();
    // A page of rows that notes when it is written and when it is let go.
    const auto noted = [&events](int number) -> PageNote {
        const auto rows = std::shared_ptr<int>(new int(number), [events](int* held) {
            events->note(*held, true);
            delete held;
        });
        return [rows, events](sql::Executor& executor) {
            executor.execute(QStringLiteral("INSERT INTO pulled (page) VALUES (?)"), {sql::toSql(qint64(*rows))});
            events->note(*rows, false);
        };
    };
    // Batches of two pages: 1 and 2, 3 and 4, 5 and 6, then 7.
    PageBatch batch(book.database(), 2);
    for (const int number : {1, 2, 3, 4, 5, 6, 7})
        TemporaryBook::wait(batch.add(noted(number), 1));
    TemporaryBook::wait(batch.written());

    const QMutexLocker locker(&events->mutex);
    QHash<int, qsizetype> written;
    QHash<int, qsizetype> letGo;
    for (qsizetype index = 0; index < events->list.size(); ++index) {
        const Event& event = events->list.at(index);
        (event.letGo ? letGo : written).insert(event.page, index);
        if (event.letGo) {
            EXPECT_NE(event.thread, QThread::currentThread()) << "page " << event.page << " was let go of here";
        }
    }
    ASSERT_EQ(written.size(), 7);
    ASSERT_EQ(letGo.size(), 7) << "every page is let go of by the end of the pull";
    const auto batchOf = [](int page) { return (page - 1) / 2; };
    for (int page = 1; page <= 7; ++page) {
        for (int other = 1; other <= 7; ++other) {
            // After its whole batch is written, before any page of the batch after next.
            if (batchOf(other) == batchOf(page)) {
                EXPECT_GT(letGo.value(page), written.value(other)) << page << " let go before " << other << " written";
            }
            if (batchOf(other) == batchOf(page) + 2) {
                EXPECT_LT(letGo.value(page), written.value(other)) << page << " kept past " << other << " written";
            }
        }
    }
}

} // namespace
} // namespace ledrovo
