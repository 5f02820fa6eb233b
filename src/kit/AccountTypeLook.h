#pragma once

// The colour and icon that stand for an account type wherever one is shown (the type tree, the grouped list,
// the type label in tables), chosen by the type's code; any other code is grey with a folder.

#include "gui/ui/Icons.h"

#include <QColor>
#include <QString>

namespace ledrovo
{

struct AccountTypeLook
{
    QColor color;
    IconName icon;
};

// "asset" blue, "liability" red, "equity" purple, "revenue" green, "expense" orange, from the current theme.
AccountTypeLook accountTypeLook(const QString& typeCode);

// The colour at 20% opacity, the ground behind a type's icon or label.
QColor accountTypeTint(const QColor& color);

} // namespace ledrovo
