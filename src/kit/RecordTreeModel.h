#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QSet>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace ledrovo
{

// A two-level tree for a tree view: groups, each with its records under it (the chart of accounts: each account
// type with its accounts). The whole tree is handed in again after every change (setTree) and merged by key as
// RecordTableModel merges its rows: groups and records removed, inserted or moved, dataChanged for a changed one,
// never a reset. So a view keeps its current item, its selection and which groups are open through a refresh.
//
//     auto* tree = new RecordTreeModel<AccountGroup, AccountLine>(2, groupKey, lineKey, groupData, lineData, this);
//     tree->setTree({{assets, {cash, bank}}, {expenses, {rent}}});
template <typename Group, typename Record>
class RecordTreeModel : public QAbstractItemModel
{
public:
    struct Branch
    {
        Group group;
        QList<Record> records;
    };
    using GroupKey = std::function<QString(const Group&)>;
    using RecordKey = std::function<QString(const Record&)>;
    using GroupData = std::function<QVariant(const Group&, int column, int role)>;
    using RecordData = std::function<QVariant(const Record&, int column, int role)>;

    RecordTreeModel(int columnCount,
                    GroupKey groupKey,
                    RecordKey recordKey,
                    GroupData groupData,
                    RecordData recordData,
                    QObject* parent = nullptr)
        : QAbstractItemModel(parent)
        , _columnCount(columnCount)
        , _groupKey(std::move(groupKey))
        , _recordKey(std::move(recordKey))
        , _groupData(std::move(groupData))
        , _recordData(std::move(recordData))
    {
    }

    void setTree(const QList<Branch>& tree)
    {
        _mergeRows<std::shared_ptr<Branch>, Branch>(
            _branches,
            tree,
            {},
            [this](const std::shared_ptr<Branch>& branch) { return _groupKey(branch->group); },
            [this](const Branch& branch) { return _groupKey(branch.group); },
            [](const Branch& branch) { return std::make_shared<Branch>(branch); },
            [this](int row, const Branch& fresh) {
                Branch& branch = *_branches[row];
                if (!_isSame(branch.group, fresh.group)) {
                    branch.group = fresh.group;
                    emit dataChanged(index(row, 0), index(row, _columnCount - 1));
                }
                const QModelIndex parent = index(row, 0);
                // The changed records are told in one signal: a group whose every balance moved is one repaint of
                // the view, not one per record. Rows before the merge's place keep their place, so the range
                // still holds once the merge is done.
                int firstChanged = -1;
                int lastChanged = -1;
                _mergeRows<Record, Record>(
                    branch.records,
                    fresh.records,
                    parent,
                    _recordKey,
                    _recordKey,
                    [](const Record& record) { return record; },
                    [this, &branch, &firstChanged, &lastChanged](int child, const Record& record) {
                        if (_isSame(branch.records.at(child), record))
                            return;
                        branch.records[child] = record;
                        if (firstChanged < 0)
                            firstChanged = child;
                        lastChanged = child;
                    });
                if (firstChanged >= 0)
                    emit dataChanged(index(firstChanged, 0, parent), index(lastChanged, _columnCount - 1, parent));
            });
    }

    // The group of a top-level index, or of the record an index points at.
    const Group& groupAt(const QModelIndex& index) const { return _branchOf(index).group; }
    // Whether the index points at a record (not at a group).
    bool isRecord(const QModelIndex& index) const { return index.isValid() && index.internalPointer() != nullptr; }
    const Record& recordAt(const QModelIndex& index) const { return _branchOf(index).records.at(index.row()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (!hasIndex(row, column, parent))
            return {};
        if (!parent.isValid())
            return createIndex(row, column, nullptr);
        return createIndex(row, column, _branches.at(parent.row()).get());
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        const auto* branch = child.isValid() ? static_cast<const Branch*>(child.internalPointer()) : nullptr;
        if (!branch)
            return {};
        for (int row = 0; row < _branches.size(); ++row) {
            if (_branches.at(row).get() == branch)
                return createIndex(row, 0, nullptr);
        }
        return {};
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (!parent.isValid())
            return static_cast<int>(_branches.size());
        if (parent.internalPointer() || parent.column() != 0)
            return 0;
        return static_cast<int>(_branches.at(parent.row())->records.size());
    }

    int columnCount(const QModelIndex& = {}) const override { return _columnCount; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        if (isRecord(index))
            return _recordData(recordAt(index), index.column(), role);
        return _groupData(groupAt(index), index.column(), role);
    }

private:
    static bool _isSame(const auto& first, const auto& second)
    {
        if constexpr (std::equality_comparable<std::remove_cvref_t<decltype(first)>>)
            return first == second;
        else
            return false;
    }

    const Branch& _branchOf(const QModelIndex& index) const
    {
        if (const auto* branch = static_cast<const Branch*>(index.internalPointer()))
            return *branch;
        return *_branches.at(index.row());
    }

    // Turns `items` (the rows under `parent`) into `fresh` by removals, moves and inserts keyed alike, and hands
    // each row kept to `update` once it stands where it belongs, so that persistent indexes follow their items.
    template <typename Item, typename Fresh>
    void _mergeRows(QList<Item>& items,
                    const QList<Fresh>& fresh,
                    const QModelIndex& parent,
                    const std::function<QString(const Item&)>& itemKey,
                    const std::function<QString(const Fresh&)>& freshKey,
                    const std::function<Item(const Fresh&)>& make,
                    const std::function<void(int row, const Fresh&)>& update)
    {
        QSet<QString> freshKeys;
        for (const Fresh& item : fresh)
            freshKeys.insert(freshKey(item));
        for (int row = static_cast<int>(items.size()) - 1; row >= 0; --row) {
            if (freshKeys.contains(itemKey(items.at(row))))
                continue;
            const int last = row;
            while (row > 0 && !freshKeys.contains(itemKey(items.at(row - 1))))
                --row;
            beginRemoveRows(parent, row, last);
            items.remove(row, last - row + 1);
            endRemoveRows();
        }
        QSet<QString> keptKeys;
        for (const Item& item : std::as_const(items))
            keptKeys.insert(itemKey(item));
        int row = 0;
        while (row < fresh.size()) {
            const QString key = freshKey(fresh.at(row));
            if (row < items.size() && itemKey(items.at(row)) == key) {
                update(row, fresh.at(row));
                ++row;
                continue;
            }
            int from = row + 1;
            while (keptKeys.contains(key) && from < items.size() && itemKey(items.at(from)) != key)
                ++from;
            if (keptKeys.contains(key) && from < items.size()) {
                beginMoveRows(parent, from, from, parent, row);
                items.move(from, row);
                endMoveRows();
                continue; // updated on the next turn
            }
            int end = row + 1;
            while (end < fresh.size() && !keptKeys.contains(freshKey(fresh.at(end))))
                ++end;
            beginInsertRows(parent, row, end - 1);
            for (int at = row; at < end; ++at)
                items.insert(at, make(fresh.at(at)));
            endInsertRows();
            row = end;
        }
        // Only when keys repeat can rows be left over.
        if (items.size() > fresh.size()) {
            beginRemoveRows(parent, static_cast<int>(fresh.size()), static_cast<int>(items.size()) - 1);
            items.resize(fresh.size());
            endRemoveRows();
        }
    }

    int _columnCount;
    GroupKey _groupKey;
    RecordKey _recordKey;
    GroupData _groupData;
    RecordData _recordData;
    QList<std::shared_ptr<Branch>> _branches;
};

} // namespace ledrovo
