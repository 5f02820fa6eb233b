#pragma once

// One account: its balance, code, names and description, and its ledger of posted lines with the running
// balance after each. The ledger's rows are read on the database worker and shown through a table model, so
// an account with tens of thousands of lines opens without holding up the window.

#include "data/database/tables/Accounts.h"
#include "data/engine/AccountLedger.h"
#include "kit/DetailScreenParts.h"
#include "platform/state/AsyncValue.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace ledrovo
{

class AccountDetailScreen : public QWidget
{
    Q_OBJECT

public:
    AccountDetailScreen(ProviderContainer& container, Router& router, QString accountId, QWidget* parent = nullptr);

    RecordTableModel<LedgerEntry>* ledgerModel() const { return _ledger; }
    PageScaffold* page() const { return _page; }

private:
    void _watch(ProviderContainer& container);
    void _showAccount(const AsyncValue<std::optional<Account>>& account);
    void _showInformation(const Account& found);
    void _showBalance(const AsyncValue<double>& balance);
    void _showLedger(const AsyncValue<AccountLedger>& ledger);

    Router& _router;
    QString _accountId;
    PageScaffold* _page;
    QLabel* _balanceLabel;
    QVBoxLayout* _informationColumn;
    // The code, names and description of the account as last read; replaced whole on each read.
    QPointer<QWidget> _information;
    PageScaffold* _ledgerArea;
    RecordTableModel<LedgerEntry>* _ledger;
    DataTableView* _ledgerTable;
};

} // namespace ledrovo
