/*
 * Serves a flat list of picker choices through Qt's roles. setItems() replaces the whole list, and
 * rowOf() leads from a record's id back to its row.
 */
#include "kit/PickerItemModel.h"

namespace ledrovo
{

int PickerItemModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an item, and items have no children.
    return parent.isValid() ? 0 : static_cast<int>(_items.size());
}

QVariant PickerItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PickerItem& item = _items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item.title;
    case Qt::ToolTipRole:
    case SubtitleRole:
        // An invalid variant, not an empty string, tells the view that there is no tooltip or
        // second line.
        return item.subtitle.isEmpty() ? QVariant() : QVariant(item.subtitle);
    case IdRole:
        return item.id;
    case SearchTextRole:
        // Title "Cash" with subtitle "101" gives "Cash — 101"; without a subtitle the dash is left
        // out.
        return item.subtitle.isEmpty() ? item.title : item.title + QStringLiteral(" — ") + item.subtitle;
    default:
        return {};
    }
}

QHash<int, QByteArray> PickerItemModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(SubtitleRole, "subtitle");
    names.insert(SearchTextRole, "searchText");
    return names;
}

void PickerItemModel::setItems(QList<PickerItem> items)
{
    // The reset makes views drop their old indexes, so a selection has to be found again by id
    // through rowOf().
    beginResetModel();
    _items = std::move(items);
    endResetModel();
}

std::optional<int> PickerItemModel::rowOf(const QString& id) const
{
    // The first match wins if an id occurs twice.
    for (qsizetype row = 0; row < _items.size(); ++row) {
        if (_items.at(row).id == id)
            return static_cast<int>(row);
    }
    return std::nullopt;
}

} // namespace ledrovo
