#include "presentation/screens/transactions/TransactionsScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/ResponsiveContext.h"
#include "core/widgets/DataTableView.h"
#include "core/widgets/DesktopStatusBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/MobileListView.h"
#include "core/widgets/PageScaffold.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "core/widgets/ToolbarButton.h"
#include "core/widgets/ToolbarSeparator.h"
#include "platform/router/Router.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using Column = ColumnDescriptor<Transaction>;

enum ColumnIndex
{
    NumberColumn,
    DateColumn,
    DescriptionColumn,
    StatusColumn,
    // The mobile tiles only: the description when there is one (the table shows "-" for none).
    TileDescriptionColumn,
};

QList<Column> columns()
{
    // The status icons are drawn once per screen and tone, not once per painted cell.
    auto icons = std::make_shared<QHash<QString, QIcon>>();
    auto statusRole = [icons](const Transaction& entry, int role) -> QVariant {
        if (role != Qt::ForegroundRole && role != Qt::DecorationRole)
            return {};
        const StatusLook look = TransactionPresentation::statusLook(entry.status);
        const ThemeData& theme = AppTheme::current();
        const QColor colour = look.isKnown ? theme.tone(look.tone).foreground : theme.onSurfaceVariant;
        if (role == Qt::ForegroundRole)
            return colour;
        auto found = icons->constFind(entry.status);
        if (found == icons->constEnd())
            found = icons->insert(entry.status, Icons::icon(look.icon, IconStyle::Filled, colour));
        return *found;
    };
    return {
        Column::text(QCoreApplication::translate("TransactionsScreen", "رقم القيد"),
                     [](const Transaction& entry) { return TransactionPresentation::displayNumber(entry); })
            .withWidthShare(2),
        Column::date(QCoreApplication::translate("TransactionsScreen", "التاريخ"),
                     [](const Transaction& entry) { return entry.transactionDate; })
            .withWidthShare(2),
        Column::text(QCoreApplication::translate("TransactionsScreen", "الوصف"),
                     [](const Transaction& entry) {
                         return entry.description && !entry.description->isEmpty() ? *entry.description
                                                                                   : QStringLiteral("-");
                     })
            .withWidthShare(3),
        Column::text(QCoreApplication::translate("TransactionsScreen", "الحالة"),
                     [](const Transaction& entry) { return TransactionPresentation::statusLook(entry.status).text; })
            .withRole(statusRole),
    };
}

QList<Column> tileColumns()
{
    QList<Column> tile = columns();
    tile << Column::text(QCoreApplication::translate("TransactionsScreen", "الوصف"),
                         [](const Transaction& entry) { return entry.description.value_or(QString()); });
    return tile;
}

// A tile: the status icon in its circle, the number, the description and the date under it, the status badge.
constexpr TileColumns tileParts {.title = NumberColumn,
                                 .subtitle = TileDescriptionColumn,
                                 .trailing = StatusColumn,
                                 .detail = DateColumn,
                                 .leading = StatusColumn,
                                 .trailingAsBadge = true};

const char* const emptyTexts[] = {"لا توجد قيود", "لا توجد مسودات", "لا توجد قيود مرحّلة"};
const char* const tabTitles[] = {"الكل", "مسودات", "مرحّلة"};
const char* const tabNames[] = {"all", "drafts", "posted"};

} // namespace

TransactionsScreen::TransactionsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _tableModel(new RecordTableModel<Transaction>(columns(), this))
    , _tableRows(new RecordFilterProxyModel(_tableModel, this))
{
    setObjectName(QStringLiteral("transactionsScreen"));
    // Both layouts sit in one column and only the one in use is shown: a hidden layout asks no room, so the
    // desktop toolbar does not widen a narrow window.
    // The mobile layout, with the models of its lists, is built the first time the window is narrow.
    _desktop = _buildDesktop();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_desktop);
    // The desktop toolbar must not hold a window that is being narrowed at a width it no longer suits: the
    // layout changes to the mobile one as soon as the window is narrower.
    _desktop->setMinimumWidth(1);

    _container.listen(
        transactionsProvider,
        this,
        [this](const AsyncValue<QList<Transaction>>& entries) { _showEntries(TransactionsTab::All, entries); },
        true);
}

void TransactionsScreen::_watchTabLists()
{
    // Only the mobile layout reads the drafts and the posted entries on their own; their queries walk past
    // every entry of the other status, so the desktop table does not wait behind them.
    if (_isWatchingTabLists)
        return;
    _isWatchingTabLists = true;
    _container.listen(
        draftTransactionsProvider,
        this,
        [this](const AsyncValue<QList<Transaction>>& entries) { _showEntries(TransactionsTab::Drafts, entries); },
        true);
    _container.listen(
        postedTransactionsProvider,
        this,
        [this](const AsyncValue<QList<Transaction>>& entries) { _showEntries(TransactionsTab::Posted, entries); },
        true);
}

QWidget* TransactionsScreen::_buildDesktop()
{
    auto* addButton = new ToolbarButton(
        IconName::Add, tr("قيد جديد"), [this] { _openNew(); }, QStringLiteral("Ctrl+N"));
    addButton->setObjectName(QStringLiteral("newTransactionToolButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _container.invalidate(transactionsProvider); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("refreshToolButton"));

    auto* title = new QLabel(tr("القيود المحاسبية"));
    setTextStyle(title, TextStyle::TitleMedium);
    _searchLineEdit = new QLineEdit;
    _searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    _searchLineEdit->setPlaceholderText(tr("بحث في القيود..."));
    _searchLineEdit->addAction(Icons::icon(IconName::Search), QLineEdit::LeadingPosition);
    _searchLineEdit->setFixedWidth(300);
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(0, 0, 0, 0);
    centreRow->setSpacing(ThemeData::Spacing::large);
    centreRow->addWidget(title);
    centreRow->addWidget(_searchLineEdit);

    auto* filterButton = new QToolButton;
    filterButton->setObjectName(QStringLiteral("filterToolButton"));
    filterButton->setIcon(Icons::icon(IconName::Filter));
    filterButton->setToolTip(tr("تصفية"));
    filterButton->setPopupMode(QToolButton::InstantPopup);
    auto* filterMenu = new QMenu(filterButton);
    filterMenu->setObjectName(QStringLiteral("filterMenu"));
    for (int tab = 0; tab < tabCount; ++tab) {
        QAction* action = filterMenu->addAction(tr(tabTitles[tab]));
        action->setObjectName(QStringLiteral("filter") + QString::fromLatin1(tabNames[tab]) + QStringLiteral("Action"));
        connect(action, &QAction::triggered, this, [this, tab] { _selectTab(static_cast<TransactionsTab>(tab)); });
    }
    filterButton->setMenu(filterMenu);
    auto* toolbar = new DesktopToolbar({addButton, new ToolbarSeparator, refreshButton}, centre, {filterButton});

    _desktopTabBar = new QTabBar;
    _desktopTabBar->setObjectName(QStringLiteral("desktopTabBar"));
    for (const char* tabTitle : tabTitles)
        _desktopTabBar->addTab(tr(tabTitle));
    _desktopTabBar->setExpanding(false);

    auto* table = new DataTableView;
    table->setObjectName(QStringLiteral("transactionsTable"));
    table->setRecordModel(_tableRows);
    connect(table, &DataTableView::recordActivated, this, [this](int row) { _open(_tableModel->record(row).id); });
    auto* tableHost = new QWidget;
    auto* tableRow = new QHBoxLayout(tableHost);
    tableRow->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    // The table grows with the window up to 1200 pixels and stays centred beyond.
    QFrame* tableCard = card({table});
    tableCard->setMaximumWidth(1200);
    tableRow->addStretch(1);
    tableRow->addWidget(tableCard, 1000);
    tableRow->addStretch(1);
    _tablePage = new PageScaffold(tr("القيود المحاسبية"));
    _tablePage->setObjectName(QStringLiteral("transactionsTablePage"));
    _tablePage->setAppBarVisible(false);
    _tablePage->setBody(tableHost);

    _countLabel = new QLabel(QStringLiteral("..."));
    _countLabel->setObjectName(QStringLiteral("countLabel"));
    auto* statusBar = new DesktopStatusBar({_countLabel}, {new QLabel(tr("ترتيب تنازلي"))});

    auto* desktop = new QWidget;
    auto* column = new QVBoxLayout(desktop);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addWidget(_desktopTabBar);
    column->addWidget(_tablePage, 1);
    column->addWidget(statusBar);

    connect(_searchLineEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        _search = text;
        _showDesktopRows();
    });
    connect(_desktopTabBar, &QTabBar::currentChanged, this, [this](int tab) {
        _selectTab(static_cast<TransactionsTab>(tab));
    });
    return desktop;
}

QWidget* TransactionsScreen::_buildMobile()
{
    auto* page = new PageScaffold(tr("القيود المحاسبية"));
    page->setObjectName(QStringLiteral("transactionsMobilePage"));
    _mobileTabs = new QTabWidget;
    _mobileTabs->setObjectName(QStringLiteral("mobileTabWidget"));
    for (int tab = 0; tab < tabCount; ++tab) {
        _listModels[tab] = new RecordTableModel<Transaction>(tileColumns(), this);
        _listRows[tab] = new RecordFilterProxyModel(_listModels[tab], this);
        auto* list = new MobileListView(tileParts);
        list->setObjectName(QString::fromLatin1(tabNames[tab]) + QStringLiteral("TransactionsList"));
        list->setRecordModel(_listRows[tab]);
        connect(list, &MobileListView::recordActivated, this, [this, tab](int row) {
            _open(_listModels[tab]->record(row).id);
        });
        _listPages[tab] = new PageScaffold(tr(tabTitles[tab]));
        _listPages[tab]->setAppBarVisible(false);
        _listPages[tab]->setBody(list);
        _listPages[tab]->showLoading();
        _mobileTabs->addTab(_listPages[tab], tr(tabTitles[tab]));
    }
    auto* addButton = new QPushButton(Icons::icon(IconName::Add), tr("قيد جديد"));
    addButton->setObjectName(QStringLiteral("newTransactionButton"));
    connect(addButton, &QPushButton::clicked, this, [this] { _openNew(); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, ThemeData::Spacing::large);
    column->addWidget(_mobileTabs, 1);
    column->addWidget(addButton, 0, Qt::AlignTrailing);
    page->setBody(body);
    connect(_mobileTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        _selectTab(static_cast<TransactionsTab>(tab));
    });
    return page;
}

void TransactionsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    if (!isDesktop && !_mobile) {
        _mobile = _buildMobile();
        layout()->addWidget(_mobile);
        _selectTab(_tab);
        for (int tab = 0; tab < tabCount; ++tab)
            _showEntries(static_cast<TransactionsTab>(tab), _entries[tab]);
        _watchTabLists();
    }
    _desktop->setVisible(isDesktop);
    if (_mobile)
        _mobile->setVisible(!isDesktop);
}

void TransactionsScreen::_selectTab(TransactionsTab tab)
{
    const int position = static_cast<int>(tab);
    const bool isChange = tab != _tab;
    _tab = tab;
    if (_desktopTabBar->currentIndex() != position)
        _desktopTabBar->setCurrentIndex(position);
    if (_mobileTabs && _mobileTabs->currentIndex() != position)
        _mobileTabs->setCurrentIndex(position);
    if (isChange)
        _showDesktopRows();
}

void TransactionsScreen::_showEntries(TransactionsTab tab, const AsyncValue<QList<Transaction>>& entries)
{
    const qsizetype position = index(tab);
    _entries[position] = entries;
    if (entries.hasData() && _listModels[position])
        _listModels[position]->setRecords(entries.value());
    if (PageScaffold* page = _listPages[position]) {
        if (entries.hasError())
            page->showError(QStringLiteral("Error: ") + entries.errorText());
        else if (!entries.hasData())
            page->showLoading();
        else if (entries.value().isEmpty())
            page->showEmpty(IconName::ReceiptLong, tr(emptyTexts[position]));
        else
            page->showContent();
    }
    if (tab != TransactionsTab::All)
        return;
    _countLabel->setText(entries.hasData() ? QString::number(entries.value().size()) + tr(" قيد")
                                           : QStringLiteral("..."));
    _showDesktopRows();
}

void TransactionsScreen::_showDesktopRows()
{
    const AsyncValue<QList<Transaction>>& entries = _entries[index(TransactionsTab::All)];
    if (entries.hasError()) {
        _tablePage->showError(QStringLiteral("Error: ") + entries.errorText());
        return;
    }
    if (!entries.hasData()) {
        _tablePage->showLoading();
        return;
    }
    const QList<Transaction> rows = TransactionPresentation::visibleRows(entries.value(), _search, _tab);
    _tableModel->setRecords(rows);
    if (rows.isEmpty()) {
        auto* addButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة قيد جديد"));
        addButton->setObjectName(QStringLiteral("emptyNewTransactionButton"));
        connect(addButton, &QPushButton::clicked, this, [this] { _openNew(); });
        _tablePage->showEmpty(IconName::ReceiptLong, tr("لا توجد قيود"), addButton);
    } else {
        _tablePage->showContent();
    }
}

void TransactionsScreen::_open(const QString& entryId)
{
    _router.push(QStringLiteral("/transactions/") + entryId);
}

void TransactionsScreen::_openNew()
{
    _router.push(QStringLiteral("/transactions/new"));
}

} // namespace ledrovo
