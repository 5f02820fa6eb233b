/*
 * Sets up the column of a page's body and puts the page, already loading, into its screen.
 */
#include "kit/DetailPageFill.h"

#include "kit/PageScaffold.h"

#include <QVBoxLayout>

namespace ledrovo
{

namespace DetailPageFill
{

QVBoxLayout* flatColumn(QWidget* holder)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins({});
    column->setSpacing(0);
    return column;
}

void fillLoading(QWidget* screen, PageScaffold* page, QWidget* body)
{
    page->setBody(body);
    page->showLoading();
    // The screen must have no layout yet: Qt does not install a second one.
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins({});
    layout->addWidget(page);
}

} // namespace DetailPageFill

} // namespace ledrovo
