/*
 * Shows column sums as the header texts of a model that has no rows, which a header view then
 * draws. Changes in the source model reach the sums by two paths: inserted top-level rows are
 * added to the running sums at once, while other changes start a zero-interval timer that sums
 * everything afresh. The flags, the sums and the label column are rebuilt together on a full sum,
 * so their sizes match the columns the view was last told of.
 */
#include "kit/TotalsFooter.h"

#include "kit/RecordTableModelBase.h"
#include "platform/text/Formatters.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QTimer>

namespace ledrovo
{

// No rows, one column per source column; its header texts are the sums (and the label in the first column
// that has no sum).
class TotalsModel : public QAbstractTableModel
{
public:
    explicit TotalsModel(QObject* parent)
        : QAbstractTableModel(parent)
    {
        // Single-shot with no delay: restarting a running timer leaves one timeout, so a removal
        // and ten data changes in the same turn cost one full sum.
        _resum.setSingleShot(true);
        _resum.setInterval(0);
        QObject::connect(&_resum, &QTimer::timeout, this, [this] { sumAll(); });
    }

    void setSource(QAbstractItemModel* source)
    {
        // Without this the former source would go on triggering sums of the new one.
        if (_source)
            QObject::disconnect(_source, nullptr, this, nullptr);
        _source = source;
        if (source) {
            const auto later = [this] { _resum.start(); };
            QObject::connect(source,
                             &QAbstractItemModel::rowsInserted,
                             this,
                             [this](const QModelIndex& parent, int first, int last) {
                                 // Child rows are not part of the table. While a full sum is
                                 // pending, new rows are skipped too, because it starts from zero
                                 // and will read them anyway.
                                 if (!parent.isValid() && !_resum.isActive())
                                     addRows(first, last);
                             });
            QObject::connect(source, &QAbstractItemModel::rowsRemoved, this, later);
            QObject::connect(source, &QAbstractItemModel::modelReset, this, later);
            QObject::connect(source, &QAbstractItemModel::layoutChanged, this, later);
            QObject::connect(source, &QAbstractItemModel::dataChanged, this, later);
            QObject::connect(source, &QAbstractItemModel::headerDataChanged, this, later);
            QObject::connect(source, &QAbstractItemModel::columnsInserted, this, later);
            QObject::connect(source, &QAbstractItemModel::columnsRemoved, this, later);
        }
        // Sums at once rather than through the timer, so totals can be read as soon as the source
        // is set.
        sumAll();
    }

    bool hasTotals() const { return _totalled.contains(true); }

    QString totalText(int column) const
    {
        if (column < 0 || column >= _totalled.size() || !_totalled.at(column))
            return {};
        return Formatters::grouped(_sums.at(column));
    }

    int rowCount(const QModelIndex&) const override { return 0; }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(_totalled.size());
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= _totalled.size())
            return {};
        // The alignment is taken from the source's own header so that each sum sits like the
        // column above it. The source is a guarded pointer and may have become null since the last
        // sum.
        if (role == Qt::TextAlignmentRole)
            return _source ? _source->headerData(section, Qt::Horizontal, role) : QVariant();
        if (role != Qt::DisplayRole)
            return {};
        if (_totalled.at(section))
            return totalText(section);
        return section == _labelColumn ? QCoreApplication::translate("ledrovo::TotalsFooter", "الإجمالي") : QString();
    }

private:
    // Rebuilds the flags first and the sums after them, since addRows reads the flags to know
    // which columns to add. A null source leaves no columns and so no totals.
    void sumAll()
    {
        // A sum requested earlier is covered by this one.
        _resum.stop();
        beginResetModel();
        const int columns = _source ? _source->columnCount() : 0;
        _totalled.fill(false, columns);
        _sums.fill(0.0, columns);
        _labelColumn = -1;
        for (int column = 0; column < columns; ++column) {
            _totalled[column]
                = _source->headerData(column, Qt::Horizontal, RecordTableModelBase::TotalledRole).toBool();
            // The first column without a sum carries the label: flags false, true, false give
            // column 0, and true, false, true give column 1. When every column is totalled it
            // stays -1 and no label is shown.
            if (!_totalled.at(column) && _labelColumn < 0)
                _labelColumn = column;
        }
        endResetModel();
        // Rows are added after the reset has ended, because addRows emits headerDataChanged, which
        // must refer to sections the view already knows.
        if (_source && hasTotals() && _source->rowCount() > 0)
            addRows(0, _source->rowCount() - 1);
    }

    // Adds the rows first to last, both included, to the sums so far: a sum of 100 and new rows of
    // 20 and 5 give 125. A value that does not convert to a number counts as 0.
    void addRows(int first, int last)
    {
        if (!hasTotals())
            return;
        for (int column = 0; column < _totalled.size(); ++column) {
            if (!_totalled.at(column))
                continue;
            double sum = _sums.at(column);
            for (int row = first; row <= last; ++row)
                sum += _source->index(row, column).data(RecordTableModelBase::ValueRole).toDouble();
            _sums[column] = sum;
        }
        // One signal covers all sections, once the sums are complete.
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(_totalled.size()) - 1);
    }

    QPointer<QAbstractItemModel> _source;
    QList<bool> _totalled;
    QList<double> _sums;
    int _labelColumn = -1;
    QTimer _resum;
};

TotalsFooter::TotalsFooter(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , _totals(new TotalsModel(this))
{
    setObjectName(QStringLiteral("totalsFooter"));
    setSectionsClickable(false);
    setHighlightSections(false);
    // The user cannot drag these sections; their widths have to be set from code.
    setSectionResizeMode(QHeaderView::Fixed);
    setModel(_totals);
}

TotalsFooter::~TotalsFooter() = default;

void TotalsFooter::setSourceModel(QAbstractItemModel* model)
{
    _totals->setSource(model);
}

bool TotalsFooter::hasTotals() const
{
    return _totals->hasTotals();
}

QString TotalsFooter::totalText(int column) const
{
    return _totals->totalText(column);
}

void TotalsFooter::setEdgeMargins(int left, int right)
{
    setViewportMargins(left, 0, right, 0);
}

} // namespace ledrovo
