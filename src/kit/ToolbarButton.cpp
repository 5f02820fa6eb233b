/*
 * Sets up a flat tool button from an icon, a label and a callback that runs on each click.
 */
#include "kit/ToolbarButton.h"

#include "gui/theme/AppTheme.h"

namespace ledrovo
{

ToolbarButton::ToolbarButton(
    IconName icon, const QString& label, std::function<void()> action, const QString& shortcut, QWidget* parent)
    : QToolButton(parent)
    , _label(label)
    , _shortcut(shortcut)
    , _action(std::move(action))
{
    setProperty("toolbarButton", true);
    setIcon(Icons::icon(icon, IconStyle::Outlined, AppTheme::current().onSurfaceVariant));
    setIconSize(QSize(iconSizePixels, iconSizePixels));
    setToolTip(tooltipText(label, shortcut));
    setAccessibleName(label);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    // Calling an empty std::function throws, so a button made without an action ignores its
    // clicks.
    connect(this, &QToolButton::clicked, this, [this] {
        if (_action)
            _action();
    });
}

QString ToolbarButton::tooltipText(const QString& label, const QString& shortcut)
{
    // "Add" with "Ctrl+N" gives "Add (Ctrl+N)"; an empty shortcut leaves the label alone.
    return shortcut.isEmpty() ? label : label + QStringLiteral(" (") + shortcut + QStringLiteral(")");
}

} // namespace ledrovo
