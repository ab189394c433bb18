// Small pictures that appear both in the fonts (the star and coin glyphs) and
// in the interface atlas, drawn by one routine so they always match.
#pragma once

#include "Canvas.h"

namespace zdtools::icons
{

// Both fit a circle of the given radius around the centre, outline included.
void drawStar(Canvas& canvas, Vec2 centre, float radius);
void drawCoin(Canvas& canvas, Vec2 centre, float radius);

// A decimal digit (0 to 9) as a seven-segment figure of rounded strokes of
// the given half width, its strokes' ends on the box's edges and middle line.
Shape sevenSegmentDigit(int digit, float left, float top, float right, float bottom,
                        float halfWidth);

} // namespace zdtools::icons
