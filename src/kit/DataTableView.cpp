#include "kit/DataTableView.h"

#include "kit/ColumnDescriptor.h"
#include "kit/MoneyDelegate.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModelBase.h"
#include "kit/TextCellDelegate.h"
#include "kit/TotalsFooter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace ledrovo
{

DataTableView::DataTableView(QWidget* parent)
    : QWidget(parent)
    , _table(new QTableView(this))
    , _moneyDelegate(new MoneyDelegate(this))
{
    _table->setObjectName(QStringLiteral("recordTableView"));
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setAlternatingRowColors(true);
    _table->setWordWrap(false);
    _table->setShowGrid(false);
    _table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->verticalHeader()->hide();
    // Text and date cells; amount cells take the money delegate by column.
    _table->setItemDelegate(new TextCellDelegate(_table));
    // Every row has the same height, so the view never asks a row for its size.
    _table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 16);
    _table->horizontalHeader()->setSortIndicatorClearable(true);
    _table->horizontalHeader()->setStretchLastSection(true);
    _table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    _table->installEventFilter(this);
    _table->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_table, 1);

    // After the view has asked the model to sort (queued behind it): a paged list takes only the orders its reader
    // knows, and the arrow goes back to the order the rows are in when the column was not one of them.
    connect(
        _table->horizontalHeader(),
        &QHeaderView::sortIndicatorChanged,
        this,
        [this] {
            QHeaderView* header = _table->horizontalHeader();
            if (!_model || header->sortIndicatorSection() == _model->shownSortColumn())
                return;
            const QSignalBlocker quiet(header);
            header->setSortIndicator(_model->shownSortColumn(), _model->shownSortOrder());
        },
        Qt::QueuedConnection);
    connect(_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (_model && index.isValid())
            emit recordActivated(_model->sourceRow(index));
    });
}

void DataTableView::setRecordModel(RecordFilterProxyModel* model)
{
    if (_model)
        disconnect(_model, nullptr, this, nullptr);
    _model = model;
    _table->setSortingEnabled(false);
    _table->setModel(model);
    if (_footer)
        _footer->setSourceModel(model);
    if (model) {
        // Start in the loader's order (the proxy's, when it was sorted before); sorting is the user's choice.
        _table->horizontalHeader()->setSortIndicator(model->sortColumn(), model->sortOrder());
        _table->setSortingEnabled(true);
        connect(model, &QAbstractItemModel::modelReset, this, &DataTableView::_configureColumns);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &DataTableView::_configureColumns);
    }
    _configureColumns();
}

bool DataTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && _model
            && _table->currentIndex().isValid()) {
            emit recordActivated(_model->sourceRow(_table->currentIndex()));
            return true;
        }
    }
    if (watched == _table->viewport() && event->type() == QEvent::Resize)
        _shareWidth();
    if (watched == _table->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        _alignFooter();
    return QWidget::eventFilter(watched, event);
}

void DataTableView::_configureColumns()
{
    const int columns = _model ? _model->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        const auto kind = static_cast<ColumnKind>(
            _model->headerData(column, Qt::Horizontal, RecordTableModelBase::KindRole).toInt());
        _table->setItemDelegateForColumn(column, kind == ColumnKind::Money ? _moneyDelegate : nullptr);
        if (!_footer && _model->headerData(column, Qt::Horizontal, RecordTableModelBase::TotalledRole).toBool())
            _makeFooter();
    }
    if (_footer)
        _footer->setVisible(_footer->hasTotals());
    _shareWidth();
    _alignFooter();
}

// The footer is a scroll area of its own, styled with the table: a table without totals goes without it.
void DataTableView::_makeFooter()
{
    _footer = new TotalsFooter(this);
    _footer->hide();
    layout()->addWidget(_footer);
    connect(_table->horizontalHeader(), &QHeaderView::sectionResized, _footer, [this](int section, int, int size) {
        _footer->resizeSection(section, size);
    });
    connect(_table->horizontalScrollBar(), &QScrollBar::valueChanged, _footer, [this] {
        _footer->setOffset(_table->horizontalHeader()->offset());
    });
    _footer->setSourceModel(_model);
}

void DataTableView::_shareWidth()
{
    const int columns = _model ? _model->columnCount() : 0;
    // Only the columns shown share the width: a hidden one (read by the narrow list alone) would leave its share to
    // the last column shown, and the others would cut their texts short beside it.
    QList<int> shares;
    int totalShare = 0;
    int lastShown = -1;
    for (int column = 0; column < columns; ++column) {
        const bool isShown = !_table->isColumnHidden(column);
        const int share = _model->headerData(column, Qt::Horizontal, RecordTableModelBase::WidthShareRole).toInt();
        shares << (isShown ? qMax(1, share) : 0);
        totalShare += shares.last();
        if (isShown)
            lastShown = column;
    }
    const int width = _table->viewport()->width();
    int given = 0;
    for (int column = 0; column <= lastShown; ++column) {
        if (shares.at(column) == 0)
            continue;
        const int size = column == lastShown ? width - given : width * shares.at(column) / totalShare;
        _table->horizontalHeader()->resizeSection(column, size);
        if (_footer)
            _footer->resizeSection(column, size);
        given += size;
    }
}

void DataTableView::_alignFooter()
{
    // The footer's sections start where the table's viewport starts, whichever side the scroll bar is on.
    if (!_footer)
        return;
    const QRect area = _table->viewport()->geometry();
    const QPoint origin = _table->mapTo(this, area.topLeft());
    _footer->setEdgeMargins(origin.x(), width() - origin.x() - area.width());
    _footer->setOffset(_table->horizontalHeader()->offset());
}

} // namespace ledrovo
