/*
 * Turns a pictogram name into a Shape that fits a circle of radius r around the centre c, with y
 * growing downward and every length a fraction of r so one recipe serves any button size. symbol
 * tests the name against a chain of exact string comparisons and builds the picture from
 * primitives combined with unite, subtract and intersect. The helpers triangleRight, arc and
 * speaker hold the parts that several pictograms share. symbolNames lists the same sixteen names
 * in the order of that chain. Any other name makes symbol throw.
 */
#include "Symbols.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zdtools::art
{
namespace
{

constexpr float pi = std::numbers::pi_v<float>;

// A triangle with its point to the right, at c.x + 0.8r; the flat back edge is at c.x - 0.6r,
// spanning 1.6r in height.
Shape triangleRight(Vec2 c, float r)
{
    return polygon({{c.x - r * 0.6f, c.y - r * 0.8f},
                    {c.x + r * 0.8f, c.y},
                    {c.x - r * 0.6f, c.y + r * 0.8f}});
}

// An arc of a ring from angle a0 to a1 (radians, clockwise from the top).
Shape arc(Vec2 c, float radius, float width, float a0, float a1)
{
    // Point on the circle for angle a is (c.x + R sin a, c.y - R cos a), so a = 0 is the top and a
    // = pi/2 the right, which is clockwise on a y-down canvas.
    const Shape ring = outline(circle(c, radius), width);
    // The wedge fans out from the centre with its rim at twice the radius, so its edge lies past
    // the ring. Intersecting the two keeps only the stretch of the ring between a0 and a1. Its 25
    // rim points make the cut ends follow the angles closely.
    std::vector<Vec2> wedge{c};
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
        wedge.push_back({c.x + radius * 2.0f * std::sin(a), c.y - radius * 2.0f * std::cos(a)});
    }
    return intersect(ring, polygon(wedge));
}

// A speaker as one six-point outline: a box from c.x - 0.8r to c.x - 0.4r, 0.6r tall, flaring into
// a cone whose mouth at c.x + 0.1r is 1.5r tall.
Shape speaker(Vec2 c, float r)
{
    return polygon({{c.x - r * 0.8f, c.y - r * 0.3f},
                    {c.x - r * 0.4f, c.y - r * 0.3f},
                    {c.x + r * 0.1f, c.y - r * 0.75f},
                    {c.x + r * 0.1f, c.y + r * 0.75f},
                    {c.x - r * 0.4f, c.y + r * 0.3f},
                    {c.x - r * 0.8f, c.y + r * 0.3f}});
}

} // namespace

// Kept in the same order as the tests in symbol. A name added to one list and not the other either
// never gets drawn or makes symbol throw.
std::vector<std::string> symbolNames()
{
    return {"play", "pause", "fast",  "options", "close", "back", "restart", "sound",
            "mute", "music", "check", "plus",    "minus", "home", "menu",    "shop"};
}

// Every capsule below takes t as its radius, or a multiple of it, so all the line pictograms share
// one stroke weight. For r = 20, t = 4.4.
Shape symbol(const std::string& name, Vec2 c, float r)
{
    const float t = r * 0.22f; // stroke half-width of line pictograms
    if (name == "play")
        return triangleRight({c.x + r * 0.1f, c.y}, r);
    if (name == "pause")
        return unite(roundedRect(c.x - r * 0.6f, c.y - r * 0.7f, r * 0.42f, r * 1.4f, r * 0.08f),
                     roundedRect(c.x + r * 0.18f, c.y - r * 0.7f, r * 0.42f, r * 1.4f, r * 0.08f));
    if (name == "fast")
        return unite(triangleRight({c.x - r * 0.35f, c.y}, r * 0.75f),
                     triangleRight({c.x + r * 0.4f, c.y}, r * 0.75f));
    // A gear: eight capsule teeth at 45-degree steps, each running from the centre to 0.78r, are
    // united onto a 0.58r disc. The 0.25r hole is subtracted last because the teeth start at the
    // centre and would otherwise fill it.
    if (name == "options") {
        Shape gear = circle(c, r * 0.58f);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * pi / 4.0f;
            const Vec2 tip{c.x + r * 0.78f * std::sin(a), c.y - r * 0.78f * std::cos(a)};
            gear = unite(gear, capsule(c, tip, r * 0.16f));
        }
        return subtract(gear, circle(c, r * 0.25f));
    }
    if (name == "close")
        return unite(
            capsule({c.x - r * 0.6f, c.y - r * 0.6f}, {c.x + r * 0.6f, c.y + r * 0.6f}, t),
            capsule({c.x + r * 0.6f, c.y - r * 0.6f}, {c.x - r * 0.6f, c.y + r * 0.6f}, t));
    if (name == "back")
        return unite(polygon({{c.x - r * 0.8f, c.y},
                              {c.x - r * 0.1f, c.y - r * 0.65f},
                              {c.x - r * 0.1f, c.y + r * 0.65f}}),
                     capsule({c.x - r * 0.2f, c.y}, {c.x + r * 0.7f, c.y}, t));
    // The arc runs from 0.15pi to 1.75pi. At end = 1.75pi the point on the ring is (c.x - 0.71R,
    // c.y - 0.71R), upper left. along = (cos end, sin end) = (0.71, -0.71) is the clockwise
    // tangent there, so the head's tip points up and right, continuing the turn. out is the radial
    // direction, so the head's base lies across the ring.
    if (name == "restart") {
        // A clockwise arc whose head, at the arc's end, points along the turn.
        const float end = pi * 1.75f;
        const float radius = r * 0.55f;
        const Shape ring = arc(c, radius, t * 2.0f, pi * 0.15f, end);
        const Vec2 at{c.x + radius * std::sin(end), c.y - radius * std::cos(end)};
        const Vec2 along{std::cos(end), std::sin(end)};
        const Vec2 out{std::sin(end), -std::cos(end)};
        const float head = r * 0.42f;
        return unite(ring, polygon({{at.x + along.x * head, at.y + along.y * head},
                                    {at.x + out.x * head * 0.8f, at.y + out.y * head * 0.8f},
                                    {at.x - out.x * head * 0.8f, at.y - out.y * head * 0.8f}}));
    }
    // Two sound waves: arcs from 0.2pi to 0.8pi and from 0.25pi to 0.75pi, both centred on the
    // right side. They sit 0.1r right of c, at radii 0.45r and 0.8r.
    if (name == "sound")
        return unite(speaker(c, r),
                     unite(arc({c.x + r * 0.1f, c.y}, r * 0.45f, t * 1.2f, pi * 0.2f, pi * 0.8f),
                           arc({c.x + r * 0.1f, c.y}, r * 0.8f, t * 1.2f, pi * 0.25f, pi * 0.75f)));
    // The speaker moves 0.1r left to make room for the cross, whose strokes are thinner (0.8t)
    // than the other line pictograms.
    if (name == "mute")
        return unite(speaker({c.x - r * 0.1f, c.y}, r),
                     unite(capsule({c.x + r * 0.25f, c.y - r * 0.3f},
                                   {c.x + r * 0.8f, c.y + r * 0.3f}, t * 0.8f),
                           capsule({c.x + r * 0.8f, c.y - r * 0.3f},
                                   {c.x + r * 0.25f, c.y + r * 0.3f}, t * 0.8f)));
    if (name == "music")
        return unite(unite(ellipse({c.x - r * 0.35f, c.y + r * 0.5f}, r * 0.3f, r * 0.24f),
                           ellipse({c.x + r * 0.45f, c.y + r * 0.35f}, r * 0.3f, r * 0.24f)),
                     unite(unite(capsule({c.x - r * 0.1f, c.y + r * 0.5f},
                                         {c.x - r * 0.1f, c.y - r * 0.6f}, t * 0.5f),
                                 capsule({c.x + r * 0.7f, c.y + r * 0.35f},
                                         {c.x + r * 0.7f, c.y - r * 0.75f}, t * 0.5f)),
                           polygon({{c.x - r * 0.18f, c.y - r * 0.55f},
                                    {c.x + r * 0.78f, c.y - r * 0.8f},
                                    {c.x + r * 0.78f, c.y - r * 0.5f},
                                    {c.x - r * 0.18f, c.y - r * 0.25f}})));
    if (name == "check")
        return unite(
            capsule({c.x - r * 0.6f, c.y}, {c.x - r * 0.15f, c.y + r * 0.5f}, t),
            capsule({c.x - r * 0.15f, c.y + r * 0.5f}, {c.x + r * 0.65f, c.y - r * 0.55f}, t));
    if (name == "plus")
        return unite(capsule({c.x - r * 0.6f, c.y}, {c.x + r * 0.6f, c.y}, t),
                     capsule({c.x, c.y - r * 0.6f}, {c.x, c.y + r * 0.6f}, t));
    if (name == "minus")
        return capsule({c.x - r * 0.6f, c.y}, {c.x + r * 0.6f, c.y}, t);
    // A roof triangle over a wall box from which a door is cut. The door's bottom edge, c.y +
    // 0.75r, is 0.05r above the box's bottom edge, c.y + 0.7r. So the subtraction opens the box's
    // bottom edge.
    if (name == "home")
        return unite(
            polygon({{c.x, c.y - r * 0.8f},
                     {c.x + r * 0.85f, c.y - r * 0.05f},
                     {c.x - r * 0.85f, c.y - r * 0.05f}}),
            subtract(roundedRect(c.x - r * 0.55f, c.y - r * 0.15f, r * 1.1f, r * 0.85f, r * 0.05f),
                     roundedRect(c.x - r * 0.15f, c.y + r * 0.2f, r * 0.3f, r * 0.55f, r * 0.05f)));
    if (name == "menu")
        return unite(
            capsule({c.x - r * 0.6f, c.y - r * 0.45f}, {c.x + r * 0.6f, c.y - r * 0.45f}, t * 0.8f),
            unite(capsule({c.x - r * 0.6f, c.y}, {c.x + r * 0.6f, c.y}, t * 0.8f),
                  capsule({c.x - r * 0.6f, c.y + r * 0.45f}, {c.x + r * 0.6f, c.y + r * 0.45f},
                          t * 0.8f)));
    if (name == "shop") {
        // A shopping bag: a body widening downward under a thin handle.
        const Shape bag = polygon({{c.x - r * 0.5f, c.y - r * 0.25f},
                                   {c.x + r * 0.5f, c.y - r * 0.25f},
                                   {c.x + r * 0.68f, c.y + r * 0.75f},
                                   {c.x - r * 0.68f, c.y + r * 0.75f}});
        // The handle is the top half of a ring, from -pi/2 (left) through the top to pi/2 (right).
        // It is centred on the bag's top edge, so its ends meet the body's upper corners area.
        return unite(bag, arc({c.x, c.y - r * 0.25f}, r * 0.3f, t * 0.9f, -pi * 0.5f, pi * 0.5f));
    }
    // Names are compared exactly, so case or spacing differences also end here.
    throw std::invalid_argument("unknown symbol " + name);
}

} // namespace zdtools::art
