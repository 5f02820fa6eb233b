#include "presentation/screens/invoices/InvoicesScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/DetachedTask.h"
#include "core/utils/Formatters.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/ListFeed.h"
#include "core/widgets/ListPage.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "core/widgets/RecordTableModel.h"
#include "core/widgets/ToolbarButton.h"
#include "core/widgets/ToolbarSeparator.h"
#include "platform/router/Router.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/Icons.h"
#include "presentation/screens/invoices/InvoiceDetailsSheet.h"
#include "presentation/screens/invoices/InvoiceStatsCard.h"
#include "presentation/screens/invoices/InvoiceStatsStrip.h"
#include "presentation/screens/invoices/QuickInvoiceDialog.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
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

using Column = ColumnDescriptor<InvoiceWithDetails>;

QString tr(const char* text)
{
    return InvoicesScreen::tr(text);
}

Tone kindTone(const Invoice& invoice)
{
    return InvoiceList::isSales(invoice) ? Tone::Success : Tone::Danger;
}

QVariant toneColour(Tone tone)
{
    return AppTheme::current().tone(tone).foreground;
}

// The amount of a row: bold, green for a sale and red for a purchase.
QVariant amountRole(const InvoiceWithDetails& row, int role)
{
    if (role == Qt::ForegroundRole)
        return toneColour(kindTone(row.invoice));
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QString amountText(const InvoiceWithDetails& row)
{
    return InvoiceList::amountWithCurrency(row.invoice.totalAmount, row.invoice.currency);
}

QList<Column> tableColumns()
{
    return {
        Column::text(tr("رقم الفاتورة"), [](const InvoiceWithDetails& row) { return row.invoice.invoiceNumber; })
            .withWidthShare(2),
        Column::text(
            tr("النوع"),
            [](const InvoiceWithDetails& row) { return InvoiceList::isSales(row.invoice) ? tr("بيع") : tr("شراء"); })
            .withRole([](const InvoiceWithDetails& row, int role) -> QVariant {
                const bool isSales = InvoiceList::isSales(row.invoice);
                if (role == Qt::DecorationRole)
                    return Icons::icon(isSales ? IconName::ArrowUpward : IconName::ArrowDownward,
                                       IconStyle::Outlined,
                                       AppTheme::current().tone(kindTone(row.invoice)).foreground);
                return role == Qt::ForegroundRole ? toneColour(kindTone(row.invoice)) : QVariant();
            }),
        Column::text(tr("العميل/المورد"),
                     [](const InvoiceWithDetails& row) {
                         return row.contact ? InvoiceList::contactName(row) : QStringLiteral("-");
                     })
            .withWidthShare(2),
        Column::date(
            tr("التاريخ"),
            [](const InvoiceWithDetails& row) { return row.invoice.invoiceDate; },
            QStringLiteral("yyyy/MM/dd"))
            .withWidthShare(2),
        Column::text(tr("المبلغ"), &amountText).withWidthShare(2).withRole(&amountRole),
        Column::text(tr("الحالة"),
                     [](const InvoiceWithDetails& row) { return InvoiceList::statusChipText(row.invoice); })
            .withRole([](const InvoiceWithDetails& row, int role) {
                const Tone tone = InvoiceList::statusTone(row.invoice);
                return role == Qt::ForegroundRole && tone != Tone::Normal ? toneColour(tone) : QVariant();
            }),
    };
}

// The cards of the narrow list, after the table's columns and hidden in it: number and status, then the contact,
// the date and what was paid so far; the amount on the trailing side.
constexpr int cardTitleColumn = 6;

QList<Column> invoiceColumns()
{
    return tableColumns()
        + QList<Column> {
            Column::text(tr("رقم الفاتورة"),
                         [](const InvoiceWithDetails& row) {
                             return (InvoiceList::isSales(row.invoice) ? QStringLiteral("↑ ") : QStringLiteral("↓ "))
                                 + row.invoice.invoiceNumber + QStringLiteral(" · ")
                                 + InvoiceList::statusChipText(row.invoice);
                         }),
            Column::text(tr("العميل"),
                         [](const InvoiceWithDetails& row) {
                             QString line = InvoiceList::contactName(row) + QStringLiteral(" · ")
                                 + InvoiceList::shownDate(row.invoice.invoiceDate);
                             const Invoice& invoice = row.invoice;
                             if (invoice.paidAmount > 0 && invoice.paidAmount < invoice.totalAmount)
                                 line += QStringLiteral(" · ") + tr("مدفوع: ")
                                     + Formatters::fixed(std::round(invoice.paidAmount), 0);
                             return line;
                         }),
            Column::text(tr("المبلغ"), &amountText).withRole(&amountRole),
        };
}

} // namespace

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
    _page->searchLineEdit()->setPlaceholderText(tr("بحث في الفواتير..."));

    auto* add = new ToolbarButton(
        IconName::Add, tr("فاتورة جديدة"), [this] { _openNew(); }, QStringLiteral("Ctrl+N"));
    add->setObjectName(QStringLiteral("newInvoiceToolButton"));
    auto* refresh = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _feed->refresh(); }, QStringLiteral("F5"));
    refresh->setObjectName(QStringLiteral("refreshToolButton"));
    _page->addToolbarAction(add);
    _page->addToolbarAction(new ToolbarSeparator);
    _page->addToolbarAction(refresh);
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
    auto* statusMenuButton = new QToolButton;
    statusMenuButton->setObjectName(QStringLiteral("statusFilterToolButton"));
    statusMenuButton->setIcon(Icons::icon(IconName::Filter));
    statusMenuButton->setToolTip(tr("تصفية"));
    statusMenuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(statusMenuButton);
    for (const QString& status : InvoiceList::statusFilters())
        menu->addAction(InvoiceList::statusFilterText(status), this, [this, status] { setStatusFilter(status); })
            ->setData(status);
    statusMenuButton->setMenu(menu);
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

    _page->setRecordModel(
        _rows,
        TileColumns {.title = cardTitleColumn, .subtitle = cardTitleColumn + 1, .trailing = cardTitleColumn + 2},
        {cardTitleColumn, cardTitleColumn + 1, cardTitleColumn + 2});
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
    auto* floating = new QWidget;
    auto* floatingRow = new QHBoxLayout(floating);
    floatingRow->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    floatingRow->addStretch();
    floatingRow->addWidget(mobileAddButton);
    _page->addFooterBand(floating, ListPage::Width::Narrow);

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
    const AsyncValue<InvoiceStats> stats = totals.hasData()
        ? AsyncValue<InvoiceStats>::data(InvoiceList::statsOf(totals.value()))
        : (totals.hasError() ? AsyncValue<InvoiceStats>::error(totals.error()) : AsyncValue<InvoiceStats>::loading());
    _desktopStats->showStats(stats);
    _mobileStats->showStats(stats);
}

void InvoicesScreen::_readFiltered()
{
    _feed->setQuery(InvoiceList::queryOf(_tenantId, _filter));
}

} // namespace ledrovo
