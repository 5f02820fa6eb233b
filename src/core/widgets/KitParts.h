#pragma once

#include "core/theme/AppTheme.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Tone.h"

#include <QString>

#include <optional>

class QLabel;
class QToolButton;

namespace ledrovo
{

// Two small parts that pages build again and again: a label in one of the theme's text styles (and a tone), and
// a flat icon button with its tool tip.
//
//     column->addWidget(textLabel(tr("صافي الدخل"), TextStyle::TitleMedium, Tone::Success));
//     auto* share = iconButton(IconName::Share, tr("مشاركة"), QStringLiteral("shareToolButton"));
QLabel* textLabel(const QString& text, TextStyle style = TextStyle::Body, std::optional<Tone> tone = std::nullopt);
QToolButton* iconButton(IconName icon, const QString& tooltip, const QString& objectName);

} // namespace ledrovo
