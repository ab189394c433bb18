// Where the battle's tower menus stand on screen: a field point mapped by the
// battle camera, held inside the screen by a menu's border margins so that
// the whole menu stays visible near the edges.
#pragma once

#include "game/towers/Array.h"
#include "math/Vector2.h"

// Reads an array from a layout attribute as the menus do: values the text
// does not hold become 0 (cArray::parse keeps them), so "10 20" gives 10, 20,
// 0, 0 whatever the array held.
template <typename T, size_t N>
void arrayFromString(cArray<T, N>& values, const std::u16string& text)
{
    values.fill(T{});
    if (!values.parse(text))
        values.fill(T{});
}

// The field point on screen through the battle camera; unchanged without one.
Engine::cVector2 fieldToScreen(const Engine::cVector2& field);
// The camera's zoom, 1 without a camera.
float battleZoom();
// x held within [left, width - right], y within [top, height - bottom] of the
// game's logical screen; the margins are "border_delta" (left, right, top, bottom).
Engine::cVector2 clampToScreen(const Engine::cVector2& screen, const cArray<float, 4>& border);
