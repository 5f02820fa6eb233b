#pragma once

#include "kit/ColumnDescriptor.h"
#include "kit/RecordTableModelBase.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <concepts>
#include <functional>
#include <utility>

namespace ledrovo
{

// A table model over records of one type, its columns given by descriptors. The records come either all at
// once (setRecords, from a watched query or a provider) or in pages from a loader, a function that reads
// `count` records from `offset` on the database worker; the model asks for the next page only when a view
// scrolls near the end, and builds a cell's text only when the cell is drawn.
//
// With a record key (the id), a change of the data never resets the model: setRecords and refresh() update the
// rows in place (rows removed, inserted or moved, dataChanged for a changed record), so a view keeps its current
// row, its selection and its scroll position through a write.
//
//     auto* model = new RecordTableModel<Contact>(columns, this);
//     model->setRecordKey([](const Contact& contact) { return contact.id; });
//     model->setLoader([repository](qint64 offset, int count) {
//         return repository->getContactsPage(tenantId, offset, count);
//     });
//     ...   model->refresh();   // after a write: the rows read so far are read again and merged by id
template <typename T>
class RecordTableModel : public RecordTableModelBase
{
public:
    using Column = ColumnDescriptor<T>;
    using PageLoader = std::function<QCoro::Task<QList<T>>(qint64 offset, int count)>;
    using RecordKey = std::function<QString(const T&)>;

    explicit RecordTableModel(QList<Column> columns, QObject* parent = nullptr)
        : RecordTableModelBase(parent)
        , _columns(std::move(columns))
    {
    }

    // Reads the rows through `loader` from now on, starting with the first page.
    void setLoader(PageLoader loader)
    {
        _loader = std::move(loader);
        reload();
    }

    // Identifies a record across reads; set it before the first rows.
    void setRecordKey(RecordKey key) { _key = std::move(key); }

    // Shows exactly these records; a loader set before is dropped, and a page still on its way is ignored. With a
    // record key the rows are merged by key, without a reset.
    void setRecords(QList<T> records)
    {
        if (_key) {
            _loader = nullptr;
            startOver(true);
            _merge(std::move(records));
            emit recordsChanged();
            return;
        }
        beginResetModel();
        _loader = nullptr;
        _records = std::move(records);
        startOver(true);
        endResetModel();
        emit recordsChanged();
    }

    // The row of the record with this key; -1 when it is not among the rows read.
    int rowOfKey(const QString& key) const
    {
        if (!_key)
            return -1;
        for (int row = 0; row < _records.size(); ++row) {
            if (_key(_records.at(row)) == key)
                return row;
        }
        return -1;
    }

    const QList<T>& records() const { return _records; }
    const T& record(int row) const { return _records.at(row); }
    const QList<Column>& columns() const { return _columns; }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(_columns.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Column& column = _columns.at(index.column());
        const T& item = _records.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return column.textOf(column.value(item));
        case ValueRole:
            return column.value(item);
        case KindRole:
            return static_cast<int>(column.kind);
        case KeyRole:
            return _key ? QVariant(_key(item)) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment);
        default:
            return column.otherRole ? column.otherRole(item, role) : QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= _columns.size())
            return {};
        const Column& column = _columns.at(section);
        switch (role) {
        case Qt::DisplayRole:
            return column.header;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment);
        case KindRole:
            return static_cast<int>(column.kind);
        case TotalledRole:
            return column.isTotalled;
        case WidthShareRole:
            return column.widthShare;
        default:
            return {};
        }
    }

protected:
    int recordCount() const override { return static_cast<int>(_records.size()); }
    bool hasLoader() const override { return static_cast<bool>(_loader); }
    bool hasRecordKey() const override { return static_cast<bool>(_key); }
    void clearRecords() override { _records.clear(); }

    QCoro::Task<int> rereadRows(int count, quint64 pageGeneration) override
    {
        QPointer<RecordTableModelBase> self(this);
        const PageLoader loader = _loader;
        QList<T> rows = co_await loader(0, count);
        if (!self || pageGeneration != generation())
            co_return -1;
        const int received = static_cast<int>(rows.size());
        _merge(std::move(rows));
        co_return received;
    }

    QCoro::Task<int> loadPage(qint64 offset, int count, quint64 pageGeneration) override
    {
        QPointer<RecordTableModelBase> self(this);
        const PageLoader loader = _loader; // the screen may set another loader while this page is read
        QList<T> page = co_await loader(offset, count);
        if (!self || pageGeneration != generation())
            co_return -1;
        const int received = static_cast<int>(page.size());
        if (received > 0) {
            const int first = static_cast<int>(_records.size());
            beginInsertRows({}, first, first + received - 1);
            _records.append(std::move(page));
            endInsertRows();
        }
        co_return received;
    }

private:
    static bool _isSame(const T& first, const T& second)
    {
        if constexpr (std::equality_comparable<T>)
            return first == second;
        else
            return false;
    }

    // Turns the rows into `fresh` by removals, moves, inserts and dataChanged, keyed by _key, so that persistent
    // indexes (a view's current row and selection) follow their records.
    void _merge(QList<T> fresh)
    {
        QSet<QString> freshKeys;
        freshKeys.reserve(fresh.size());
        for (const T& record : fresh)
            freshKeys.insert(_key(record));
        for (int row = static_cast<int>(_records.size()) - 1; row >= 0; --row) {
            if (freshKeys.contains(_key(_records.at(row))))
                continue;
            const int last = row;
            while (row > 0 && !freshKeys.contains(_key(_records.at(row - 1))))
                --row;
            beginRemoveRows({}, row, last);
            _records.remove(row, last - row + 1);
            endRemoveRows();
        }
        QSet<QString> keptKeys;
        keptKeys.reserve(_records.size());
        for (const T& record : std::as_const(_records))
            keptKeys.insert(_key(record));
        const int lastColumn = static_cast<int>(_columns.size()) - 1;
        int row = 0;
        while (row < fresh.size()) {
            const QString key = _key(fresh.at(row));
            if (row < _records.size() && _key(_records.at(row)) == key) {
                if (!_isSame(_records.at(row), fresh.at(row))) {
                    _records[row] = fresh.at(row);
                    emit dataChanged(index(row, 0), index(row, lastColumn));
                }
                ++row;
                continue;
            }
            int from = row + 1;
            if (keptKeys.contains(key)) {
                while (from < _records.size() && _key(_records.at(from)) != key)
                    ++from;
            } else {
                from = static_cast<int>(_records.size());
            }
            if (from < _records.size()) {
                beginMoveRows({}, from, from, {}, row);
                _records.move(from, row);
                endMoveRows();
                continue; // compared on the next turn
            }
            // A run of new records goes in at once.
            int end = row + 1;
            while (end < fresh.size() && !keptKeys.contains(_key(fresh.at(end))))
                ++end;
            beginInsertRows({}, row, end - 1);
            for (int at = row; at < end; ++at)
                _records.insert(at, fresh.at(at));
            endInsertRows();
            row = end;
        }
        // Only when keys repeat can rows be left over.
        if (_records.size() > fresh.size()) {
            beginRemoveRows({}, static_cast<int>(fresh.size()), static_cast<int>(_records.size()) - 1);
            _records.resize(fresh.size());
            endRemoveRows();
        }
    }

    QList<Column> _columns;
    PageLoader _loader;
    RecordKey _key;
    QList<T> _records;
};

} // namespace ledrovo
