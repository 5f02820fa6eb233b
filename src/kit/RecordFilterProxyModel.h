#pragma once

#include <QSortFilterProxyModel>

namespace ledrovo
{

class RecordTableModelBase;

// The sorting and filtering state of a list screen, shared by its desktop table and its mobile list so that a
// change of width keeps both. Sorts by each column's raw value (amounts as numbers, dates as moments) and
// filters on the text the cells show, in every column, ignoring case. A paged model is sorted where it is read:
// a sort asks its feed to read the rows again in the column's order, first page first, and a column the reader
// cannot order by is not sorted (a sort of the rows read so far would be wrong, and reading every page to sort
// them would take as long as the whole table). A filter reads a paged model to its end first.
class RecordFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit RecordFilterProxyModel(RecordTableModelBase* source, QObject* parent = nullptr);

    RecordTableModelBase* recordModel() const { return _source; }
    // The record behind a row of this model, as a row of the source model; -1 for an invalid index.
    int sourceRow(const QModelIndex& index) const;

    QString filterText() const { return _filterText; }
    // Shows the rows where some cell's text contains `text`; all rows for an empty text.
    void setFilterText(const QString& text);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The column the rows are in the order of (-1: the loader's), wherever they were sorted.
    int shownSortColumn() const;
    Qt::SortOrder shownSortOrder() const;

private:
    RecordTableModelBase* _source;
    QString _filterText;
};

} // namespace ledrovo
