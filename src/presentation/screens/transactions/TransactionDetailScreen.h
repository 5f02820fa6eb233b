#pragma once

// One journal entry: its status, header fields, lines with their accounts, and the totals with the balance
// test; a draft can be posted from here ("ترحيل", after a question).

#include "data/repositories/TransactionWithLines.h"
#include "kit/RecordTableModel.h"
#include "platform/state/AsyncValue.h"
#include "presentation/screens/transactions/TransactionDetailLines.h"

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

class TransactionDetailScreen : public QWidget
{
    Q_OBJECT

public:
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
