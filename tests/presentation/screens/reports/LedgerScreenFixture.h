#pragma once

// A screen fixture over a small book of the signed-in tenant: accounts by type code, posted two-line entries on
// chosen dates, and a recording share service so that exports and messages reach no real dialog.

#include "data/database/AppDatabase.h"
#include "data/repositories/AccountRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "gui/desktop/Share.h"
#include "gui/desktop/UrlLauncher.h"
#include "platform/services/PluginRegistry.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

namespace ledrovo::testing
{

class LedgerScreenFixture : public testsupport::ScreenFixture
{
protected:
    LedgerScreenFixture()
    {
        auto share = std::make_unique<RecordingShare>();
        _share = share.get();
        _registry.registrarForPlugin(QString::fromUtf8(PluginNames::share)).publish(std::move(share));
        auto launcher = std::make_unique<RecordingUrlLauncher>(
            QSet<QString> {QStringLiteral("https"), QStringLiteral("whatsapp")});
        _launcher = launcher.get();
        _registry.registrarForPlugin(QString::fromUtf8(PluginNames::urlLauncher)).publish(std::move(launcher));
        PluginRegistry::setCurrent(&_registry);
    }
    ~LedgerScreenFixture() override { PluginRegistry::setCurrent(nullptr); }

    // Lets every read already queued on the database worker hand its result back before the book closes: a
    // watched read still on its way when a test ends would never be resumed.
    void TearDown() override
    {
        testsupport::waitForTask(database()->run([](sql::Executor&) { return 0; }));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    Account addAccount(const QString& code,
                       const QString& typeCode,
                       const QString& nameEn,
                       const std::optional<QString>& nameAr = std::nullopt)
    {
        AccountRepository accounts(*database());
        qint64 typeId = 0;
        for (const AccountType& type : testsupport::waitForTask(accounts.getAccountTypes()))
            if (type.code == typeCode)
                typeId = type.id;
        const NewAccount account {
            .tenantId = tenantId(), .accountTypeId = typeId, .code = code, .nameEn = nameEn, .nameAr = nameAr};
        return testsupport::waitForTask(accounts.createAccount(account));
    }

    // A two-line entry of `amount` from the debit account to the credit account, posted unless asked not to.
    TransactionWithLines addEntry(const QDateTime& date,
                                  const Account& debit,
                                  const Account& credit,
                                  double amount,
                                  const QString& description = QStringLiteral("قيد"),
                                  bool post = true)
    {
        TransactionRepository transactions(*database());
        if (_journalId.isEmpty()) {
            const NewJournal journal {
                .tenantId = tenantId(), .code = QStringLiteral("GJ"), .nameEn = QStringLiteral("General")};
            _journalId = testsupport::waitForTask(transactions.createJournal(journal)).id;
        }
        const NewTransaction entry {
            .tenantId = tenantId(),
            .journalId = _journalId,
            .transactionDate = date,
            .description = description,
            .lines = {{.accountId = debit.id, .debit = amount}, {.accountId = credit.id, .credit = amount}}};
        const TransactionWithLines created = testsupport::waitForTask(transactions.createTransaction(entry));
        if (post)
            testsupport::waitForTask(transactions.postTransaction(created.transaction.id));
        return created;
    }

    RecordingShare& share() { return *_share; }
    RecordingUrlLauncher& launcher() { return *_launcher; }

private:
    PluginRegistry _registry;
    RecordingShare* _share = nullptr;
    RecordingUrlLauncher* _launcher = nullptr;
    QString _journalId;
};

} // namespace ledrovo::testing
