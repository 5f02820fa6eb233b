#pragma once

#include <QHeaderView>
#include <QPointer>

namespace ledrovo
{

class TotalsModel;

// The row under a data table that sums its totalled columns over the rows the table shows (after its
// filter), drawn as a second header so it lines up with the columns in either direction. A new page adds
// only its own rows to the sums; any other change sums again, once per turn of the event loop.
class TotalsFooter : public QHeaderView
{
    Q_OBJECT

public:
    explicit TotalsFooter(QWidget* parent = nullptr);
    ~TotalsFooter() override;

    // The rows to sum: a table's model, usually its RecordFilterProxyModel. Columns are totalled when the
    // model's headerData answers true for RecordTableModelBase::TotalledRole.
    void setSourceModel(QAbstractItemModel* model);
    bool hasTotals() const;
    // The sum of a column as it is shown; empty for a column that is not totalled.
    QString totalText(int column) const;
    // Leaves room beside the sections, measured on the screen's left and right, so that they line up with the
    // rows of a table whose scroll bar or frame takes that room.
    void setEdgeMargins(int left, int right);

private:
    TotalsModel* _totals;
};

} // namespace ledrovo
