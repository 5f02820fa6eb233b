#pragma once

#include "core/widgets/ColumnDescriptor.h"
#include "core/widgets/RecordTableModelBase.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

namespace ledrovo
{

// A table model over records of one type, its columns given by descriptors. The records come either all at
// once (setRecords, from a watched query or a provider) or in pages from a loader, a function that reads
// `count` records from `offset` on the database worker; the model asks for the next page only when a view
// scrolls near the end, and builds a cell's text only when the cell is drawn.
//
//     auto* model = new RecordTableModel<Contact>(columns, this);
//     model->setLoader([repository](qint64 offset, int count) {
//         return repository->getContactsPage(tenantId, offset, count);
//     });
template <typename T>
class RecordTableModel : public RecordTableModelBase
{
public:
    using Column = ColumnDescriptor<T>;
    using PageLoader = std::function<QCoro::Task<QList<T>>(qint64 offset, int count)>;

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

    // Shows exactly these records; a loader set before is dropped, and a page still on its way is ignored.
    void setRecords(QList<T> records)
    {
        beginResetModel();
        _loader = nullptr;
        _records = std::move(records);
        startOver(true);
        endResetModel();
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
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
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
    void clearRecords() override { _records.clear(); }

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
    QList<Column> _columns;
    PageLoader _loader;
    QList<T> _records;
};

} // namespace ledrovo
