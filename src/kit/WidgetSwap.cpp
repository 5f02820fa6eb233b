#include "kit/WidgetSwap.h"

#include <QLayout>
#include <QWidget>

#include <utility>

namespace ledrovo::WidgetSwap
{

void retire(QWidget* widget)
{
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void replace(QWidget*& slot, QWidget* next)
{
    QWidget* old = std::exchange(slot, next);
    // The item that held the old one is ours to delete.
    delete old->parentWidget()->layout()->replaceWidget(old, next);
    retire(old);
}

} // namespace ledrovo::WidgetSwap
