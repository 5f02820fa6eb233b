/*
 * Routes sorting to one of two places: a paged source is told to read again in the new order,
 * while the proxy sorts other sources itself. The shownSort methods ask whichever side did the
 * work.
 */
#include "kit/RecordFilterProxyModel.h"

#include "kit/RecordTableModelBase.h"

namespace ledrovo
{

RecordFilterProxyModel::RecordFilterProxyModel(RecordTableModelBase* source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , _source(source)
{
    setSourceModel(source);
    setSortRole(RecordTableModelBase::ValueRole);
    setFilterRole(Qt::DisplayRole);
    setFilterKeyColumn(-1);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

int RecordFilterProxyModel::sourceRow(const QModelIndex& index) const
{
    return index.isValid() ? mapToSource(index).row() : -1;
}

void RecordFilterProxyModel::setFilterText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Comparing trimmed texts means that typing a space after "ali" does not filter again.
    if (trimmed == _filterText)
        return;
    _filterText = trimmed;
    // The pages not read yet must be in before filtering, or their matches would be missing;
    // clearing the filter needs no reading.
    if (!trimmed.isEmpty())
        _source->fetchAll();
    setFilterFixedString(trimmed);
}

void RecordFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    if (_source->isPaged()) {
        _source->readSorted(column, order);
        // Column -1 turns the proxy's own sorting off, so the rows keep the order the source read
        // them in.
        QSortFilterProxyModel::sort(-1);
        return;
    }
    QSortFilterProxyModel::sort(column, order);
}

int RecordFilterProxyModel::shownSortColumn() const
{
    return _source->isPaged() ? _source->readSortColumn() : sortColumn();
}

Qt::SortOrder RecordFilterProxyModel::shownSortOrder() const
{
    return _source->isPaged() ? _source->readSortOrder() : sortOrder();
}

} // namespace ledrovo
