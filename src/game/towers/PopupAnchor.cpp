/*
 * Maps battle field points to screen points through the shared battle camera, with identity and
 * zoom 1 when no camera exists, and clamps a screen point inside a menu's margins.
 */
#include "game/towers/PopupAnchor.h"

#include "common/GameObjects.h"
#include "common/gfxRenderer.h"
#include "game/BattleCamera.h"

#include <algorithm>

Engine::cVector2 fieldToScreen(const Engine::cVector2& field)
{
    return battleCameraHolder ? battleCameraHolder->worldToScreen(field) : field;
}

float battleZoom()
{
    return battleCameraHolder ? battleCameraHolder->getScale() : 1.0f;
}

Engine::cVector2 clampToScreen(const Engine::cVector2& screen, const cArray<float, 4>& border)
{
    Engine::cVector2 out = screen;
    // If the margins overlap (left above width minus right), std::min wins and x becomes width
    // minus right. Example: left 20, right 30 on width 800 keeps x within [20, 770].
    out.x = std::min(std::max(out.x, border[0]), static_cast<float>(g_screenWidth) - border[1]);
    out.y = std::min(std::max(out.y, border[2]), static_cast<float>(g_screenHeight) - border[3]);
    return out;
}
