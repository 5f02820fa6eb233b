#pragma once

#include <QColor>
#include <QIcon>

namespace ledrovo
{

// The application's one icon set, drawn as vectors at any size in the colour asked for (the widget's text colour
// when none is given). Directional icons are mirrored in right-to-left layouts.
//
//     button->setIcon(Icons::icon(IconName::Add));
//     item->setIcon(Icons::icon(IconName::Dashboard, IconStyle::Filled, theme.primary));
enum class IconName
{
    Dashboard,
    AccountTree,
    ReceiptLong,
    People,
    Inventory,
    BarChart,
    Wallet,
    AccountBalance,
    Email,
    Lock,
    Add,
    Edit,
    Delete,
    Save,
    Refresh,
    Search,
    Print,
    Share,
    Filter,
    Settings,
    Sync,
    Close,
    Check,
    Calendar,
    ArrowBack,
    ChevronForward,
    Info,
    Warning,
    Visibility,
    VisibilityOff,
    Chat,
    ErrorOutline,
    Person,
    Business,
    Palette,
    Storage,
    Logout,
    DarkMode,
    LightMode,
    Language,
    Currency,
    Phone,
    Smartphone,
    AddPhoto,
    PhotoLibrary,
    Camera,
    Star,
    OpenInNew,
    MenuBook,
    Support,
    CloudSync,
    Backup,
    Restore,
    Location,
    Gavel,
    TrendingUp,
    TrendingDown,
    ArrowUpward,
    ArrowDownward,
    CloudOff,
    CloudDone,
    PieChart,
    Build,
};

// Every name above, for tools and tests that walk the whole set.
inline constexpr int iconNameCount = static_cast<int>(IconName::Build) + 1;

enum class IconStyle
{
    Outlined,
    Filled,
};

namespace Icons
{

QIcon icon(IconName name, IconStyle style = IconStyle::Outlined, const QColor& color = {});
// True for icons that point along the reading direction (back, forward, leaving): they are drawn mirrored
// while the application runs right to left.
bool isDirectional(IconName name);

} // namespace Icons

} // namespace ledrovo
