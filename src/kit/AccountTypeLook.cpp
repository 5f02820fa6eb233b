/*
 * Looks up an account type's colour and icon by its code, and derives the pale ground from a
 * colour. Colours are copied out of the current theme, so a look kept across a theme change holds
 * the old ones.
 */
#include "kit/AccountTypeLook.h"

#include "gui/theme/AppTheme.h"

namespace ledrovo
{

AccountTypeLook accountTypeLook(const QString& typeCode)
{
    const ThemeData& theme = AppTheme::current();
    // The match is exact and case-sensitive: "Asset" would fall through to the last line.
    if (typeCode == QStringLiteral("asset"))
        return {theme.primary, IconName::AccountBalance};
    if (typeCode == QStringLiteral("liability"))
        return {theme.danger.foreground, IconName::Wallet};
    if (typeCode == QStringLiteral("equity"))
        return {theme.tertiary, IconName::Business};
    if (typeCode == QStringLiteral("revenue"))
        return {theme.success.foreground, IconName::BarChart};
    if (typeCode == QStringLiteral("expense"))
        return {theme.warning.foreground, IconName::ReceiptLong};
    return {theme.onSurfaceVariant, IconName::Storage};
}

QColor accountTypeTint(const QColor& color)
{
    QColor tint = color;
    // Replaces the alpha instead of multiplying it, so a half-transparent colour also ends at 0.2.
    tint.setAlphaF(0.2F);
    return tint;
}

} // namespace ledrovo
