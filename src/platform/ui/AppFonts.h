#pragma once

#include <QString>
#include <QStringList>

// Loads the Cairo typeface that the whole application uses. The font files ship beside the program in
// "data/assets/fonts" (the host's asset folder), "data/fonts" (the installed layout) or "../data/fonts"; tests
// point LEDROVO_TEST_ASSETS at the assets folder.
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
