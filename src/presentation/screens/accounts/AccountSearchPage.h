#pragma once

// The page that searches the tenant's accounts by code or name. It fills the screen above the chart of
// accounts; choosing a found account closes it and reports the account.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ledrovo
{

class ChartOfAccountsNotifier;
class PageScaffold;
class MobileListView;
template <typename T>
class RecordTableModel;
struct Account;

class AccountSearchPage : public QWidget
{
    Q_OBJECT

public:
    explicit AccountSearchPage(ChartOfAccountsNotifier& chart, QWidget* parent = nullptr);

    // Empties the query and puts the cursor in it.
    void start();

signals:
    void closed();
    void accountChosen(const QString& accountId);

private:
    void _render();

    ChartOfAccountsNotifier& _chart;
    QLineEdit* _queryLineEdit;
    QToolButton* _clearButton;
    PageScaffold* _results;
    RecordTableModel<Account>* _found;
    MobileListView* _foundList;
};

} // namespace ledrovo
