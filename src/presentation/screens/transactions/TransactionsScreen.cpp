/*
 * Lists journal entries by tab, with a search over the entries already loaded. A tab chosen in the
 * tab bar or the filter menu goes through _selectTab to _watchTab, which drops the old listener
 * and listens to the provider for that tab. Each result is stored in _entries, and _showRows
 * filters and sorts it into the record model, so a change of search text needs no new query.
 * _buildList must run before _watchTab, because _watchTab uses the count label and the empty-state
 * button made there.
 */
#include "presentation/screens/transactions/TransactionsScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"

#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using EntryColumn = ColumnDescriptor<Transaction>;

QList<EntryColumn> columns()
{
    // The status icons are drawn once per screen and tone, not once per painted cell.
    auto icons = std::make_shared<QHash<QString, QIcon>>();
    // Answers the colour and the icon of a status cell and nothing else. The icon map is held by
    // shared_ptr so that copies of this lambda fill the same map, and so that the lambda, whose
    // captures are const, can still insert into it.
    auto statusRole = [icons](const Transaction& entry, int role) -> QVariant {
        if (role != Qt::ForegroundRole && role != Qt::DecorationRole)
            return {};
        const StatusLook look = TransactionPresentation::statusLook(entry.status);
        const ThemeData& theme = AppTheme::current();
        const QColor colour = look.isKnown ? theme.tone(look.tone).foreground : theme.onSurfaceVariant;
        if (role == Qt::ForegroundRole)
            return colour;
        // The key is the stored status itself, so two different unknown words get an icon each.
        auto found = icons->constFind(entry.status);
        if (found == icons->constEnd())
            found = icons->insert(entry.status, Icons::icon(look.icon, IconStyle::Filled, colour));
        return *found;
    };
    // A free function has no tr(), so this lambda stands in for it with a named context.
    const auto tr = [](const char* text) { return QCoreApplication::translate("TransactionsScreen", text); };
    using enum TransactionColumn;
    return columnsInOrder<TransactionColumn, Transaction>({
        {Number,
         EntryColumn::text(tr("رقم القيد"),
                           [](const Transaction& entry) { return TransactionPresentation::displayNumber(entry); })
             .withWidthShare(2)},
        {Date,
         EntryColumn::date(tr("التاريخ"), [](const Transaction& entry) { return entry.transactionDate; })
             .withWidthShare(2)},
        {Description,
         EntryColumn::text(tr("الوصف"),
                           [](const Transaction& entry) {
                               // The table marks a missing or empty description with a dash; the
                               // tile column below leaves it blank.
                               return entry.description && !entry.description->isEmpty() ? *entry.description
                                                                                         : QStringLiteral("-");
                           })
             .withWidthShare(3)},
        {Status,
         EntryColumn::text(
             tr("الحالة"),
             [](const Transaction& entry) { return TransactionPresentation::statusLook(entry.status).text; })
             .withRole(statusRole)},
        {TileDescription,
         EntryColumn::text(tr("الوصف"),
                           [](const Transaction& entry) { return entry.description.value_or(QString()); })},
    });
}

// A tile: the status icon in its circle, the number, the description and the date under it, the status badge.
constexpr TileParts<TransactionColumn> tileParts {.title = TransactionColumn::Number,
                                                  .subtitle = TransactionColumn::TileDescription,
                                                  .trailing = TransactionColumn::Status,
                                                  .detail = TransactionColumn::Date,
                                                  .leading = TransactionColumn::Status,
                                                  .trailingAsBadge = true};

// These three arrays follow the order of TransactionsTab: All is 0, Drafts 1, Posted 2. A new tab
// needs an entry at the same place in each, or the menu loop up to tabCount would read past the
// end.
const char* const emptyTexts[] = {"لا توجد قيود", "لا توجد مسودات", "لا توجد قيود مرحّلة"};
const char* const tabTitles[] = {"الكل", "مسودات", "مرحّلة"};
const char* const tabNames[] = {"all", "drafts", "posted"};

} // namespace

TransactionsScreen::TransactionsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : RecordListScreen(
        QStringLiteral("transactions"),
        tr("القيود المحاسبية"),
        columns(),
        [](const Transaction& entry) { return entry.id; },
        parent)
    , _container(container)
    , _router(router)
{
    page()->searchLineEdit()->setPlaceholderText(tr("بحث في القيود..."));
    _buildActions();
    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("transactionsTabBar"));
    for (const char* tabTitle : tabTitles)
        _tabBar->addTab(tr(tabTitle));
    _tabBar->setExpanding(false);
    // Connected after the tabs are added, since a QTabBar reports a change when it gets its first
    // tab, and at that point the list is not built yet.
    connect(
        _tabBar, &QTabBar::currentChanged, this, [this](int tab) { _selectTab(static_cast<TransactionsTab>(tab)); });
    page()->addBand(_tabBar);
    _buildList();
    connect(page(), &ListPage::searchChanged, this, &TransactionsScreen::_showRows);
    connect(page(), &ListPage::wideChanged, this, &TransactionsScreen::_showEmptyState);
    _watchTab();
}

void TransactionsScreen::_buildActions()
{
    auto* addButton = new ToolbarButton(
        IconName::Add, tr("قيد جديد"), [this] { _openNew(); }, QStringLiteral("Ctrl+N"));
    addButton->setObjectName(QStringLiteral("newTransactionToolButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _container.invalidate(transactionsProvider); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("refreshToolButton"));
    auto* filterButton = new QToolButton;
    filterButton->setObjectName(QStringLiteral("filterToolButton"));
    filterButton->setIcon(Icons::icon(IconName::Filter));
    filterButton->setToolTip(tr("تصفية"));
    filterButton->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu does not take ownership, so the menu is made a child of the button to
    // be deleted with it.
    auto* filterMenu = new QMenu(filterButton);
    filterMenu->setObjectName(QStringLiteral("filterMenu"));
    // The menu is a second way to the same tabs. The lambda copies the tab number, since the loop
    // variable is gone when the action fires.
    for (int tab = 0; tab < tabCount; ++tab) {
        QAction* action = filterMenu->addAction(tr(tabTitles[tab]));
        action->setObjectName(QStringLiteral("filter") + QString::fromLatin1(tabNames[tab]) + QStringLiteral("Action"));
        connect(action, &QAction::triggered, this, [this, tab] { _selectTab(static_cast<TransactionsTab>(tab)); });
    }
    filterButton->setMenu(filterMenu);
    page()->addToolbarAction(addButton);
    page()->addToolbarAction(new ToolbarSeparator);
    page()->addToolbarAction(refreshButton);
    page()->addToolbarAction(filterButton, true);
}

void TransactionsScreen::_buildList()
{
    showRecordsAs(tileParts, columnIndexes({TransactionColumn::TileDescription}));
    _emptyAddButton = newRecordButton(
        IconName::Add, tr("إضافة قيد جديد"), QStringLiteral("emptyNewTransactionButton"), [this] { _openNew(); });
    // The row is turned into an id at the moment of activation, so it refers to the records then
    // in the model.
    connect(page(), &ListPage::recordActivated, this, [this](int row) { _open(records()->record(row).id); });
    _countLabel = addCountStatus(QStringLiteral("countLabel"), {new QLabel(tr("ترتيب تنازلي"))});
    addNarrowNewButton(IconName::Add, tr("قيد جديد"), QStringLiteral("newTransactionButton"), [this] { _openNew(); });
}

// Called by both the tab bar and the menu. From the menu, with All shown and Drafts chosen,
// setCurrentIndex(1) emits currentChanged, and that nested call sets _tab and starts the watch.
// Back in the outer call tab equals _tab, so it returns and the provider is not listened to twice.
void TransactionsScreen::_selectTab(TransactionsTab tab)
{
    const int position = static_cast<int>(tab);
    if (_tabBar->currentIndex() != position)
        _tabBar->setCurrentIndex(position);
    if (tab == _tab)
        return;
    _tab = tab;
    _watchTab();
}

void TransactionsScreen::_watchTab()
{
    // Each tab reads its own newest entries: the drafts are not only those among the newest of every status.
    disconnect(_entriesWatch);
    // Reset before listening, so that a search typed while the new tab loads does not show the
    // previous tab's entries.
    _entries = AsyncValue<QList<Transaction>>::loading();
    _showEmptyState();
    page()->showLoading();
    _countLabel->setText(QStringLiteral("..."));
    // The count is of the entries the tab lists, whatever the search.
    const auto show = [this](const AsyncValue<QList<Transaction>>& entries) {
        _entries = entries;
        _countLabel->setText(entries.hasData() ? QString::number(entries.value().size()) + tr(" قيد")
                                               : QStringLiteral("..."));
        _showRows();
    };
    if (_tab == TransactionsTab::Drafts)
        _entriesWatch = _container.listen(draftTransactionsProvider, this, show, true);
    else if (_tab == TransactionsTab::Posted)
        _entriesWatch = _container.listen(postedTransactionsProvider, this, show, true);
    else
        _entriesWatch = _container.listen(transactionsProvider, this, show, true);
}

// Runs on a change of width as well as of tab: a narrow page has its own button for a new entry,
// so this one is shown only on a wide page.
void TransactionsScreen::_showEmptyState()
{
    // The page places the button when the list first turns out empty.
    setVisibleWhenPlaced(_emptyAddButton, page()->isWide());
    page()->setEmptyState(IconName::ReceiptLong, tr(emptyTexts[index(_tab)]), _emptyAddButton);
}

// An error is tested first and leaves the records as they were. With neither an error nor data
// nothing is touched, and the page stays in the loading display that _watchTab set.
void TransactionsScreen::_showRows()
{
    if (_entries.hasError()) {
        page()->showError(tr("خطأ: ") + ErrorMessages::forUser(_entries.error()));
        return;
    }
    if (_entries.hasData())
        records()->setRecords(TransactionPresentation::visibleRows(_entries.value(), page()->searchText(), _tab));
}

// The path carries the full id, not the displayed number, which may hold only its first 8
// characters.
void TransactionsScreen::_open(const QString& entryId)
{
    openPage(_router, QStringLiteral("/transactions/") + entryId);
}

void TransactionsScreen::_openNew()
{
    openPage(_router, QStringLiteral("/transactions/new"));
}

} // namespace ledrovo
