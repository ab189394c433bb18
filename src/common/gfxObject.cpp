// Anchoring of drawables (see gfxObject.h).
#include "common/gfxObject.h"

#include "common/gfxRenderer.h"

void gfxObject::applyAnchor(float& x, float& y) const
{
    int32_t w = g_screenWidth, h = g_screenHeight;
    // The halves are taken in integers, so an odd size rounds down: a width of 1025 gives 512.
    float halfW = float(w / 2), halfH = float(h / 2);
    switch (m_anchor) {
    case kAnchorTopRight:
        // Right anchors measure x inward from the right edge: x = 10 on an 800-wide screen becomes
        // 790. Bottom anchors do the same for y.
        x = float(w) - x;
        break;
    case kAnchorBottomRight:
        x = float(w) - x;
        y = float(h) - y;
        break;
    case kAnchorBottomLeft:
        y = float(h) - y;
        break;
    case kAnchorCenter:
        x = halfW + x;
        y = halfH + y;
        break;
    case kAnchorTopCenter:
        x = halfW + x;
        break;
    case kAnchorRightCenter:
        x = float(w) - x;
        y = halfH + y;
        break;
    case kAnchorBottomCenter:
        x = halfW + x;
        y = float(h) - y;
        break;
    case kAnchorLeftCenter:
        y = halfH + y;
        break;
    // Top left, and any other value, leaves the position as it is.
    default:
        break;
    }
}
