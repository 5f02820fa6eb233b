#pragma once

#include "kit/RecordTableModel.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>
#include <utility>

namespace ledrovo
{

// The run counter of ListFeed, apart from its record type. Lives on the UI thread.
class ListFeedBase : public QObject
{
    Q_OBJECT

public:
    // Runs `start` once the first rows of the first query have settled (arrived or failed), at once when they
    // have already: what a screen reads beside its rows (badges, cards, the choices of its filters) queues on the
    // database worker behind the first page, never before it.
    void afterFirstRows(std::function<void()> start)
    {
        if (_hasFirstRows) {
            start();
            return;
        }
        _afterFirstRows.append(std::move(start));
    }

protected:
    explicit ListFeedBase(QObject* parent)
        : QObject(parent)
    {
    }

    void firstRowsSettled()
    {
        if (_hasFirstRows)
            return;
        _hasFirstRows = true;
        const QList<std::function<void()>> waiting = std::exchange(_afterFirstRows, {});
        for (const std::function<void()>& start : waiting)
            start();
    }

    // A new read of the figures; an answer to an older one is dropped.
    quint64 startFiguresRun() { return ++_figuresRun; }
    bool isCurrentFiguresRun(quint64 run) const { return run == _figuresRun; }

private:
    quint64 _figuresRun = 0;
    bool _hasFirstRows = false;
    QList<std::function<void()>> _afterFirstRows;
};

// Feeds a list screen from a paged reader on the database worker: the first page of the current query, then one
// page each time a view scrolls near the end (the model's fetchMore), and the figures of the list (counts, totals,
// chips) from their own grouped read, never added up from the rows loaded. The figures are read once the rows being
// read have settled, so that they never hold the first rows back on the database worker. A new query (another search
// text or filter) starts the rows over, and the answers still on their way for the older query are ignored; refresh()
// (after a write to the book) reads the rows loaded so far again and merges them by id, so the views keep their
// current row, selection and scroll position, and reads the figures again. A click on a column's header reads the
// rows again from the first page in the order of the sort key given for the column (setSortColumns); the key is
// one of the reader's own values, so nothing the user does reaches the query's text, and the order holds through
// a new search or filter.
//
//     auto* feed = new ListFeed<Contact, ContactListQuery, ContactStats>(
//         model,
//         [reader](ContactListQuery query, qint64 offset, int count) { return reader->page(query, offset, count); },
//         [reader](ContactListQuery query) { return reader->counts(query); },
//         [this](const AsyncValue<ContactStats>& counts) { showCounts(counts); },
//         this);
//     feed->setSortColumns(QMap<ContactColumn, ContactSortKey> {{ContactColumn::Code, ContactSortKey::Code},
//                                                                {ContactColumn::Name, ContactSortKey::Name}});
//     feed->setQuery(query);                            // the first page and the figures
//     onBookChanged(container, this, ContactListReader::tables(), [feed] { feed->refresh(); });
template <typename T, typename Query, typename Figures>
class ListFeed : public ListFeedBase
{
public:
    using PageReader = std::function<QCoro::Task<QList<T>>(Query query, qint64 offset, int count)>;
    using FiguresReader = std::function<QCoro::Task<Figures>(Query query)>;
    using FiguresShown = std::function<void(const AsyncValue<Figures>&)>;

    // The model needs a record key. Without a figures reader the feed reads rows only.
    ListFeed(RecordTableModel<T>* model,
             PageReader pages,
             FiguresReader figures,
             FiguresShown showFigures,
             QObject* parent = nullptr)
        : ListFeedBase(parent)
        , _model(model)
        , _pages(std::move(pages))
        , _figures(std::move(figures))
        , _showFigures(std::move(showFigures))
    {
        QObject::connect(_model, &RecordTableModelBase::recordsChanged, this, &ListFeed::_rowsSettled);
        QObject::connect(_model, &RecordTableModelBase::loadFailed, this, &ListFeed::_rowsSettled);
    }

    // The query the rows are read with: the screen's, in the order the user chose.
    const Query& query() const { return _query; }

    // Reads the rows and figures of `query` from the first page, unless it is the query shown already.
    void setQuery(Query query)
    {
        _asked = std::move(query);
        Query sorted = _sorted(_asked);
        if (_hasQuery && sorted == _query)
            return;
        _query = std::move(sorted);
        _hasQuery = true;
        _readRows();
        _readFigures();
    }

    // The model's columns the reader can order by, each with its key; the rows of the other columns keep their
    // order. The query needs `sortKey` and `descending`; the screen's own order is the one its query gives.
    template <typename Key>
    requires requires(Query query, Key key)
    {
        query.sortKey = key;
        query.descending = true;
    }
    void setSortColumns(QMap<int, Key> keys)
    {
        _model->setReadSortColumns(QSet<int>(keys.keyBegin(), keys.keyEnd()));
        _sortBy = [keys = std::move(keys)](Query& query, int column, Qt::SortOrder order) {
            if (!keys.contains(column))
                return;
            query.sortKey = keys.value(column);
            query.descending = order == Qt::DescendingOrder;
        };
        QObject::connect(_model, &RecordTableModelBase::readSortRequested, this, [this] {
            if (!_hasQuery)
                return;
            Query sorted = _sorted(_asked);
            if (sorted == _query)
                return;
            _query = std::move(sorted);
            _readRows(); // the figures do not depend on the order
        });
    }

    // The same, by the list's column enum.
    template <typename Column, typename Key>
    requires std::is_enum_v<Column>
    void setSortColumns(const QMap<Column, Key>& keys)
    {
        QMap<int, Key> positions;
        for (auto [column, key] : keys.asKeyValueRange())
            positions.insert(columnIndex(column), key);
        setSortColumns(std::move(positions));
    }

    // The book changed: the loaded rows are merged by id and the figures read again.
    void refresh()
    {
        if (!_hasQuery)
            return;
        _model->refresh();
        _readFigures();
    }

private:
    // A page arrived or failed: what waited for the rows is read now.
    void _rowsSettled()
    {
        if (_model->isLoading() || !_hasQuery)
            return;
        firstRowsSettled();
        if (_figuresWaiting) {
            _figuresWaiting = false;
            _readFigures();
        }
    }

    Query _sorted(Query query) const
    {
        if (_sortBy)
            _sortBy(query, _model->readSortColumn(), _model->readSortOrder());
        return query;
    }

    void _readRows()
    {
        _model->setLoader(
            [pages = _pages, query = _query](qint64 offset, int count) { return pages(query, offset, count); });
    }

    void _readFigures()
    {
        if (!_figures)
            return;
        const quint64 run = startFiguresRun();
        if (_model->isLoading()) {
            // Read when the rows have settled; an answer to an earlier read is dropped meanwhile.
            _figuresWaiting = true;
            return;
        }
        startDetached(_figuresOf(_query, run), QStringLiteral("Reading the figures of a list"));
    }

    QCoro::Task<> _figuresOf(Query query, quint64 run)
    {
        QPointer<ListFeedBase> self(this);
        const FiguresReader figures = _figures;
        AsyncValue<Figures> answer = AsyncValue<Figures>::loading();
        try {
            QCoro::Task<Figures> reading = figures(std::move(query));
            answer = AsyncValue<Figures>::data(co_await reading);
        } catch (...) {
            answer = AsyncValue<Figures>::error(std::current_exception());
        }
        if (self && isCurrentFiguresRun(run))
            _showFigures(answer);
    }

    RecordTableModel<T>* _model;
    PageReader _pages;
    FiguresReader _figures;
    FiguresShown _showFigures;
    std::function<void(Query&, int column, Qt::SortOrder)> _sortBy;
    Query _asked {};
    Query _query {};
    bool _hasQuery = false;
    bool _figuresWaiting = false;
};

} // namespace ledrovo
