/*
 * Shows a model as a tree without a header, opens top-level rows as they are inserted and reports
 * the key of a row that is clicked or activated. setModel() sets the column widths and follows
 * later insertions.
 */
#include "core/widgets/GroupedTreeView.h"

#include <QHeaderView>

namespace ledrovo
{

namespace
{

constexpr int groupIndentPixels = 40;

} // namespace

GroupedTreeView::GroupedTreeView(int keyRole, QWidget* parent)
    : QTreeView(parent)
    , _keyRole(keyRole)
{
    setHeaderHidden(true);
    setIndentation(groupIndentPixels);
    setUniformRowHeights(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::activated, this, &GroupedTreeView::_report);
    connect(this, &QTreeView::clicked, this, &GroupedTreeView::_report);
}

void GroupedTreeView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    if (!model)
        return;
    // The first column takes the spare width, the others fit their content. A model may still have
    // no columns at this point, so the same step runs again after each insertion.
    const auto fitColumns = [this] {
        if (!this->model() || this->model()->columnCount() == 0)
            return;
        header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < this->model()->columnCount(); ++column)
            header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    };
    fitColumns();
    connect(model,
            &QAbstractItemModel::rowsInserted,
            this,
            [this, fitColumns](const QModelIndex& under, int first, int last) {
                fitColumns();
                // Only rows inserted at the root have an invalid parent; for children the loop
                // ends at once.
                for (int row = first; !under.isValid() && row <= last; ++row)
                    expand(this->model()->index(row, 0));
            });
}

void GroupedTreeView::_report(const QModelIndex& index)
{
    // The key is read from column 0, so a click in any column finds the same record. A row without
    // a key, whose data reads as an empty string, is not reported.
    const QString key = index.siblingAtColumn(0).data(_keyRole).toString();
    if (!key.isEmpty())
        emit recordActivated(key);
}

} // namespace ledrovo
