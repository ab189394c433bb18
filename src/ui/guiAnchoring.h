// The nine-anchor rule by which widgets, dialogs and effects turn a position
// from their layout into coordinates inside a box (the screen, or a given
// box), and the formatter of remaining times.
//
// Anchors: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 centre,
// 5 top-centre, 6 right-centre, 7 bottom-centre, 8 left-centre. Offsets from a
// right or bottom edge are measured inward, so the same offsets mirror a
// layout. Any other value leaves the position unchanged.
#pragma once

#include "Math.h"

#include <string>

enum eGuiAnchor : int {
    kGuiAnchorTopLeft = 0,
    kGuiAnchorTopRight = 1,
    kGuiAnchorBottomRight = 2,
    kGuiAnchorBottomLeft = 3,
    kGuiAnchorCenter = 4,
    kGuiAnchorTopCenter = 5,
    kGuiAnchorRightCenter = 6,
    kGuiAnchorBottomCenter = 7,
    kGuiAnchorLeftCenter = 8,
};

// Resolves (x, y) for the anchor inside the box of that centre and size.
void applyAnchor(int anchor, const Engine::cVector2& centre, const Engine::cPoint& size, float& x,
                 float& y);
// applyAnchor against the current screen.
void anchorToScreen(int anchor, float& x, float& y);
// The current screen size in pixels.
Engine::cPoint getScreenSize();

// "hh:mm:ss" of a non-negative number of seconds; the hours take as many
// digits as they need.
std::u16string formatTimeLeft(float seconds);
