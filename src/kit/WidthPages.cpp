#include "kit/WidthPages.h"

#include "kit/ResponsiveContext.h"

namespace ledrovo
{

WidthPages::WidthPages(QWidget* wide, QWidget* narrow, QWidget* parent)
    : QStackedWidget(parent)
    , _wide(wide)
    , _narrow(narrow)
{
    addPage(wide);
    addPage(narrow);
    followWidth();
}

void WidthPages::addPage(QWidget* page)
{
    // The width decides the page: the wide toolbar must not keep a window from narrowing to a phone's width.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    addWidget(page);
}

void WidthPages::showPage(QWidget* page)
{
    setCurrentWidget(page);
}

void WidthPages::followWidth()
{
    QWidget* page = ResponsiveContext::of(this).useDesktopLayout() ? _wide : _narrow;
    if (currentWidget() != page)
        setCurrentWidget(page);
}

void WidthPages::resizeEvent(QResizeEvent* event)
{
    QStackedWidget::resizeEvent(event);
    if (currentWidget() == _wide || currentWidget() == _narrow)
        followWidth();
}

void WidthPages::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    if (currentWidget() == _wide || currentWidget() == _narrow)
        followWidth();
}

} // namespace ledrovo
