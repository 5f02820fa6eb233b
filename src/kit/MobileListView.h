#pragma once

#include "kit/TileDelegate.h"

#include <QListView>

namespace ledrovo
{

class RecordFilterProxyModel;

// The narrow-screen list of a list screen: the same RecordFilterProxyModel as the desktop table (so its
// filter and order stay when the width changes), one tile per record, the next page read as the user
// scrolls, and the record reported when a tile is tapped or Enter is pressed on it.
//
//     auto* list = new MobileListView(TileColumns {.title = 1, .subtitle = 0, .trailing = 3}, this);
//     list->setObjectName(u"contactsList"_s);
//     list->setRecordModel(rows);      // the proxy the DataTableView shows
class MobileListView : public QListView
{
    Q_OBJECT

public:
    explicit MobileListView(TileColumns columns, QWidget* parent = nullptr);

    void setRecordModel(RecordFilterProxyModel* model);
    RecordFilterProxyModel* recordModel() const { return _model; }
    TileDelegate* tileDelegate() const { return _delegate; }

signals:
    // A tile was chosen; `sourceRow` is the record's row in the RecordTableModel.
    void recordActivated(int sourceRow);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RecordFilterProxyModel* _model = nullptr;
    TileDelegate* _delegate;
};

} // namespace ledrovo
