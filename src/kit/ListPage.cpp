/*
 * Runs a list screen over one set of filtered rows, shown as a table in a wide window and as tiles
 * or a grouped tree in a narrow one. The constructor builds the toolbar, the search band and an
 * empty stack of views; setRecordModel then supplies the rows and fills the stack. From there the
 * record model's signals lead to showRecords, which picks content, loading, error or empty from
 * the current state. Table and tiles share one selection model, and typed search text reaches
 * searchChanged after a pause.
 */
#include "kit/ListPage.h"

#include "gui/theme/AppTheme.h"
#include "kit/AppBar.h"
#include "kit/DataTableView.h"
#include "kit/DesktopStatusBar.h"
#include "kit/GroupedTreeView.h"
#include "kit/KitWidgets.h"
#include "kit/ListToolbar.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModelBase.h"
#include "kit/ResponsiveContext.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

namespace ledrovo
{

// The name prefixes the object names of the parts: "contacts" gives contactsPage,
// contactsSearchLineEdit and contactsSearchBand.
ListPage::ListPage(const QString& name, const QString& title, QWidget* parent)
    : PageScaffold(title, parent)
    , _name(name)
    , _searchBand(new QWidget)
    , _searchEdit(ledrovo::searchLineEdit(tr("بحث..."), name + QStringLiteral("SearchLineEdit")))
    , _searchPause(new QTimer(this))
    , _views(new QStackedWidget)
{
    setObjectName(name + QStringLiteral("Page"));

    const ListToolbar toolbar = makeListToolbar(name, title);
    _toolbar = toolbar.bar;
    _leadingActions = toolbar.leading;
    _toolbarCentre = toolbar.centre;
    _trailingActions = toolbar.trailing;
    addHeader(_toolbar);

    auto* searchRow = new QHBoxLayout(_searchBand);
    searchRow->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::small);
    _searchBand->setObjectName(name + QStringLiteral("SearchBand"));
    addHeader(_searchBand);

    _searchPause->setSingleShot(true);
    _searchPause->setInterval(searchPauseMs);
    connect(_searchPause, &QTimer::timeout, this, &ListPage::_reportSearch);
    // Each edit restarts the single-shot timer, so only a pause in typing reports the text.
    // textEdited is silent for setText, which leaves changes made in code to setSearchText.
    connect(_searchEdit, &QLineEdit::textEdited, _searchPause, qOverload<>(&QTimer::start));

    // An explicit minimum overrides the one the views would ask for, so the window can shrink past
    // a wide table. Zero would count as unset.
    _views->setMinimumSize(1, 1);
    setBody(_views);
    _isWide = ResponsiveContext::of(this).useDesktopLayout();
    _layOut();
}

ListPage::~ListPage()
{
    // An empty state's action joins the page only when the list first turns out empty; until then the page holds it.
    for (const QPointer<QWidget>& action : std::as_const(_heldActions)) {
        // An action with a parent is deleted by that parent, and one deleted elsewhere has already
        // cleared its QPointer.
        if (action && !action->parent())
            delete action.data();
    }
}

void ListPage::addToolbarAction(QWidget* action, bool isTrailing)
{
    (isTrailing ? _trailingActions : _leadingActions)->addWidget(action);
}

void ListPage::addNewAndRefreshActions(const QString& newText,
                                       const QString& newObjectName,
                                       std::function<void()> onNew,
                                       std::function<void()> onRefresh)
{
    auto* add = new ToolbarButton(IconName::Add, newText, std::move(onNew), QStringLiteral("Ctrl+N"));
    add->setObjectName(newObjectName);
    auto* refresh = new ToolbarButton(IconName::Refresh, tr("تحديث"), std::move(onRefresh), QStringLiteral("F5"));
    refresh->setObjectName(QStringLiteral("refreshToolButton"));
    addToolbarAction(add);
    addToolbarAction(new ToolbarSeparator);
    addToolbarAction(refresh);
}

void ListPage::addToolbarFilter(QWidget* filter)
{
    // Before the stretch that closes the centre.
    _toolbarCentre->insertWidget(_toolbarCentre->count() - 1, filter);
}

void ListPage::addNarrowAction(QWidget* action)
{
    appBar()->addAction(action);
}

void ListPage::addAction(QWidget* action)
{
    _actions.append(action);
    _placeActions();
}

// Name the action before passing it, as the band's object name is taken from it here. The stretch
// pushes the action to the trailing end.
void ListPage::addNarrowFloatingAction(QWidget* action)
{
    auto* band = new QWidget;
    band->setObjectName(action->objectName() + QStringLiteral("Band"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    row->addStretch();
    row->addWidget(action);
    addFooterBand(band, Width::Narrow);
}

void ListPage::addBand(QWidget* band, Width width)
{
    // Ignored drops the band's own width hints, so a wide band cannot keep the window from
    // narrowing; its height policy stays as it was.
    if (width == Width::Wide)
        band->setSizePolicy(QSizePolicy::Ignored, band->sizePolicy().verticalPolicy());
    // Recorded first, because the entry just appended is the one handed to _showBand below.
    _bands.append({band, width});
    addHeader(band);
    _showBand(_bands.constLast());
}

void ListPage::addFooterBand(QWidget* band, Width width)
{
    if (width == Width::Wide)
        band->setSizePolicy(QSizePolicy::Ignored, band->sizePolicy().verticalPolicy());
    _bands.append({band, width});
    addFooter(band);
    _showBand(_bands.constLast());
}

void ListPage::addSidePanel(QWidget* panel, Width width)
{
    // As the wide bars: a window narrowed in one step must be free to shrink past the panel before it hears that it
    // is narrow (an explicit minimum stands for the one the panel's contents would ask).
    if (width == Width::Wide)
        panel->setMinimumWidth(1);
    _bands.append({panel, width});
    addBeside(panel);
    _showBand(_bands.constLast());
}

void ListPage::setStatus(const QList<QWidget*>& start, const QList<QWidget*>& end)
{
    // Call this at most once: the page keeps a single status bar.
    Q_ASSERT(!_statusBar);
    _statusBar = new DesktopStatusBar(start, end);
    _statusBar->setObjectName(_name + QStringLiteral("StatusBar"));
    addFooterBand(_statusBar, Width::Wide);
}

void ListPage::setNarrowSearchShown(bool isShown)
{
    // Remembered on a wide page too, though the band itself shows only while the page is narrow.
    _isNarrowSearchShown = isShown;
    _searchBand->setVisible(!_isWide && isShown);
}

QString ListPage::searchText() const
{
    return _searchEdit->text().trimmed();
}

// Reports at once instead of after the pause. Text that is already there is not set again, which
// keeps the cursor and undo history, and the timer is stopped because whatever it was waiting to
// report is covered by this call.
void ListPage::setSearchText(const QString& text)
{
    if (_searchEdit->text() != text)
        _searchEdit->setText(text);
    _searchPause->stop();
    _reportSearch();
}

// Call once. The proxy supplies the rows shown, while loading and failure are heard from the
// record model behind it.
void ListPage::setRecordModel(RecordFilterProxyModel* rows, TileColumns tiles, const QList<int>& tableHidden)
{
    Q_ASSERT(!_rows);
    _rows = rows;
    // Made in their stack: a view made alone styles its scroll bars at once, and again when it moves in.
    _table = new DataTableView(_views);
    _table->setObjectName(_name + QStringLiteral("Table"));
    _table->setRecordModel(rows);
    for (int column : tableHidden)
        _table->tableView()->setColumnHidden(column, true);
    // One selection for both views: the row the user is on stays the current one when the width changes.
    _selection = new QItemSelectionModel(rows, this);
    // Set after the model, since an item view given a model installs a fresh selection model of
    // its own.
    _table->tableView()->setSelectionModel(_selection);
    _views->addWidget(_table);
    connect(_table, &DataTableView::recordActivated, this, &ListPage::recordActivated);
    // The tiles are made when a narrow window first asks for them (list()).
    _tiles = tiles;

    RecordTableModelBase* records = rows->recordModel();
    connect(records, &RecordTableModelBase::recordsChanged, this, &ListPage::showRecords);
    connect(records, &RecordTableModelBase::loadingChanged, this, &ListPage::showRecords);
    connect(records, &RecordTableModelBase::loadFailed, this, &ListPage::showRecords);
    _layOut();
    // Rows may have arrived or failed before the connections above were made, so the state is read
    // once directly.
    showRecords();
}

// Makes the tiles on the first call and returns the same view afterwards. Returns null before
// setRecordModel and once a narrow tree has taken their place.
MobileListView* ListPage::list()
{
    if (_list || _narrowTree || !_rows)
        return _list;
    _list = new MobileListView(_tiles, _views);
    _list->setObjectName(_name + QStringLiteral("List"));
    _list->setRecordModel(_rows);
    _list->setSelectionModel(_selection);
    _views->addWidget(_list);
    connect(_list, &MobileListView::recordActivated, this, &ListPage::recordActivated);
    return _list;
}

// The tree must already have its model, whose row changes are followed from here. Tiles made
// earlier are deleted, so a pointer obtained from list() must not be used after this call.
void ListPage::setNarrowTree(GroupedTreeView* tree)
{
    Q_ASSERT(!_narrowTree && tree->model());
    _narrowTree = tree;
    delete _list;
    _list = nullptr;
    _views->addWidget(tree);
    QAbstractItemModel* groups = tree->model();
    connect(groups, &QAbstractItemModel::rowsInserted, this, &ListPage::showRecords);
    connect(groups, &QAbstractItemModel::rowsRemoved, this, &ListPage::showRecords);
    connect(groups, &QAbstractItemModel::modelReset, this, &ListPage::showRecords);
    _layOut();
    showRecords();
}

void ListPage::setEmptyState(IconName icon, const QString& text, QWidget* action)
{
    _emptyIcon = icon;
    _emptyText = text;
    _emptyAction = action;
    // Only an action without a parent is held for the destructor, and the check keeps one passed
    // again from being listed twice.
    if (action && !action->parent() && !_heldActions.contains(action))
        _heldActions.append(action);
    // An empty state already on screen is redrawn; otherwise the values wait until showRecords
    // next finds no rows.
    if (state() == State::Empty)
        showEmpty(_emptyIcon, _emptyText, _emptyAction);
}

// A source error or load outranks the rows in showRecords, even when rows are present. Passing
// false and an empty message hands the decision back to the record model.
void ListPage::setSourceState(bool isLoading, const QString& errorMessage, std::function<void()> retry)
{
    _isSourceLoading = isLoading;
    _sourceError = errorMessage;
    _sourceRetry = std::move(retry);
    showRecords();
}

// The order of the tests is the rule. With 20 rows shown, a failed or running read leaves them in
// view; with 0 rows the same failure shows the error with a retry that reloads, and a running read
// shows loading. The empty state comes last, so it also appears when the filter hides every loaded
// row.
void ListPage::showRecords()
{
    if (!_rows)
        return;
    const RecordTableModelBase* records = _rows->recordModel();
    // For the tree this counts top-level rows only: 3 groups holding 40 records count as 3.
    const int shownRows = _narrowTree && !_isWide ? _narrowTree->model()->rowCount() : _rows->rowCount();
    if (!_sourceError.isEmpty())
        showError(_sourceError, _sourceRetry);
    else if (_isSourceLoading)
        showLoading();
    else if (shownRows > 0)
        showContent();
    else if (!records->errorText().isEmpty())
        showError(tr("خطأ: ") + records->errorText(), [model = _rows->recordModel()] { model->reload(); });
    else if (records->isLoading())
        showLoading();
    else
        showEmpty(_emptyIcon, _emptyText, _emptyAction);
}

// Gives a row of the record model, not of the filtered view, so it must not be used as an index
// into the proxy.
int ListPage::currentRow() const
{
    return _selection && _rows ? _rows->sourceRow(_selection->currentIndex()) : -1;
}

void ListPage::_reportSearch()
{
    const QString text = searchText();
    // The comparison uses trimmed text, so going from "ali" to "ali " emits nothing.
    if (text == _reportedSearch)
        return;
    // Stored before the signal, so a slot that sets the same text again does not cause a second
    // emission.
    _reportedSearch = text;
    emit searchChanged(text);
}

} // namespace ledrovo
