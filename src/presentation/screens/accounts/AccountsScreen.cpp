#include "presentation/screens/accounts/AccountsScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/DetachedTask.h"
#include "core/widgets/DataTableView.h"
#include "core/widgets/DesktopStatusBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "core/widgets/FilterList.h"
#include "core/widgets/GroupedTreeView.h"
#include "core/widgets/KitParts.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/MoneyDelegate.h"
#include "core/widgets/PageScaffold.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "core/widgets/RecordTableModel.h"
#include "core/widgets/ToolbarButton.h"
#include "core/widgets/ToolbarSeparator.h"
#include "core/widgets/WidthPages.h"
#include "platform/router/Router.h"
#include "presentation/screens/accounts/AccountChart.h"
#include "presentation/screens/accounts/AccountSearchPage.h"
#include "providers/ChartOfAccountsNotifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace ledrovo
{

namespace
{

constexpr int searchFieldWidthPixels = 300;
constexpr int typeTreeWidthPixels = 280;

QPushButton* addAccountButton(const QString& name)
{
    auto* button
        = new QPushButton(Icons::icon(IconName::Add), QCoreApplication::translate("AccountsScreen", "إضافة حساب جديد"));
    button->setObjectName(name);
    return button;
}

} // namespace

AccountsScreen::AccountsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _router(router)
    , _chart(new ChartOfAccountsNotifier(container))
{
    setObjectName(QStringLiteral("accountsScreen"));
    _chart->setParent(this);

    _accounts = new RecordTableModel<Account>(accountColumns(_chart), this);
    auto* rows = new RecordFilterProxyModel(_accounts, this);
    _accounts->setRecordKey([](const Account& account) { return account.id; });
    _groups = newAccountGroupsModel(this);

    _mobile = qobject_cast<PageScaffold*>(_buildMobile());
    _pages = new WidthPages(_buildDesktop(), _mobile);
    _search = new AccountSearchPage(*_chart);
    _pages->addPage(_search);
    _table->setRecordModel(rows);
    connect(_search, &AccountSearchPage::closed, _pages, &WidthPages::followWidth);
    connect(_search, &AccountSearchPage::accountChosen, this, &AccountsScreen::_openAccount);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_pages);

    connect(_chart, &StateNotifierBase::stateChanged, this, &AccountsScreen::_render);
    _render();
}

AccountsScreen::~AccountsScreen()
{
    // The add buttons join their page only when the chart turns out empty; until then the screen holds them.
    for (QPushButton* button : {_tableAddButton, _mobileAddButton}) {
        if (!button->parent())
            delete button;
    }
}

bool AccountsScreen::isDesktopLayout() const
{
    return _pages->isWideShown();
}

QWidget* AccountsScreen::_buildDesktop()
{
    _searchLineEdit = searchLineEdit(tr("بحث في الحسابات..."), QStringLiteral("accountsSearchLineEdit"));
    _searchLineEdit->setFixedWidth(searchFieldWidthPixels);
    connect(_searchLineEdit, &QLineEdit::textChanged, _chart, &ChartOfAccountsNotifier::setSearchText);
    _typeComboBox = new QComboBox;
    _typeComboBox->setObjectName(QStringLiteral("accountTypeFilterComboBox"));
    _typeComboBox->setPlaceholderText(tr("جميع الأنواع"));
    connect(_typeComboBox, &QComboBox::activated, this, [this](int index) {
        const QVariant code = _typeComboBox->itemData(index);
        _chart->setTypeFilter(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
    });
    auto* newButton = new ToolbarButton(
        IconName::Add, tr("حساب جديد"), [this] { _newAccount(); }, QStringLiteral("Ctrl+N"));
    newButton->setObjectName(QStringLiteral("newAccountToolButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _chart->refresh(); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("refreshAccountsToolButton"));
    auto* toolbar = new DesktopToolbar({newButton, new ToolbarSeparator, refreshButton},
                                       toolbarTitle(tr("الحسابات"), {_searchLineEdit, _typeComboBox}),
                                       {});

    _table = new DataTableView;
    _table->setObjectName(QStringLiteral("accountsTable"));
    connect(
        _table, &DataTableView::recordActivated, this, [this](int row) { _openAccount(_accounts->record(row).id); });
    _tableArea = new PageScaffold(QString());
    _tableArea->setObjectName(QStringLiteral("accountsTableArea"));
    _tableArea->setAppBarVisible(false);
    _tableArea->setBody(card({_table}));
    _tableAddButton = addAccountButton(QStringLiteral("addAccountButton"));
    connect(_tableAddButton, &QPushButton::clicked, this, &AccountsScreen::_newAccount);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    panes->setSpacing(ThemeData::Spacing::large);
    _typeList = new FilterList(tr("أنواع الحسابات"), typeTreeWidthPixels);
    _typeList->setObjectName(QStringLiteral("accountTypeTreeCard"));
    connect(_typeList, &FilterList::chosen, this, [this](const QString& code) {
        _chart->setTypeFilter(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    });
    panes->addWidget(_typeList);
    panes->addWidget(_tableArea, 1);

    _countLabel = new QLabel;
    _countLabel->setObjectName(QStringLiteral("accountsCountLabel"));
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("accountsFilterLabel"));
    auto* status = new DesktopStatusBar({_countLabel}, {_filterLabel});

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addLayout(panes, 1);
    column->addWidget(status);
    return page;
}

QWidget* AccountsScreen::_buildMobile()
{
    auto* page = new PageScaffold(tr("الحسابات"));
    page->setObjectName(QStringLiteral("accountsMobilePage"));
    QToolButton* searchButton = iconButton(IconName::Search, tr("بحث"), QStringLiteral("accountsSearchButton"));
    connect(searchButton, &QToolButton::clicked, this, &AccountsScreen::_showSearch);
    page->addAction(searchButton);

    auto* groupsTree = new GroupedTreeView(chartAccountIdRole);
    groupsTree->setObjectName(QStringLiteral("accountGroupsTreeView"));
    groupsTree->setModel(_groups);
    // Balances keep their sign in front inside the right-to-left list.
    groupsTree->setItemDelegateForColumn(1, new MoneyDelegate(groupsTree));
    connect(groupsTree, &GroupedTreeView::recordActivated, this, &AccountsScreen::_openAccount);
    auto* newButton = new QPushButton(Icons::icon(IconName::Add), tr("حساب جديد"));
    newButton->setObjectName(QStringLiteral("newAccountButton"));
    connect(newButton, &QPushButton::clicked, this, &AccountsScreen::_newAccount);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    column->addWidget(groupsTree, 1);
    column->addWidget(newButton, 0, Qt::AlignTrailing);
    page->setBody(body);
    _mobileAddButton = addAccountButton(QStringLiteral("addFirstAccountButton"));
    connect(_mobileAddButton, &QPushButton::clicked, this, &AccountsScreen::_newAccount);
    return page;
}

void AccountsScreen::_render()
{
    const ChartOfAccountsState& state = _chart->state();
    const QList<Account> visible = state.visibleAccounts();
    _accounts->setRecords(visible);

    // The table area and the mobile page.
    if (state.accounts.isLoading() || state.types.isLoading()) {
        _tableArea->showLoading();
        _mobile->showLoading();
    } else if (state.accounts.hasError() || state.types.hasError()) {
        const QString error = state.accounts.hasError() ? state.accounts.errorText() : state.types.errorText();
        _tableArea->showError(QStringLiteral("Error: ") + error);
        _mobile->showError(QStringLiteral("Error: ") + error);
    } else {
        const bool hasAccounts = !state.accounts.valueOr({}).isEmpty();
        if (visible.isEmpty()) {
            _tableArea->showEmpty(IconName::Wallet,
                                  state.searchText.isEmpty() ? tr("لا توجد حسابات") : tr("لا توجد نتائج"),
                                  _tableAddButton);
        } else {
            _tableArea->showContent();
        }
        if (!hasAccounts) {
            _mobile->showEmpty(IconName::Wallet, tr("لا توجد حسابات"), _mobileAddButton);
        } else {
            _mobile->showContent();
        }
    }

    const QList<Account>* all = state.accounts.valueOrNull();
    _countLabel->setText(all ? QString::number(all->size()) + tr(" حساب") : QStringLiteral("..."));
    _filterLabel->setVisible(state.typeFilter.has_value());
    _filterLabel->setText(state.typeFilter ? tr("تصفية: ") + *state.typeFilter : QString());
    if (_searchLineEdit->text() != state.searchText)
        _searchLineEdit->setText(state.searchText);
    _renderTypeTree();
    _renderGroups();
}

void AccountsScreen::_renderTypeTree()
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
    const int chosen = state.typeFilter ? _typeComboBox->findData(*state.typeFilter) : 0;
    _typeComboBox->setCurrentIndex(chosen);

    _typeList->setItems(accountTypeFilters(state), state.typeFilter.value_or(QString()));
}

void AccountsScreen::_renderGroups()
{
    // Merged by key: the account the user is on and the groups left open or closed stay as they were.
    _groups->setTree(accountGroupsOf(_chart->state()));
}

void AccountsScreen::_openAccount(const QString& accountId)
{
    startDetached(_router.push(QStringLiteral("/accounts/") + accountId), QStringLiteral("Opening a page"));
}

void AccountsScreen::_newAccount()
{
    startDetached(_router.push(QStringLiteral("/accounts/new")), QStringLiteral("Opening a page"));
}

void AccountsScreen::_showSearch()
{
    _search->start();
    _pages->showPage(_search);
}

} // namespace ledrovo
