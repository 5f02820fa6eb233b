/*
 * Turns a tapped tile or an Enter press into one signal, recordActivated, after the proxy given to
 * setRecordModel() has translated the view's row into a source row. Until a proxy is set, neither
 * emits it.
 */
#include "kit/MobileListView.h"

#include "kit/RecordFilterProxyModel.h"

#include <QKeyEvent>

namespace ledrovo
{

MobileListView::MobileListView(TileColumns columns, QWidget* parent)
    : QListView(parent)
    , _delegate(new TileDelegate(columns, this))
{
    setItemDelegate(_delegate);
    // Every tile has the same height: the view measures one, not each of them.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setModelColumn(qMax(0, columns.title));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (_model && index.isValid())
            emit recordActivated(_model->sourceRow(index));
    });
}

void MobileListView::setRecordModel(RecordFilterProxyModel* model)
{
    // The typed pointer is kept beside the view's own, because both ways of activating a tile call
    // the proxy's sourceRow().
    _model = model;
    setModel(model);
}

void MobileListView::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad's Enter both count. Without a model or a current tile the key falls
    // through to QListView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && _model && currentIndex().isValid()) {
        emit recordActivated(_model->sourceRow(currentIndex()));
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace ledrovo
