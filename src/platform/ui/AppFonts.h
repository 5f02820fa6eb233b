#pragma once

#include <QString>
#include <QStringList>

namespace ledrovo
{

// Loads the Cairo typeface that the whole application uses. The font files ship in "fonts" under the asset
// folder the host hands over (the "assets" search path), else beside the program in "data/assets/fonts",
// "data/fonts" or "../data/fonts"; tests point LEDROVO_TEST_ASSETS at the assets folder.
//
//     AppFonts::loadCairo();                       // once at start-up; false when no file was found
//     QFont font(AppFonts::family);
namespace AppFonts
{

inline const QString family = QStringLiteral("Cairo");

// The folders searched, in order.
QStringList fontFolders();
// Registers every Cairo_*.ttf of the first folder that has them; true when the family is now available.
bool loadCairo();

} // namespace AppFonts

} // namespace ledrovo
