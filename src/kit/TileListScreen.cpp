/*
 * Keeps a column of cards inside a scrolling page body and rebuilds it whenever new tiles arrive.
 * The page then shows that column, an empty state or an error text, whichever was asked for last.
 * Old cards are destroyed on each rebuild, so a pointer to a tile must not be kept past the next
 * one.
 */
#include "kit/TileListScreen.h"

#include "kit/FailureWording.h"
#include "kit/KitWidgets.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

TileListScreen::TileListScreen(const QString& name, const QString& title, QWidget* parent)
    : ListScreen(
        name, [&title](QWidget* host) { return new PageScaffold(title, host); }, parent)
{
    auto* tiles = new QWidget;
    _tiles = new QVBoxLayout(tiles);
    _tiles->addStretch();
    listPage()->setBody(scrollingPage(tiles));
}

TileListScreen::~TileListScreen()
{
    // An action without a parent has no owner, so it is deleted here; one with a parent is left to
    // it.
    if (_emptyAction && !_emptyAction->parent())
        delete _emptyAction.data();
}

void TileListScreen::setEmptyState(IconName icon, const QString& text, QWidget* action)
{
    _emptyIcon = icon;
    _emptyText = text;
    _emptyAction = action;
}

void TileListScreen::_showFailure(const std::exception_ptr& error)
{
    listPage()->showError(QCoreApplication::translate("PageScaffold", "خطأ: ") + FailureWording::forUser(error));
}

void TileListScreen::_showTiles(const QList<QWidget*>& tiles)
{
    // The stretch under the tiles stays.
    while (_tiles->count() > 1) {
        // takeAt hands over the layout item but does not delete its widget, so both are deleted.
        QLayoutItem* item = _tiles->takeAt(0);
        delete item->widget();
        delete item;
    }
    if (tiles.isEmpty()) {
        listPage()->showEmpty(_emptyIcon, _emptyText, _emptyAction);
        return;
    }
    for (int row = 0; row < tiles.size(); ++row)
        _tiles->insertWidget(row, card({tiles.at(row)}));
    listPage()->showContent();
}

} // namespace ledrovo
