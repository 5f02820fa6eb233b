// The journal-entry form's notifier over a stored book, without its screen.

#include "providers/transactions/TransactionFormNotifier.h"

#include "TransactionBookFixture.h"

namespace ledrovo::testing
{
namespace
{

class TransactionFormNotifierTest : public TransactionBookFixture
{
};

// A save stores the draft first and posts it afterwards, so a failure between the two leaves a
// draft behind. After an edit the next save writes a second entry, and both must be found.
TEST_F(TransactionFormNotifierTest, aDraftEditedAfterAFailedPostingIsStoredAnew)
{
    const Accounts accounts = createAccounts();
    TransactionFormNotifier notifier(container());
    notifier.setAccount(0, accounts.cashId);
    notifier.setAccount(1, accounts.salesId);
    notifier.setDebitText(0, QStringLiteral("40"));
    notifier.setCreditText(1, QStringLiteral("40"));
    // Fires only on an update that names status, so the draft's insert passes and its posting
    // fails.
    runSql(QStringLiteral("CREATE TEMP TRIGGER refusePosting BEFORE UPDATE OF status ON transactions "
                          "BEGIN SELECT RAISE(ABORT, 'posting refused'); END"));
    EXPECT_THROW(testsupport::waitForTask(notifier.save(false)), std::exception);
    // Has to go before the second save, whose posting it would refuse as well.
    runSql(QStringLiteral("DROP TRIGGER refusePosting"));

    notifier.setDescription(QStringLiteral("بعد التصحيح"));
    ASSERT_TRUE(testsupport::waitForTask(notifier.save(false)));

    const QList<TransactionWithLines> stored = storedEntries();
    ASSERT_EQ(stored.size(), 2);
    QStringList statuses;
    for (const TransactionWithLines& entry : stored)
        statuses.append(entry.transaction.status);
    // Sorted so that the order of the query's rows does not matter.
    statuses.sort();
    EXPECT_EQ(statuses, (QStringList {QStringLiteral("draft"), QStringLiteral("posted")}));
}

} // namespace
} // namespace ledrovo::testing
