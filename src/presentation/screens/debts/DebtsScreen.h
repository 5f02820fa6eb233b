#pragma once

// What others owe the business and what it owes them ("/debts"), on the kit's list page: the two kinds as tabs, the
// open total of the kind shown, and its debts newest first, a table on wide windows and tiles on narrow ones over
// one model read a page at a time on the database worker (narrowed there by the search: a piece of the contact's name
// or of the description) and updated by id after a write. A chosen unpaid debt can
// take a payment and a row opens its details; a new debt, a contact added on the spot and the report of one kind as
// a PDF are in the bar.

#include "data/repositories/DebtListReader.h"
#include "data/repositories/DebtWithContact.h"
#include "kit/ListScreenParts.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QTabBar;

namespace ledrovo
{

class DebtsScreen : public QWidget
{
    Q_OBJECT

public:
    DebtsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    // "receivable" or "payable": the kind of the tab shown.
    QString debtType() const;
    RecordTableModel<DebtWithContact>* debts() const { return _debts; }
    ListPage* page() const { return _page; }
    // The debt the user chose, when there is one.
    std::optional<DebtWithContact> selectedDebt() const;

private:
    // The kind of the tab shown and its debts that match the search.
    void _showKind();
    void _showTotals(const AsyncValue<DebtListTotals>& totals);
    void _updatePayButton();
    QCoro::Task<> _payChosen();
    QCoro::Task<> _showDetails(int sourceRow);
    QCoro::Task<> _addDebt();
    QCoro::Task<> _addContact();
    QCoro::Task<> _exportReport();

    ProviderContainer& _container;
    QString _tenantId;
    RecordTableModel<DebtWithContact>* _debts;
    RecordFilterProxyModel* _rows;
    ListFeed<DebtWithContact, DebtListQuery, DebtListTotals>* _feed;
    ListPage* _page;
    QTabBar* _tabBar;
    QWidget* _totalCard;
    QLabel* _totalCaption;
    QList<QLabel*> _totalIcons;
    QLabel* _totalLabel;
    QPushButton* _payButton;
};

} // namespace ledrovo
