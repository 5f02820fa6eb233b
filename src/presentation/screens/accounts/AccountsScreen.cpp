#include "presentation/screens/accounts/AccountsScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "kit/FilterList.h"
#include "kit/GroupedTreeView.h"
#include "kit/KitParts.h"
#include "kit/ListPage.h"
#include "kit/MoneyDelegate.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/accounts/AccountSearchPage.h"
#include "providers/accounts/ChartOfAccountsNotifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>
#include <utility>

namespace ledrovo
{

namespace
{

constexpr int typeListWidthPixels = 280;

template <typename T>
QString shapeOfValue(const AsyncValue<QList<T>>& value, const std::function<size_t(const T&)>& hashOf)
{
    if (value.isLoading())
        return QStringLiteral("loading");
    if (value.hasError())
        return QStringLiteral("error ") + value.errorText();
    size_t hash = 0;
    for (const T& item : value.value())
        hash = qHashMulti(hash, hashOf(item));
    return QString::number(value.value().size()) + QLatin1Char(' ') + QString::number(hash);
}

// Everything of the chart's state a render shows but the balances: two states of one shape differ in balances only.
QString shapeOf(const ChartOfAccountsState& state)
{
    const std::function<size_t(const Account&)> account = [](const Account& item) {
        return qHashMulti(0, item.id, item.code, item.nameEn, item.nameAr.value_or(QString()), item.accountTypeId);
    };
    const std::function<size_t(const AccountType&)> type
        = [](const AccountType& item) { return qHashMulti(0, item.id, item.code, item.nameAr); };
    return QStringList {shapeOfValue(state.accounts, account),
                        shapeOfValue(state.types, type),
                        state.searchText,
                        state.typeFilter.value_or(QStringLiteral("-")),
                        state.searchQuery,
                        shapeOfValue(state.searchResults, account),
                        state.searchHasNoTenant ? QStringLiteral("no tenant") : QString()}
        .join(QChar(0x1f));
}

} // namespace

AccountsScreen::AccountsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _router(router)
    , _chart(new ChartOfAccountsNotifier(container))
    , _accounts(new RecordTableModel<AccountLine>(accountColumns(_chart), this))
    , _rows(new RecordFilterProxyModel(_accounts, this))
    , _groups(newAccountGroupsModel(this))
    , _page(new ListPage(QStringLiteral("accounts"), tr("الحسابات")))
    , _pages(new QStackedWidget)
    , _search(new AccountSearchPage(*_chart))
{
    setObjectName(QStringLiteral("accountsScreen"));
    _chart->setParent(this);
    _accounts->setRecordKey([](const AccountLine& line) { return line.account.id; });

    _buildWide();
    _buildNarrow();
    _page->setRecordModel(_rows, TileColumns {.title = 1, .subtitle = 0, .trailing = 3});
    _addFirstButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة حساب جديد"));
    _addFirstButton->setObjectName(QStringLiteral("addFirstAccountButton"));
    connect(_addFirstButton, &QPushButton::clicked, this, &AccountsScreen::_newAccount);
    connect(_page, &ListPage::recordActivated, this, [this](int row) {
        if (row >= 0 && row < _accounts->rowCount())
            _openAccount(_accounts->record(row).account.id);
    });
    // The empty text differs between the widths: only the wide table is searched.
    connect(_page, &ListPage::wideChanged, this, &AccountsScreen::_render);

    // The search page covers the chart while it is open; a resize meanwhile leaves it there.
    _search->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    _pages->addWidget(_page);
    _pages->addWidget(_search);
    connect(_search, &AccountSearchPage::closed, this, [this] { _pages->setCurrentWidget(_page); });
    connect(_search, &AccountSearchPage::accountChosen, this, &AccountsScreen::_openAccount);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_pages);

    connect(_chart, &StateNotifierBase::stateChanged, this, &AccountsScreen::_renderChange);
    _render();
}

void AccountsScreen::_renderChange()
{
    if (_renderedShape != shapeOf(_chart->state())) {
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
    _renderRows(_page->isWide());
    _onNextTurn(_isOtherWidthDue, &AccountsScreen::_renderRowsOutOfSight);
}

void AccountsScreen::_renderRowsOutOfSight()
{
    _renderRows(!_page->isWide());
}

void AccountsScreen::_renderRows(bool isWide)
{
    const ChartOfAccountsState& state = _chart->state();
    if (isWide)
        _accounts->setRecords(visibleAccountLines(state));
    else // merged by key: the account the user is on and the groups left open or closed stay as they were
        _groups->setTree(accountGroupsOf(state));
}

bool AccountsScreen::isDesktopLayout() const
{
    return _page->isWide();
}

void AccountsScreen::_buildWide()
{
    _page->addNewAndRefreshActions(
        tr("حساب جديد"),
        QStringLiteral("newAccountToolButton"),
        [this] { _newAccount(); },
        [this] { _chart->refresh(); });
    QLineEdit* searchField = _page->searchLineEdit();
    searchField->setPlaceholderText(tr("بحث في الحسابات..."));
    // The chart is filtered in memory: every change of the text is applied at once.
    connect(searchField, &QLineEdit::textChanged, _chart, &ChartOfAccountsNotifier::setSearchText);
    _typeComboBox = new QComboBox;
    _typeComboBox->setObjectName(QStringLiteral("accountTypeFilterComboBox"));
    _typeComboBox->setPlaceholderText(tr("جميع الأنواع"));
    connect(_typeComboBox, &QComboBox::activated, this, [this](int index) {
        const QVariant code = _typeComboBox->itemData(index);
        _chart->setTypeFilter(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
    });
    _page->addToolbarFilter(_typeComboBox);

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
    _page->addSidePanel(side);

    _countLabel = new QLabel;
    _countLabel->setObjectName(QStringLiteral("accountsCountLabel"));
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("accountsFilterLabel"));
    _page->setStatus({_countLabel}, {_filterLabel});
}

void AccountsScreen::_buildNarrow()
{
    // The narrow chart is searched on a page of its own.
    _page->setNarrowSearchShown(false);
    QToolButton* searchButton = iconButton(IconName::Search, tr("بحث"), QStringLiteral("accountsSearchButton"));
    connect(searchButton, &QToolButton::clicked, this, &AccountsScreen::_showSearch);
    _page->addNarrowAction(searchButton);

    auto* groupsTree = new GroupedTreeView(chartAccountIdRole);
    groupsTree->setObjectName(QStringLiteral("accountGroupsTreeView"));
    groupsTree->setModel(_groups);
    // Balances keep their sign in front inside the right-to-left list.
    groupsTree->setItemDelegateForColumn(1, new MoneyDelegate(groupsTree));
    connect(groupsTree, &GroupedTreeView::recordActivated, this, &AccountsScreen::_openAccount);
    _page->setNarrowTree(groupsTree);

    auto* newButton = new QPushButton(Icons::icon(IconName::Add), tr("حساب جديد"));
    newButton->setObjectName(QStringLiteral("newAccountButton"));
    newButton->setProperty("tone", QStringLiteral("primary"));
    connect(newButton, &QPushButton::clicked, this, &AccountsScreen::_newAccount);
    _page->addNarrowFloatingAction(newButton);
}

void AccountsScreen::_render()
{
    const ChartOfAccountsState& state = _chart->state();
    _renderedShape = shapeOf(state);
    _isRenderDue = false;
    _renderRowsInSight();

    const bool isSearched = _page->isWide() && !state.searchText.isEmpty();
    _page->setEmptyState(IconName::Wallet, isSearched ? tr("لا توجد نتائج") : tr("لا توجد حسابات"), _addFirstButton);
    QString error;
    if (state.accounts.hasError() || state.types.hasError())
        error = ErrorMessages::forUser(state.accounts.hasError() ? state.accounts.error() : state.types.error());
    _page->setSourceState(state.accounts.isLoading() || state.types.isLoading(),
                          error.isEmpty() ? QString() : tr("خطأ: ") + error);

    // The count ignores the search and the filter.
    const QList<Account>* all = state.accounts.valueOrNull();
    _countLabel->setText(all ? QString::number(all->size()) + tr(" حساب") : QStringLiteral("..."));
    _filterLabel->setVisible(state.typeFilter.has_value());
    _filterLabel->setText(state.typeFilter ? tr("تصفية: ") + *state.typeFilter : QString());
    if (_page->searchLineEdit()->text() != state.searchText)
        _page->searchLineEdit()->setText(state.searchText);
    _renderTypeFilter();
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
    _typeList->setItems(accountTypeFilters(state), state.typeFilter.value_or(QString()));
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
    _pages->setCurrentWidget(_search);
}

} // namespace ledrovo
