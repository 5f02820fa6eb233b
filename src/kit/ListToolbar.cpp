/*
 * Builds a list's wide toolbar from three holder widgets and returns the bar with the row inside
 * each, so that the caller can go on adding to them.
 */
#include "kit/ListToolbar.h"

#include "gui/theme/AppTheme.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ledrovo
{

namespace
{

QHBoxLayout* tightRow(QWidget* holder)
{
    auto* row = new QHBoxLayout(holder);
    // The bar is only as high as its field: margins here would squeeze the field and cut its text.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ThemeData::Spacing::small);
    return row;
}

} // namespace

ListToolbar makeListToolbar(const QString& name, const QString& title)
{
    ListToolbar toolbar {};
    auto* leading = new QWidget;
    toolbar.leading = tightRow(leading);
    auto* centre = new QWidget;
    toolbar.centre = tightRow(centre);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(name + QStringLiteral("TitleLabel"));
    setTextStyle(titleLabel, TextStyle::TitleMedium);
    toolbar.centre->addWidget(titleLabel);
    toolbar.centre->addSpacing(ThemeData::Spacing::large);
    // The title is item 0, the gap 1 and this stretch 2: a widget inserted at 2, the index
    // ListPage uses for its search field, stands right after the gap.
    toolbar.centre->addStretch(1);
    auto* trailing = new QWidget;
    toolbar.trailing = tightRow(trailing);
    toolbar.bar = new DesktopToolbar({leading}, centre, {trailing});
    toolbar.bar->setObjectName(name + QStringLiteral("Toolbar"));
    // Ignored keeps the width of the bar's contents from setting a least width for the layout
    // around it, so a crowded bar does not stop the window from narrowing.
    toolbar.bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return toolbar;
}

} // namespace ledrovo
