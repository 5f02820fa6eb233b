#pragma once

// One tab of the debts screen: the open total of its type on a card, then its debts, newest first, as a table
// on wide windows and tiles on narrow ones over one model. The rows are read a page at a time on the database
// worker and read again by id after a write, so a payment shows as soon as it is stored; the total comes from one
// grouped read. A chosen unpaid debt can take a payment; activating a row opens its details.

#include "core/widgets/RecordTableModel.h"
#include "data/repositories/DebtListReader.h"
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
template <typename T, typename Query, typename Figures>
class ListFeed;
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
    // The query of the rows: the tab's type, every status, newest first.
    const DebtListQuery& query() const;
    // The debt the user chose, when there is one.
    std::optional<DebtWithContact> selectedDebt() const;
    // Shows the tiles instead of the table.
    void setCompact(bool isCompact);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _showState();
    void _showTotals(const AsyncValue<DebtListTotals>& totals);
    void _updatePayButton();
    QCoro::Task<> _payChosen();
    QCoro::Task<> _showDetails(int sourceRow);

    ProviderContainer& _container;
    QString _debtType;
    RecordTableModel<DebtWithContact>* _debts;
    RecordFilterProxyModel* _rows;
    ListFeed<DebtWithContact, DebtListQuery, DebtListTotals>* _feed;
    QWidget* _totalCard;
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
