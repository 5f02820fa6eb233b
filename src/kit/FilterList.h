#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>

class QVBoxLayout;

namespace ledrovo
{

// One row of a FilterList.
struct FilterItem
{
    // What the row chooses; empty for "everything".
    QString key;
    QString objectName;
    QIcon icon;
    QString label;
    int count = 0;

    // Alike when everything but the icon's object is: icons compare by the drawing they name (their cache key when
    // they name none).
    bool operator==(const FilterItem& other) const;
};

// A card of filters beside a table on wide windows (the account types): a heading, then one row per filter with its
// icon, its label and how many records it keeps, the chosen one marked. Each row is laid out inside its button, so
// a long label never runs under the count. The rows are built again from the items each time they change, and only
// then: a screen may hand the same items at every render.
//
//     auto* types = new FilterList(tr("أنواع الحسابات"), 280);
//     types->setItems({{.key = {}, .objectName = u"allAccountsTypeItem"_s, .icon = icon, .label = tr("الكل"),
//                       .count = 12}}, chosenKey);
//     connect(types, &FilterList::chosen, notifier, &Notifier::setFilter);
class FilterList : public QFrame
{
    Q_OBJECT

public:
    FilterList(const QString& heading, int widthPixels, QWidget* parent = nullptr);

    // Object names of a row: <objectName>, its label <objectName>Label, its count <objectName>CountLabel.
    void setItems(const QList<FilterItem>& items, const QString& chosenKey);

signals:
    void chosen(const QString& key);

private:
    QVBoxLayout* _rows;
    QList<FilterItem> _items;
    QString _chosenKey;
    bool _hasItems = false;
};

} // namespace ledrovo
