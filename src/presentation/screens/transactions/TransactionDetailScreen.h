#pragma once

// One journal entry: its status, header fields, lines with their accounts, and the totals with the balance
// test; a draft can be posted from here ("ترحيل", after a question).

#include "data/database/tables/Accounts.h"
#include "data/database/tables/TransactionLines.h"
#include "data/repositories/TransactionWithLines.h"
#include "kit/RecordTableModel.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QFrame;
class QFormLayout;
class QLabel;
class QPushButton;

namespace ledrovo
{

class ProviderContainer;
class Router;

class PageScaffold;
class RecordFilterProxyModel;

// A line of the shown entry with what is known of its account.
struct DetailLine
{
    enum class AccountState
    {
        Loading,
        Missing,
        Failed,
        Found,
    };

    TransactionLine line;
    AccountState accountState = AccountState::Loading;
    std::optional<Account> account {};
};

class TransactionDetailScreen : public QWidget
{
    Q_OBJECT

public:
    // An entry balances here when its totals differ by less than 0.01, as the trial balance tests.
    static constexpr double balanceTolerance = 0.01;

    TransactionDetailScreen(ProviderContainer& container, Router& router, QString id, QWidget* parent = nullptr);

    RecordTableModel<DetailLine>* linesModel() const { return _lines; }

private:
    void _showEntry(const AsyncValue<std::optional<TransactionWithLines>>& entry);
    void _showAccount(const QString& accountId, const AsyncValue<std::optional<Account>>& account);
    void _addInfoRow(const QString& name, const QString& label, const QString& value);
    QCoro::Task<> _postDraft();

    ProviderContainer& _container;
    Router& _router;
    QString _entryId;
    PageScaffold* _page;
    RecordTableModel<DetailLine>* _lines;
    RecordFilterProxyModel* _lineRows;
    QLabel* _statusLabel;
    QLabel* _unbalancedLabel;
    QPushButton* _postButton;
    QFormLayout* _infoRows;
    QFrame* _totalsCard;
    QLabel* _totalDebitLabel;
    QLabel* _totalCreditLabel;
    QLabel* _differenceLabel;
    QList<QString> _watchedAccounts;
};

} // namespace ledrovo
