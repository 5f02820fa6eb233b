/*
 * Shows the debts of one kind with their open total, and lets the user pay or open one. The table
 * and the tiles sit on one filter model over one record model, and a stack shows either of them,
 * the empty label or the error. Provider updates come in through _showDebts, which replaces the
 * rows, picks the view and restores the chosen debt by its id. The pay button follows the current
 * row of the visible view, and the dialogs run as detached coroutines on a copy of the debt.
 */
#include "presentation/screens/debts/DebtListTab.h"

#include "core/theme/AppTheme.h"
#include "core/utils/DetachedTask.h"
#include "core/utils/ResponsiveContext.h"
#include "core/widgets/DataTableView.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/MobileListView.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "platform/services/Clock.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/debts/DebtDialogs.h"
#include "presentation/screens/debts/DebtEntry.h"
#include "providers/ContactProviders.h"

#include <QFont>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using Column = ColumnDescriptor<DebtWithContact>;

// Answers the foreground role only. For other roles the empty QVariant leaves the view's default
// in place.
QVariant toneColour(Tone tone, int role)
{
    return role == Qt::ForegroundRole ? QVariant(AppTheme::current().tone(tone).foreground) : QVariant();
}

// The order matters: the constructor picks the tile's parts by position in this list, 0 for the
// contact, 4 for the remaining amount and 5 for the status. Moving or inserting a column means
// changing those numbers too.
QList<Column> debtColumns()
{
    const auto tr = [](const char* text) { return DebtListTab::tr(text); };
    return {
        Column::text(tr("جهة الاتصال"), &DebtEntry::contactName).withWidthShare(2),
        Column::text(tr("الوصف"), [](const DebtWithContact& row) { return row.debt.description.value_or(QString()); })
            .withWidthShare(3),
        Column::date(tr("التاريخ"), [](const DebtWithContact& row) { return row.debt.debtDate; }),
        Column::date(tr("الاستحقاق"), [](const DebtWithContact& row) { return row.debt.dueDate.value_or(QDateTime()); })
            .withRole([](const DebtWithContact& row, int role) {
                // The clock is read each time the role is asked for, so a debt that becomes
                // overdue takes the danger colour at a later repaint without its row being read
                // again.
                return DebtEntry::isOverdue(row.debt, Clock::now()) ? toneColour(Tone::Danger, role) : QVariant();
            }),
        Column::text(tr("المتبقي"),
                     [](const DebtWithContact& row) {
                         return DebtEntry::amountWithCurrency(row.debt.remainingAmount, row.debt.currency);
                     })
            .withWidthShare(2)
            .withRole([](const DebtWithContact& row, int role) -> QVariant {
                // Paid here means no longer payable, as DebtEntry judges it, the same test that
                // governs the pay button.
                const bool isPaid = !DebtEntry::isPayable(row.debt);
                if (role == Qt::FontRole && isPaid) {
                    // A paid debt answers two roles: the font is struck out here, and the
                    // foreground below is the muted colour instead of the tone. An unpaid one gets
                    // no font of its own, because toneColour returns nothing for the font role.
                    QFont struck;
                    struck.setStrikeOut(true);
                    return struck;
                }
                if (role == Qt::ForegroundRole && isPaid)
                    return AppTheme::current().onSurfaceVariant;
                return toneColour(row.debt.debtType == QLatin1String("receivable") ? Tone::Success : Tone::Danger,
                                  role);
            }),
        Column::text(tr("الحالة"), [](const DebtWithContact& row) { return DebtEntry::statusLabel(row.debt.status); })
            .withRole([](const DebtWithContact& row, int role) {
                return toneColour(DebtEntry::statusTone(row.debt.status), role);
            }),
    };
}

} // namespace

// The record model is created before the filter model that wraps it, and both have the tab as
// their parent, which deletes them.
DebtListTab::DebtListTab(ProviderContainer& container, QString debtType, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _debtType(std::move(debtType))
    , _debts(new RecordTableModel<DebtWithContact>(debtColumns(), this))
    , _rows(new RecordFilterProxyModel(_debts, this))
{
    const bool isReceivable = _debtType == QLatin1String("receivable");
    const Tone tone = isReceivable ? Tone::Success : Tone::Danger;

    auto* caption = new QLabel(isReceivable ? tr("إجمالي ما لك") : tr("إجمالي ما عليك"));
    _totalLabel = new QLabel;
    _totalLabel->setObjectName(_debtType + QStringLiteral("TotalLabel"));
    setTextStyle(_totalLabel, TextStyle::TitleLarge);
    Tones::apply(_totalLabel, tone);
    auto* totalRow = new QWidget;
    auto* totalLayout = new QHBoxLayout(totalRow);
    totalLayout->addWidget(
        iconLabel(isReceivable ? IconName::BarChart : IconName::Wallet, 40, AppTheme::current().tone(tone).foreground));
    totalLayout->addWidget(caption);
    totalLayout->addStretch();
    totalLayout->addWidget(_totalLabel);

    _table = new DataTableView;
    _table->setObjectName(_debtType + QStringLiteral("DebtsTable"));
    // Both views get the same filter model, so new rows reach them together and an index of that
    // model is valid in either.
    _table->setRecordModel(_rows);
    _list = new MobileListView(TileColumns {.title = 0, .subtitle = 5, .trailing = 4});
    _list->setObjectName(_debtType + QStringLiteral("DebtsList"));
    _list->setRecordModel(_rows);
    _emptyLabel = new QLabel(isReceivable ? tr("لا توجد ديون لك") : tr("لا توجد ديون عليك"));
    _emptyLabel->setObjectName(_debtType + QStringLiteral("EmptyLabel"));
    _emptyLabel->setAlignment(Qt::AlignCenter);
    _errorLabel = new QLabel;
    _errorLabel->setAlignment(Qt::AlignCenter);
    _errorLabel->setWordWrap(true);
    // Pages are chosen by widget pointer and not by number, so the order of adding them is free.
    _views = new QStackedWidget;
    _views->addWidget(_table);
    _views->addWidget(_list);
    _views->addWidget(_emptyLabel);
    _views->addWidget(_errorLabel);

    _payButton = new QPushButton(Icons::icon(IconName::Wallet), tr("تسجيل سداد"));
    _payButton->setObjectName(_debtType + QStringLiteral("PayButton"));
    // Nothing is chosen yet; _updatePayButton opens it once a payable debt is.
    _payButton->setEnabled(false);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(_payButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    layout->setSpacing(ThemeData::Spacing::medium);
    QFrame* totalCard = card({totalRow}, Tone::Normal);
    layout->addWidget(totalCard);
    layout->addWidget(_views, 1);
    layout->addLayout(actions);

    // Must come after setRecordModel: a Qt view gets a new selection model with each model it is
    // given, and a connection made earlier would stay on the old one.
    connect(_table->tableView()->selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            &DebtListTab::_updatePayButton);
    connect(_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DebtListTab::_updatePayButton);
    // A model reset drops the current row without a currentRowChanged signal, so the button needs
    // this separate trigger or it would keep its state from the old rows.
    connect(_rows, &QAbstractItemModel::modelReset, this, &DebtListTab::_updatePayButton);
    // A clicked handler cannot wait for a coroutine, so the task is started detached, with a name
    // to tell it by.
    connect(_payButton, &QPushButton::clicked, this, [this] {
        startDetached(_payChosen(), QStringLiteral("DebtListTab::_payChosen"));
    });
    connect(_table, &DataTableView::recordActivated, this, [this](int row) {
        startDetached(_showDetails(row), QStringLiteral("DebtListTab::_showDetails"));
    });
    connect(_list, &MobileListView::recordActivated, this, [this](int row) {
        startDetached(_showDetails(row), QStringLiteral("DebtListTab::_showDetails"));
    });

    container.listen(
        debtsProvider(_debtType), this, [this](const auto& debts) { _showDebts(debts); }, true);
    // A failed or pending total hides the card; the list stays.
    container.listen(
        debtTotalsProvider,
        this,
        [this, totalCard, isReceivable](const AsyncValue<DebtTotals>& totals) {
            totalCard->setVisible(totals.hasData());
            if (const DebtTotals* value = totals.valueOrNull())
                _totalLabel->setText(DebtEntry::totalsText(isReceivable ? value->receivables : value->payables));
        },
        true);
}

std::optional<DebtWithContact> DebtListTab::selectedDebt() const
{
    // Each view has a current index of its own, and the one on screen counts.
    const QModelIndex current = _isCompact ? _list->currentIndex() : _table->tableView()->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    // The view's index belongs to the filter model. With a filter on, row 0 of the view may be row
    // 3 of the records, so it is mapped back before the lookup.
    const int sourceRow = _rows->mapToSource(current).row();
    if (sourceRow < 0 || sourceRow >= _debts->rowCount())
        return std::nullopt;
    return _debts->record(sourceRow);
}

void DebtListTab::setCompact(bool isCompact)
{
    _isCompact = isCompact;
    _showDebts(_container.read(debtsProvider(_debtType)));
}

void DebtListTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool isCompact = !ResponsiveContext::of(this).useDesktopLayout();
    // Resizes come in long runs while a window is dragged. Only crossing the layout limit switches
    // views, which spares showing all rows again at each step.
    if (isCompact != _isCompact)
        setCompact(isCompact);
}

void DebtListTab::_showDebts(const AsyncValue<QList<DebtWithContact>>& debts)
{
    // The chosen debt stays chosen when the rows come again after a write.
    const std::optional<DebtWithContact> chosen = selectedDebt();
    // Of the three handlers, the first takes loaded rows, the second the pending state and the
    // third a failure. Pending keeps the list or table with the rows it already has, so a reload
    // does not blank the tab.
    debts.when(
        [&](const QList<DebtWithContact>& rows) {
            // Replaces the rows and with them the current index, which is why the chosen debt was
            // copied out before this call.
            _debts->setRecords(rows);
            _views->setCurrentWidget(rows.isEmpty()   ? static_cast<QWidget*>(_emptyLabel)
                                         : _isCompact ? static_cast<QWidget*>(_list)
                                                      : static_cast<QWidget*>(_table));
        },
        [&] { _views->setCurrentWidget(_isCompact ? static_cast<QWidget*>(_list) : _table); },
        [&](const QString& error) {
            _errorLabel->setText(QStringLiteral("Error: ") + error);
            _views->setCurrentWidget(_errorLabel);
        });
    if (chosen) {
        // Looked up by id, since a write may move a debt: one chosen at row 2 can come back at row
        // 0. If its id is gone, nothing is chosen again.
        for (int row = 0; row < _debts->rowCount(); ++row) {
            if (_debts->record(row).debt.id != chosen->debt.id)
                continue;
            const QModelIndex index = _rows->mapFromSource(_debts->index(row, 0));
            // Both views are set, so the choice is also there in the view that is hidden now.
            _table->tableView()->setCurrentIndex(index);
            _list->setCurrentIndex(index);
        }
    }
    // The same row may hold a debt that has since been paid off, which no change of the current
    // row would report.
    _updatePayButton();
}

void DebtListTab::_updatePayButton()
{
    const std::optional<DebtWithContact> chosen = selectedDebt();
    _payButton->setEnabled(chosen && DebtEntry::isPayable(chosen->debt));
}

QCoro::Task<> DebtListTab::_payChosen()
{
    // Checked again here because the task reads the choice for itself and does not rely on the
    // button's state.
    const std::optional<DebtWithContact> chosen = selectedDebt();
    if (!chosen || !DebtEntry::isPayable(chosen->debt))
        co_return;
    ProviderContainer& container = _container;
    QWidget* parent = this;
    // A copy kept in the coroutine's frame: the rows may be replaced while the dialog is open, and
    // a reference into the model would then dangle.
    DebtWithContact debt = *chosen;
    co_await DebtDialogs::recordPayment(container, parent, debt);
}

QCoro::Task<> DebtListTab::_showDetails(int sourceRow)
{
    // Guards the lookup below against a row outside the records now held.
    if (sourceRow < 0 || sourceRow >= _debts->rowCount())
        co_return;
    QWidget* parent = this;
    DebtWithContact debt = _debts->record(sourceRow);
    co_await DebtDialogs::showDetails(parent, debt);
}

} // namespace ledrovo
