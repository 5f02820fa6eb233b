#include "presentation/screens/invoices/InvoicesScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/Formatters.h"
#include "core/utils/ResponsiveContext.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/DataTableView.h"
#include "core/widgets/DesktopStatusBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/MobileListView.h"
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
#include "providers/InvoiceProviders.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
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
        Column::text(
            tr("العميل/المورد"),
            [](const InvoiceWithDetails& row) { return row.contact ? row.contact->name : QStringLiteral("-"); })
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

// The cards of the narrow list: number and status, then the contact, the date and what was paid so far; the
// amount on the trailing side.
QList<Column> cardColumns()
{
    return {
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
{
    setObjectName(QStringLiteral("invoicesScreen"));
    _model = new RecordTableModel<InvoiceWithDetails>(tableColumns(), this);
    _rows = new RecordFilterProxyModel(_model, this);
    auto* cards = new RecordTableModel<InvoiceWithDetails>(cardColumns(), this);
    auto* cardRows = new RecordFilterProxyModel(cards, this);
    connect(this, &InvoicesScreen::rowsShown, cards, [this, cards] { cards->setRecords(_shown); });

    // Narrow layout: app bar with the status menu, and the kind tabs.
    _appBar = new AppBar(tr("الفواتير"));
    _statusMenuButton = new QToolButton;
    _statusMenuButton->setObjectName(QStringLiteral("statusFilterToolButton"));
    _statusMenuButton->setIcon(Icons::icon(IconName::Filter));
    _statusMenuButton->setToolTip(tr("تصفية"));
    _statusMenuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(_statusMenuButton);
    for (const QString& status : InvoiceList::statusFilters())
        menu->addAction(InvoiceList::statusFilterText(status), this, [this, status] { setStatusFilter(status); })
            ->setData(status);
    _statusMenuButton->setMenu(menu);
    _appBar->addAction(_statusMenuButton);
    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("invoiceKindTabBar"));
    _tabBar->addTab(Icons::icon(IconName::ReceiptLong), tr("الكل"));
    _tabBar->addTab(Icons::icon(IconName::TrendingUp), tr("مبيعات"));
    _tabBar->addTab(Icons::icon(IconName::TrendingDown), tr("مشتريات"));
    _tabBar->setExpanding(true);
    _tabBar->setUsesScrollButtons(true);
    connect(
        _tabBar, &QTabBar::currentChanged, this, [this](int index) { setKind(static_cast<InvoiceList::Kind>(index)); });

    _table = new DataTableView;
    _table->setObjectName(QStringLiteral("invoicesTable"));
    _table->setRecordModel(_rows);
    _list = new MobileListView(TileColumns {.title = 0, .subtitle = 1, .trailing = 2});
    _list->setObjectName(QStringLiteral("invoicesList"));
    _list->setRecordModel(cardRows);
    connect(_table, &DataTableView::recordActivated, this, [this](int row) {
        openInvoice(_model->record(row).invoice.id);
    });
    connect(_list, &MobileListView::recordActivated, this, [this, cards](int row) {
        openInvoice(cards->record(row).invoice.id);
    });

    auto* state = new QWidget;
    auto* stateLayout = new QVBoxLayout(state);
    stateLayout->addStretch();
    _stateIconLabel = iconLabel(IconName::ReceiptLong, 64, AppTheme::current().onSurfaceVariant);
    _stateIconLabel->setObjectName(QStringLiteral("invoicesStateIconLabel"));
    // A fixed-size icon sits at the leading edge of the column unless it is centred itself.
    stateLayout->addWidget(_stateIconLabel, 0, Qt::AlignHCenter);
    _stateTextLabel = new QLabel;
    _stateTextLabel->setObjectName(QStringLiteral("invoicesStateLabel"));
    _stateTextLabel->setAlignment(Qt::AlignCenter);
    _stateTextLabel->setWordWrap(true);
    setTextStyle(_stateTextLabel, TextStyle::TitleMedium);
    stateLayout->addWidget(_stateTextLabel);
    _quickCreateButton = new QPushButton(Icons::icon(IconName::Add), tr("إنشاء فاتورة"));
    _quickCreateButton->setObjectName(QStringLiteral("quickCreateButton"));
    connect(_quickCreateButton, &QPushButton::clicked, this, [this] { openQuickCreate(); });
    stateLayout->addWidget(_quickCreateButton, 0, Qt::AlignCenter);
    stateLayout->addStretch();

    // The table sits on a card, centred and no wider than 1400 px.
    QFrame* tableCard = card({_table});
    tableCard->setMaximumWidth(1400);
    auto* tableArea = new QWidget;
    auto* tableLayout = new QHBoxLayout(tableArea);
    setUniformMargins(tableLayout, ThemeData::Spacing::large);
    tableLayout->addWidget(tableCard);
    _content = new QStackedWidget;
    _content->addWidget(tableArea);
    _content->addWidget(_list);
    _content->addWidget(state);
    _content->setMinimumSize(1, 1);

    _countLabel = new QLabel(QStringLiteral("..."));
    _countLabel->setObjectName(QStringLiteral("invoiceCountLabel"));
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("invoiceFilterLabel"));
    _statusBar = new DesktopStatusBar({_countLabel}, {_filterLabel});

    _mobileAddButton = new QPushButton(Icons::icon(IconName::Add), tr("فاتورة جديدة"));
    _mobileAddButton->setObjectName(QStringLiteral("mobileNewInvoiceButton"));
    connect(_mobileAddButton, &QPushButton::clicked, this, [this] { _router.push(QStringLiteral("/invoices/new")); });
    auto* floating = new QHBoxLayout;
    floating->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    floating->addStretch();
    floating->addWidget(_mobileAddButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_appBar);
    layout->addWidget(_tabBar);
    layout->addWidget(_toolbar = _buildToolbar());
    // Shown only on wide windows: it must not hold a narrowing window at its own width.
    _toolbar->setMinimumWidth(1);
    layout->addWidget(_desktopStats = new InvoiceStatsStrip);
    connect(_desktopStats, &InvoiceStatsStrip::kindChosen, this, &InvoicesScreen::setKind);
    layout->addWidget(_mobileStats = new InvoiceStatsCard);
    layout->addWidget(_content, 1);
    layout->addLayout(floating);
    layout->addWidget(_statusBar);

    _container.listen(
        invoiceStatsProvider, this, [this](const AsyncValue<InvoiceStats>& stats) { _renderStats(stats); }, true);
    _container.listen(
        invoicesProvider,
        this,
        [this](const AsyncValue<QList<InvoiceWithDetails>>& invoices) { _renderInvoices(invoices); },
        true);
    setStatusFilter(_filter.status);
    _wasDesktop = _isDesktop();
    _applyLayout();
}

QWidget* InvoicesScreen::_buildToolbar()
{
    auto* add = new ToolbarButton(
        IconName::Add,
        tr("فاتورة جديدة"),
        [this] { _router.push(QStringLiteral("/invoices/new")); },
        QStringLiteral("Ctrl+N"));
    add->setObjectName(QStringLiteral("newInvoiceToolButton"));
    auto* refresh = new ToolbarButton(
        IconName::Refresh,
        tr("تحديث"),
        [this] {
            _container.invalidate(invoicesProvider);
            _container.invalidate(invoiceStatsProvider);
        },
        QStringLiteral("F5"));
    refresh->setObjectName(QStringLiteral("refreshToolButton"));

    auto* centre = new QWidget;
    auto* centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("الفواتير"));
    setTextStyle(title, TextStyle::TitleMedium);
    centreLayout->addWidget(title);
    _searchEdit = searchLineEdit(tr("بحث في الفواتير..."));
    _searchEdit->setFixedWidth(300);
    connect(_searchEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        _filter.searchText = text;
        _runFilter();
    });
    centreLayout->addWidget(_searchEdit);
    _statusBox = new QComboBox;
    _statusBox->setObjectName(QStringLiteral("statusFilterComboBox"));
    for (const QString& status : InvoiceList::statusFilters())
        _statusBox->addItem(InvoiceList::statusFilterText(status), status);
    connect(_statusBox, &QComboBox::activated, this, [this](int index) {
        const QString status = _statusBox->itemData(index).toString();
        setStatusFilter(status.isEmpty() ? QStringLiteral("all") : status);
    });
    centreLayout->addWidget(_statusBox);
    centreLayout->addStretch();
    return new DesktopToolbar({add, new ToolbarSeparator, refresh}, centre, {});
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
    _runFilter();
}

void InvoicesScreen::setStatusFilter(const QString& status)
{
    _filter.status = status;
    _statusBox->setCurrentIndex(qMax(0, _statusBox->findData(status)));
    _filterLabel->setText(status == QLatin1String("all") ? QString()
                                                         : tr("تصفية: ") + InvoiceList::statusFilterText(status));
    _runFilter();
}

void InvoicesScreen::openInvoice(const QString& invoiceId)
{
    if (_isDesktop())
        InvoiceDetailsSheet::showDialog(_container, _router, this, invoiceId);
    else
        InvoiceDetailsSheet::showBottomSheet(_container, _router, this, invoiceId);
}

QCoro::Task<> InvoicesScreen::openQuickCreate()
{
    auto* dialog = new QuickInvoiceDialog(_container, this);
    co_await dialog->answer();
}

void InvoicesScreen::_renderInvoices(const AsyncValue<QList<InvoiceWithDetails>>& invoices)
{
    _isLoaded = invoices.hasData();
    _errorText = invoices.hasError() ? tr("خطأ: ") + invoices.errorText() : QString();
    _delivered = _isLoaded ? invoices.value() : QList<InvoiceWithDetails>();
    // The count ignores every filter.
    _countLabel->setText(_isLoaded ? QString::number(_delivered.size()) + tr(" فاتورة") : QStringLiteral("..."));
    // A payment, a status change or a new invoice moves the totals too.
    if (_isLoaded)
        _container.invalidate(invoiceStatsProvider);
    _runFilter();
}

void InvoicesScreen::_renderStats(const AsyncValue<InvoiceStats>& stats)
{
    _desktopStats->showStats(stats);
    _mobileStats->showStats(stats);
}

QCoro::Task<> InvoicesScreen::_runFilter()
{
    // Only the latest filtering may show its rows; one that ends after a newer one started is dropped.
    const int run = ++_filterRun;
    QList<InvoiceWithDetails> delivered = _delivered;
    InvoiceList::Filter filter = _filter;
    const bool usesSearch = _isDesktop();
    const QPointer<InvoicesScreen> self(this);
    QList<InvoiceWithDetails> kept = co_await InvoiceList::filterOnWorker(delivered, filter, usesSearch);
    if (!self || run != self->_filterRun)
        co_return;
    self->_shown = std::move(kept);
    self->_showRows();
}

void InvoicesScreen::_showRows()
{
    _model->setRecords(_shown);
    const bool isDesktop = _isDesktop();
    _quickCreateButton->setVisible(false);
    if (!_isLoaded) {
        _stateIconLabel->setVisible(false);
        _stateTextLabel->setText(_errorText.isEmpty() ? tr("جاري التحميل...") : _errorText);
        _content->setCurrentIndex(2);
    } else if (_shown.isEmpty()) {
        _stateIconLabel->setVisible(true);
        _stateTextLabel->setText(tr("لا توجد فواتير"));
        _quickCreateButton->setVisible(isDesktop);
        _content->setCurrentIndex(2);
    } else {
        _content->setCurrentIndex(isDesktop ? 0 : 1);
    }
    emit rowsShown();
}

bool InvoicesScreen::_isDesktop() const
{
    return ResponsiveContext::of(this).useDesktopLayout();
}

void InvoicesScreen::_applyLayout()
{
    const bool isDesktop = _isDesktop();
    _appBar->setVisible(!isDesktop);
    _tabBar->setVisible(!isDesktop);
    _mobileStats->setVisible(!isDesktop);
    _mobileAddButton->setVisible(!isDesktop);
    _toolbar->setVisible(isDesktop);
    _desktopStats->setVisible(isDesktop);
    _statusBar->setVisible(isDesktop);
    // The search acts only on a wide window: crossing the width filters again.
    if (isDesktop != _wasDesktop) {
        _wasDesktop = isDesktop;
        _runFilter();
    } else {
        _showRows();
    }
}

void InvoicesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

} // namespace ledrovo
