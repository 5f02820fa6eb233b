/*
 * Composes a content card from a heading row, a divider and the caller's widgets. The overload
 * that takes an icon name makes the icon label and hands over to the one that takes a label, so
 * both give the same layout.
 */
#include "kit/HeadedCard.h"

#include "gui/theme/AppTheme.h"
#include "kit/ContentCard.h"
#include "kit/KitWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace ledrovo
{

QLabel* headingIcon(IconName icon)
{
    return iconLabel(icon, headingIconPixels, AppTheme::current().primary);
}

QFrame* headedCard(QLabel* icon, QLabel* heading, QList<QWidget*> content, QWidget* headingEnd)
{
    setTextStyle(heading, TextStyle::TitleMedium);
    auto* headingRow = new QWidget;
    headingRow->setObjectName(QStringLiteral("cardHeadingRow"));
    auto* row = new QHBoxLayout(headingRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ThemeData::Spacing::small);
    row->addWidget(icon);
    row->addWidget(heading);
    // The stretch takes up the spare width and pushes the widget for the heading's end to the far
    // side.
    row->addStretch();
    if (headingEnd)
        row->addWidget(headingEnd);
    // Prepended in reverse: the divider first, then the heading row before it, giving heading,
    // divider, content. The list is a copy, so the caller's own stays unchanged.
    content.prepend(divider());
    content.prepend(headingRow);
    return contentCard(content);
}

QFrame* headedCard(IconName icon, QLabel* heading, QList<QWidget*> content, QWidget* headingEnd)
{
    return headedCard(headingIcon(icon), heading, std::move(content), headingEnd);
}

} // namespace ledrovo
