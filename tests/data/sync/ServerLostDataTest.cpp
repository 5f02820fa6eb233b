// A server that lost a business's data (restored from an old copy, emptied, or another server under the same
// address) while two installations kept their books: the runs after the loss say so, send the books to it again
// and pull from the beginning, so both books end equal, with every row of them on the server.

#include "BookComparison.h"
#include "SampleBook.h"
#include "SyncInstallation.h"
#include "data/database/dao/SyncDao.h"
#include "data/repositories/InvoiceLineInput.h"
#include "data/services/InvoiceService.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"
#include "tools/cloud-server/FaultProxy.h"

#include <QJsonArray>
#include <QSet>

#include <gtest/gtest.h>

using ledrovo::testing::SyncInstallation;
using testsupport::CloudServerProcess;
using testsupport::FaultProxy;
using testsupport::waitForTask;

namespace ledrovo
{
namespace
{

using ledrovo::testing::accountEmail;

// A synced table of the book, the entity type the server keeps its rows under, and which of its rows the book
// still holds (not deleted) among those of the business.
struct BookTable
{
    const char* table;
    const char* entityType;
    const char* liveRows;
};

const BookTable bookTables[] = {
    {"accounts", "account", "tenant_id = ?1 AND deleted_at IS NULL"},
    {"journals", "journal", "tenant_id = ?1 AND deleted_at IS NULL"},
    {"transactions", "transaction", "tenant_id = ?1 AND deleted_at IS NULL"},
    {"contacts", "contact", "tenant_id = ?1 AND deleted_at IS NULL"},
    {"products", "product", "tenant_id = ?1 AND deleted_at IS NULL"},
    {"invoices", "invoice", "tenant_id = ?1 AND deleted_at IS NULL"},
    {"debts", "debt", "tenant_id = ?1 AND deleted_at IS NULL"},
    {"debt_payments", "debt_payment", "debt_id IN (SELECT id FROM debts WHERE tenant_id = ?1) AND deleted_at IS NULL"},
    {"exchange_rates", "exchange_rate", "tenant_id = ?1 AND deleted_at IS NULL"},
    {"warehouses", "warehouse", "tenant_id = ?1"},
    {"inventory_categories", "inventory_category", "tenant_id = ?1"},
    {"inventory_items", "inventory_item", "tenant_id = ?1 AND deleted_at IS NULL"},
};

class LostServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        token = server.registerAccount(accountEmail).value(QStringLiteral("access_token")).toString().toUtf8();
        first.logIn(accountEmail);
        second.logIn(accountEmail);
        tenantId = first.tenantId();
    }

    Invoice sell(double price)
    {
        InvoiceService sales = first.sales();
        return waitForTask(sales.createSalesInvoice(InvoicePostingRequest {
            .tenantId = tenantId,
            .contactId = customer.id,
            .invoiceDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
            .lines = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = price}}}));
    }

    void rename(SyncInstallation& installation, const QString& name)
    {
        waitForTask(installation.contacts().updateContact(ContactUpdate {.id = customer.id, .name = name}));
    }

    // Both books full of money moving (entries, invoices with payments, debts with payments, stock) and in step,
    // then the server forgets the business; its account stays.
    void fillBooksAndLoseTheServer()
    {
        testing::makeSampleBook(second, tenantId, QStringLiteral("02"));
        ASSERT_TRUE(second.sync().success);
        // Sold before the chart has accounts of its own, which makes the fixed accounts the posting needs.
        customer = waitForTask(first.contacts().createContact(NewContact {
            .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Huda")}));
        invoice = sell(115);
        first.payInvoice(invoice.id, 15);
        testing::makeSampleBook(first, tenantId, QStringLiteral("01"));
        syncBoth();
        second.payInvoice(invoice.id, 25);
        // A book in use is edited more often than it grows: the server's counter runs ahead of its rows.
        for (const char* name : {"Huda A", "Huda S", "Huda T", "Huda A"})
            rename(first, QString::fromLatin1(name));
        syncBoth();
        for (const char* name : {"Huda S", "Huda T", "Huda S", "Huda A"})
            rename(second, QString::fromLatin1(name));
        syncBoth();
        const testing::BookDifference before = testing::compareBooks(first, second);
        ASSERT_TRUE(before.isEmpty()) << before.text.toStdString();

        server.emptyBusiness(tenantId);
        ASSERT_TRUE(serverRows().isEmpty());
    }

    // More on both sides once the server was found empty: a payment of an invoice made before the loss, an edit of
    // a row both books held, a new invoice paid at once.
    void moveMoneyAfterTheLoss()
    {
        second.payInvoice(invoice.id, 30);
        rename(second, QStringLiteral("Huda B"));
        const Invoice later = sell(60);
        first.payInvoice(later.id, 60);
    }

    void syncBoth()
    {
        for (int round = 0; round < 2; ++round) {
            for (SyncInstallation* installation : {&first, &second}) {
                const SyncResult result = installation->sync();
                ASSERT_TRUE(result.success) << result.message.toStdString();
                EXPECT_FALSE(result.serverLostData);
            }
        }
    }

    // The ids of the business's rows the server holds, by entity type, read through the pull from the beginning.
    QHash<QString, QSet<QString>> serverRows()
    {
        QJsonArray types;
        for (const BookTable& table : bookTables)
            types.append(QString::fromLatin1(table.entityType));
        const QJsonObject body {{QStringLiteral("device_id"), QStringLiteral("check")},
                                {QStringLiteral("entity_types"), types},
                                {QStringLiteral("since_version"), 0}};
        const CloudServerProcess::Answer answer
            = server.call(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), body, token, tenantId.toUtf8());
        EXPECT_EQ(answer.status, 200);
        const QJsonObject pulled = answer.body.toObject();
        QHash<QString, QSet<QString>> rows;
        const QList<std::pair<QString, QString>> snapshots {
            {QStringLiteral("accounts"), QStringLiteral("account")},
            {QStringLiteral("journals"), QStringLiteral("journal")},
            {QStringLiteral("transactions"), QStringLiteral("transaction")}};
        for (const auto& [array, type] : snapshots) {
            for (const QJsonValue& row : pulled.value(array).toArray())
                rows[type].insert(row.toObject().value(QStringLiteral("id")).toString());
        }
        for (const QJsonValue& value : pulled.value(QStringLiteral("changes")).toArray()) {
            const QJsonObject change = value.toObject();
            if (change.value(QStringLiteral("operation")).toString() != QLatin1String("delete"))
                rows[change.value(QStringLiteral("entity_type")).toString()].insert(
                    change.value(QStringLiteral("payload")).toObject().value(QStringLiteral("id")).toString());
        }
        return rows;
    }

    // The business's version on the server, read through a pull of nothing new.
    qint64 serverVersion()
    {
        const QJsonObject body {{QStringLiteral("device_id"), QStringLiteral("check")},
                                {QStringLiteral("entity_types"), QJsonArray {QStringLiteral("contact")}},
                                {QStringLiteral("since_version"), 0}};
        const CloudServerProcess::Answer answer
            = server.call(QStringLiteral("POST"), QStringLiteral("/api/v1/sync/pull"), body, token, tenantId.toUtf8());
        EXPECT_EQ(answer.status, 200);
        return qint64(answer.body.toObject().value(QStringLiteral("current_version")).toDouble());
    }

    // Both books equal table by table, nothing waiting or set aside, and every row they hold on the server.
    void expectBooksEqualAndOnTheServer()
    {
        const testing::BookDifference difference = testing::compareBooks(first, second);
        EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
        const QHash<QString, QSet<QString>> held = serverRows();
        for (SyncInstallation* installation : {&first, &second}) {
            SCOPED_TRACE(installation == &first ? "first" : "second");
            EXPECT_TRUE(installation->pending().isEmpty());
            EXPECT_EQ(installation->count(QStringLiteral("SELECT COUNT(*) FROM sync_conflicts WHERE is_resolved = 0")),
                      0);
            for (const BookTable& table : bookTables) {
                SCOPED_TRACE(table.table);
                const QString live
                    = QString::fromLatin1(table.liveRows)
                          .replace(QStringLiteral("?1"), QLatin1Char('\'') + tenantId + QLatin1Char('\''));
                const QSet<QString> ids = held.value(QString::fromLatin1(table.entityType));
                QStringList quoted;
                for (const QString& id : ids)
                    quoted.append(QLatin1Char('\'') + id + QLatin1Char('\''));
                const qint64 rows = installation->count(
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table.table), live));
                const qint64 onServer
                    = installation->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND id IN (%3)")
                                              .arg(QLatin1String(table.table), live, quoted.join(',')));
                EXPECT_EQ(onServer, rows) << "rows of the book the server does not hold";
            }
        }
        // What both books hold of the invoice made before the loss, with the payments of both sides and after it.
        for (SyncInstallation* installation : {&first, &second}) {
            const auto stored = waitForTask(installation->invoices().getInvoiceWithLines(invoice.id));
            ASSERT_TRUE(stored.has_value());
            EXPECT_DOUBLE_EQ(stored->invoice.paidAmount, paidInTheEnd);
        }
    }

    CloudServerProcess server;
    FaultProxy proxy {server.port()};
    SyncInstallation first {proxy.baseUrl()};
    SyncInstallation second {proxy.baseUrl()};
    QByteArray token;
    QString tenantId;
    Contact customer;
    Invoice invoice;
    double paidInTheEnd = 70.0;
};

TEST_F(LostServer, bothBooksGoToTheServerAgainAndEndEqual)
{
    fillBooksAndLoseTheServer();
    // Changes made before the first run after the loss: the server answers that it has no such row, which is no
    // refusal once the run finds out why.
    rename(first, QStringLiteral("Huda C"));
    first.payInvoice(invoice.id, 5);

    for (SyncInstallation* installation : {&first, &second}) {
        SCOPED_TRACE(installation == &first ? "first" : "second");
        const SyncResult result = installation->sync();
        EXPECT_TRUE(result.success) << result.message.toStdString();
        EXPECT_TRUE(result.serverLostData);
    }
    moveMoneyAfterTheLoss();
    syncBoth();

    paidInTheEnd = 75.0;
    expectBooksEqualAndOnTheServer();
    EXPECT_EQ(waitForTask(second.contacts().getContact(customer.id))->name, QStringLiteral("Huda B"))
        << "an edit after the loss of a row both books held before it";
}

// The server loses the business's data while the second book holds a contact the first never pulled. The first
// book's new rows, sent before its pulls, take the server's counter past the versions both books reached there: the
// counter alone tells neither book of the loss, the server's name of the data does. Both books go to the server
// again, and the second's contact reaches it and the first book.
TEST_F(LostServer, aBookWhoseVersionTheServerPassedAgainStillFindsTheLoss)
{
    customer = waitForTask(first.contacts().createContact(
        NewContact {.tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("Huda")}));
    syncBoth();
    const Contact onlySecond = waitForTask(second.contacts().createContact(
        NewContact {.tenantId = tenantId, .contactType = QStringLiteral("vendor"), .name = QStringLiteral("Salma")}));
    ASSERT_TRUE(second.sync().success);
    const qint64 secondReached = waitForTask(SyncDao(second.database()).getServerSyncVersion(tenantId));
    server.emptyBusiness(tenantId);

    for (qint64 made = 0; made <= secondReached; ++made)
        waitForTask(first.contacts().createContact(NewContact {.tenantId = tenantId,
                                                               .contactType = QStringLiteral("customer"),
                                                               .name = QStringLiteral("Walk-in %1").arg(made)}));
    const SyncResult firstRun = first.sync();
    ASSERT_TRUE(firstRun.success) << firstRun.message.toStdString();
    ASSERT_TRUE(firstRun.serverLostData);
    ASSERT_GT(serverVersion(), secondReached) << "the first book's rows did not take the server past both books";

    const SyncResult secondRun = second.sync();
    EXPECT_TRUE(secondRun.success) << secondRun.message.toStdString();
    EXPECT_TRUE(secondRun.serverLostData);
    syncBoth();

    EXPECT_TRUE(serverRows().value(QStringLiteral("contact")).contains(onlySecond.id));
    const testing::BookDifference difference = testing::compareBooks(first, second);
    EXPECT_TRUE(difference.isEmpty()) << difference.text.toStdString();
}

struct CutCase
{
    const char* name;
    FaultProxy::Cut cut;
    bool serverDies;
};

class LostServerCut : public LostServer, public ::testing::WithParamInterface<std::tuple<CutCase, int>>
{
};

// The run that finds the server empty is cut at one of its requests: the runs after it finish the work.
TEST_P(LostServerCut, theRunsAfterTheCutFinishTheWork)
{
    const auto& [cut, position] = GetParam();
    fillBooksAndLoseTheServer();

    proxy.cutAt(position, cut.cut, cut.serverDies);
    const SyncResult cutRun = first.sync();
    const QStringList requests = proxy.requests();
    if (!proxy.hasCut())
        GTEST_SKIP() << "the run made " << requests.size() << " requests";
    SCOPED_TRACE("cut " + requests.value(position - 1).toStdString() + ", the run said "
                 + cutRun.message.toStdString());
    proxy.heal();

    std::string trace;
    bool settled = false;
    for (int round = 0; round < 4 && !settled; ++round) {
        const SyncResult one = first.sync();
        const SyncResult two = second.sync();
        trace += one.message.toStdString() + " / " + two.message.toStdString() + "\n";
        settled = one.success && two.success;
    }
    ASSERT_TRUE(settled) << trace;
    moveMoneyAfterTheLoss();
    syncBoth();

    expectBooksEqualAndOnTheServer();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    LostServerCut,
    ::testing::Combine(::testing::Values(CutCase {"serverKilledBeforeHandling", FaultProxy::Cut::DropRequest, true},
                                         CutCase {
                                             "connectionDroppedAfterHandling", FaultProxy::Cut::DropAnswer, false}),
                       ::testing::Values(1, 3, 9, 17, 25, 33, 41, 49, 57, 65)),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) + "_atRequest" + std::to_string(std::get<1>(row.param));
    });

} // namespace
} // namespace ledrovo
