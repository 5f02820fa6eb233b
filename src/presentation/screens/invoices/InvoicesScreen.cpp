#include "presentation/screens/invoices/InvoicesScreen.h"

#include "gui/router/Router.h"
#include "gui/ui/Icons.h"
#include "kit/KitParts.h"
#include "kit/ListFeed.h"
#include "kit/ListPage.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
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
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _model(new RecordTableModel<InvoiceWithDetails>(invoiceColumns(), this))
    , _rows(new RecordFilterProxyModel(_model, this))
    , _page(new ListPage(QStringLiteral("invoices"), tr("الفواتير")))
{
    setObjectName(QStringLiteral("invoicesScreen"));
    _tenantId = _container.read(currentTenantIdProvider).value_or(QString());
    _model->setRecordKey([](const InvoiceWithDetails& row) { return row.invoice.id; });
    std::shared_ptr<InvoiceListReader> reader = _container.read(invoiceListReaderProvider);
    _feed = new ListFeed<InvoiceWithDetails, InvoiceListQuery, InvoiceListTotals>(
        _model,
        [reader](InvoiceListQuery query, qint64 offset, int count) { return reader->page(query, offset, count); },
        // The count and the totals are those of every invoice, whatever the list is narrowed to.
        [reader](InvoiceListQuery query) { return reader->totals(InvoiceListQuery {.tenantId = query.tenantId}); },
        [this](const AsyncValue<InvoiceListTotals>& totals) { _renderTotals(totals); },
        this);
    _feed->setSortColumns(invoiceSortColumns());
    _page->searchLineEdit()->setPlaceholderText(tr("بحث في الفواتير..."));

    _page->addNewAndRefreshActions(
        tr("فاتورة جديدة"),
        QStringLiteral("newInvoiceToolButton"),
        [this] { _openNew(); },
        [this] { _feed->refresh(); });
    _statusBox = new QComboBox;
    _statusBox->setObjectName(QStringLiteral("statusFilterComboBox"));
    for (const QString& status : InvoiceList::statusFilters())
        _statusBox->addItem(InvoiceList::statusFilterText(status), status);
    connect(_statusBox, &QComboBox::activated, this, [this](int index) {
        const QString status = _statusBox->itemData(index).toString();
        setStatusFilter(status.isEmpty() ? QStringLiteral("all") : status);
    });
    _page->addToolbarFilter(_statusBox);

    // Narrow windows: the status menu in the app bar, and the kind tabs.
    QToolButton* statusMenuButton = menuButton(IconName::Filter, tr("تصفية"), QStringLiteral("statusFilterToolButton"));
    for (const QString& status : InvoiceList::statusFilters())
        statusMenuButton->menu()
            ->addAction(InvoiceList::statusFilterText(status), this, [this, status] { setStatusFilter(status); })
            ->setData(status);
    _page->addNarrowAction(statusMenuButton);
    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("invoiceKindTabBar"));
    _tabBar->addTab(Icons::icon(IconName::ReceiptLong), tr("الكل"));
    _tabBar->addTab(Icons::icon(IconName::TrendingUp), tr("مبيعات"));
    _tabBar->addTab(Icons::icon(IconName::TrendingDown), tr("مشتريات"));
    _tabBar->setExpanding(true);
    _tabBar->setUsesScrollButtons(true);
    connect(
        _tabBar, &QTabBar::currentChanged, this, [this](int index) { setKind(static_cast<InvoiceList::Kind>(index)); });
    _page->addBand(_tabBar, ListPage::Width::Narrow);
    _page->addBand(_desktopStats = new InvoiceStatsStrip, ListPage::Width::Wide);
    connect(_desktopStats, &InvoiceStatsStrip::kindChosen, this, &InvoicesScreen::setKind);
    _page->addBand(_mobileStats = new InvoiceStatsCard, ListPage::Width::Narrow);

    _page->setRecordModel(_rows, invoiceTiles(), invoiceTileOnlyColumns());
    _quickCreateButton = new QPushButton(Icons::icon(IconName::Add), tr("إنشاء فاتورة"));
    _quickCreateButton->setObjectName(QStringLiteral("quickCreateButton"));
    connect(_quickCreateButton, &QPushButton::clicked, this, [this] {
        startDetached(openQuickCreate(), QStringLiteral("Opening the quick invoice"));
    });
    _page->setEmptyState(IconName::ReceiptLong, tr("لا توجد فواتير"), _quickCreateButton);
    connect(_page, &ListPage::recordActivated, this, [this](int row) { openInvoice(_model->record(row).invoice.id); });

    _countLabel = new QLabel(QStringLiteral("..."));
    _countLabel->setObjectName(QStringLiteral("invoiceCountLabel"));
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("invoiceFilterLabel"));
    _page->setStatus({_countLabel}, {_filterLabel});

    auto* mobileAddButton = new QPushButton(Icons::icon(IconName::Add), tr("فاتورة جديدة"));
    mobileAddButton->setObjectName(QStringLiteral("mobileNewInvoiceButton"));
    connect(mobileAddButton, &QPushButton::clicked, this, &InvoicesScreen::_openNew);
    _page->addNarrowFloatingAction(mobileAddButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
    connect(_page, &ListPage::searchChanged, this, [this](const QString& text) {
        _filter.searchText = text;
        _readFiltered();
    });
    connect(_page, &ListPage::wideChanged, this, [this](bool isWide) { _quickCreateButton->setVisible(isWide); });
    _quickCreateButton->setVisible(_page->isWide());
    // A payment, a status change or a new invoice anywhere moves the rows read so far and the totals.
    onBookChanged(_container, this, InvoiceListReader::tables(), [this] { _feed->refresh(); });
    setStatusFilter(_filter.status);
}

const QList<InvoiceWithDetails>& InvoicesScreen::shownInvoices() const
{
    return _model->records();
}

void InvoicesScreen::setKind(InvoiceList::Kind kind)
{
    const int position = static_cast<int>(kind);
    _desktopStats->setKind(kind);
    if (_tabBar->currentIndex() != position)
        _tabBar->setCurrentIndex(position);
    if (_filter.kind == kind)
        return;
    _filter.kind = kind;
    _readFiltered();
}

void InvoicesScreen::setStatusFilter(const QString& status)
{
    _filter.status = status;
    _statusBox->setCurrentIndex(qMax(0, _statusBox->findData(status)));
    _filterLabel->setText(status == QLatin1String("all") ? QString()
                                                         : tr("تصفية: ") + InvoiceList::statusFilterText(status));
    _readFiltered();
}

void InvoicesScreen::openInvoice(const QString& invoiceId)
{
    if (_page->isWide())
        InvoiceDetailsSheet::showDialog(_container, _router, this, invoiceId);
    else
        InvoiceDetailsSheet::showBottomSheet(_container, _router, this, invoiceId);
}

QCoro::Task<> InvoicesScreen::openQuickCreate()
{
    auto* dialog = new QuickInvoiceDialog(_container, this);
    co_await dialog->answer();
}

void InvoicesScreen::_openNew()
{
    startDetached(_router.push(QStringLiteral("/invoices/new")), QStringLiteral("Opening a page"));
}

void InvoicesScreen::_renderTotals(const AsyncValue<InvoiceListTotals>& totals)
{
    // The count ignores every filter.
    _countLabel->setText(totals.hasData() ? QString::number(totals.value().count()) + tr(" فاتورة")
                                          : QStringLiteral("..."));
    _desktopStats->showStats(totals);
    _mobileStats->showStats(totals);
}

void InvoicesScreen::_readFiltered()
{
    _feed->setQuery(InvoiceList::queryOf(_tenantId, _filter));
}

} // namespace ledrovo
