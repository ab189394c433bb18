// Where the battle's tower menus stand on screen: a field point mapped by the
// battle camera, held inside the screen by a menu's border margins so that
// the whole menu stays visible near the edges.
#pragma once

#include "common/FloatArray.h"
#include "math/Vector2.h"

// The field point on screen through the battle camera; unchanged without one.
Engine::cVector2 fieldToScreen(const Engine::cVector2& field);
// The camera's zoom, 1 without a camera.
float battleZoom();
// x held within [left, width - right], y within [top, height - bottom] of the
// game's logical screen; the margins are "border_delta" (left, right, top, bottom).
Engine::cVector2 clampToScreen(const Engine::cVector2& screen, const cArray<float, 4>& border);
