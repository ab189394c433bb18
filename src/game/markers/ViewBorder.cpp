// The view border and the crossing point of a path's way in.
#include "game/markers/ViewBorder.h"

#include "common/gfxRenderer.h"
#include "game/BattleCamera.h"
#include "game/towers/Angles.h"
#include "xml/XML.h"

#include <charconv>
#include <cmath>

tBorderInsets readBorderInsets(const Engine::cXML* node, const char* attribute)
{
    // A null node, or an empty attribute, gives four zero insets.
    tBorderInsets insets{0.0f, 0.0f, 0.0f, 0.0f};
    if (node == nullptr)
        return insets;
    // Numbers are ASCII; any other character ends the reading.
    std::string text;
    // A non-ASCII character becomes '?', which from_chars cannot read, so reading stops there.
    for (const char16_t c : node->getAttribute(attribute))
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    size_t at = 0;
    for (float& inset : insets) {
        // Spaces, commas and tabs all separate the numbers, so "4, 8,4 8" reads as 4 8 4 8.
        while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t'))
            ++at;
        if (at >= text.size())
            break;
        float value = 0.0f;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + text.size(), value);
        // Reading stops at the first unreadable number: insets read before it are kept and the
        // rest stay 0, so "4 x 6" gives 4 0 0 0.
        if (error != std::errc())
            break;
        // from_chars also reads "inf" and "nan"; either becomes 0.
        inset = std::isfinite(value) ? value : 0.0f;
        at = static_cast<size_t>(end - text.data());
    }
    return insets;
}

sViewState viewOf(const cBattleCamera* camera)
{
    sViewState view;
    view.screen = {static_cast<float>(g_screenWidth), static_cast<float>(g_screenHeight)};
    // Without a camera, or with a scale that is not positive, the view keeps scale 1 and its
    // default offset.
    if (camera != nullptr && camera->getScale() > 0.0f) {
        view.scale = camera->getScale();
        view.offset = camera->getOffset();
    }
    return view;
}

namespace
{

sBorderCrossing crossEdges(const Engine::cVector2& start, const Engine::cVector2& centre,
                           const Engine::cVector2 corners[4])
{
    const Engine::cVector2& tl = corners[0];
    const Engine::cVector2& tr = corners[1];
    const Engine::cVector2& bl = corners[2];
    const Engine::cVector2& br = corners[3];
    // The edges are listed in the order of eBorderEdge (top, bottom, left, right), so the loop
    // index is the edge value. The first edge crossed wins: a line through a corner counts as top
    // or bottom.
    const Engine::cVector2 edges[4][2] = {{tl, tr}, {bl, br}, {tl, bl}, {tr, br}};
    for (int edge = 0; edge < 4; ++edge) {
        Engine::cVector2 point;
        // The segment test decides whether the edge is crossed; the line intersection then
        // supplies the point.
        if (segmentsIntersect(start, centre, edges[edge][0], edges[edge][1]) &&
            intersectLines(edges[edge][0], edges[edge][1], start, centre, point))
            return {static_cast<eBorderEdge>(edge), point};
    }
    return {};
}

} // namespace

sBorderCrossing findBorderCrossing(const Engine::cVector2& start, const sViewState& view,
                                   const tBorderInsets& insets)
{
    // Screen pixels become field units by dividing by the scale: a 1024x768 screen at scale 2
    // shows 512x384 field units from the offset, and an inset of 10 pixels is 5 units.
    const float scale = view.scale > 0.0f ? view.scale : 1.0f;
    const float width = view.screen.x / scale;
    const float height = view.screen.y / scale;
    const float left = insets[0] / scale;
    const float top = insets[1] / scale;
    const float right = insets[2] / scale;
    const float bottom = insets[3] / scale;
    const Engine::cVector2& o = view.offset;
    const Engine::cVector2 corners[4] = {{o.x + left, o.y + top},
                                         {o.x + width - right, o.y + top},
                                         {o.x + left, o.y + height - bottom},
                                         {o.x + width - right, o.y + height - bottom}};
    const Engine::cVector2 centre{o.x + width * 0.5f, o.y + height * 0.5f};
    sBorderCrossing crossing = crossEdges(start, centre, corners);
    if (crossing.edge != kNoEdge)
        return crossing;
    // A start inside the view is pushed out along its line from the centre,
    // by the length of the centre's own vector.
    const float dx = start.x - centre.x;
    const float dy = start.y - centre.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A start on the centre itself has no direction to push along.
    if (length <= 0.0f)
        return {};
    const float reach = std::sqrt(centre.x * centre.x + centre.y * centre.y);
    // With offset 0, scale 1 and a 512x384 view, the centre is (256, 192) and reach is 320; a
    // start at (300, 192) is pushed to (576, 192), past the right edge at x = 512 minus the right
    // inset.
    const Engine::cVector2 pushed{centre.x + dx / length * reach, centre.y + dy / length * reach};
    return crossEdges(pushed, centre, corners);
}
