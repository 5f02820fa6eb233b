#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>

namespace ledrovo
{

// One choice of a picker: the record's id, the text shown for it and a second line (a code, a telephone).
struct PickerItem
{
    QString id;
    QString title;
    QString subtitle = {};
};

// The choices of a picker as a list model: the title as display text, "title — subtitle" as the text searched,
// the id under IdRole.
class PickerItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        SubtitleRole,
        SearchTextRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setItems(QList<PickerItem> items);
    const QList<PickerItem>& items() const { return _items; }
    std::optional<int> rowOf(const QString& id) const;

private:
    QList<PickerItem> _items;
};

} // namespace ledrovo
