/*
 * Lays out a table as a column of frames, a header and then the rows, and reports clicks by row
 * index. rebuild() discards the old frames and makes new ones around the cells it is given; header
 * and rows use the same margins, spacing and flex shares, which keeps the columns in line. A row
 * turns press and release into clicked(), and the table passes that on as rowClicked() with the
 * row's position.
 */
#include "core/widgets/AdaptiveDataTableBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace
{

// Cells ignore their content's width so that every column gets exactly its flex share, in the header and in
// every row alike.
void addCell(QHBoxLayout* row, QWidget* cell, int flex)
{
    cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
    row->addWidget(cell, flex);
}

QHBoxLayout* rowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(8);
    return layout;
}

} // namespace

DataTableRow::DataTableRow(QWidget* parent)
    : QFrame(parent)
{
    // Makes Qt repaint the row when the pointer enters or leaves it, which a hover colour needs.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void DataTableRow::mousePressEvent(QMouseEvent* event)
{
    // The accepted press stops here and does not go on to the parent.
    _isPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DataTableRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the row cancels the click, as it does with a button.
    const bool isClick
        = _isPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // The row's state is settled before the signal goes out, because the slot may replace the
    // rows.
    _isPressed = false;
    event->accept();
    if (isClick)
        emit clicked();
}

AdaptiveDataTableBase::AdaptiveDataTableBase(QWidget* parent)
    : QWidget(parent)
    , _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("adaptiveDataTable"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

void AdaptiveDataTableBase::rebuild(const QList<QPair<QString, int>>& headers, const QList<QList<QWidget*>>& cells)
{
    // Later, not now: a row's own click may be what asked for new rows.
    QList<QWidget*> old(_rows.cbegin(), _rows.cend());
    // Still null at the first rebuild, hence the check in the loop.
    old.append(_header);
    for (QWidget* widget : old) {
        if (!widget)
            continue;
        // deleteLater() acts only once control is back in the event loop. Until then the old
        // frames would stand beside the new ones, so they leave the layout and are hidden at once.
        _layout->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    _rows.clear();

    _header = new QFrame(this);
    _header->setObjectName(QStringLiteral("dataTableHeader"));
    QHBoxLayout* headerLayout = rowLayout(_header);
    for (const auto& [label, flex] : headers) {
        auto* headerLabel = new QLabel(label, _header);
        addCell(headerLayout, headerLabel, flex);
    }
    _layout->addWidget(_header);

    for (qsizetype index = 0; index < cells.size(); ++index) {
        auto* row = new DataTableRow(this);
        row->setObjectName(QStringLiteral("dataTableRow%1").arg(index));
        // The first row (position 0) has the plain surface ground; rows alternate from there.
        row->setProperty("dataTableRow", index % 2 == 0 ? QStringLiteral("even") : QStringLiteral("odd"));
        QHBoxLayout* layout = rowLayout(row);
        for (qsizetype column = 0; column < cells.at(index).size(); ++column) {
            QWidget* cell = cells.at(index).at(column);
            // The row now owns the cell and deletes it along with itself.
            cell->setParent(row);
            addCell(layout, cell, headers.value(column).second);
        }
        // Captured by value; it stays right because rows are only ever replaced all together.
        const int rowIndex = static_cast<int>(index);
        connect(row, &DataTableRow::clicked, this, [this, rowIndex] { emit rowClicked(rowIndex); });
        _layout->addWidget(row);
        _rows.append(row);
    }
}
