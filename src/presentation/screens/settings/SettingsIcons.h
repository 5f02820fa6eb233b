#pragma once

#include <QColor>
#include <QIcon>

// The icons of the settings screens that the application's icon set does not draw, in the same style: vectors
// on a 24 × 24 grid with 2-unit strokes, in the colour asked for (the widget's text colour when none is given).
enum class SettingsIconName
{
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
};

namespace SettingsIcons
{

QIcon icon(SettingsIconName name, const QColor& color = {});

} // namespace SettingsIcons
