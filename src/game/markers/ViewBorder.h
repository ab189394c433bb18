// Where a path comes into view: the border rectangle of the visible field
// (inset by a few screen pixels), and the point where the line from the view
// centre to the path's start crosses it. Entry rows lie along that edge, their
// pointer sits on it, and the flying icons head for it. All in field
// coordinates.
#pragma once

#include "math/Vector2.h"

#include <array>
#include <string>

class cBattleCamera;

namespace Engine
{
class cXML;
}

// Left, top, right, bottom insets in screen pixels.
using tBorderInsets = std::array<float, 4>;

// Four numbers of an attribute ("l t r b"); missing or unreadable ones stay 0.
tBorderInsets readBorderInsets(const Engine::cXML* node, const char* attribute);

enum eBorderEdge : int {
    kNoEdge = -1,
    kTopEdge = 0,
    kBottomEdge = 1,
    kLeftEdge = 2,
    kRightEdge = 3,
};

struct sBorderCrossing {
    eBorderEdge edge = kNoEdge;
    Engine::cVector2 point;
    // Markers lie in a row on the top and bottom edges, in a column otherwise.
    bool isRow() const { return edge == kTopEdge || edge == kBottomEdge; }
};

// The view the border is taken from: the camera's scale and offset and the
// screen size in pixels.
struct sViewState {
    float scale = 1.0f;
    Engine::cVector2 offset;
    Engine::cVector2 screen;
};

// The camera's view of the current screen; scale 1 and no offset without one.
sViewState viewOf(const cBattleCamera* camera);

// The crossing of the segment from the path's start to the view centre with
// the border; when the start lies inside, it is first pushed out along the
// same line. kNoEdge when even that does not cross.
sBorderCrossing findBorderCrossing(const Engine::cVector2& start, const sViewState& view,
                                   const tBorderInsets& insets);
