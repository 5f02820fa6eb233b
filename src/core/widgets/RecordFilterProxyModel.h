#pragma once

#include <QSortFilterProxyModel>

namespace ledrovo
{

class RecordTableModelBase;

// The sorting and filtering state of a list screen, shared by its desktop table and its mobile list so that a
// change of width keeps both. Sorts by each column's raw value (amounts as numbers, dates as moments) and
// filters on the text the cells show, in every column, ignoring case. A paged model is read to its end first:
// a sort or a filter over the rows read so far would hide rows that are not there yet.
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

private:
    RecordTableModelBase* _source;
    QString _filterText;
};

} // namespace ledrovo
