#pragma once

#include <QAbstractTableModel>
#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

namespace ledrovo
{

// The paging half of RecordTableModel, independent of the record type: asks for the next page when a view
// scrolls near the end (canFetchMore/fetchMore), one page at a time, drops a page that arrives after the
// rows were replaced, and reports loading and failures. Lives on the UI thread; the pages themselves are read
// on the database worker by the loader the screen hands in.
class RecordTableModelBase : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        // The column's raw value (number, text, moment): what sorting, filtering and totals use.
        ValueRole = Qt::UserRole + 1,
        // The ColumnKind of the cell's column, as an int (also answered by headerData).
        KindRole,
        // headerData only: whether the totals footer sums the column.
        TotalledRole,
        // headerData only: the column's share of the table's width.
        WidthShareRole,
        // The record's key (setRecordKey), in every column; nothing without a key. How a record is found again in
        // another view of it (a grouped tree keyed alike).
        KeyRole,
    };

    static constexpr int defaultPageSize = 200;

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    bool isLoading() const { return _isLoading; }
    bool hasLoadedAll() const { return _hasLoadedAll; }
    // The user's sentence for the last failed page (FailureWording); empty after a page arrives or the rows are
    // replaced.
    QString errorText() const { return _errorText; }
    int pageSize() const { return _pageSize; }
    void setPageSize(int rows);

    // Drops every row and reads again from the first page (a new query: another search or filter), asked for at once.
    void reload();
    // Reads the rows read so far again (at least a page) and, with a record key, merges them by key without a
    // reset: what a screen calls after a write to the tables its loader reads. A page still on its way is dropped.
    void refresh();
    // Goes on reading pages until the loader has no more (before a filter on the rows, which must see every row).
    void fetchAll();

    // Whether the rows come from a loader, a page at a time.
    bool isPaged() const { return hasLoader(); }
    // A paged model is ordered where it is read: the columns whose order the loader's query can take (the feed's
    // list of sort keys; the others cannot be sorted), and the column asked for last (-1: the loader's own order).
    void setReadSortColumns(const QSet<int>& columns) { _readSortColumns = columns; }
    bool canReadSorted(int column) const { return column < 0 || _readSortColumns.contains(column); }
    int readSortColumn() const { return _readSortColumn; }
    Qt::SortOrder readSortOrder() const { return _readSortOrder; }
    // Asks for the rows in the order of `column`: the feed reads them again from the first page.
    void readSorted(int column, Qt::SortOrder order);

signals:
    void loadingChanged(bool isLoading);
    void loadFailed(const QString& message);
    // The loader answered a short page: every row is here.
    void loadedAll();
    // A page, a refresh or setRecords has settled the rows (also when nothing changed).
    void recordsChanged();
    // The user asked for the rows of a paged model in another order (readSorted).
    void readSortRequested();

protected:
    explicit RecordTableModelBase(QObject* parent);

    virtual int recordCount() const = 0;
    virtual bool hasLoader() const = 0;
    virtual bool hasRecordKey() const = 0;
    virtual void clearRecords() = 0;
    // Reads rows offset..offset+count-1 and appends them unless `generation` is no longer current; answers the
    // number of rows the loader gave, or -1 when the page was dropped.
    virtual QCoro::Task<int> loadPage(qint64 offset, int count, quint64 generation) = 0;
    // Reads rows 0..count-1 again and merges them by key unless `generation` is no longer current; answers the
    // number of rows the loader gave, or -1 when they were dropped.
    virtual QCoro::Task<int> rereadRows(int count, quint64 generation) = 0;

    quint64 generation() const { return _generation; }
    // Forgets pages still on their way and every loading state; the caller resets the rows.
    void startOver(bool hasLoadedAll);

private:
    void _readFirstPage();
    QCoro::Task<> _fetchPages(quint64 generation);
    QCoro::Task<> _reread(quint64 generation, int count);
    // Settles a read that ended: `received` of `asked` rows.
    void _settle(int received, int asked);
    void _fail(const std::exception_ptr& error);
    void _setLoading(bool isLoading);

    quint64 _generation = 0;
    int _pageSize = defaultPageSize;
    bool _isLoading = false;
    bool _hasLoadedAll = true;
    bool _wantsAll = false;
    QString _errorText;
    QSet<int> _readSortColumns;
    int _readSortColumn = -1;
    Qt::SortOrder _readSortOrder = Qt::AscendingOrder;
};

} // namespace ledrovo
