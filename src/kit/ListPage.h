#pragma once

#include "kit/PageScaffold.h"
#include "kit/TileDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QBoxLayout;
class QItemSelectionModel;
class QLineEdit;
class QStackedWidget;
class QTimer;

namespace ledrovo
{

class DataTableView;
class GroupedTreeView;
class MobileListView;
class RecordFilterProxyModel;

// The page of a list screen. On wide windows: a toolbar with the screen's actions, the title, one search field
// and the filters, bands (chips, tabs, figures), the record table and a status bar; on narrow ones: the app bar,
// the same search field under it, the bands and one tile per record. Both views show one model and share one
// selection, so the current row and the selection survive a change of width; the loading, empty and error
// states are the scaffold's, picked from the model. The width switch (wideChanged) fires only when the window
// crosses the desktop bound, never on a resize within one side of it; typing in the search field is reported
// once the user pauses (searchChanged), so a screen runs one query per pause, not one per key.
//
//     auto* page = new ListPage(QStringLiteral("contacts"), tr("العملاء والموردين"), this);
//     page->addToolbarAction(addButton);
//     page->addBand(tabBar);
//     page->setRecordModel(rows,
//                          TileParts<ContactColumn> {.title = ContactColumn::Name, .subtitle =
//                          ContactColumn::TileLine}, columnIndexes({ContactColumn::TileLine}));
//     page->setEmptyState(IconName::People, tr("لا توجد جهات اتصال"));
//     connect(page, &ListPage::searchChanged, notifier, &ContactsNotifier::setSearch);
//     connect(page, &ListPage::recordActivated, this, [this](int row) { open(model->record(row).id); });
class ListPage : public PageScaffold
{
    Q_OBJECT

public:
    // Where a band shows.
    enum class Width
    {
        Any,
        Wide,
        Narrow,
    };

    static constexpr int searchPauseMs = 250;
    static constexpr int searchFieldWidthPixels = 300;

    // Object names derive from `name`: <name>Toolbar, <name>SearchLineEdit, <name>Table, <name>List.
    ListPage(const QString& name, const QString& title, QWidget* parent = nullptr);
    ~ListPage() override;

    // On the leading side of the wide toolbar, or on its trailing side.
    void addToolbarAction(QWidget* action, bool isTrailing = false);
    // The usual start of the wide toolbar: a button for a new record (Ctrl+N, named `newObjectName`), a separator
    // and a button that reads the list again (F5, refreshToolButton).
    void addNewAndRefreshActions(const QString& newText,
                                 const QString& newObjectName,
                                 std::function<void()> onNew,
                                 std::function<void()> onRefresh);
    // After the search field in the wide toolbar (a status choice, a filter menu).
    void addToolbarFilter(QWidget* filter);
    // On the trailing side of the app bar, on narrow windows.
    void addNarrowAction(QWidget* action);
    // At both widths: on the trailing side of the wide toolbar, in the app bar on narrow windows (one widget, so
    // what it shows and its menu stay the same through a change of width).
    void addAction(QWidget* action);
    // Under the list in its trailing corner, on narrow windows (the button that starts a new record).
    void addNarrowFloatingAction(QWidget* action);
    // Under the bars, in order, at the widths asked for. A band for any width keeps the visibility it gives itself.
    void addBand(QWidget* band, Width width = Width::Any);
    // Under the list, in order, at the widths asked for (the status bar is the first, on wide windows).
    void addFooterBand(QWidget* band, Width width = Width::Any);
    // Beside the list on its leading side, at the widths asked for (filters with their counts in a card): it stays
    // while the list loads, fails or comes out empty, so the filter that emptied it can be changed back.
    void addSidePanel(QWidget* panel, Width width = Width::Wide);
    void setStatus(const QList<QWidget*>& start, const QList<QWidget*>& end);

    QLineEdit* searchLineEdit() const { return _searchEdit; }
    // Whether the search field shows under the app bar on narrow windows (it does unless turned off, for a screen
    // that searches on a page of its own there).
    void setNarrowSearchShown(bool isShown);
    QString searchText() const;
    // Shows the text in the field and reports it at once.
    void setSearchText(const QString& text);

    // Shows the model in both views; `tableHidden` are columns only the tiles read.
    void setRecordModel(RecordFilterProxyModel* rows, TileColumns tiles, const QList<int>& tableHidden = {});
    RecordFilterProxyModel* recordModel() const { return _rows; }
    DataTableView* table() const { return _table; }
    // The tiles of narrow windows, made the first time they are asked for: a page that opens wide styles none of
    // them. nullptr beside a narrow tree.
    MobileListView* list();
    // On narrow windows a grouped tree in place of the tiles, over a model of its own (set on the tree first): the
    // page's states follow the tree's rows there, and the record the user is on passes between the table and the
    // tree by its key (the record model's KeyRole, the tree's key role) when the width changes. The screen hears the
    // tree's own recordActivated.
    void setNarrowTree(GroupedTreeView* tree);
    GroupedTreeView* narrowTree() const { return _narrowTree; }
    // What the page shows when a read gives no row; the page takes the action.
    void setEmptyState(IconName icon, const QString& text, QWidget* action = nullptr);
    // For rows the screen hands the model itself (setRecords) from watched values: while those are loading or have
    // failed, the page says so whatever rows the model holds. The message is shown as it stands; `retry` reads the
    // values again.
    void setSourceState(bool isLoading, const QString& errorMessage = {}, std::function<void()> retry = {});
    // The state the model is in: loading before its first rows, the error of a failed read, empty, or the rows.
    void showRecords();

    bool isWide() const { return _isWide; }
    // The source row of the current record; -1 when there is none.
    int currentRow() const;

signals:
    // The window crossed the desktop bound.
    void wideChanged(bool isWide);
    // The search text, trimmed, after a pause in typing or a setSearchText.
    void searchChanged(const QString& text);
    // A record was chosen in either view; `sourceRow` is its row in the record model.
    void recordActivated(int sourceRow);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Band
    {
        QWidget* widget;
        Width width;
    };

    void _showBand(const Band& band);
    // Lays the page out again only when the window crossed the desktop bound.
    void _followWidth();
    void _layOut();
    // The record the user is on, from the view that was shown into the one shown now.
    void _carryCurrentRecord(bool isWide);
    // The actions of both widths into the bar of the width shown.
    void _placeActions();
    void _reportSearch();

    QString _name;
    QWidget* _toolbar;
    QBoxLayout* _leadingActions;
    QBoxLayout* _toolbarCentre;
    QBoxLayout* _trailingActions;
    QWidget* _searchBand;
    QLineEdit* _searchEdit;
    QTimer* _searchPause;
    QString _reportedSearch;
    QWidget* _statusBar = nullptr;
    QList<Band> _bands;
    QList<QWidget*> _actions;
    QStackedWidget* _views;
    RecordFilterProxyModel* _rows = nullptr;
    DataTableView* _table = nullptr;
    TileColumns _tiles;
    MobileListView* _list = nullptr;
    GroupedTreeView* _narrowTree = nullptr;
    QItemSelectionModel* _selection = nullptr;
    bool _isSourceLoading = false;
    QString _sourceError;
    std::function<void()> _sourceRetry;
    IconName _emptyIcon = IconName::Info;
    QString _emptyText;
    QWidget* _emptyAction = nullptr;
    // Empty-state actions not yet shown, which have no parent until then.
    QList<QPointer<QWidget>> _heldActions;
    bool _isWide = true;
    bool _isNarrowSearchShown = true;
};

} // namespace ledrovo
