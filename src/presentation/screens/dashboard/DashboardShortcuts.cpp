/*
 * Builds the dashboard's quick actions from one constant table, so that both layouts offer the
 * same screens in the same order and differ in wording, colour and keys alone. For each row,
 * shortcuts() picks the wide or narrow columns, translates the label, resolves the colour against
 * the current theme and asks the caller's opener for the callback. Nothing is kept between calls:
 * a list built before a change of theme or language holds the old colours and texts until it is
 * built again.
 */
#include "presentation/screens/dashboard/DashboardShortcuts.h"

#include "gui/theme/AppTheme.h"

#include <QCoreApplication>

namespace ledrovo
{

namespace DashboardShortcuts
{

namespace
{

// A role instead of a QColor, so that the table can be constexpr: the theme's colours are known at
// run time, when colourOf() looks them up.
enum class Colour
{
    Plain,
    Primary,
    Secondary,
    Success,
    Warning
};

struct Shortcut
{
    const char* objectName;
    IconName icon;
    const char* wideLabel;
    const char* narrowLabel;
    Colour wideColour;
    Colour narrowColour;
    const char* path;
    // Empty for a screen without keys; the narrow layout passes on an empty string whatever stands
    // here.
    const char* wideKeys;
};

// The narrow layout is also the one of a 1280-pixel window beside the navigation rail: it reaches every screen
// the wide one does.
constexpr Shortcut table[] = {
    {"posActionButton",
     IconName::Wallet,
     "نقطة البيع",
     "نقطة البيع",
     Colour::Success,
     Colour::Success,
     "/pos",
     "Ctrl+P"},
    {"newEntryActionButton",
     IconName::Add,
     "قيد محاسبي جديد",
     "قيد جديد",
     Colour::Plain,
     Colour::Primary,
     "/transactions/new",
     "Ctrl+N"},
    {"invoicesActionButton",
     IconName::ReceiptLong,
     "إنشاء فاتورة",
     "الفواتير",
     Colour::Plain,
     Colour::Primary,
     "/invoices",
     ""},
    {"inventoryActionButton",
     IconName::Inventory,
     "إدارة المخزون",
     "المخزون",
     Colour::Plain,
     Colour::Secondary,
     "/inventory",
     ""},
    {"debtsActionButton",
     IconName::People,
     "الديون والمستحقات",
     "الديون",
     Colour::Plain,
     Colour::Warning,
     "/debts",
     ""},
    {"exchangeRatesActionButton",
     IconName::Currency,
     "أسعار الصرف",
     "أسعار الصرف",
     Colour::Plain,
     Colour::Secondary,
     "/exchange-rates",
     ""},
    {"dailySummaryActionButton",
     IconName::Calendar,
     "الكشف اليومي",
     "الكشف اليومي",
     Colour::Plain,
     Colour::Primary,
     "/daily-summary",
     ""},
    {"verifyTransferActionButton",
     IconName::Check,
     "التحقق من التحويلات",
     "التحقق من التحويلات",
     Colour::Plain,
     Colour::Success,
     "/verify-transfer",
     ""},
};

// Plain gives an invalid QColor, meaning that no colour was chosen. The switch has no default, so
// a compiler can warn when a new role is left out.
QColor colourOf(Colour colour)
{
    const ThemeData& theme = AppTheme::current();
    switch (colour) {
    case Colour::Plain:
        return {};
    case Colour::Primary:
        return theme.primary;
    case Colour::Secondary:
        return theme.secondary;
    case Colour::Success:
        return theme.success.foreground;
    case Colour::Warning:
        return theme.warning.foreground;
    }
    return {};
}

} // namespace

QList<QuickAction> shortcuts(bool isDesktop, const Opener& open)
{
    QList<QuickAction> actions;
    for (const Shortcut& shortcut : table) {
        const char* label = isDesktop ? shortcut.wideLabel : shortcut.narrowLabel;
        // The opener runs now, while the list is built, and hands back the callback to keep. The
        // new-entry row, for example, gives its long label, no colour and Ctrl+N when wide, but
        // its short label, the primary colour and no keys when narrow.
        actions.append({QString::fromLatin1(shortcut.objectName),
                        shortcut.icon,
                        QCoreApplication::translate("DashboardScreen", label),
                        colourOf(isDesktop ? shortcut.wideColour : shortcut.narrowColour),
                        open(QString::fromLatin1(shortcut.path)),
                        isDesktop ? QString::fromLatin1(shortcut.wideKeys) : QString()});
    }
    return actions;
}

} // namespace DashboardShortcuts

} // namespace ledrovo
