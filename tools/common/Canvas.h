// Vector drawing for the content tools. Shapes are signed distance functions in
// logical units (negative inside); the canvas samples them once per pixel and
// turns the distance into coverage, which gives clean anti-aliased edges at
// any scale. A canvas has a scale so that one drawing routine renders both the
// normal and the high-resolution variant of a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zdtools
{

struct Vec2 {
    float x = 0;
    float y = 0;
};

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

constexpr Color hex(uint32_t rrggbb, float alpha = 1.0f)
{
    return {static_cast<float>((rrggbb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rrggbb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rrggbb & 0xFF) / 255.0f, alpha};
}
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float alpha);
// Moves the colour toward white (amount > 0) or black (amount < 0).
Color shade(Color c, float amount);

struct Shape {
    std::function<float(Vec2)> distance;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

Shape circle(Vec2 centre, float radius);
Shape ellipse(Vec2 centre, float rx, float ry);
Shape roundedRect(float x, float y, float w, float h, float radius);
Shape polygon(std::vector<Vec2> points);
Shape capsule(Vec2 a, Vec2 b, float radius);
Shape star(Vec2 centre, float outer, float inner, int points, float rotation);
Shape regularPolygon(Vec2 centre, float radius, int sides, float rotation);
Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
// Grows (positive) or shrinks (negative) a shape by the distance.
Shape grow(const Shape& s, float amount);
Shape translate(const Shape& s, float dx, float dy);
// The band of the given width centred on the shape's edge.
Shape outline(const Shape& s, float width);

using Paint = std::function<Color(Vec2)>;
using Stops = std::vector<std::pair<float, Color>>;

Paint solid(Color c);
Paint linear(Vec2 from, Vec2 to, Stops stops);
Paint vertical(float top, float bottom, Color a, Color b);
Paint radial(Vec2 centre, float radius, Stops stops);

class Canvas
{
  public:
    Canvas(int width, int height, float scale = 1.0f);

    int width() const { return m_width; }
    int height() const { return m_height; }
    float scale() const { return m_scale; }

    // softness is the width of the anti-aliased edge in logical units; a
    // large value gives a blurred edge (used for shadows and glows).
    void fill(const Shape& shape, const Paint& paint, float softness = 0.0f);
    void fill(const Shape& shape, Color c, float softness = 0.0f)
    {
        fill(shape, solid(c), softness);
    }

    // Copies src (premultiplied pixels) over this canvas at pixel (x, y).
    void composite(const Canvas& src, int x, int y);
    // Copies src into this canvas at pixel (x, y), replacing what is there.
    void blit(const Canvas& src, int x, int y);

    // Premultiplied pixel, components 0..1.
    const float* pixel(int x, int y) const
    {
        return &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    }
    void blendPixel(int x, int y, Color straight, float coverage);

    // 8-bit straight-alpha RGBA, rows top to bottom, clear texels coloured
    // by bleedColour.
    std::vector<uint8_t> rgba8() const;

  private:
    int m_width;
    int m_height;
    float m_scale;
    std::vector<float> m_pixels;
};

// Gives fully clear texels the colour of their visible neighbours.
void bleedColour(std::vector<uint8_t>& rgba, int width, int height);

} // namespace zdtools
