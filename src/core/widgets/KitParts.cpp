/*
 * Builds each part without a parent, so the caller owns it until a layout or parent widget takes
 * it over.
 */
#include "core/widgets/KitParts.h"

#include "core/widgets/KitWidgets.h"

#include <QLabel>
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
    // Auto-raise draws the button's frame only while the pointer is over it.
    button->setAutoRaise(true);
    return button;
}

} // namespace ledrovo
