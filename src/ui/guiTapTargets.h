// Where a player could tap. While a driver of test runs (the random player)
// asks for them, every widget manager's update notes one point on each
// visible, enabled widget it routes the pointer to. Only the screen on top
// gets its update in a frame (an open dialog keeps the screen under it from
// its update), so the points of one frame are those of the screen the player
// sees on top, and a tap on one of them reaches its widget.
#pragma once

#include "Math.h"

#include <vector>

class guiObject;

void setTapTargetsRecorded(bool recorded);
bool tapTargetsRecorded();

// Notes a point on which the widget's own hit test answers true, inside clip
// when given; nothing for a hidden widget or one with no such point near its
// screen position.
void recordTapTarget(guiObject& widget, const Engine::cRect* clip);

// The points noted since the last call, moved into out (replacing its contents).
void takeTapTargets(std::vector<Engine::cVector2>& out);

// The most points kept between two takes; a screen never shows more widgets.
constexpr std::size_t kMaxTapTargets = 256;
