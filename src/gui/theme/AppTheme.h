#pragma once

#include "gui/ui/Tone.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

namespace ledrovo
{

// The colours of one tone: text and icons drawn on the page, and the tinted ground of a badge or card with the
// text drawn on it.
struct ToneColors
{
    QColor foreground;
    QColor onForeground;
    QColor container;
    QColor onContainer;
};

// The text styles a label can take (its "textStyle" property), largest first.
enum class TextStyle
{
    HeadlineLarge,
    TitleLarge,
    TitleMedium,
    SectionHeader,
    Body,
    BodySmall,
};

// The colours, text sizes and spacing of one theme. Screens never write colours or sizes of their own: the
// application style sheet generated from this struct styles widgets by class, object name and the dynamic
// properties "tone", "textStyle", "variant", "card" and "badge".
struct ThemeData
{
    // The spacing scale every layout takes its margins and gaps from, in logical pixels.
    struct Spacing
    {
        static constexpr int extraSmall = 4;
        static constexpr int small = 8;
        static constexpr int medium = 12;
        static constexpr int large = 16;
        static constexpr int extraLarge = 24;
        static constexpr int huge = 32;
    };

    // The size of a text style in pixels, before the user's text scale.
    static constexpr int textPixels(TextStyle style)
    {
        switch (style) {
        case TextStyle::HeadlineLarge:
            return 32;
        case TextStyle::TitleLarge:
            return 22;
        case TextStyle::TitleMedium:
            return 16;
        case TextStyle::SectionHeader:
            return 13;
        case TextStyle::Body:
            return 14;
        case TextStyle::BodySmall:
            return 12;
        }
        return 14;
    }

    bool isDark = false;

    QColor primary;
    QColor secondary;
    // A third accent for categories the other colours already stand for (purple).
    QColor tertiary;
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

    // The tones besides the normal one, which is the primary colour.
    ToneColors success;
    ToneColors warning;
    ToneColors danger;

    ToneColors tone(Tone tone) const;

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
// "headlineLarge", "titleLarge", … as the style sheet matches the "textStyle" property.
QString textStyleName(TextStyle style);
// The drop-down mark of choice boxes is the image file at comboArrowPath (none without one).
QString styleSheet(const ThemeData& theme, double textScale, const QString& comboArrowPath = {});
// The rules of styleSheet() that a window's first frame draws with, in the same order: the base rules, the snack-bar
// messenger and the sign-in check's page.
QString firstFrameStyleSheet(const ThemeData& theme, double textScale);
// Base text size in pixels before scaling.
constexpr int bodyTextPixels = ThemeData::textPixels(TextStyle::Body);

// How much of the style sheet is set: the whole, or the first frame's rules alone, completed by completeStyleSheet()
// after that frame (parsing the whole sheet and writing the drop-down mark's image, which loads the image plug-ins,
// are not needed for it).
enum class Sheet
{
    whole,
    firstFrame,
};

// Sets the palette, the Cairo font at the text scale and the style sheet.
void apply(QApplication& application, const ThemeData& theme, double textScale, Sheet sheet = Sheet::whole);
// Sets the whole style sheet of the theme last applied and writes the drop-down mark it names; false when the mark
// could not be written.
bool completeStyleSheet(QApplication& application);

// The theme last applied (light before any).
const ThemeData& current();

} // namespace AppTheme

} // namespace ledrovo
