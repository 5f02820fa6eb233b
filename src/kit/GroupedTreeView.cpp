/*
 * Shows grouped records as an indented tree and speaks to its owner in record keys instead of
 * model indexes. The key is read from column 0 under the role given at construction, whichever
 * cell of the row is concerned; an empty key marks a row that is no record. Setting the model also
 * sizes the columns and starts listening for new rows, which is when top-level rows are opened.
 */
#include "kit/GroupedTreeView.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace ledrovo
{

namespace
{

constexpr int groupIndentPixels = 40;
constexpr int rowPaddingPixels = 6;

// Room above and below each row: a line holds a name over a code, and lines without it run into each other.
class PaddedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Adds 6 pixels above and 6 below, so a row that needs 30 becomes 42 high.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2 * rowPaddingPixels);
    }
};

} // namespace

GroupedTreeView::GroupedTreeView(int keyRole, QWidget* parent)
    : QTreeView(parent)
    , _keyRole(keyRole)
{
    setHeaderHidden(true);
    setIndentation(groupIndentPixels);
    // Rows may differ in height, so each is measured instead of taking the first one's height for
    // all.
    setUniformRowHeights(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new PaddedRowDelegate(this));
    // Otherwise the last column would take the spare width that belongs to the first.
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::activated, this, &GroupedTreeView::_report);
    connect(this, &QTreeView::clicked, this, &GroupedTreeView::_report);
}

void GroupedTreeView::setModel(QAbstractItemModel* model)
{
    // The base class comes first: it gives the header the model's columns, which the resize modes
    // below refer to.
    QTreeView::setModel(model);
    if (!model)
        return;
    // A model may have no columns yet, and a resize mode can only be set on a column that exists.
    // That is why the columns are fitted again after each insertion.
    const auto fitColumns = [this] {
        if (!this->model() || this->model()->columnCount() == 0)
            return;
        header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < this->model()->columnCount(); ++column)
            header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    };
    fitColumns();
    // Only rows inserted at the top level, where the parent index is invalid, are expanded.
    // Records arriving under a group leave it open or closed as the user had it.
    connect(model,
            &QAbstractItemModel::rowsInserted,
            this,
            [this, fitColumns](const QModelIndex& under, int first, int last) {
                fitColumns();
                for (int row = first; !under.isValid() && row <= last; ++row)
                    expand(this->model()->index(row, 0));
            });
}

QString GroupedTreeView::currentKey() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.siblingAtColumn(0).data(_keyRole).toString() : QString();
}

bool GroupedTreeView::setCurrentKey(const QString& key)
{
    // The search below starts from the model's first cell, so there has to be at least one row.
    if (!model() || key.isEmpty() || model()->rowCount() == 0)
        return false;
    // Records lie under their groups, hence the recursive search; it looks in column 0 only and
    // stops at the first match.
    const QModelIndexList found
        = model()->match(model()->index(0, 0), _keyRole, key, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    expand(found.first().parent());
    // The Rows flag selects the whole row, though the index found is only its first cell.
    selectionModel()->setCurrentIndex(found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(found.first());
    return true;
}

void GroupedTreeView::_report(const QModelIndex& index)
{
    const QString key = index.siblingAtColumn(0).data(_keyRole).toString();
    if (!key.isEmpty())
        emit recordActivated(key);
}

} // namespace ledrovo
