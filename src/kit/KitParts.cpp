/*
 * Builds small widgets with no parent, so whoever places them in a layout or under a widget takes
 * ownership. The composite parts adopt what they are given: adding a widget to the inner row makes
 * it a child of the returned piece. Menu entries differ, since the menu they are added to owns
 * them.
 */
#include "kit/KitParts.h"

#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace ledrovo
{

QLabel* textLabel(const QString& text, TextStyle style, std::optional<Tone> tone)
{
    auto* label = new QLabel(text);
    setTextStyle(label, style);
    if (tone)
        Tones::apply(label, *tone);
    return label;
}

QToolButton* iconButton(IconName icon, const QString& tooltip, const QString& objectName)
{
    auto* button = new QToolButton;
    button->setIcon(Icons::icon(icon));
    button->setToolTip(tooltip);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    return button;
}

QWidget* toolbarTitle(const QString& title, const QList<QWidget*>& after)
{
    auto* centre = new QWidget;
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ThemeData::Spacing::large);
    row->addWidget(textLabel(title, TextStyle::TitleMedium));
    for (QWidget* widget : after)
        row->addWidget(widget);
    row->addStretch(1);
    return centre;
}

QWidget* withBadge(QWidget* control, QLabel* badge)
{
    auto* piece = new QWidget;
    auto* row = new QHBoxLayout(piece);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(control);
    row->addWidget(badge);
    return piece;
}

QAction* addChoiceAction(QMenu* menu, IconName icon, const QString& text, bool isChosen, const QString& objectName)
{
    // An invalid colour for an unchosen entry asks for no special tint. The mark is worked out
    // here once, so a later change of choice needs the entries updated or rebuilt.
    QAction* action = menu->addAction(
        Icons::icon(icon, IconStyle::Outlined, isChosen ? AppTheme::current().primary : QColor()), text);
    action->setObjectName(objectName);
    QFont font = action->font();
    font.setBold(isChosen);
    action->setFont(font);
    return action;
}

QToolButton* menuButton(IconName icon, const QString& tooltip, const QString& objectName)
{
    QToolButton* button = iconButton(icon, tooltip, objectName);
    // QToolButton::setMenu takes no ownership, so the button is made the menu's parent to have it
    // deleted along.
    button->setMenu(new QMenu(button));
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

} // namespace ledrovo
