/*
 * Checks that ledger totals built from stored day and month sums equal the totals read directly
 * from posted entries and their lines. The write cases fill a book, read it so that its sums
 * exist, change it and read it again over the same list of ranges. Further tests compare dated and
 * all-time trial balances in floating point, and check how a range is cut into whole days, whole
 * months and leftover parts. The last test reopens a book whose month sums were dropped. Times are
 * local to a fixed zone, so a day that starts at a UTC midnight gives wrong figures.
 */
#include "data/database/LedgerDaySums.h"

#include "data/database/AppDatabase.h"
#include "data/database/LedgerSums.h"
#include "data/database/dao/LedgerBook.h"
#include "data/database/dao/TransactionDao.h"
#include "data/engine/LocalAccountingEngine.h"
#include "support/TemporaryBook.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{
namespace
{

// Shared by the accounts and entry headers of DaySumsBook and by the trial balances asked of the
// engine, which would otherwise not be about the same rows.
const QString tenant = QStringLiteral("tenant-a");

// Two hours east of UTC: the book's days run from a local midnight that is not a UTC one.
constexpr const char* zone = "CAT-2";

// A moment of March 2025 in the local zone in force when it is called. With the zone above, at(4,
// 0) is 22:00 UTC on 3 March.
QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second));
}

// The last second of the day, because ranges include their end and count in whole seconds. Going
// through the next day's start also works at the end of a month: endOfDay(31) is one second before
// 1 April.
QDateTime endOfDay(int day)
{
    return QDate(2025, 3, day).addDays(1).startOfDay().addSecs(-1);
}

// A moment of another month of 2025.
QDateTime on(int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute, second));
}

// One second before the next month starts, so month lengths need no table. For month 12 the next
// month is January 2026, which gives 31 December 2025, 23:59:59.
QDateTime endOfMonth(int month)
{
    return QDate(2025, month, 1).addMonths(1).startOfDay().addSecs(-1);
}

// A book whose rows are written both through the transaction rules and as the sync pull writes them (any order,
// straight into the tables), with the dated sums compared with the entries of each range joined to their lines.
class DaySumsBook
{
public:
    // The three accounts exist before any entry is written, and their ids are the plain words that
    // the raw SQL of the cases uses, such as 'rent'.
    DaySumsBook()
    {
        for (const auto& [id, type, code] : {std::tuple {cash, 1, "1100"}, {sales, 4, "4100"}, {rent, 5, "5100"}})
            wait(database().insert(database().accounts(),
                                   AccountsCompanion {.id = id,
                                                      .tenantId = tenant,
                                                      .accountTypeId = qint64(type),
                                                      .code = QString::fromLatin1(code),
                                                      .nameEn = QString::fromLatin1(code),
                                                      .createdAt = LedgerBook::now(),
                                                      .updatedAt = LedgerBook::now()}));
    }

    AppDatabase& database() { return _book.database(); }

    // Static, so that tests which open an AppDatabase of their own can wait on its tasks without a
    // DaySumsBook.
    template <typename T>
    static T wait(QCoro::Task<T>&& task)
    {
        return testsupport::waitForTask(std::move(task));
    }

    // An entry through the rules: cash debited, the other account credited.
    void post(const QString& id, const QDateTime& date, double amount, const QString& other = sales)
    {
        // The entry is first written as a draft and then posted, so posting meets lines that are
        // already in the table.
        draft(id, date, amount, other);
        wait(_dao.postTransaction(id));
    }
    // Leaves the entry unposted, so its lines must stay out of both kinds of sums until its status
    // changes.
    void draft(const QString& id, const QDateTime& date, double amount, const QString& other = sales)
    {
        // Both lines carry the same amount, cash as debit and the other account as credit, so the
        // entry balances.
        wait(_dao.createTransaction(LedgerBook::header(id, tenant, date),
                                    LedgerBook::lineCompanions(id, {{cash, amount, 0}, {other, 0, amount}})));
    }

    // Rows as the sync pull writes them: an entry header alone, a line alone.
    void writeEntry(const QString& id, const QDateTime& date, const QString& status)
    {
        // Starts from the usual header and replaces only the status, then inserts it without going
        // through the transaction rules. An entry can therefore be posted here while it has no
        // lines.
        TransactionsCompanion header = LedgerBook::header(id, tenant, date);
        header.status = status;
        wait(database().insert(database().transactions(), header));
    }
    // The entry named by entryId need not exist yet, and nothing here asks that debits equal
    // credits. The cases use this to bring lines and headers in either order.
    void writeLine(const QString& lineId, const QString& entryId, const QString& accountId, double debit, double credit)
    {
        wait(database().insert(
            database().transactionLines(),
            TransactionLinesCompanion {
                .id = lineId, .transactionId = entryId, .accountId = accountId, .debit = debit, .credit = credit}));
    }
    // Changes rows by plain SQL, past the transaction rules, so the day sums have to notice the
    // change from the tables themselves.
    void execute(const QString& sql, const sql::SqlValues& arguments)
    {
        wait(database().customStatement(sql, arguments));
    }

    SumsByAccount datedSums(const DateRange& range)
    {
        const QStringList ids {cash, sales, rent};
        // The ids and the range are captured by value, so the function handed to the database owns
        // what it reads and does not depend on this call's locals.
        auto read
            = [ids, range](sql::Executor& executor) { return LedgerSums::postedTotalsWithin(executor, ids, range); };
        return wait(database().run(read));
    }

    // The posted lines of the entries dated within the range, read plainly.
    SumsByAccount joinedSums(const DateRange& range)
    {
        // This is the yardstick: it uses no stored sums. Both bounds are inclusive, lines without
        // an entry drop out of the inner join, and an account with no posted line in the range
        // gets no key at all, not a zero.
        SumsByAccount sums;
        for (const sql::SqlRow& row : wait(database().customSelect(
                 QStringLiteral("SELECT l.account_id AS account_id, SUM(l.debit) AS debit, SUM(l.credit) AS credit "
                                "FROM transactions t JOIN transaction_lines l ON l.transaction_id = t.id "
                                "WHERE t.status = 'posted' AND t.transaction_date >= ? AND t.transaction_date <= ? "
                                "GROUP BY l.account_id"),
                 sql::values(range.start, range.end))))
            sums.insert(
                row.read<QString>(QStringLiteral("account_id")),
                LineSums {row.read<double>(QStringLiteral("debit")), row.read<double>(QStringLiteral("credit"))});
        return sums;
    }

    // Static because sales is the default argument of post and draft, and a non-static member
    // cannot be one. The cases' captureless lambdas reach them through the book they are given.
    static inline const QString cash = QStringLiteral("cash");
    static inline const QString sales = QStringLiteral("sales");
    static inline const QString rent = QStringLiteral("rent");

private:
    // Must stay declared before _dao, which is built from this book's database. Members are built
    // in this order and destroyed in reverse.
    testsupport::TemporaryBook _book {LedgerBook::now(), zone};
    TransactionDao _dao {_book.database()};
};

// The ranges every case is read over: local days (whole days of the book), a range that starts and ends within
// days, ranges within one day and across one midnight, and everything up to a day.
QList<std::pair<const char*, DateRange>> ranges()
{
    // Different ranges need different pieces. The range from 3 March 10:30 to 5 March 13:15:59
    // holds one whole day, the 4th, between two parts. The one from 14 February 10:00 to 16 April
    // 12:00 holds parts of its two end days, the days 15 to 28 February, the whole of March and
    // the days 1 to 15 April. "One second" starts and ends at the same moment and still includes
    // it.
    return {
        {"the second and third days", {at(4, 0), endOfDay(5)}},
        {"mid-morning to early afternoon", {at(3, 10, 30), at(5, 13, 15, 59)}},
        {"within one day", {at(4, 6), at(4, 18)}},
        {"across one midnight", {at(3, 20), at(4, 4)}},
        {"one second", {at(4, 0), at(4, 0)}},
        {"up to the third day", {QDate(1, 1, 1).startOfDay(), endOfDay(5)}},
        {"the whole month", {QDate(2025, 3, 1).startOfDay(), endOfDay(31)}},
        {"February to April", {QDate(2025, 2, 1).startOfDay(), endOfMonth(4)}},
        {"mid-February to mid-April", {on(2, 14, 10), on(4, 16, 12)}},
        {"up to the end of April", {QDate(1, 1, 1).startOfDay(), endOfMonth(4)}},
        {"the year", {QDate(2025, 1, 1).startOfDay(), endOfMonth(12)}},
    };
}

// Reads each range both ways and compares them exactly, without tolerance. That works because the
// write cases use small powers of two, whose sums are exact in doubles.
void expectSameSums(DaySumsBook& book, const char* when)
{
    for (const auto& [name, range] : ranges()) {
        const SumsByAccount dated = book.datedSums(range);
        const SumsByAccount joined = book.joinedSums(range);
        // Together with the lookup of each joined account below, equal sizes mean equal sets of
        // accounts. A zero row left behind for an account without lines would fail here.
        EXPECT_EQ(dated.keys().size(), joined.keys().size()) << when << ", " << name;
        for (auto account = joined.cbegin(); account != joined.cend(); ++account) {
            const auto found = dated.constFind(account.key());
            // Guards the dereferences below. A failure leaves this helper, skipping its remaining
            // ranges, but the calling test goes on.
            ASSERT_NE(found, dated.cend()) << when << ", " << name << ": " << account.key().toStdString();
            EXPECT_EQ(found->debit, account->debit) << when << ", " << name << ": " << account.key().toStdString();
            EXPECT_EQ(found->credit, account->credit) << when << ", " << name << ": " << account.key().toStdString();
        }
    }
}

// The two steps are plain function pointers, so a case's lambdas capture nothing and build their
// dates when they run, with the book already open.
struct WriteCase
{
    const char* name;
    void (*before)(DaySumsBook&); // written, then read (the day sums are added up)
    void (*change)(DaySumsBook&); // written after that read
};

class DaySumsFollowWrites : public ::testing::TestWithParam<WriteCase>
{
};

// The amounts are powers of two: any line counted twice, left out or counted on a wrong day shows in the sums.
TEST_P(DaySumsFollowWrites, soThatDatedSumsEqualTheEntriesOfTheRangeJoinedToTheirLines)
{
    DaySumsBook book;
    GetParam().before(book);
    // This read is part of the setup as well as a check: it makes the book add up its sums.
    // Without it the sums would first be made after the change, and a change that failed to update
    // existing sums would go unseen.
    expectSameSums(book, "before the change");
    GetParam().change(book);
    expectSameSums(book, "after the change");
}

// Each case is one kind of write that can make stored sums stale: posting, a change of status,
// date or id, deletion, an edited or moved line, and rows arriving in either order. The amounts 1,
// 2, 4 and so on let a wrong total tell which entry went astray.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DaySumsFollowWrites,
    ::testing::Values(
        WriteCase {"postedOnDaysAlreadyAddedUp",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), at(3, 9), 1);
                       book.post(QStringLiteral("e2"), at(4, 12), 2);
                   },
                   [](DaySumsBook& book) {
                       // The last second of 3 March and the first of 4 March must fall on
                       // different days, and 6 March has no sums yet. For 4 and 5 March, cash must
                       // come to 2 + 8 = 10; counting e3 there would give 14, and counting e5,
                       // which is still 5 March in UTC, would give 26.
                       book.post(QStringLiteral("e3"), at(3, 23, 59, 59), 4);
                       book.post(QStringLiteral("e4"), at(4, 0), 8, book.rent);
                       book.post(QStringLiteral("e5"), at(6, 1), 16);
                   }},
        WriteCase {"draftPosted",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), at(4, 9), 1);
                       book.draft(QStringLiteral("e2"), at(4, 10), 2);
                   },
                   [](DaySumsBook& book) {
                       // Only the header's status is written and the lines stay untouched, so this
                       // one update must bring both of them into 4 March: cash goes from 1 to 3.
                       DaySumsBook::wait(
                           book.database().update(book.database().transactions(),
                                                  TransactionsCompanion {.status = QStringLiteral("posted")},
                                                  sql::where(QStringLiteral("id = ?"), QStringLiteral("e2"))));
                   }},
        WriteCase {"entryMovedToAnotherDay",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), at(3, 9), 1);
                       book.post(QStringLiteral("e2"), at(4, 9), 2);
                   },
                   [](DaySumsBook& book) {
                       // Two days change at once. 3 March must lose the 1 and 5 March must gain
                       // it, so cash over 4 and 5 March goes from 2 to 3.
                       book.execute(QStringLiteral("UPDATE transactions SET transaction_date = ? WHERE id = ?"),
                                    sql::values(at(5, 9), QStringLiteral("e1")));
                   }},
        WriteCase {"entryMovedAcrossMidnight",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), at(3, 23, 59, 59), 1);
                       book.post(QStringLiteral("e2"), at(4, 9), 2);
                   },
                   [](DaySumsBook& book) {
                       // The entry moves by a single second, but to another local day. Cash over 4
                       // and 5 March goes from 2 to 3, while the range across that midnight holds
                       // 1 both before and after.
                       book.execute(QStringLiteral("UPDATE transactions SET transaction_date = ? WHERE id = ?"),
                                    sql::values(at(4, 0), QStringLiteral("e1")));
                   }},
        WriteCase {"postedEntriesMadeDraftAndVoid",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), at(3, 9), 1);
                       book.post(QStringLiteral("e2"), at(4, 9), 2);
                       book.post(QStringLiteral("e3"), at(5, 9), 4);
                   },
                   [](DaySumsBook& book) {
                       // Only the status 'posted' counts, so leaving it for either other word has
                       // to take the entry out. Of 1 + 2 + 4 only the 2 of e2 remains.
                       book.execute(QStringLiteral("UPDATE transactions SET status = 'draft' WHERE id = 'e1'"), {});
                       book.execute(QStringLiteral("UPDATE transactions SET status = 'void' WHERE id = 'e3'"), {});
                   }},
        WriteCase {"entryDeletedWithItsLines",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), at(4, 9), 1);
                       book.post(QStringLiteral("e2"), at(4, 10), 2);
                   },
                   [](DaySumsBook& book) {
                       // The lines go while their header still gives the date, and the header goes
                       // when no line is left. The 1 must be taken off once, not twice.
                       book.execute(QStringLiteral("DELETE FROM transaction_lines WHERE transaction_id = 'e1'"), {});
                       book.execute(QStringLiteral("DELETE FROM transactions WHERE id = 'e1'"), {});
                   }},
        WriteCase {
            "entryDeletedBeforeItsLines",
            [](DaySumsBook& book) {
                // Here only the header is deleted by the statement. The joined read then finds no
                // entry for the lines of e1, so the dated sums must drop them on the header's
                // deletion alone.
                book.post(QStringLiteral("e1"), at(4, 9), 1);
                book.post(QStringLiteral("e2"), at(5, 10), 2);
            },
            [](DaySumsBook& book) { book.execute(QStringLiteral("DELETE FROM transactions WHERE id = 'e1'"), {}); }},
        WriteCase {"lineDeleted",
                   [](DaySumsBook& book) { book.post(QStringLiteral("e1"), at(4, 9), 1); },
                   [](DaySumsBook& book) {
                       // Takes away the only line of sales. Its key must disappear from the dated
                       // sums instead of staying with zeros, while cash keeps its debit of 1.
                       book.execute(QStringLiteral("DELETE FROM transaction_lines "
                                                   "WHERE transaction_id = 'e1' AND account_id = 'sales'"),
                                    {});
                   }},
        WriteCase {"lineAmountsEdited",
                   [](DaySumsBook& book) { book.post(QStringLiteral("e1"), at(4, 9), 1); },
                   [](DaySumsBook& book) {
                       // Multiplying keeps the empty side of each line at 0 and turns the 1 into
                       // 8. Adding the new amount without removing the old one would give 9.
                       book.execute(
                           QStringLiteral("UPDATE transaction_lines SET debit = debit * 8, credit = credit * 8 "
                                          "WHERE transaction_id = 'e1'"),
                           {});
                   }},
        WriteCase {"lineMovedToAnotherAccount",
                   [](DaySumsBook& book) { book.post(QStringLiteral("e1"), at(4, 9), 1); },
                   [](DaySumsBook& book) {
                       // One update touches two accounts: sales must lose its only row and rent
                       // must gain a credit of 1 on the same day.
                       book.execute(QStringLiteral("UPDATE transaction_lines SET account_id = 'rent' "
                                                   "WHERE transaction_id = 'e1' AND account_id = 'sales'"),
                                    {});
                   }},
        WriteCase {"lineMovedToAnEntryOfAnotherDay",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), at(3, 9), 1);
                       book.post(QStringLiteral("e2"), at(5, 9), 2);
                   },
                   [](DaySumsBook& book) {
                       // Moves one line by changing its entry, with no date written anywhere. The
                       // cash debit of 1 joins the 2 of 5 March to make 3, while the sales credit
                       // of e1 stays on 3 March.
                       book.execute(QStringLiteral("UPDATE transaction_lines SET transaction_id = 'e2' "
                                                   "WHERE transaction_id = 'e1' AND account_id = 'cash'"),
                                    {});
                   }},
        WriteCase {
            "linesBeforeTheirEntry",
            [](DaySumsBook& book) {
                // The lines of e2 are in the table during the first read but have no header, so
                // they must not count. Inserting the header alone then has to bring them in, which
                // gives rent its first row.
                book.post(QStringLiteral("e1"), at(4, 9), 1);
                book.writeLine(QStringLiteral("l1"), QStringLiteral("e2"), book.cash, 2, 0);
                book.writeLine(QStringLiteral("l2"), QStringLiteral("e2"), book.rent, 0, 2);
            },
            [](DaySumsBook& book) { book.writeEntry(QStringLiteral("e2"), at(4, 11), QStringLiteral("posted")); }},
        WriteCase {"entryBeforeItsLines",
                   [](DaySumsBook& book) {
                       // The reverse order: the posted header is already there and adds nothing
                       // until its lines arrive, each of which must then be counted on the
                       // header's day.
                       book.post(QStringLiteral("e1"), at(4, 9), 1);
                       book.writeEntry(QStringLiteral("e2"), at(4, 11), QStringLiteral("posted"));
                   },
                   [](DaySumsBook& book) {
                       book.writeLine(QStringLiteral("l1"), QStringLiteral("e2"), book.cash, 2, 0);
                       book.writeLine(QStringLiteral("l2"), QStringLiteral("e2"), book.rent, 0, 2);
                   }},
        WriteCase {"entryTakesTheIdOfWaitingLines",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), at(4, 9), 1);
                       book.writeLine(QStringLiteral("l1"), QStringLiteral("e2"), book.cash, 2, 0);
                       book.writeLine(QStringLiteral("l2"), QStringLiteral("e2"), book.rent, 0, 2);
                   },
                   [](DaySumsBook& book) {
                       // The new id gives the waiting lines l1 and l2 a posted entry although no
                       // line is written. Rent, without a row before, must show a credit of 2 on 4
                       // March.
                       book.execute(QStringLiteral("UPDATE transactions SET id = 'e2' WHERE id = 'e1'"), {});
                   }},
        // The months' sums follow their days: the first and last moments of months, months added up before.
        WriteCase {"postedInOtherMonths",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), on(2, 27, 9), 1);
                       book.post(QStringLiteral("e2"), on(4, 4, 9), 2);
                   },
                   [](DaySumsBook& book) {
                       // These are edges of months: the last second of February and the first
                       // moments of April and February. From February to April, cash must come to
                       // 1 + 2 + 4 + 8 + 16 + 32 = 63, while March must have no rows at all. In
                       // UTC, e4 would still belong to March.
                       book.post(QStringLiteral("e3"), on(2, 28, 23, 59, 59), 4);
                       book.post(QStringLiteral("e4"), on(4, 1, 0), 8, book.rent);
                       book.post(QStringLiteral("e5"), on(4, 30, 12), 16);
                       book.post(QStringLiteral("e6"), on(2, 1, 0), 32, book.rent);
                   }},
        WriteCase {"entryMovedToAnotherMonth",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), on(2, 10, 9), 1);
                       book.post(QStringLiteral("e2"), on(2, 11, 9), 2, book.rent);
                       book.post(QStringLiteral("e3"), on(4, 4, 9), 4);
                   },
                   [](DaySumsBook& book) {
                       // February must lose the 1 and April gain it, so cash goes from 3 to 2 in
                       // the one and from 4 to 5 in the other. E1 was February's only entry on
                       // sales, so that account's row must go while rent's stays.
                       book.execute(QStringLiteral("UPDATE transactions SET transaction_date = ? WHERE id = ?"),
                                    sql::values(on(4, 20, 9), QStringLiteral("e1")));
                   }},
        WriteCase {"entriesOfOtherMonthsVoidedAndDeleted",
                   [](DaySumsBook& book) {
                       book.post(QStringLiteral("e1"), on(1, 15, 9), 1);
                       book.post(QStringLiteral("e2"), on(2, 15, 9), 2);
                       book.post(QStringLiteral("e3"), on(4, 2, 9), 4);
                   },
                   [](DaySumsBook& book) {
                       // Empties two months in two ways, by status and by deletion, and leaves the
                       // month between them alone. Cash over the year goes from 7 to 2.
                       book.execute(QStringLiteral("UPDATE transactions SET status = 'void' WHERE id = 'e1'"), {});
                       book.execute(QStringLiteral("DELETE FROM transaction_lines WHERE transaction_id = 'e3'"), {});
                       book.execute(QStringLiteral("DELETE FROM transactions WHERE id = 'e3'"), {});
                   }},
        WriteCase {
            "linesPulledBeforeTheirEntryOfAnEarlierMonth",
            [](DaySumsBook& book) {
                // The waiting lines get a header dated two months before the only posted entry, so
                // a month earlier than those added up so far must come into being.
                book.post(QStringLiteral("e1"), on(4, 2, 9), 1);
                book.writeLine(QStringLiteral("l1"), QStringLiteral("e2"), book.cash, 2, 0);
                book.writeLine(QStringLiteral("l2"), QStringLiteral("e2"), book.rent, 0, 2);
            },
            [](DaySumsBook& book) { book.writeEntry(QStringLiteral("e2"), on(2, 3, 11), QStringLiteral("posted")); }}),
    [](const auto& row) { return std::string(row.param.name); });

struct CancelCase
{
    const char* name;
    // Amounts are those of the cash line; the test writes the same pair swapped to sales.
    QList<std::tuple<const char*, QDateTime, double, double>> cashLines; // entry id, date, debit, credit
};

class NearlyCancellingAccount : public ::testing::TestWithParam<CancelCase>
{
};

// 0.1 + (0.2 + 0.3) is not (0.1 + 0.2) + 0.3 in doubles: the days' sums can cancel where the lines do not, and the
// other way round. The dated figures up to a day after the last entry are the all-time ones: a tiny leftover is
// listed in both, and lines that cancel leave no row in either.
TEST_P(NearlyCancellingAccount, hasTheFiguresOfItsLinesInTheDatedStatements)
{
    DaySumsBook book;
    for (const auto& [id, date, debit, credit] : GetParam().cashLines) {
        const QString entry = QString::fromLatin1(id);
        // Headers and lines are written directly, one entry after another, so the order of the
        // list is the order in which the amounts reach the tables.
        book.writeEntry(entry, date, QStringLiteral("posted"));
        book.writeLine(entry + QStringLiteral("-cash"), entry, book.cash, debit, credit);
        // Debit and credit change places, so each entry balances and sales meets the same rounding
        // as cash with the opposite sign.
        book.writeLine(entry + QStringLiteral("-sales"), entry, book.sales, credit, debit);
    }
    LocalAccountingEngine engine(book.database());
    const TrialBalance allTime = DaySumsBook::wait(engine.getTrialBalance(tenant));
    // The last entry is on 5 March and the range runs from the year 1 to 20 March, so it holds the
    // same entries as the all-time figures.
    const TrialBalance dated
        = DaySumsBook::wait(engine.getTrialBalance(tenant, {QDate(1, 1, 1).startOfDay(), endOfDay(20)}));
    // Exact equality of the whole result is meant: a tolerance would hide a row that is listed in
    // one statement and missing in the other.
    EXPECT_EQ(dated, allTime);
}

// Added line by line, 0.1 + 0.2 + 0.3 gives 0.6000000000000001, but by days 0.1 + 0.5 gives 0.6.
// Against a credit of 0.6 the first leaves about 1e-16 and the second nothing. In the other case
// the three credits share one day and also add up to 0.6000000000000001, so the lines cancel and
// the days do not.
INSTANTIATE_TEST_SUITE_P(Cases,
                         NearlyCancellingAccount,
                         ::testing::Values(CancelCase {"linesLeaveATinyBalanceTheDaysDoNot",
                                                       {{"e1", at(3, 9), 0.1, 0},
                                                        {"e2", at(4, 9), 0.2, 0},
                                                        {"e3", at(4, 10), 0.3, 0},
                                                        {"e4", at(5, 9), 0, 0.6}}},
                                           CancelCase {"linesCancelTheDaysDoNot",
                                                       {{"e1", at(3, 9), 0.1, 0},
                                                        {"e2", at(4, 9), 0.2, 0},
                                                        {"e3", at(4, 10), 0.3, 0},
                                                        {"e4", at(5, 9), 0, 0.1},
                                                        {"e5", at(5, 10), 0, 0.2},
                                                        {"e6", at(5, 11), 0, 0.3}}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LedgerDaySumsCut, takesTheWholeDaysOfARangeAndReadsThePartsAtItsEnds)
{
    DaySumsBook book;
    // Wraps the call in a function that takes an executor, the form database().run expects, with
    // both bounds copied in.
    auto cut = [](qint64 start, qint64 end) {
        return [start, end](sql::Executor& executor) { return LedgerDaySums::cut(executor, start, end); };
    };
    // Local midnight of 4 March in the book's zone, two hours before the UTC one.
    const qint64 midnight = at(4, 0).toSecsSinceEpoch();
    // Proves that the zone is in force: local midnight is 22:00 UTC, 7200 seconds short of a UTC
    // midnight. In another zone the day numbers below would mean nothing.
    ASSERT_EQ(midnight % LedgerDaySums::secondsPerDay, LedgerDaySums::secondsPerDay - 7200);
    // Adding the offset first gives the number of the local day, counted from 1 January 1970:
    // 20151 for 4 March 2025. Without it the division would give 3 March.
    const qint64 day = (midnight + 7200) / LedgerDaySums::secondsPerDay;

    // The end is inclusive, so two full days end one second before the third midnight. One second
    // more would start a part of a third day.
    const auto aligned = cut(midnight, midnight + 2 * LedgerDaySums::secondsPerDay - 1);
    const LedgerDaySums::RangeDays twoDays = DaySumsBook::wait(book.database().run(aligned));
    ASSERT_TRUE(twoDays.wholeDays);
    EXPECT_EQ(twoDays.wholeDays->first, day);
    EXPECT_EQ(twoDays.wholeDays->last, day + 1);
    EXPECT_TRUE(twoDays.dayParts.isEmpty());

    // Starts a minute early and ends exactly on the third midnight. The same two whole days
    // remain, with a part of 60 seconds before them and a part of one second after them, whose
    // start and end are equal.
    const auto ragged = cut(midnight - 60, midnight + 2 * LedgerDaySums::secondsPerDay);
    const LedgerDaySums::RangeDays withParts = DaySumsBook::wait(book.database().run(ragged));
    ASSERT_TRUE(withParts.wholeDays);
    EXPECT_EQ(withParts.wholeDays->first, day);
    EXPECT_EQ(withParts.wholeDays->last, day + 1);
    ASSERT_EQ(withParts.dayParts.size(), 2);
    EXPECT_EQ(withParts.dayParts.at(0).start.toSecsSinceEpoch(), midnight - 60);
    EXPECT_EQ(withParts.dayParts.at(0).end.toSecsSinceEpoch(), midnight - 1);
    EXPECT_EQ(withParts.dayParts.at(1).start.toSecsSinceEpoch(), midnight + 2 * LedgerDaySums::secondsPerDay);
    EXPECT_EQ(withParts.dayParts.at(1).end.toSecsSinceEpoch(), midnight + 2 * LedgerDaySums::secondsPerDay);

    // Ends at 23:59:58, so 4 March lacks its last second and no day is whole. The range then comes
    // back as a single part, not split at the midnight inside it.
    const auto overMidnight = cut(midnight - 60, midnight + LedgerDaySums::secondsPerDay - 2);
    const LedgerDaySums::RangeDays noWholeDay = DaySumsBook::wait(book.database().run(overMidnight));
    EXPECT_FALSE(noWholeDay.wholeDays);
    ASSERT_EQ(noWholeDay.dayParts.size(), 1);
    EXPECT_EQ(noWholeDay.dayParts.at(0).start.toSecsSinceEpoch(), midnight - 60);
    EXPECT_EQ(noWholeDay.dayParts.at(0).end.toSecsSinceEpoch(), midnight + LedgerDaySums::secondsPerDay - 2);

    // Before 1970 the days still start at a local midnight.
    const qint64 old = QDateTime(QDate(1960, 5, 1), QTime(0, 0)).toSecsSinceEpoch();
    // Seconds are negative here, and C++ integer division rounds towards zero. Rounded that way,
    // the day's first second and its last would get different numbers; equal first and last show
    // that the cut rounds down.
    const auto beforeEpoch = cut(old, old + LedgerDaySums::secondsPerDay - 1);
    const LedgerDaySums::RangeDays oldDay = DaySumsBook::wait(book.database().run(beforeEpoch));
    ASSERT_TRUE(oldDay.wholeDays);
    EXPECT_EQ(oldDay.wholeDays->first, oldDay.wholeDays->last);
    EXPECT_TRUE(oldDay.dayParts.isEmpty());
}

// Days since 1 January 1970, negative before it, worked out from the calendar alone so that the
// expected values do not lean on the code under test.
qint64 dayOf(const QDate& date)
{
    return date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
}

// A running number of months with no gap at the new year: December 2024 is 24299 and January 2025
// is 24300.
qint64 monthOf(int year, int month)
{
    return qint64(year) * 12 + month - 1;
}

struct MonthCutCase
{
    const char* name;
    LedgerDaySums::RangeDays::Days days;
    // An empty optional means that the piece does not exist. A range holding no whole month is
    // expected here in one piece, with months and daysAfter empty.
    std::optional<LedgerDaySums::RangeDays::Days> daysBefore;
    std::optional<LedgerDaySums::MonthCut::Months> months;
    std::optional<LedgerDaySums::RangeDays::Days> daysAfter;
};

// The ends of the integer range stand for "no bound". Stepping one below the first or one above
// the last would overflow, so the cut has to cope with them as they are.
constexpr qint64 firstDay = std::numeric_limits<qint64>::min();
constexpr qint64 lastDay = std::numeric_limits<qint64>::max();

class LedgerMonthCut : public ::testing::TestWithParam<MonthCutCase>
{
};

TEST_P(LedgerMonthCut, readsTheWholeMonthsOfTheDaysAndTheDaysAroundThem)
{
    using Days = LedgerDaySums::RangeDays::Days;
    // Turns a piece into text, so that one comparison covers both presence and bounds and a
    // failure prints the day numbers.
    const auto text = [](const std::optional<Days>& days) {
        return days ? std::to_string(days->first) + ".." + std::to_string(days->last) : std::string("none");
    };
    const MonthCutCase& c = GetParam();
    const LedgerDaySums::MonthCut cut = LedgerDaySums::cutIntoMonths(c.days);
    EXPECT_EQ(text(cut.daysBefore), text(c.daysBefore));
    EXPECT_EQ(cut.months.has_value(), c.months.has_value());
    // If only one side has months, the line above has already reported it; this keeps the bounds
    // from being read out of an empty optional.
    if (cut.months && c.months) {
        EXPECT_EQ(cut.months->first, c.months->first);
        EXPECT_EQ(cut.months->last, c.months->last);
    }
    EXPECT_EQ(text(cut.daysAfter), text(c.daysAfter));
}

// From 15 December 2024 to 10 March 2025 the cut gives the days to 31 December, the months January
// and February, and the days from 1 March. February 2024 is whole only with its 29th day. A range
// whose first day comes after its last gives no piece at all, so nothing is read for it.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    LedgerMonthCut,
    ::testing::Values(
        MonthCutCase {"withinOneMonth",
                      {dayOf({2025, 3, 3}), dayOf({2025, 3, 30})},
                      LedgerDaySums::RangeDays::Days {dayOf({2025, 3, 3}), dayOf({2025, 3, 30})},
                      std::nullopt,
                      std::nullopt},
        MonthCutCase {"oneWholeMonth",
                      {dayOf({2025, 3, 1}), dayOf({2025, 3, 31})},
                      std::nullopt,
                      LedgerDaySums::MonthCut::Months {monthOf(2025, 3), monthOf(2025, 3)},
                      std::nullopt},
        MonthCutCase {"aLeapFebruary",
                      {dayOf({2024, 2, 1}), dayOf({2024, 2, 29})},
                      std::nullopt,
                      LedgerDaySums::MonthCut::Months {monthOf(2024, 2), monthOf(2024, 2)},
                      std::nullopt},
        MonthCutCase {"aLeapFebruaryButItsLastDay",
                      {dayOf({2024, 2, 1}), dayOf({2024, 2, 28})},
                      LedgerDaySums::RangeDays::Days {dayOf({2024, 2, 1}), dayOf({2024, 2, 28})},
                      std::nullopt,
                      std::nullopt},
        MonthCutCase {"acrossTheNewYear",
                      {dayOf({2024, 12, 15}), dayOf({2025, 3, 10})},
                      LedgerDaySums::RangeDays::Days {dayOf({2024, 12, 15}), dayOf({2024, 12, 31})},
                      LedgerDaySums::MonthCut::Months {monthOf(2025, 1), monthOf(2025, 2)},
                      LedgerDaySums::RangeDays::Days {dayOf({2025, 3, 1}), dayOf({2025, 3, 10})}},
        MonthCutCase {"fromTheFirstDayOfTheCalendar",
                      {dayOf({1, 1, 1}), dayOf({2025, 3, 4})},
                      std::nullopt,
                      LedgerDaySums::MonthCut::Months {monthOf(1, 1), monthOf(2025, 2)},
                      LedgerDaySums::RangeDays::Days {dayOf({2025, 3, 1}), dayOf({2025, 3, 4})}},
        // Days before the year 1 and after the year 9999 belong to no month.
        MonthCutCase {"everyDay",
                      {firstDay, lastDay},
                      LedgerDaySums::RangeDays::Days {firstDay, dayOf({1, 1, 1}) - 1},
                      LedgerDaySums::MonthCut::Months {monthOf(1, 1), monthOf(9999, 12)},
                      LedgerDaySums::RangeDays::Days {dayOf({9999, 12, 31}) + 1, lastDay}},
        MonthCutCase {"onlyDaysBeforeTheCalendar",
                      {firstDay, dayOf({1, 1, 1}) - 1},
                      LedgerDaySums::RangeDays::Days {firstDay, dayOf({1, 1, 1}) - 1},
                      std::nullopt,
                      std::nullopt},
        MonthCutCase {
            "backwards", {dayOf({2025, 3, 2}), dayOf({2025, 3, 1})}, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// A book of an earlier version has day sums but no month sums: they are added up from its days as it opens, and a
// day it had marked as changed is added up with its month on the first read.
TEST(LedgerMonthSums, ofABookWithoutThemAreAddedUpWhenItOpens)
{
    // Zone, folder, paths and clock are set before either database opens and, being destroyed in
    // reverse order, outlive both.
    const testsupport::TimeZoneScope localZone(zone);
    const testsupport::TemporaryFolder folder;
    const PathsRootScope paths(folder.path());
    const FixedClockScope clock(LedgerBook::now());
    const QString path = folder.filePath(QStringLiteral("book.db"));
    // Both databases ask this function for their path, so the second one opens the file the first
    // one left.
    const std::function<QString()> where = [path] { return path; };
    {
        AppDatabase database(where);
        DaySumsBook::wait(database.getAllAccountTypes());
        auto write = [](sql::Executor& executor) {
            // January gets 1, February 2 + 4 and April 8; March stays empty, so it can be seen
            // that a month without entries gets no row.
            for (const auto& [id, date, amount] : {std::tuple {"e1", on(1, 10, 9), 1.0},
                                                   {"e2", on(2, 11, 9), 2.0},
                                                   {"e3", on(2, 12, 9), 4.0},
                                                   {"e4", on(4, 4, 9), 8.0}}) {
                executor.execute(QStringLiteral("INSERT INTO transactions (id, tenant_id, journal_id, "
                                                "transaction_date, status, created_at, updated_at) "
                                                "VALUES (?, 't', 'j', ?, 'posted', ?, ?)"),
                                 sql::values(QString::fromLatin1(id), date, date, date));
                executor.execute(QStringLiteral("INSERT INTO transaction_lines (id, transaction_id, account_id, "
                                                "debit, credit) VALUES (? || 'd', ?, 'cash', ?, 0), "
                                                "(? || 'c', ?, 'sales', 0, ?)"),
                                 sql::values(QString::fromLatin1(id),
                                             QString::fromLatin1(id),
                                             amount,
                                             QString::fromLatin1(id),
                                             QString::fromLatin1(id),
                                             amount));
            }
            // Adds up the days of the four entries before the month table is dropped. The day sums
            // have to be there, as the month sums are to be rebuilt from them.
            LedgerDaySums::bringUpToDate(executor);
            executor.execute(QStringLiteral("DROP TABLE ledger_month_sums"));
            // Written after the last read: its day waits to be added up.
            executor.execute(
                QStringLiteral("INSERT INTO transactions (id, tenant_id, journal_id, transaction_date, "
                               "status, created_at, updated_at) VALUES ('e5', 't', 'j', ?, 'posted', ?, ?)"),
                sql::values(on(2, 20, 9), on(2, 20, 9), on(2, 20, 9)));
            // Brings 16 more into February on a day that the sums just made do not include, so
            // February's total is right only if that day is added up too.
            executor.execute(
                QStringLiteral("INSERT INTO transaction_lines (id, transaction_id, account_id, debit, "
                               "credit) VALUES ('e5d', 'e5', 'cash', 16, 0), ('e5c', 'e5', 'sales', 0, 16)"));
        };
        DaySumsBook::wait(database.run(write));
        // The first database is closed before the same file is opened again, so the second one
        // starts from what is on disk.
        DaySumsBook::wait(database.close());
    }

    AppDatabase database(where);
    // The sums are 23 for January and February, 30 for February to April and 31 for everything. If
    // the waiting entry were left out, each would be 16 short.
    const QList<std::pair<DateRange, double>> ranges {
        {{QDate(2025, 1, 1).startOfDay(), endOfMonth(2)}, 1 + 2 + 4 + 16},
        {{QDate(2025, 2, 1).startOfDay(), endOfMonth(4)}, 2 + 4 + 16 + 8},
        {{QDate(1, 1, 1).startOfDay(), endOfMonth(12)}, 31},
    };
    for (const auto& [range, cashDebit] : ranges) {
        auto read = [range](sql::Executor& executor) {
            return LedgerSums::postedTotalsWithin(executor, {QStringLiteral("cash"), QStringLiteral("sales")}, range);
        };
        const SumsByAccount sums = DaySumsBook::wait(database.run(read));
        // value() gives a default LineSums for an account that is absent, so a missing row shows
        // up as a wrong figure.
        EXPECT_EQ(sums.value(QStringLiteral("cash")).debit, cashDebit) << range.end.toString().toStdString();
        EXPECT_EQ(sums.value(QStringLiteral("sales")).credit, cashDebit) << range.end.toString().toStdString();
    }
    // Looks into the month table itself, since right totals could also come from adding up days.
    // It runs after the reads above, the first of which takes in the waiting day.
    auto months = [](sql::Executor& executor) {
        return executor.select(QStringLiteral("SELECT month, debit FROM ledger_month_sums "
                                              "WHERE account_id = 'cash' ORDER BY month"));
    };
    QStringList cashMonths;
    // Months are written relative to January 2025 so that the expected list stays readable: "1:22"
    // is February with 2 + 4 + 16, and number 2, March, is absent.
    for (const sql::SqlRow& row : DaySumsBook::wait(database.run(months)))
        cashMonths << QStringLiteral("%1:%2")
                          .arg(row.read<qint64>(QStringLiteral("month")) - monthOf(2025, 1))
                          .arg(row.read<double>(QStringLiteral("debit")));
    EXPECT_EQ(cashMonths, (QStringList {QStringLiteral("0:1"), QStringLiteral("1:22"), QStringLiteral("3:8")}));
    DaySumsBook::wait(database.close());
}

} // namespace
} // namespace ledrovo::testing
