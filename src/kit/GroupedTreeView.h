#pragma once

#include <QTreeView>

namespace ledrovo
{

// The narrow view of a grouped list (the chart of accounts by type) over a RecordTreeModel: no header, the first
// column takes the width and the others their contents, a group opens when it first shows and after that stays as
// the user leaves it, and a record chosen by a click or Enter is reported by its key (the key role of its first
// column); a group row reports nothing.
//
//     auto* tree = new GroupedTreeView(accountIdRole);
//     tree->setModel(groups);
//     tree->setItemDelegateForColumn(1, new MoneyDelegate(tree));
//     connect(tree, &GroupedTreeView::recordActivated, this, &AccountsScreen::openAccount);
class GroupedTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit GroupedTreeView(int keyRole, QWidget* parent = nullptr);

    // Set once: the view follows the model's groups from then on.
    void setModel(QAbstractItemModel* model) override;

    // The key of the current record; empty on a group or when there is none.
    QString currentKey() const;
    // Makes the record with this key the current and selected one and shows it; answers false (and leaves the
    // view as it was) when no record has the key.
    bool setCurrentKey(const QString& key);

signals:
    void recordActivated(const QString& key);

private:
    void _report(const QModelIndex& index);

    int _keyRole;
};

} // namespace ledrovo
