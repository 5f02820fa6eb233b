#include "presentation/screens/accounts/AccountsScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "kit/FilterList.h"
#include "kit/GroupedTreeView.h"
#include "kit/KitParts.h"
#include "kit/ListPage.h"
#include "kit/MoneyDelegate.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "presentation/screens/accounts/AccountSearchPage.h"
#include "providers/accounts/ChartOfAccountsNotifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace ledrovo
{

namespace
{

constexpr int typeListWidthPixels = 280;

} // namespace

AccountsScreen::AccountsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AccountsScreen(new ChartOfAccountsNotifier(container), router, parent)
{
}

AccountsScreen::AccountsScreen(ChartOfAccountsNotifier* chart, Router& router, QWidget* parent)
    : RecordListScreen(
        QStringLiteral("accounts"),
        tr("الحسابات"),
        accountColumns(chart),
        [](const AccountLine& line) { return line.account.id; },
        parent)
    , _router(router)
    , _chart(chart)
    , _groups(newAccountGroupsModel(this))
    , _opening(new TurnSteps(this))
{
    _chart->setParent(this);
    // The search page covers the chart while it is open; it is built when first opened. Its stack is made first, so
    // that the list's page is in the place it stays before it is filled: a part styled before it is placed is styled
    // again, with all its children, at each move into a new parent.
    _searchCover = addCoverOnFirstShow([this] {
        auto* search = new AccountSearchPage(*_chart);
        connect(search, &AccountSearchPage::closed, this, [this] { showCover(nullptr); });
        connect(search, &AccountSearchPage::accountChosen, this, &AccountsScreen::_openAccount);
        return search;
    });

    _buildWide();
    _addFirstButton = newRecordButton(
        IconName::Add, tr("إضافة حساب جديد"), QStringLiteral("addFirstAccountButton"), [this] { _newAccount(); });
    // Held by the page from the start, so that it goes with the screen even if the chart never turns out empty.
    page()->setEmptyState(IconName::Wallet, tr("لا توجد حسابات"), _addFirstButton);
    connect(page(), &ListPage::recordActivated, this, [this](int row) {
        if (row >= 0 && row < records()->rowCount())
            _openAccount(records()->record(row).account.id);
    });
    // The empty text differs between the widths: only the wide table is searched. The page hears its width when it
    // is first shown, while the screen is still opening.
    connect(page(), &ListPage::wideChanged, this, [this] {
        if (!isOpening())
            _render();
    });
    connect(_chart, &StateNotifierBase::stateChanged, this, &AccountsScreen::_renderChange);

    // The screen opens over its first turns of the event loop, a part a turn, so that none holds the window long: the
    // bars, the filters' card and the status first, loading; then the table and the narrow tree; then what the chart
    // already holds, and its type filters last, the drop-down and then the card's rows.
    page()->setSourceState(true);
    _opening->add([this] { _buildViews(); });
    _addRenderSteps();
}

void AccountsScreen::_addRenderSteps()
{
    // Each once: a step still waiting draws the chart as it stands by the time it runs.
    _opening->addOnce(int(RenderStep::Page), [this] { _renderPage(); });
    _opening->addOnce(int(RenderStep::TypeFilter), [this] { _renderTypeFilter(); });
    _opening->addOnce(int(RenderStep::TypeList), [this] { _renderTypeList(); });
}

void AccountsScreen::_buildViews()
{
    _buildNarrow();
    showRecordsAs(TileParts<AccountColumn> {
        .title = AccountColumn::Name, .subtitle = AccountColumn::Code, .trailing = AccountColumn::Balance});
}

void AccountsScreen::_renderChange()
{
    // While the screen opens, its steps draw the chart as it stands by then.
    if (isOpening()) {
        _addRenderSteps();
        return;
    }
    if (_renderedShape != accountChartShape(_chart->state())) {
        _render();
        return;
    }
    _onNextTurn(_isRenderDue, &AccountsScreen::_renderRowsInSight);
}

void AccountsScreen::_onNextTurn(bool& isDue, void (AccountsScreen::*step)())
{
    if (std::exchange(isDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, &isDue, step] {
            if (std::exchange(isDue, false))
                (this->*step)();
        },
        Qt::QueuedConnection);
}

void AccountsScreen::_renderRowsInSight()
{
    // The rows in sight at once; those of the other width on a turn of their own, so that a large chart does not
    // hold the window twice as long.
    _renderRows(page()->isWide());
    _onNextTurn(_isOtherWidthDue, &AccountsScreen::_renderRowsOutOfSight);
}

void AccountsScreen::_renderRowsOutOfSight()
{
    _renderRows(!page()->isWide());
}

void AccountsScreen::_renderRows(bool isWide)
{
    const ChartOfAccountsState& state = _chart->state();
    if (isWide)
        records()->setRecords(visibleAccountLines(state));
    else // merged by key: the account the user is on and the groups left open or closed stay as they were
        _groups->setTree(accountGroupsOf(state));
}

bool AccountsScreen::isDesktopLayout() const
{
    return page()->isWide();
}

void AccountsScreen::_buildWide()
{
    page()->addNewAndRefreshActions(
        tr("حساب جديد"),
        QStringLiteral("newAccountToolButton"),
        [this] { _newAccount(); },
        [this] { _chart->refresh(); });
    QLineEdit* searchField = page()->searchLineEdit();
    searchField->setPlaceholderText(tr("بحث في الحسابات..."));
    // The chart is filtered in memory: every change of the text is applied at once.
    connect(searchField, &QLineEdit::textChanged, _chart, &ChartOfAccountsNotifier::setSearchText);
    _typeComboBox = new QComboBox;
    _typeComboBox->setObjectName(QStringLiteral("accountTypeFilterComboBox"));
    _typeComboBox->setPlaceholderText(tr("جميع الأنواع"));
    // Shown with the types, and sized to them when it first shows.
    _typeComboBox->hide();
    connect(_typeComboBox, &QComboBox::activated, this, [this](int index) {
        const QVariant code = _typeComboBox->itemData(index);
        _chart->setTypeFilter(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
    });
    page()->addToolbarFilter(_typeComboBox);

    _typeList = new FilterList(tr("أنواع الحسابات"), typeListWidthPixels);
    _typeList->setObjectName(QStringLiteral("accountTypeTreeCard"));
    connect(_typeList, &FilterList::chosen, this, [this](const QString& code) {
        _chart->setTypeFilter(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    });
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("accountTypesPanel"));
    auto* sideColumn = new QVBoxLayout(side);
    // As high as the table beside it, with room between the two.
    sideColumn->setContentsMargins(ThemeData::Spacing::small, 0, ThemeData::Spacing::small, 0);
    sideColumn->addWidget(_typeList);
    page()->addSidePanel(side);

    _countLabel = new QLabel;
    _countLabel->setObjectName(QStringLiteral("accountsCountLabel"));
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("accountsFilterLabel"));
    page()->setStatus({_countLabel}, {_filterLabel});
}

void AccountsScreen::_buildNarrow()
{
    // The narrow chart is searched on a page of its own.
    page()->setNarrowSearchShown(false);
    QToolButton* searchButton = iconButton(IconName::Search, tr("بحث"), QStringLiteral("accountsSearchButton"));
    connect(searchButton, &QToolButton::clicked, this, &AccountsScreen::_showSearch);
    page()->addNarrowAction(searchButton);

    auto* groupsTree = new GroupedTreeView(chartAccountIdRole);
    groupsTree->setObjectName(QStringLiteral("accountGroupsTreeView"));
    groupsTree->setModel(_groups);
    // Balances keep their sign in front inside the right-to-left list.
    groupsTree->setItemDelegateForColumn(columnIndex(AccountGroupColumn::Balance), new MoneyDelegate(groupsTree));
    connect(groupsTree, &GroupedTreeView::recordActivated, this, &AccountsScreen::_openAccount);
    page()->setNarrowTree(groupsTree);

    addNarrowNewButton(IconName::Add, tr("حساب جديد"), QStringLiteral("newAccountButton"), [this] {
        _newAccount();
    })->setProperty("tone", QStringLiteral("primary"));
}

void AccountsScreen::_render()
{
    _renderPage();
    _renderTypeFilter();
    _renderTypeList();
}

void AccountsScreen::_renderPage()
{
    const ChartOfAccountsState& state = _chart->state();
    _renderedShape = accountChartShape(state);
    _isRenderDue = false;
    _renderRowsInSight();

    const bool isSearched = page()->isWide() && !state.searchText.isEmpty();
    page()->setEmptyState(IconName::Wallet, isSearched ? tr("لا توجد نتائج") : tr("لا توجد حسابات"), _addFirstButton);
    QString error;
    if (state.accounts.hasError() || state.types.hasError())
        error = ErrorMessages::forUser(state.accounts.hasError() ? state.accounts.error() : state.types.error());
    page()->setSourceState(state.accounts.isLoading() || state.types.isLoading(),
                           error.isEmpty() ? QString() : tr("خطأ: ") + error);

    // The count ignores the search and the filter.
    const QList<Account>* all = state.accounts.valueOrNull();
    _countLabel->setText(all ? QString::number(all->size()) + tr(" حساب") : QStringLiteral("..."));
    _filterLabel->setVisible(state.typeFilter.has_value());
    _filterLabel->setText(state.typeFilter ? tr("تصفية: ") + *state.typeFilter : QString());
    if (page()->searchLineEdit()->text() != state.searchText)
        page()->searchLineEdit()->setText(state.searchText);
}

void AccountsScreen::_renderTypeFilter()
{
    const ChartOfAccountsState& state = _chart->state();
    const QList<AccountType> types = state.types.valueOr({});
    // The drop-down: "all types" and then one item per type; rebuilt only when the types change.
    if (_typeComboBox->count() != types.size() + 1) {
        _typeComboBox->clear();
        _typeComboBox->addItem(tr("جميع الأنواع"));
        for (const AccountType& type : types)
            _typeComboBox->addItem(type.nameAr, type.code);
    }
    _typeComboBox->setVisible(state.types.hasData());
    _typeComboBox->setCurrentIndex(state.typeFilter ? _typeComboBox->findData(*state.typeFilter) : 0);
}

void AccountsScreen::_renderTypeList()
{
    const ChartOfAccountsState& state = _chart->state();
    _typeList->setItems(accountTypeFilters(state), state.typeFilter.value_or(QString()));
}

void AccountsScreen::_openAccount(const QString& accountId)
{
    openPage(_router, QStringLiteral("/accounts/") + accountId);
}

void AccountsScreen::_newAccount()
{
    openPage(_router, QStringLiteral("/accounts/new"));
}

void AccountsScreen::_showSearch()
{
    auto* search = static_cast<AccountSearchPage*>(cover(_searchCover));
    search->start();
    showCover(search);
}

} // namespace ledrovo
