#pragma once

#include "gui/ui/Icons.h"

#include <QToolButton>

#include <functional>

namespace ledrovo
{

// An icon button of the desktop toolbar. Its tooltip is the label, followed by the shortcut text in
// parentheses when there is one; the shortcut is only shown, never bound to a key.
//
//     new ToolbarButton(IconName::Add, QStringLiteral("قيد جديد"), [this] { newEntry(); }, QStringLiteral("Ctrl+N"));
class ToolbarButton : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int iconSizePixels = 20;

    ToolbarButton(IconName icon,
                  const QString& label,
                  std::function<void()> action,
                  const QString& shortcut = {},
                  QWidget* parent = nullptr);

    static QString tooltipText(const QString& label, const QString& shortcut);

    QString label() const { return _label; }
    QString shortcutText() const { return _shortcut; }

private:
    QString _label;
    QString _shortcut;
    std::function<void()> _action;
};

} // namespace ledrovo
