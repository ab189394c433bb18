#include "Icons.h"

#include "Palette.h"

#include <algorithm>

namespace zdtools::icons
{

void drawStar(Canvas& canvas, Vec2 c, float radius)
{
    const float rim = std::max(radius * 0.12f, 0.8f);
    const float outer = radius - rim / 2;
    const Shape body = star(c, outer, outer * 0.5f, 5, 0.0f);
    canvas.fill(grow(body, rim / 2), palette::ink);
    canvas.fill(body, linear({c.x, c.y - outer}, {c.x, c.y + outer},
                             {{0.0f, shade(palette::gold, 0.35f)}, {1.0f, palette::goldDark}}));
    // A highlight on the upper left points gives the star some depth.
    const Shape shine = intersect(body, translate(body, -radius * 0.12f, -radius * 0.14f));
    canvas.fill(intersect(shine, star(c, outer * 0.7f, outer * 0.35f, 5, 0.0f)),
                withAlpha(palette::snow, 0.35f));
}

void drawCoin(Canvas& canvas, Vec2 c, float radius)
{
    const float rim = std::max(radius * 0.12f, 0.8f);
    const float r = radius - rim / 2;
    canvas.fill(circle(c, r + rim / 2), palette::ink);
    canvas.fill(circle(c, r),
                linear({c.x - r, c.y - r}, {c.x + r, c.y + r},
                       {{0.0f, shade(palette::gold, 0.3f)}, {1.0f, palette::goldDark}}));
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

} // namespace zdtools::icons
