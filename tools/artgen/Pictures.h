// Stand-alone pictures: the splash, the mouse cursor and the program icon.
#pragma once

#include "Canvas.h"

namespace zdtools::art
{

inline constexpr int splashWidth = 960;
inline constexpr int splashHeight = 640;
void drawSplash(Canvas& c);

// 32 x 32; the arrow's tip, the hot spot, is at pixel (1, 1).
inline constexpr int cursorSize = 32;
void drawCursor(Canvas& c);

// Drawn on a 64 x 64 logical square; render at any scale.
inline constexpr int iconSize = 64;
void drawAppIcon(Canvas& c);

} // namespace zdtools::art
