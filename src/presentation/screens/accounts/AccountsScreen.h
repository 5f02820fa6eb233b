#pragma once

// The chart of accounts ("/accounts"), on the kit's list page. On a wide window: a toolbar with the new account,
// the refresh, the search field and the type drop-down, the type filters in a card beside the accounts' table (it
// stays while the table is empty) and a status bar; on a narrow one: the app bar with the search button, the
// accounts grouped by type and the new-account button. Both lead to an account's page and to the new-account form,
// and the search button opens the account search page. The state lives in the notifier, so a change of width keeps
// the search text and the filter; the table and the groups change by id, never by a reset.

#include "kit/ListScreen.h"
#include "kit/TurnSteps.h"
#include "presentation/screens/accounts/AccountChart.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ledrovo
{

class ChartOfAccountsNotifier;
class FilterList;

class AccountsScreen : public RecordListScreen<AccountLine>
{
    Q_OBJECT

public:
    AccountsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    ChartOfAccountsNotifier& chart() const { return *_chart; }
    // The wide table's rows: the accounts left by the search text and the type filter.
    RecordTableModel<AccountLine>* accountsModel() const { return records(); }
    // The narrow chart: the account types that hold accounts, each with its accounts.
    AccountGroupsModel* groupsModel() const { return _groups; }
    bool isDesktopLayout() const;
    // Whether the screen is still building and drawing its parts, one a turn of the event loop, as it opens.
    bool isOpening() const { return _opening->isPending(); }

private:
    // The chart is made first: the table's columns read the account types from it.
    AccountsScreen(ChartOfAccountsNotifier* chart, Router& router, QWidget* parent);

    void _buildWide();
    void _buildNarrow();
    // The narrow tree, then the table and the tiles: the page needs the tree first.
    void _buildViews();
    // The parts of a render, each a step of the opening of its own.
    enum class RenderStep
    {
        Page = 1,
        TypeFilter,
        TypeList,
    };
    void _addRenderSteps();
    void _render();
    // All the render but the type filters.
    void _renderPage();
    // Renders a change of the chart at once, but balances that arrive in one turn of the event loop once, on the
    // next turn: the chart's state changes once per account when its balances are asked for. While the screen opens,
    // its steps draw the change.
    void _renderChange();
    // Runs `step` once on the next turn of the event loop, however often it is asked for before; `isDue` marks it.
    void _onNextTurn(bool& isDue, void (AccountsScreen::*step)());
    // Only the balances moved: the rows take them, without the filters and labels around them.
    void _renderRowsInSight();
    void _renderRowsOutOfSight();
    // The rows of the wide table or of the narrow tree.
    void _renderRows(bool isWide);
    // The type drop-down of the toolbar, and the rows of the types' card.
    void _renderTypeFilter();
    void _renderTypeList();
    void _openAccount(const QString& accountId);
    void _newAccount();
    void _showSearch();

    Router& _router;
    ChartOfAccountsNotifier* _chart;
    AccountGroupsModel* _groups;
    // The parts of the screen still to build or draw while it opens, one a turn (see the constructor).
    TurnSteps* _opening;
    // The number of the search page's cover.
    int _searchCover = -1;

    QComboBox* _typeComboBox = nullptr;
    FilterList* _typeList = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _filterLabel = nullptr;
    QPushButton* _addFirstButton = nullptr;
    // What the last render showed, apart from the balances.
    QString _renderedShape;
    bool _isRenderDue = false;
    bool _isOtherWidthDue = false;
};

} // namespace ledrovo
