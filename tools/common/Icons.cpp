/*
 * Draws the star and coin pictures onto a canvas and builds seven-segment digit shapes. Each icon
 * is painted back to front: a dark ink shape as the outline, then a gradient body inset by half
 * the rim, then a lighter or darker detail on top, so later fills cover earlier ones. A digit is a
 * union of capsules picked by a per-digit segment mask.
 */
#include "Icons.h"

#include "Palette.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zdtools::icons
{

void drawStar(Canvas& canvas, Vec2 c, float radius)
{
    // The rim is 12% of the radius but never thinner than 0.8 logical units; radius 4 gives 0.48,
    // raised to 0.8, so small glyphs keep a visible outline.
    const float rim = std::max(radius * 0.12f, 0.8f);
    const float outer = radius - rim / 2;
    const Shape body = star(c, outer, outer * 0.5f, 5, 0.0f);
    // Growing the star by half the rim brings the outline's outer tips back out to the full
    // radius.
    canvas.fill(grow(body, rim / 2), palette::ink);
    canvas.fill(body, linear({c.x, c.y - outer}, {c.x, c.y + outer},
                             {{0.0f, shade(palette::gold, 0.35f)}, {1.0f, palette::goldDark}}));
    // A highlight on the upper left points gives the star some depth.
    const Shape shine = intersect(body, translate(body, -radius * 0.12f, -radius * 0.14f));
    // The shifted intersection keeps the upper-left part of the star, and the smaller star keeps
    // that highlight away from the outline.
    canvas.fill(intersect(shine, star(c, outer * 0.7f, outer * 0.35f, 5, 0.0f)),
                withAlpha(palette::snow, 0.35f));
}

void drawCoin(Canvas& canvas, Vec2 c, float radius)
{
    const float rim = std::max(radius * 0.12f, 0.8f);
    const float r = radius - rim / 2;
    // The ink disc has radius r + rim / 2, which is the full radius, and the face drawn next
    // leaves a band of it visible as the rim.
    canvas.fill(circle(c, r + rim / 2), palette::ink);
    canvas.fill(circle(c, r),
                linear({c.x - r, c.y - r}, {c.x + r, c.y + r},
                       {{0.0f, shade(palette::gold, 0.3f)}, {1.0f, palette::goldDark}}));
    // An inner ring at 72% of the face, at least 0.7 units wide, drawn almost opaque in the dark
    // gold.
    canvas.fill(outline(circle(c, r * 0.72f), std::max(r * 0.1f, 0.7f)),
                withAlpha(palette::goldDark, 0.9f));
    // The coin's face: a small crown-like mark made of three points.
    const float s = r * 0.42f;
    const Shape crown = polygon({{c.x - s, c.y + s * 0.6f},
                                 {c.x - s, c.y - s * 0.5f},
                                 {c.x - s * 0.5f, c.y},
                                 {c.x, c.y - s * 0.8f},
                                 {c.x + s * 0.5f, c.y},
                                 {c.x + s, c.y - s * 0.5f},
                                 {c.x + s, c.y + s * 0.6f}});
    canvas.fill(crown, shade(palette::goldDark, -0.15f));
}

Shape sevenSegmentDigit(int digit, float l, float t, float r, float b, float halfWidth)
{
    // Segments a to g of each digit, as the usual bit mask.
    constexpr std::array<unsigned, 10> segments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                   0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // The middle line, where segments b and c, e and f, and the crossbar g meet.
    const float m = (t + b) * 0.5f;
    // Entry i is segment bit i: a top, b upper right, c lower right, d bottom, e lower left, f
    // upper left, g middle; digit 1 is 0x06, bits 1 and 2, the two right strokes.
    const std::array<std::array<Vec2, 2>, 7> ends = {{
        {{{l, t}, {r, t}}},
        {{{r, t}, {r, m}}},
        {{{r, m}, {r, b}}},
        {{{l, b}, {r, b}}},
        {{{l, m}, {l, b}}},
        {{{l, t}, {l, m}}},
        {{{l, m}, {r, m}}},
    }};
    Shape figure;
    bool first = true;
    for (size_t i = 0; i < ends.size(); ++i) {
        // The clamp maps out-of-range digits to the nearest end, so -3 draws 0 and 12 draws 9.
        if ((segments[size_t(std::clamp(digit, 0, 9))] & (1u << i)) == 0)
            continue;
        const Shape segment = capsule(ends[i][0], ends[i][1], halfWidth);
        // The first segment is taken as it is rather than united with the default Shape, whose
        // distance function is unset.
        figure = first ? segment : unite(figure, segment);
        first = false;
    }
    return figure;
}

} // namespace zdtools::icons
