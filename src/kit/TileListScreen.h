#pragma once

#include "kit/ListScreen.h"
#include "kit/PageScaffold.h"
#include "platform/state/AsyncValue.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QVBoxLayout;

namespace ledrovo
{

// A list screen of a handful of records, a tile each at every width (a tenant's few warehouses): the page's app bar
// with the screen's actions over a column of tiles, each in a card, that scrolls. While the records load, when
// their read failed and when there are none, the page says so.
//
//     class WarehousesScreen : public TileListScreen
//     ...
//     : TileListScreen(QStringLiteral("warehouses"), tr("المستودعات"), parent)
//     page()->addAction(newRecordButton(IconName::Add, tr("مستودع جديد"), objectName, openNew));
//     setEmptyState(IconName::Storage, tr("لا توجد مستودعات"), newRecordButton(...));
//     container.listen(warehousesProvider, this, [this](const AsyncValue<QList<Warehouse>>& all) {
//         showTiles<Warehouse>(all, [this](const Warehouse& warehouse) { return _tileOf(warehouse); });
//     }, true);
class TileListScreen : public ListScreen
{
    Q_OBJECT

public:
    ~TileListScreen() override;

    PageScaffold* page() const { return listPage(); }

protected:
    TileListScreen(const QString& name, const QString& title, QWidget* parent);

    // What the page shows when there are no records; the page takes the action.
    void setEmptyState(IconName icon, const QString& text, QWidget* action = nullptr);

    // The records' tiles in place of the ones shown before, or the state the records are in.
    template <typename T>
    void showTiles(const AsyncValue<QList<T>>& records, const std::function<QWidget*(const T&)>& tileOf)
    {
        if (records.isLoading()) {
            listPage()->showLoading();
            return;
        }
        if (records.hasError()) {
            _showFailure(records.error());
            return;
        }
        QList<QWidget*> tiles;
        tiles.reserve(records.value().size());
        for (const T& record : records.value())
            tiles.append(tileOf(record));
        _showTiles(tiles);
    }

private:
    void _showFailure(const std::exception_ptr& error);
    void _showTiles(const QList<QWidget*>& tiles);

    QVBoxLayout* _tiles;
    IconName _emptyIcon = IconName::Info;
    QString _emptyText;
    // Held until the list first turns out empty, when the page takes it.
    QPointer<QWidget> _emptyAction;
};

} // namespace ledrovo
