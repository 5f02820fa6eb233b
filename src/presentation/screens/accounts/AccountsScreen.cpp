#include "presentation/screens/accounts/AccountsScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/DetachedTask.h"
#include "core/utils/ResponsiveContext.h"
#include "core/widgets/AccountTypeLook.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/DataTableView.h"
#include "core/widgets/DesktopStatusBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/MoneyDelegate.h"
#include "core/widgets/PageScaffold.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "core/widgets/RecordTableModel.h"
#include "core/widgets/RecordTreeModel.h"
#include "core/widgets/ToolbarButton.h"
#include "core/widgets/ToolbarSeparator.h"
#include "platform/router/Router.h"
#include "presentation/screens/accounts/AccountBalanceText.h"
#include "presentation/screens/accounts/AccountSearchPage.h"
#include "providers/ChartOfAccountsNotifier.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>

namespace ledrovo
{

namespace
{

constexpr int searchFieldWidthPixels = 300;
constexpr int typeTreeWidthPixels = 280;
constexpr int accountIdRole = Qt::UserRole + 1;
constexpr int typeCodeRole = Qt::UserRole + 2;

QPushButton* addAccountButton(const QString& name)
{
    auto* button
        = new QPushButton(Icons::icon(IconName::Add), QCoreApplication::translate("AccountsScreen", "إضافة حساب جديد"));
    button->setObjectName(name);
    return button;
}

QVariant groupData(const AccountGroup& group, int column, int role)
{
    const AccountTypeLook look = accountTypeLook(group.type.code);
    if (role == Qt::BackgroundRole)
        return accountTypeTint(look.color);
    if (column != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return group.type.nameAr + QLatin1Char('\n') + QString::number(group.count)
            + QCoreApplication::translate("AccountsScreen", " حساب");
    case Qt::DecorationRole:
        return Icons::icon(look.icon, IconStyle::Outlined, look.color);
    case typeCodeRole:
        return group.type.code;
    default:
        return {};
    }
}

QVariant lineData(const AccountLine& line, int column, int role)
{
    if (column == 1)
        return AccountBalanceText::cellData(line.balance, role);
    if (role == Qt::DisplayRole)
        return accountDisplayName(line.account) + QLatin1Char('\n') + line.account.code;
    return role == accountIdRole ? QVariant(line.account.id) : QVariant();
}

} // namespace

bool operator==(const AccountLine& first, const AccountLine& second)
{
    return first.account == second.account
        && AccountBalanceText::text(first.balance) == AccountBalanceText::text(second.balance);
}

AccountsScreen::AccountsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _router(router)
    , _chart(new ChartOfAccountsNotifier(container))
{
    setObjectName(QStringLiteral("accountsScreen"));
    _chart->setParent(this);

    using Column = ColumnDescriptor<Account>;
    ChartOfAccountsNotifier* chart = _chart;
    const auto typeOf = [chart](const Account& account) {
        return findAccountType(chart->state().types.valueOr({}), account.accountTypeId);
    };
    _accounts = new RecordTableModel<Account>(
        {Column::text(tr("رقم الحساب"), [](const Account& account) { return account.code; })
             .withRole([](const Account&, int role) {
                 return role == Qt::FontRole ? QVariant(AccountBalanceText::monospaceFont()) : QVariant();
             }),
         Column::text(tr("اسم الحساب"), [](const Account& account) { return accountDisplayName(account); })
             .withWidthShare(2),
         Column::text(tr("النوع"),
                      [typeOf](const Account& account) {
                          const std::optional<AccountType> type = typeOf(account);
                          return type ? type->nameAr : QStringLiteral("-");
                      })
             .withRole([typeOf](const Account& account, int role) -> QVariant {
                 const std::optional<AccountType> type = typeOf(account);
                 if (!type)
                     return {};
                 const QColor color = accountTypeLook(type->code).color;
                 if (role == Qt::ForegroundRole)
                     return color;
                 if (role == Qt::BackgroundRole)
                     return accountTypeTint(color);
                 return {};
             }),
         AccountBalanceText::column(tr("الرصيد"),
                                    [chart](const Account& account) { return chart->state().balanceOf(account.id); })},
        this);
    auto* rows = new RecordFilterProxyModel(_accounts, this);
    _accounts->setRecordKey([](const Account& account) { return account.id; });
    _groups = new RecordTreeModel<AccountGroup, AccountLine>(
        2,
        [](const AccountGroup& group) { return group.type.code; },
        [](const AccountLine& line) { return line.account.id; },
        &groupData,
        &lineData,
        this);

    _pages = new QStackedWidget;
    _desktop = _buildDesktop();
    _mobile = qobject_cast<PageScaffold*>(_buildMobile());
    // A group opens when it first shows; after that it stays as the user leaves it.
    connect(_groups, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& under, int first, int last) {
        for (int row = first; !under.isValid() && row <= last; ++row)
            _groupsTree->expand(_groups->index(row, 0));
    });
    _search = new AccountSearchPage(*_chart);
    _pages->addWidget(_desktop);
    _pages->addWidget(_mobile);
    _pages->addWidget(_search);
    // No layout holds the window wider than it is: the width decides the layout, and the desktop toolbar and type
    // tree would otherwise keep a window from narrowing to a phone's width.
    for (QWidget* page : {_desktop, static_cast<QWidget*>(_mobile), static_cast<QWidget*>(_search)})
        page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    _table->setRecordModel(rows);
    connect(_search, &AccountSearchPage::closed, this, &AccountsScreen::_chooseLayout);
    connect(_search, &AccountSearchPage::accountChosen, this, &AccountsScreen::_openAccount);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_pages);

    connect(_chart, &StateNotifierBase::stateChanged, this, &AccountsScreen::_render);
    _render();
    _chooseLayout();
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
    return _pages->currentWidget() == _desktop;
}

void AccountsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_pages->currentWidget() != _search)
        _chooseLayout();
}

QWidget* AccountsScreen::_buildDesktop()
{
    auto* title = new QLabel(tr("الحسابات"));
    setTextStyle(title, TextStyle::TitleMedium);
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
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(0, 0, 0, 0);
    centreRow->setSpacing(ThemeData::Spacing::large);
    centreRow->addWidget(title);
    centreRow->addWidget(_searchLineEdit);
    centreRow->addWidget(_typeComboBox);
    centreRow->addStretch(1);

    auto* newButton = new ToolbarButton(
        IconName::Add, tr("حساب جديد"), [this] { _newAccount(); }, QStringLiteral("Ctrl+N"));
    newButton->setObjectName(QStringLiteral("newAccountToolButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _chart->refresh(); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("refreshAccountsToolButton"));
    auto* toolbar = new DesktopToolbar({newButton, new ToolbarSeparator, refreshButton}, centre, {});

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
    panes->addWidget(_buildTypeTree());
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

QWidget* AccountsScreen::_buildTypeTree()
{
    auto* heading = new QLabel(tr("أنواع الحسابات"));
    setTextStyle(heading, TextStyle::TitleMedium);
    auto* items = new QWidget;
    _typeTreeColumn = new QVBoxLayout(items);
    _typeTreeColumn->setContentsMargins(0, 0, 0, 0);
    _typeTreeColumn->setSpacing(ThemeData::Spacing::extraSmall);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(
        ThemeData::Spacing::medium, ThemeData::Spacing::medium, ThemeData::Spacing::medium, ThemeData::Spacing::medium);
    column->addWidget(heading);
    column->addWidget(items);
    column->addStretch(1);
    QFrame* tree = card({content});
    tree->setObjectName(QStringLiteral("accountTypeTreeCard"));
    tree->setFixedWidth(typeTreeWidthPixels);
    return tree;
}

QWidget* AccountsScreen::_buildMobile()
{
    auto* page = new PageScaffold(tr("الحسابات"));
    page->setObjectName(QStringLiteral("accountsMobilePage"));
    auto* searchButton = new QToolButton;
    searchButton->setObjectName(QStringLiteral("accountsSearchButton"));
    searchButton->setIcon(Icons::icon(IconName::Search));
    searchButton->setToolTip(tr("بحث"));
    connect(searchButton, &QToolButton::clicked, this, &AccountsScreen::_showSearch);
    page->addAction(searchButton);

    _groupsTree = new QTreeView;
    _groupsTree->setObjectName(QStringLiteral("accountGroupsTreeView"));
    _groupsTree->setModel(_groups);
    _groupsTree->setHeaderHidden(true);
    _groupsTree->setIndentation(40);
    _groupsTree->setUniformRowHeights(false);
    _groupsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _groupsTree->header()->setStretchLastSection(false);
    // Balances keep their sign in front inside the right-to-left list.
    _groupsTree->setItemDelegateForColumn(1, new MoneyDelegate(_groupsTree));
    connect(_groupsTree, &QTreeView::activated, this, [this](const QModelIndex& index) {
        const QString accountId = index.siblingAtColumn(0).data(accountIdRole).toString();
        if (!accountId.isEmpty())
            _openAccount(accountId);
    });
    connect(_groupsTree, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        const QString accountId = index.siblingAtColumn(0).data(accountIdRole).toString();
        if (!accountId.isEmpty())
            _openAccount(accountId);
    });
    auto* newButton = new QPushButton(Icons::icon(IconName::Add), tr("حساب جديد"));
    newButton->setObjectName(QStringLiteral("newAccountButton"));
    connect(newButton, &QPushButton::clicked, this, &AccountsScreen::_newAccount);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    column->addWidget(_groupsTree, 1);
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
    const QHash<qint64, int> counts = countAccountsByType(state.accounts.valueOr({}));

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

    while (QLayoutItem* item = _typeTreeColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto addItem = [this](const QString& name,
                                const QIcon& icon,
                                const QString& label,
                                int count,
                                bool isSelected,
                                std::optional<QString> typeCode) {
        // The icon, the label and the count are laid out inside the button, so a long name never runs under
        // the count.
        auto* item = new QPushButton;
        item->setObjectName(name);
        item->setProperty("sectionItem", true);
        item->setProperty("selected", isSelected);
        item->setAccessibleName(label);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(ThemeData::Spacing::medium,
                                ThemeData::Spacing::small,
                                ThemeData::Spacing::medium,
                                ThemeData::Spacing::small);
        row->setSpacing(ThemeData::Spacing::medium);
        auto* iconLabel = new QLabel;
        iconLabel->setPixmap(icon.pixmap(20, 20));
        auto* text = new QLabel(label);
        text->setObjectName(name + QStringLiteral("Label"));
        QFont font = text->font();
        font.setBold(isSelected);
        text->setFont(font);
        row->addWidget(iconLabel);
        row->addWidget(text, 1);
        QLabel* countBadge = badge(QString::number(count));
        countBadge->setObjectName(name + QStringLiteral("CountLabel"));
        row->addWidget(countBadge);
        item->setMinimumHeight(row->sizeHint().height());
        connect(item, &QPushButton::clicked, this, [this, typeCode] { _chart->setTypeFilter(typeCode); });
        _typeTreeColumn->addWidget(item);
    };
    const ThemeData& theme = AppTheme::current();
    const bool isAllSelected = !state.typeFilter;
    addItem(
        QStringLiteral("allAccountsTypeItem"),
        Icons::icon(IconName::AccountTree, IconStyle::Outlined, isAllSelected ? theme.primary : theme.onSurfaceVariant),
        tr("جميع الحسابات"),
        static_cast<int>(state.accounts.valueOr({}).size()),
        isAllSelected,
        std::nullopt);
    for (const AccountType& type : types) {
        const AccountTypeLook look = accountTypeLook(type.code);
        addItem(type.code + QStringLiteral("TypeItem"),
                Icons::icon(look.icon, IconStyle::Outlined, look.color),
                type.nameAr,
                counts.value(type.id),
                state.typeFilter == type.code,
                type.code);
    }
}

void AccountsScreen::_renderGroups()
{
    const ChartOfAccountsState& state = _chart->state();
    const QList<Account> accounts = state.accounts.valueOr({});
    const QHash<qint64, int> counts = countAccountsByType(accounts);
    QList<RecordTreeModel<AccountGroup, AccountLine>::Branch> tree;
    for (const AccountType& type : state.types.valueOr({})) {
        const int count = counts.value(type.id);
        if (count == 0)
            continue;
        QList<AccountLine> lines;
        for (const Account& account : accounts) {
            if (account.accountTypeId == type.id)
                lines.append({account, state.balanceOf(account.id)});
        }
        tree.append({AccountGroup {type, count}, lines});
    }
    // Merged by key: the account the user is on and the groups left open or closed stay as they were.
    _groups->setTree(tree);
    _groupsTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    _groupsTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void AccountsScreen::_chooseLayout()
{
    _showPage(ResponsiveContext::of(this).useDesktopLayout() ? _desktop : static_cast<QWidget*>(_mobile));
}

void AccountsScreen::_showPage(QWidget* page)
{
    _pages->setCurrentWidget(page);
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
    _showPage(_search);
}

} // namespace ledrovo
