#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

// The colours and shapes of one theme. Screens never write colours of their own: the application style sheet
// generated from this struct styles widgets by class, object name and dynamic properties.
struct ThemeData
{
    bool isDark = false;

    QColor primary;
    QColor secondary;
    QColor error;
    QColor onPrimary;
    QColor onSecondary;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor background;
    QColor onBackground;

    // Tones derived from the surface for panels, bars and rows.
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainerHighest;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor onSurfaceVariant;
    QColor outlineVariant;

    QColor appBarBackground;
    QColor appBarForeground;
    QColor inputFill;
    QColor inputEnabledBorder;
    QColor scrollbarThumb;
    QColor scrollbarThumbHovered;
    QColor snackBarBackground;
    QColor snackBarText;

    int cardElevation = 1;
    double cardShadowOpacity = 0.1;
    double hoverOpacity = 0.08;
    double focusOpacity = 0.12;
    double pressedOpacity = 0.16;
};

// The application's two themes and how they are applied: palette, style sheet and the Cairo font.
//
//     const ThemeData theme = AppTheme::isDarkPalette(systemPalette) ? AppTheme::dark() : AppTheme::light();
//     AppTheme::apply(*qApp, theme, 1.0);     // text scale factor, already clamped
namespace AppTheme
{

ThemeData light();
ThemeData dark();

// The system's light or dark setting, read from the platform palette: dark when its window colour is darker
// than its text. Light when the palette says nothing useful.
bool isDarkPalette(const QPalette& palette);

QPalette palette(const ThemeData& theme);
QString styleSheet(const ThemeData& theme, double textScale);
// Base text size in pixels before scaling.
constexpr int bodyTextPixels = 14;

void apply(QApplication& application, const ThemeData& theme, double textScale);

// The theme last applied (light before any).
const ThemeData& current();

} // namespace AppTheme
