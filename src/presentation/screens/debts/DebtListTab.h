#pragma once

// One tab of the debts screen: the open total of its type on a card, then its debts, newest first, as a table
// on wide windows and tiles on narrow ones over one model. The rows follow the watched debts, so a payment
// shows as soon as it is stored. A chosen unpaid debt can take a payment; activating a row opens its details.

#include "core/widgets/RecordTableModel.h"
#include "data/repositories/DebtWithContact.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class ProviderContainer;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace ledrovo
{

class DataTableView;
class MobileListView;
class RecordFilterProxyModel;

class DebtListTab : public QWidget
{
    Q_OBJECT

public:
    // `debtType` is "receivable" or "payable"; object names start with it ("receivableDebtsTable").
    DebtListTab(ProviderContainer& container, QString debtType, QWidget* parent = nullptr);

    const QString& debtType() const { return _debtType; }
    RecordTableModel<DebtWithContact>* debts() const { return _debts; }
    // The debt the user chose, when there is one.
    std::optional<DebtWithContact> selectedDebt() const;
    // Shows the tiles instead of the table.
    void setCompact(bool isCompact);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _showDebts(const AsyncValue<QList<DebtWithContact>>& debts);
    void _updatePayButton();
    QCoro::Task<> _payChosen();
    QCoro::Task<> _showDetails(int sourceRow);

    ProviderContainer& _container;
    QString _debtType;
    RecordTableModel<DebtWithContact>* _debts;
    RecordFilterProxyModel* _rows;
    QLabel* _totalLabel;
    QStackedWidget* _views;
    DataTableView* _table;
    MobileListView* _list;
    QLabel* _emptyLabel;
    QLabel* _errorLabel;
    QPushButton* _payButton;
    bool _isCompact = false;
};

} // namespace ledrovo
