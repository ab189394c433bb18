// Anchors and the remaining-time text (see guiAnchoring.h).
#include "ui/guiAnchoring.h"

#include "common/gfxRenderer.h"

// x and y come in as offsets and leave as coordinates: anchor 2 with centre (400, 300), size (800,
// 600) and offsets (10, 20) gives (790, 580).
void applyAnchor(int anchor, const Engine::cVector2& centre, const Engine::cPoint& size, float& x,
                 float& y)
{
    // Half sizes stay fractional, so a width of 5 gives edges 2.5 away from the centre.
    const float halfW = float(size.x) * 0.5f;
    const float halfH = float(size.y) * 0.5f;
    const float left = centre.x - halfW, right = centre.x + halfW;
    const float top = centre.y - halfH, bottom = centre.y + halfH;
    switch (anchor) {
    case kGuiAnchorTopLeft:
        x = left + x;
        y = top + y;
        break;
    case kGuiAnchorTopRight:
        x = right - x;
        y = top + y;
        break;
    case kGuiAnchorBottomRight:
        x = right - x;
        y = bottom - y;
        break;
    case kGuiAnchorBottomLeft:
        x = left + x;
        y = bottom - y;
        break;
    case kGuiAnchorCenter:
        x = centre.x + x;
        y = centre.y + y;
        break;
    case kGuiAnchorTopCenter:
        x = centre.x + x;
        y = top + y;
        break;
    case kGuiAnchorRightCenter:
        x = right - x;
        y = centre.y + y;
        break;
    case kGuiAnchorBottomCenter:
        x = centre.x + x;
        y = bottom - y;
        break;
    case kGuiAnchorLeftCenter:
        x = left + x;
        y = centre.y + y;
        break;
    default:
        break;
    }
}

Engine::cPoint getScreenSize()
{
    // The globals are read on every call, so a resize shows at the next call.
    return {g_screenWidth, g_screenHeight};
}

void anchorToScreen(int anchor, float& x, float& y)
{
    const Engine::cPoint size = getScreenSize();
    const Engine::cVector2 centre(float(size.x) * 0.5f, float(size.y) * 0.5f);
    applyAnchor(anchor, centre, size, x, y);
}

namespace
{

void appendTwoDigits(std::u16string& out, long long value)
{
    // Only values below 10 get a leading zero; larger ones keep all their digits, so 125 hours
    // print as "125".
    if (value < 10)
        out += u'0';
    for (char c : std::to_string(value))
        out += char16_t(c);
}

} // namespace

std::u16string formatTimeLeft(float seconds)
{
    // Callers pass no negative times; NaN and huge values are held to a range in
    // which the integer conversions are defined.
    constexpr double kLongest = 1e15;
    // NaN fails the comparison and becomes 0, like a negative time.
    double rest = seconds > 0.0f ? double(seconds) : 0.0;
    if (rest > kLongest)
        rest = kLongest;
    // For 3725.9 seconds: 1 hour, leaving 125.9, then 2 minutes and 5 seconds, giving "01:02:05";
    // the fraction is dropped.
    const long long hours = static_cast<long long>(rest) / 3600;
    rest -= double(hours) * 3600.0;
    const long long minutes = static_cast<long long>(rest) / 60;
    const long long secs = static_cast<long long>(rest - double(minutes) * 60.0);
    std::u16string out;
    appendTwoDigits(out, hours);
    out += u':';
    appendTwoDigits(out, minutes);
    out += u':';
    appendTwoDigits(out, secs);
    return out;
}
