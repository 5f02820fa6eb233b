/*
 * Shows form sections in one or two columns and moves the same widgets between them. showTwo() and
 * showOne() set whether the second column is visible, then _place() empties both and fills them
 * again. With the second host hidden, the first gets the full width.
 */
#include "kit/FormColumns.h"

#include "gui/theme/AppTheme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Empties a column: its sections go back to being loose children of the page, its stretch is dropped.
void emptyColumn(QVBoxLayout* column)
{
    // Deleting a layout item leaves its widget alive, so the section can be placed again.
    while (QLayoutItem* item = column->takeAt(0))
        delete item;
}

} // namespace

FormColumns::FormColumns(QWidget* parent)
    : QWidget(parent)
{
    auto* columnRow = new QHBoxLayout(this);
    columnRow->setContentsMargins({});
    columnRow->setSpacing(ThemeData::Spacing::large);
    auto* firstHost = new QWidget;
    _secondHost = new QWidget;
    _first = new QVBoxLayout(firstHost);
    _second = new QVBoxLayout(_secondHost);
    for (QVBoxLayout* column : {_first, _second}) {
        column->setContentsMargins({});
        column->setSpacing(ThemeData::Spacing::large);
    }
    columnRow->addWidget(firstHost, 1);
    columnRow->addWidget(_secondHost, 1);
}

void FormColumns::showTwo(const QList<QWidget*>& first, const QList<QWidget*>& second)
{
    _secondHost->setVisible(true);
    _place(first, second);
}

void FormColumns::showOne(const QList<QWidget*>& sections)
{
    _secondHost->setVisible(false);
    _place(sections, {});
}

void FormColumns::_place(const QList<QWidget*>& first, const QList<QWidget*>& second)
{
    // Both are emptied before either is filled, since a section may move from one to the other.
    emptyColumn(_first);
    emptyColumn(_second);
    for (QWidget* section : first)
        _first->addWidget(section);
    for (QWidget* section : second)
        _second->addWidget(section);
    // The stretch keeps the sections at the top.
    _first->addStretch();
    _second->addStretch();
}

} // namespace ledrovo
