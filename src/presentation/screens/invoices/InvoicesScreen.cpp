/*
 * Shows the invoices as a record list that can be narrowed by search text, status and kind. Each
 * of these controls changes `_filter` and ends in `_readFiltered`, which hands the feed a new
 * query; the totals come back through `_renderTotals`. The status and kind each have a wide and a
 * narrow control, kept in step by `setStatusFilter` and `setKind`. The narrow tabs and card are
 * made on first show, so code that updates them must expect them to be absent.
 */
#include "presentation/screens/invoices/InvoicesScreen.h"

#include "gui/ui/Icons.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"
#include "kit/PartOnFirstShow.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/invoices/InvoiceColumns.h"
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"
#include "presentation/screens/invoices/InvoiceStatsCard.h"
#include "presentation/screens/invoices/InvoiceStatsStrip.h"
#include "presentation/screens/invoices/QuickInvoiceDialog.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

InvoicesScreen::InvoicesScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : RecordListScreen(
        QStringLiteral("invoices"),
        tr("الفواتير"),
        invoiceColumns(),
        [](const InvoiceWithDetails& row) { return row.invoice.id; },
        parent)
    , _container(container)
    , _router(router)
    , _tenantId(container.read(currentTenantIdProvider).value_or(QString()))
{
    // The totals callback captures this shared pointer too, so the reader lives as long as the
    // feed may call it.
    std::shared_ptr<InvoiceListReader> reader = _container.read(invoiceListReaderProvider);
    _feed = feedFrom<InvoiceListQuery, InvoiceListTotals>(
        reader,
        // The count and the totals are those of every invoice, whatever the list is narrowed to.
        [reader](InvoiceListQuery query) { return reader->totals(InvoiceListQuery {.tenantId = query.tenantId}); },
        [this](const AsyncValue<InvoiceListTotals>& totals) { _renderTotals(totals); });
    _feed->setSortColumns(invoiceSortColumns());
    page()->searchLineEdit()->setPlaceholderText(tr("بحث في الفواتير..."));

    page()->addNewAndRefreshActions(
        tr("فاتورة جديدة"),
        QStringLiteral("newInvoiceToolButton"),
        [this] { _openNew(); },
        [this] { _feed->refresh(); });
    // The three builders must run before the first query at the end of the constructor:
    // `setStatusFilter` uses the status box and the filter label, and `_renderTotals` the bands
    // and the count label.
    _buildFilters();
    _buildBands();
    _buildList();
    connect(page(), &ListPage::searchChanged, this, [this](const QString& text) {
        _filter.searchText = text;
        _readFiltered();
    });
    connect(page(), &ListPage::wideChanged, this, [this](bool isWide) {
        setVisibleWhenPlaced(_quickCreateButton, isWide);
    });
    // The signal tells only later changes of width, so the current state is applied once by hand.
    setVisibleWhenPlaced(_quickCreateButton, page()->isWide());
    // A payment, a status change or a new invoice anywhere moves the rows read so far and the totals.
    onBookChanged(_container, this, InvoiceListReader::tables(), [this] { _feed->refresh(); });
    // Besides matching the controls to the default status, this sends the feed its first query.
    setStatusFilter(_filter.status);
}

// The status: a choice in the wide toolbar, a menu in the narrow app bar.
void InvoicesScreen::_buildFilters()
{
    _statusBox = new QComboBox;
    _statusBox->setObjectName(QStringLiteral("statusFilterComboBox"));
    for (const QString& status : InvoiceList::statusFilters())
        _statusBox->addItem(InvoiceList::statusFilterText(status), status);
    // `activated` comes only from the user's choice, so `setCurrentIndex` in `setStatusFilter`
    // doesn't lead back here.
    connect(_statusBox, &QComboBox::activated, this, [this](int index) {
        const QString status = _statusBox->itemData(index).toString();
        // An item without a status stands for no narrowing, which the filter spells "all".
        setStatusFilter(status.isEmpty() ? QStringLiteral("all") : status);
    });
    page()->addToolbarFilter(_statusBox);

    QToolButton* statusMenuButton = menuButton(IconName::Filter, tr("تصفية"), QStringLiteral("statusFilterToolButton"));
    // Each action captures its own copy of the status, since the loop variable is gone when the
    // menu is used.
    for (const QString& status : InvoiceList::statusFilters())
        statusMenuButton->menu()
            ->addAction(InvoiceList::statusFilterText(status), this, [this, status] { setStatusFilter(status); })
            ->setData(status);
    page()->addNarrowAction(statusMenuButton);
}

// The kind: tabs on narrow windows, the cards of the figures strip on wide ones. The narrow parts are made when a
// narrow window first shows them.
void InvoicesScreen::_buildBands()
{
    _narrowTabs = new PartOnFirstShow([this](QWidget* parent) { return _makeKindTabs(parent); });
    page()->addBand(_narrowTabs, ListPage::Width::Narrow);
    page()->addBand(_desktopStats = new InvoiceStatsStrip, ListPage::Width::Wide);
    connect(_desktopStats, &InvoiceStatsStrip::kindChosen, this, &InvoicesScreen::setKind);
    _narrowStats = new PartOnFirstShow([this](QWidget* parent) {
        auto* card = new InvoiceStatsCard(parent);
        // The totals may have arrived before the card was made, so it starts from the last ones
        // kept in `_totals`.
        card->showStats(_totals);
        return card;
    });
    page()->addBand(_narrowStats, ListPage::Width::Narrow);
}

QTabBar* InvoicesScreen::_makeKindTabs(QWidget* parent)
{
    auto* tabs = new QTabBar(parent);
    tabs->setObjectName(QStringLiteral("invoiceKindTabBar"));
    tabs->addTab(Icons::icon(IconName::ReceiptLong), tr("الكل"));
    tabs->addTab(Icons::icon(IconName::TrendingUp), tr("مبيعات"));
    tabs->addTab(Icons::icon(IconName::TrendingDown), tr("مشتريات"));
    tabs->setExpanding(true);
    tabs->setUsesScrollButtons(true);
    // Set before the signal is connected, so making the tabs doesn't call `setKind`. A kind chosen
    // on a wide window is thus already selected when the tabs first appear. The tab order must
    // match `InvoiceList::Kind`, as the index is cast to it.
    tabs->setCurrentIndex(static_cast<int>(_filter.kind));
    connect(
        tabs, &QTabBar::currentChanged, this, [this](int index) { setKind(static_cast<InvoiceList::Kind>(index)); });
    return tabs;
}

void InvoicesScreen::_buildList()
{
    showRecordsAs(invoiceTiles(), invoiceTileOnlyColumns());
    // Serves as the button of the empty state and is shown only on wide windows; narrow ones have
    // their own button, added below.
    _quickCreateButton
        = newRecordButton(IconName::Add, tr("إنشاء فاتورة"), QStringLiteral("quickCreateButton"), [this] {
              startDetached(openQuickCreate(), QStringLiteral("Opening the quick invoice"));
          });
    page()->setEmptyState(IconName::ReceiptLong, tr("لا توجد فواتير"), _quickCreateButton);
    connect(
        page(), &ListPage::recordActivated, this, [this](int row) { openInvoice(records()->record(row).invoice.id); });
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("invoiceFilterLabel"));
    _countLabel = addCountStatus(QStringLiteral("invoiceCountLabel"), {_filterLabel});
    addNarrowNewButton(
        IconName::Add, tr("فاتورة جديدة"), QStringLiteral("mobileNewInvoiceButton"), [this] { _openNew(); });
}

const QList<InvoiceWithDetails>& InvoicesScreen::shownInvoices() const
{
    return records()->records();
}

// Chips and tabs both end here. Changing the tab emits `currentChanged`, which calls this method
// again before the outer call goes on. With the tabs at 0 and a chip for position 1 clicked, the
// inner call finds the tabs at 1, stores the kind and reads; the outer call then finds the kind
// already stored and returns, so there is one read. Without tabs the outer call does both itself.
void InvoicesScreen::setKind(InvoiceList::Kind kind)
{
    const int position = static_cast<int>(kind);
    _desktopStats->setKind(kind);
    if (auto* tabs = _narrowTabs->part<QTabBar>(); tabs && tabs->currentIndex() != position)
        tabs->setCurrentIndex(position);
    // The chips and tabs are matched before this test, so they are put right even when the kind
    // hasn't changed.
    if (_filter.kind == kind)
        return;
    _filter.kind = kind;
    _readFiltered();
}

// Unlike `setKind`, it has no early return for an unchanged status: the constructor passes the
// status already in `_filter` and needs the read.
void InvoicesScreen::setStatusFilter(const QString& status)
{
    _filter.status = status;
    // `findData` gives -1 for a status not in the box; `qMax` turns that into the first entry.
    _statusBox->setCurrentIndex(qMax(0, _statusBox->findData(status)));
    _filterLabel->setText(status == QLatin1String("all") ? QString()
                                                         : tr("تصفية: ") + InvoiceList::statusFilterText(status));
    _readFiltered();
}

void InvoicesScreen::openInvoice(const QString& invoiceId)
{
    if (page()->isWide())
        InvoiceDetailsSheet::showDialog(_container, _router, this, invoiceId);
    else
        InvoiceDetailsSheet::showBottomSheet(_container, _router, this, invoiceId);
}

QCoro::Task<> InvoicesScreen::openQuickCreate()
{
    auto* dialog = new QuickInvoiceDialog(_container, this);
    // The answer isn't used: a stored invoice reaches the list through the refresh on book
    // changes.
    co_await dialog->answer();
}

void InvoicesScreen::_openNew()
{
    openPage(_router, QStringLiteral("/invoices/new"));
}

void InvoicesScreen::_renderTotals(const AsyncValue<InvoiceListTotals>& totals)
{
    // The count ignores every filter.
    _countLabel->setText(totals.hasData() ? QString::number(totals.value().count()) + tr(" فاتورة")
                                          : QStringLiteral("..."));
    // Kept for the narrow card, which may not exist yet; when it does, it is updated below.
    _totals = totals;
    _desktopStats->showStats(totals);
    if (auto* card = _narrowStats->part<InvoiceStatsCard>())
        card->showStats(totals);
}

// Builds the query from the whole filter, so changing one part keeps the others: a new search text
// still applies within the chosen status and kind. The tenant id is the one read when the screen
// was made.
void InvoicesScreen::_readFiltered()
{
    _feed->setQuery(InvoiceList::queryOf(_tenantId, _filter));
}

} // namespace ledrovo
