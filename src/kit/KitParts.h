#pragma once

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QList>
#include <QString>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace ledrovo
{

// Small parts that pages build again and again: a label in one of the theme's text styles (and a tone), a flat
// icon button with its tool tip, and one that opens its menu at once (a filter, a choice of warehouse).
//
//     column->addWidget(textLabel(tr("صافي الدخل"), TextStyle::TitleMedium, Tone::Success));
//     auto* share = iconButton(IconName::Share, tr("مشاركة"), QStringLiteral("shareToolButton"));
//     auto* filter = menuButton(IconName::Filter, tr("تصفية"), QStringLiteral("statusFilterToolButton"));
//     filter->menu()->addAction(tr("مدفوعة"), this, [this] { setStatus(u"paid"_s); });
QLabel* textLabel(const QString& text, TextStyle style = TextStyle::Body, std::optional<Tone> tone = std::nullopt);
QToolButton* iconButton(IconName icon, const QString& tooltip, const QString& objectName);
// The menu is the button's child (QToolButton::menu()).
QToolButton* menuButton(IconName icon, const QString& tooltip, const QString& objectName);
// The centre of a desktop toolbar: the page's title, then the widgets given (a search field, filters), then the
// free width.
QWidget* toolbarTitle(const QString& title, const QList<QWidget*>& after);
// A control with a count on its trailing side, as one piece that shows and hides together (the low-stock mark).
QWidget* withBadge(QWidget* control, QLabel* badge);
// One choice of such a menu: its icon in the primary colour and its text in bold while it is the chosen one.
QAction* addChoiceAction(QMenu* menu, IconName icon, const QString& text, bool isChosen, const QString& objectName);

} // namespace ledrovo
