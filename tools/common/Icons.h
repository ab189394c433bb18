// Small pictures that appear both in the fonts (the star and coin glyphs) and
// in the interface atlas, drawn by one routine so they always match.
#pragma once

#include "Canvas.h"

namespace zdtools::icons
{

// Both fit a circle of the given radius around the centre, outline included.
void drawStar(Canvas& canvas, Vec2 centre, float radius);
void drawCoin(Canvas& canvas, Vec2 centre, float radius);

} // namespace zdtools::icons
