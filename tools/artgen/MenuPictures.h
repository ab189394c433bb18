// The main menu's own pictures: its background landscape, the crest of the
// logo and the ribbon that carries the game's name.
#pragma once

#include "Canvas.h"

namespace zdtools::art
{

inline constexpr int menuBackgroundWidth = 960;
inline constexpr int menuBackgroundHeight = 640;
void drawMenuBackground(Canvas& c);

inline constexpr int menuCrestSize = 160;
void drawMenuCrest(Canvas& c);

inline constexpr int menuRibbonWidth = 520;
inline constexpr int menuRibbonHeight = 110;
void drawMenuRibbon(Canvas& c);

} // namespace zdtools::art
