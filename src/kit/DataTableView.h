#pragma once

#include <QWidget>

class QTableView;

namespace ledrovo
{

class MoneyDelegate;
class RecordFilterProxyModel;
class TotalsFooter;

// The desktop table of a list screen over a RecordFilterProxyModel: shares the width among the columns as
// their descriptors ask (the user may still drag a column's edge until the next resize), sorts when a header is clicked
// (a second click reverses, a third restores the loader's order; a paged list is read again in the column's order when
// its feed knows one, and keeps its order otherwise), draws money columns with the money delegate, shows
// the totals footer under the rows when a column is totalled, reads the next page as the user scrolls, and reports the
// record a row stands for when it is clicked or Enter is pressed on it.
//
//     auto* model = new RecordTableModel<Contact>(columns, this);
//     auto* rows = new RecordFilterProxyModel(model, this);
//     auto* table = new DataTableView(this);
//     table->setObjectName(u"contactsTable"_s);
//     table->setRecordModel(rows);
//     connect(table, &DataTableView::recordActivated, this, [model, this](int row) { open(model->record(row)); });
class DataTableView : public QWidget
{
    Q_OBJECT

public:
    explicit DataTableView(QWidget* parent = nullptr);

    void setRecordModel(RecordFilterProxyModel* model);
    RecordFilterProxyModel* recordModel() const { return _model; }
    QTableView* tableView() const { return _table; }
    // Made when a column is first totalled: none for a table that never totals one.
    TotalsFooter* totalsFooter() const { return _footer; }

signals:
    // A row was chosen; `sourceRow` is the record's row in the RecordTableModel.
    void recordActivated(int sourceRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _configureColumns();
    void _makeFooter();
    void _alignFooter();
    // Gives each column its share of the width, as its descriptor asks.
    void _shareWidth();

    RecordFilterProxyModel* _model = nullptr;
    QTableView* _table;
    MoneyDelegate* _moneyDelegate;
    TotalsFooter* _footer = nullptr;
};

} // namespace ledrovo
