#include "kit/TabOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QWidget>

namespace ledrovo
{

namespace
{

// The controls of a form in reading order.
class ReadingOrder
{
public:
    QList<QWidget*> controls;

    // What lies inside a widget: the widgets of its layout in their order, then the children it does not lay out.
    void inside(QWidget* widget)
    {
        _seen.insert(widget);
        if (QLayout* layout = widget->layout())
            inLayout(layout);
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            visit(child);
    }

private:
    QSet<QWidget*> _seen;

    void inLayout(QLayout* layout)
    {
        for (int index = 0; index < layout->count(); ++index) {
            QLayoutItem* item = layout->itemAt(index);
            if (QWidget* widget = item->widget())
                visit(widget);
            else if (QLayout* inner = item->layout())
                inLayout(inner);
        }
    }

    // A page that scrolls is gone through as its page; a control that Tab stops at is taken whole (its inner parts
    // are its own); any other widget is gone through inside.
    void visit(QWidget* widget)
    {
        if (!widget || widget->isWindow() || _seen.contains(widget))
            return;
        if (auto* scrolling = qobject_cast<QScrollArea*>(widget)) {
            _seen.insert(widget);
            visit(scrolling->widget());
        } else if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            _seen.insert(widget);
            controls.append(widget);
        } else {
            inside(widget);
        }
    }
};

// Whether Tab may stop at the control now: shown, enabled, and not an unchosen button of a group with a choice.
bool isStop(const QWidget* control)
{
    if (!control->isVisible() || !control->isEnabled())
        return false;
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    const QButtonGroup* group = button ? button->group() : nullptr;
    return !group || !group->exclusive() || !group->checkedButton() || button->isChecked();
}

} // namespace

bool focusInReadingOrder(QWidget* form, bool forward)
{
    ReadingOrder order;
    order.inside(form);
    const QList<QWidget*>& controls = order.controls;
    const QWidget* focused = QApplication::focusWidget();
    qsizetype current = -1;
    for (qsizetype index = 0; index < controls.size() && current < 0; ++index) {
        if (controls[index] == focused || controls[index]->isAncestorOf(focused))
            current = index;
    }
    if (current < 0)
        return false;
    const qsizetype count = controls.size();
    for (qsizetype step = 1; step < count; ++step) {
        QWidget* next = controls[(current + (forward ? step : count - step)) % count];
        if (isStop(next)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace ledrovo
