#include "kit/AppBar.h"
#include "kit/DataTableView.h"
#include "kit/GroupedTreeView.h"
#include "kit/ListPage.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModelBase.h"
#include "kit/ResponsiveContext.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>

// How the list page follows the window's width: which bars, bands and view show on each side of the desktop bound,
// and what the user was on and typing in carried across it.

namespace ledrovo
{

void ListPage::resizeEvent(QResizeEvent* event)
{
    PageScaffold::resizeEvent(event);
    _followWidth();
}

void ListPage::showEvent(QShowEvent* event)
{
    PageScaffold::showEvent(event);
    _followWidth();
}

void ListPage::_showBand(const Band& band)
{
    // A band for any width shows or hides itself (a chips band hides while there is nothing to choose): shown
    // here, an empty one would stand as a blank band of its own size hint over the list.
    if (band.width != Width::Any)
        band.widget->setVisible((band.width == Width::Wide) == _isWide);
}

void ListPage::_followWidth()
{
    const bool isWide = ResponsiveContext::of(this).useDesktopLayout();
    if (isWide == _isWide)
        return;
    _isWide = isWide;
    _layOut();
    // A narrow tree has rows of its own: the state may differ from the table's.
    showRecords();
    emit wideChanged(isWide);
}

void ListPage::_layOut()
{
    const bool isWide = _isWide;
    // Hiding the bar the search field is in, and moving the field, take its focus away to the next control in the
    // bars: noted first, so that the user typing goes on typing.
    const bool isSearchFocused = _searchEdit->hasFocus();
    setAppBarVisible(!isWide);
    _toolbar->setVisible(isWide);
    _searchBand->setVisible(!isWide && _isNarrowSearchShown);
    // One field: in the toolbar on wide windows, in its own band under the app bar on narrow ones.
    if (isWide && _toolbarCentre->indexOf(_searchEdit) < 0) {
        _toolbarCentre->insertWidget(2, _searchEdit);
        _searchEdit->setFixedWidth(searchFieldWidthPixels);
    } else if (!isWide && _searchBand->layout()->indexOf(_searchEdit) < 0) {
        _searchBand->layout()->addWidget(_searchEdit);
        _searchEdit->setMinimumWidth(0);
        _searchEdit->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    for (const Band& band : std::as_const(_bands))
        _showBand(band);
    _placeActions();
    if (_table && _narrowTree) {
        _views->setCurrentWidget(isWide ? static_cast<QWidget*>(_table) : static_cast<QWidget*>(_narrowTree));
        _carryCurrentRecord(isWide);
    } else if (_table) {
        _views->setCurrentWidget(isWide ? static_cast<QWidget*>(_table) : static_cast<QWidget*>(list()));
        // The list shows one column of the row: the current row stays, on the column the list shows.
        const QModelIndex current = _selection->currentIndex();
        if (current.isValid()) {
            const QModelIndex shown = isWide ? current : current.siblingAtColumn(_list->modelColumn());
            _selection->setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
            if (isWide)
                _table->tableView()->scrollTo(shown);
            else
                _list->scrollTo(shown);
        }
    }
    // A widget moved to another parent shows only once the event loop comes round; the focus needs it shown now.
    _searchEdit->show();
    if (isSearchFocused && _searchEdit->isVisibleTo(this))
        _searchEdit->setFocus();
    else if (isSearchFocused && _views->currentWidget())
        _views->currentWidget()->setFocus(); // a page searched elsewhere on narrow windows: the list takes it
}

void ListPage::_carryCurrentRecord(bool isWide)
{
    if (!isWide) {
        _narrowTree->setCurrentKey(_selection->currentIndex().data(RecordTableModelBase::KeyRole).toString());
        return;
    }
    const QString key = _narrowTree->currentKey();
    if (key.isEmpty() || _rows->rowCount() == 0)
        return;
    // A record the table's filters leave out stays chosen in the tree only.
    const QModelIndexList found
        = _rows->match(_rows->index(0, 0), RecordTableModelBase::KeyRole, key, 1, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    _selection->setCurrentIndex(found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    _table->tableView()->scrollTo(found.first());
}

void ListPage::_placeActions()
{
    QLayout* target = _isWide ? static_cast<QLayout*>(_trailingActions) : appBar()->layout();
    for (QWidget* action : std::as_const(_actions)) {
        QWidget* holder = action->parentWidget();
        if (holder && holder->layout() == target)
            continue;
        // Out of the other bar first, so that neither keeps a place for it; one the screen hid stays hidden.
        if (holder && holder->layout())
            holder->layout()->removeWidget(action);
        if (_isWide)
            _trailingActions->addWidget(action);
        else
            appBar()->addAction(action);
    }
}

} // namespace ledrovo
