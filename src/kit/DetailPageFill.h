#pragma once

class QVBoxLayout;
class QWidget;

namespace ledrovo
{

class PageScaffold;

// How a record's page stands in its screen: the page's body holds its parts one under the other without
// margins or gaps, and the page fills the screen, showing its loading state until the record is read.
//
//     auto* body = new QWidget;
//     QVBoxLayout* column = DetailPageFill::flatColumn(body);
//     column->addWidget(toolbar);
//     DetailPageFill::fillLoading(this, page, body);
namespace DetailPageFill
{

// A column on `holder`, without margins or gaps.
QVBoxLayout* flatColumn(QWidget* holder);
// Makes `page` the whole of `screen`, with `body` as its content, and shows it loading.
void fillLoading(QWidget* screen, PageScaffold* page, QWidget* body);

} // namespace DetailPageFill

} // namespace ledrovo
