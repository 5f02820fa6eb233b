#pragma once

#include <QString>
#include <QStringList>

namespace ledrovo
{

// Loads the Cairo typeface that the whole application uses. The font files ship in "fonts" under the asset
// folder the host hands over (the "assets" search path), else beside the program in "data/assets/fonts",
// "data/fonts" or "../data/fonts"; tests point LEDROVO_TEST_ASSETS at the assets folder.
//
//     AppFonts::loadCairo(AppFonts::Faces::firstFrame);   // before a window's first frame: regular and bold
//     AppFonts::loadCairo(AppFonts::Faces::remaining);    // after it: the other weights
//     AppFonts::loadCairo();                              // every face at once; false when no file was found
//     QFont font(AppFonts::family);
namespace AppFonts
{

inline const QString family = QStringLiteral("Cairo");
// The face that draws what Cairo has no glyph for, fullwidth letters and digits ("Ａ１") among them: Debian's
// fonts-droid-fallback, which the set-up step installs. Where it is missing the system's own fallback stands.
inline const QString fallbackFamily = QStringLiteral("Droid Sans Fallback");
// The theme's families, in the order a character is looked for in them.
inline QStringList families()
{
    return {family, fallbackFamily};
}

// The texts of a window's first frame are regular or bold; the other weights are for the screens that follow.
enum class Faces
{
    firstFrame,
    remaining,
    all,
};

// The folders searched, in order.
QStringList fontFolders();
// Registers the Cairo_*.ttf files of `faces` from the first folder that has Cairo files, each once; nothing when
// the system already provides the family. True when the family is now available.
bool loadCairo(Faces faces = Faces::all);

} // namespace AppFonts

} // namespace ledrovo
