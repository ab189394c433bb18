/*
 * Draws antialiased vector art into a float RGBA buffer and turns it into 8-bit pixels for PNG
 * files. A Shape pairs a signed distance function, negative inside and zero on the edge, with a
 * bounding box. The builders here make basic shapes and combine, grow, move or outline them by
 * wrapping other shapes' functions. A Paint returns a colour for any point, either solid or from
 * gradient stops. Canvas::fill samples each pixel centre inside the shape's box, turns the
 * distance into coverage and blends the paint in premultiplied form; rgba8 then divides alpha back
 * out and bleeds colour into clear texels.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace zdtools
{
namespace
{

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const float abx = b.x - a.x;
    const float aby = b.y - a.y;
    const float len2 = abx * abx + aby * aby;
    // Projects p onto the segment and clamps t to 0..1, so points past an end measure to that end,
    // and a zero-length segment measures to a. For p (5,5) on a (0,0) to b (10,0), t is 0.5, the
    // nearest point is (5,0) and the distance is 5.
    float t = len2 > 0 ? ((p.x - a.x) * abx + (p.y - a.y) * aby) / len2 : 0.0f;
    t = clamp01(t);
    const float dx = p.x - (a.x + abx * t);
    const float dy = p.y - (a.y + aby * t);
    return std::sqrt(dx * dx + dy * dy);
}

// Stops must be in ascending position. Below the first stop or above the last, that stop's colour
// holds; between two stops the colours mix linearly, and two stops at one position give the later
// colour. With {0, A} and {1, B}, t 0.25 gives A mixed a quarter of the way toward B.
Color sampleStops(const Stops& stops, float t)
{
    if (stops.empty())
        return {};
    if (t <= stops.front().first)
        return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            const float k = span > 0 ? (t - stops[i - 1].first) / span : 1.0f;
            return mix(stops[i - 1].second, stops[i].second, k);
        }
    }
    return stops.back().second;
}

Shape withBounds(std::function<float(Vec2)> f, float l, float t, float r, float b)
{
    Shape s;
    s.distance = std::move(f);
    s.left = l;
    s.top = t;
    s.right = r;
    s.bottom = b;
    return s;
}

} // namespace

Color mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float alpha)
{
    return {c.r, c.g, c.b, alpha};
}

Color shade(Color c, float amount)
{
    // Positive amounts move toward white and negative ones toward black, by the fraction given,
    // and alpha is kept: 0.25 moves a colour a quarter of the way to white.
    const Color target = amount >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return mix(c, target, std::fabs(amount));
}

Shape circle(Vec2 c, float r)
{
    return withBounds([c, r](Vec2 p) { return std::hypot(p.x - c.x, p.y - c.y) - r; }, c.x - r,
                      c.y - r, c.x + r, c.y + r);
}

Shape ellipse(Vec2 c, float rx, float ry)
{
    // Scaled circle distance; exact enough for the soft edges used here.
    const float k = std::min(rx, ry);
    // With rx 200 and ry 100, k is 100. A point 300 right of the centre reads 50 even though it
    // lies 100 outside, so the soft edge at the ends of the long axis is twice as wide.
    return withBounds(
        [c, rx, ry, k](Vec2 p) {
            const float nx = (p.x - c.x) / rx;
            const float ny = (p.y - c.y) / ry;
            return (std::sqrt(nx * nx + ny * ny) - 1.0f) * k;
        },
        c.x - rx, c.y - ry, c.x + rx, c.y + ry);
}

Shape roundedRect(float x, float y, float w, float h, float radius)
{
    const float cx = x + w / 2;
    const float cy = y + h / 2;
    // The radius is capped at half the shorter side: a 20 by 10 rectangle with radius 8 gets
    // radius 5, hx 5 and hy 0, which gives ends rounded into half circles.
    const float r = std::min({radius, w / 2, h / 2});
    const float hx = w / 2 - r;
    const float hy = h / 2 - r;
    return withBounds(
        [=](Vec2 p) {
            const float qx = std::fabs(p.x - cx) - hx;
            const float qy = std::fabs(p.y - cy) - hy;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        x, y, x + w, y + h);
}

Shape polygon(std::vector<Vec2> pts)
{
    // Throws std::invalid_argument for fewer than three points; star and regularPolygon with too
    // few points end here too.
    if (pts.size() < 3)
        throw std::invalid_argument("a polygon needs three points");
    float l = pts[0].x, t = pts[0].y, r = pts[0].x, b = pts[0].y;
    for (const Vec2& p : pts) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return withBounds(
        [pts = std::move(pts)](Vec2 p) {
            float d = std::numeric_limits<float>::max();
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vec2 a = pts[i];
                const Vec2 c = pts[j];
                d = std::min(d, segmentDistance(p, a, c));
                // Even-odd crossing test on a ray toward +x: each edge that spans p's height and
                // crosses to the right of p flips inside. An edge with both ends at p's height
                // fails the first test, so the division never sees zero.
                if ((a.y > p.y) != (c.y > p.y) &&
                    p.x < (c.x - a.x) * (p.y - a.y) / (c.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside ? -d : d;
        },
        l, t, r, b);
}

Shape capsule(Vec2 a, Vec2 b, float radius)
{
    return withBounds([a, b, radius](Vec2 p) { return segmentDistance(p, a, b) - radius; },
                      std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius,
                      std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius);
}

Shape star(Vec2 c, float outer, float inner, int points, float rotation)
{
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = rotation + static_cast<float>(i) * std::numbers::pi_v<float> /
                                           static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        // Angle 0 points up on the y-down canvas. Vertices alternate between the outer and inner
        // radius at steps of pi/points, which is 36 degrees for five points.
        pts.push_back({c.x + r * std::sin(angle), c.y - r * std::cos(angle)});
    }
    return polygon(std::move(pts));
}

Shape regularPolygon(Vec2 c, float radius, int sides, float rotation)
{
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; ++i) {
        const float angle = rotation + static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> /
                                           static_cast<float>(sides);
        pts.push_back({c.x + radius * std::sin(angle), c.y - radius * std::cos(angle)});
    }
    return polygon(std::move(pts));
}

Shape unite(const Shape& a, const Shape& b)
{
    // A union takes the nearer distance and the joint box; intersect below takes the farther
    // distance and the overlap of the boxes.
    return withBounds([a, b](Vec2 p) { return std::min(a.distance(p), b.distance(p)); },
                      std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
}

Shape intersect(const Shape& a, const Shape& b)
{
    return withBounds([a, b](Vec2 p) { return std::max(a.distance(p), b.distance(p)); },
                      std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
}

Shape subtract(const Shape& a, const Shape& b)
{
    // Keeps what is inside a and outside b. The box stays a's, which covers the whole result.
    return withBounds([a, b](Vec2 p) { return std::max(a.distance(p), -b.distance(p)); }, a.left,
                      a.top, a.right, a.bottom);
}

Shape grow(const Shape& s, float amount)
{
    // A negative amount shrinks the shape and its box alike.
    return withBounds([s, amount](Vec2 p) { return s.distance(p) - amount; }, s.left - amount,
                      s.top - amount, s.right + amount, s.bottom + amount);
}

Shape translate(const Shape& s, float dx, float dy)
{
    return withBounds(
        [s, dx, dy](Vec2 p) {
            return s.distance({p.x - dx, p.y - dy});
        },
        s.left + dx, s.top + dy, s.right + dx, s.bottom + dy);
}

Shape outline(const Shape& s, float width)
{
    const float h = width / 2;
    // Makes a band of the given width centred on s's edge, half inside and half out, so the box
    // grows by half the width.
    return withBounds([s, h](Vec2 p) { return std::fabs(s.distance(p)) - h; }, s.left - h,
                      s.top - h, s.right + h, s.bottom + h);
}

Paint solid(Color c)
{
    return [c](Vec2) { return c; };
}

Paint linear(Vec2 from, Vec2 to, Stops stops)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float len2 = dx * dx + dy * dy;
    return [=, stops = std::move(stops)](Vec2 p) {
        // t is the point's projection on the line from from to to: 0 at from and 1 at to, and
        // beyond either end it falls outside 0..1, where sampleStops holds the end colour. A
        // zero-length line gives 0 everywhere.
        const float t = len2 > 0 ? ((p.x - from.x) * dx + (p.y - from.y) * dy) / len2 : 0.0f;
        return sampleStops(stops, t);
    };
}

Paint vertical(float top, float bottom, Color a, Color b)
{
    // x is ignored, so the gradient runs from colour a at top to colour b at bottom.
    return linear({0, top}, {0, bottom}, {{0.0f, a}, {1.0f, b}});
}

Paint radial(Vec2 c, float radius, Stops stops)
{
    return [=, stops = std::move(stops)](Vec2 p) {
        // t is the distance from c divided by radius: 0 at the centre and 1 at the rim.
        return sampleStops(stops, std::hypot(p.x - c.x, p.y - c.y) / radius);
    };
}

Canvas::Canvas(int width, int height, float scale)
    : m_width(width), m_height(height), m_scale(scale)
{
    if (width <= 0 || height <= 0 || scale <= 0)
        throw std::invalid_argument("canvas size must be positive");
    m_pixels.assign(static_cast<size_t>(width) * height * 4, 0.0f);
}

// Blends with premultiplied over: the colour times a is added, and the old value is kept in
// proportion 1 - a. A clear pixel hit by opaque red at coverage 0.5 stores red 0.5 and alpha 0.5,
// which rgba8 divides back to full red. There is no bounds check; fill clamps its range to the
// canvas.
void Canvas::blendPixel(int x, int y, Color c, float coverage)
{
    const float a = c.a * coverage;
    if (a <= 0)
        return;
    float* px = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    const float keep = 1.0f - a;
    px[0] = c.r * a + px[0] * keep;
    px[1] = c.g * a + px[1] * keep;
    px[2] = c.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float softness)
{
    // The edge is at least one device pixel wide so that hard shapes stay smooth.
    const float edge = std::max(softness * m_scale, 1.0f);
    // The edge is measured in device pixels, while the margin, in drawing units, widens the box so
    // the soft rim outside the shape gets drawn. At scale 0.75 with softness 20, edge is 15 pixels
    // and margin is 21 units.
    const float margin = edge / m_scale + 1.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor((shape.left - margin) * m_scale)));
    const int y0 = std::max(0, static_cast<int>(std::floor((shape.top - margin) * m_scale)));
    const int x1 = std::min(m_width, static_cast<int>(std::ceil((shape.right + margin) * m_scale)));
    const int y1 =
        std::min(m_height, static_cast<int>(std::ceil((shape.bottom + margin) * m_scale)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) / m_scale,
                         (static_cast<float>(y) + 0.5f) / m_scale};
            // Distance is sampled at the pixel centre in drawing units and scaled to pixels.
            // Coverage is 0.5 on the edge, 1 from edge/2 inside, and 0 from edge/2 outside.
            const float d = shape.distance(p) * m_scale;
            const float coverage = clamp01(0.5f - d / edge);
            if (coverage > 0)
                blendPixel(x, y, paint(p), coverage);
        }
    }
}

void Canvas::composite(const Canvas& src, int x, int y)
{
    for (int sy = 0; sy < src.m_height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= m_height)
            continue;
        for (int sx = 0; sx < src.m_width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= m_width)
                continue;
            const float* s = src.pixel(sx, sy);
            float* d = &m_pixels[(static_cast<size_t>(dy) * m_width + dx) * 4];
            // src is premultiplied, so its colour adds directly and the destination keeps 1 -
            // source alpha. Pixels of src that fall off this canvas are skipped.
            const float keep = 1.0f - s[3];
            for (int i = 0; i < 4; ++i)
                d[i] = s[i] + d[i] * keep;
        }
    }
}

void Canvas::blit(const Canvas& src, int x, int y)
{
    for (int sy = 0; sy < src.m_height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= m_height)
            continue;
        for (int sx = 0; sx < src.m_width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= m_width)
                continue;
            const float* s = src.pixel(sx, sy);
            float* d = &m_pixels[(static_cast<size_t>(dy) * m_width + dx) * 4];
            std::copy(s, s + 4, d);
        }
    }
}

std::vector<uint8_t> Canvas::rgba8() const
{
    std::vector<uint8_t> out(static_cast<size_t>(m_width) * m_height * 4);
    auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < out.size(); i += 4) {
        const float a = m_pixels[i + 3];
        if (a <= 0.0f)
            continue;
        for (int c = 0; c < 3; ++c)
            out[i + c] = toByte(m_pixels[i + c] / a);
        out[i + 3] = toByte(a);
    }
    bleedColour(out, m_width, m_height);
    return out;
}

void bleedColour(std::vector<uint8_t>& rgba, int width, int height)
{
    // Textures are drawn with straight alpha and bilinear filtering: a clear
    // texel next to a picture blends its colour into the edge. Giving clear
    // texels the mean colour of their visible neighbours (two rings deep)
    // keeps edges free of dark fringes; alpha stays 0.
    constexpr int passes = 2;
    std::vector<uint8_t> known(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < known.size(); ++i)
        known[i] = rgba[i * 4 + 3] > 0 ? 1 : 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Fills go into next, so a texel filled in this pass is not read as a neighbour until the
        // next pass. This is what limits each pass to one ring.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t at = static_cast<size_t>(y) * width + x;
                if (known[at])
                    continue;
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        const size_t n = static_cast<size_t>(ny) * width + nx;
                        if (!known[n])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += rgba[n * 4 + c];
                        ++count;
                    }
                }
                // A texel with no known neighbour waits for a later pass, or stays as it is after
                // the last one.
                if (count == 0)
                    continue;
                for (int c = 0; c < 3; ++c)
                    rgba[at * 4 + c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
                next[at] = 1;
            }
        }
        known.swap(next);
    }
}

} // namespace zdtools
