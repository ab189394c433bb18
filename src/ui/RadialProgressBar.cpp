// The radial progress bar (see RadialProgressBar.h).
#include "ui/RadialProgressBar.h"

#include "Conversions.h"
#include "Trace.h"
#include "common/gfxRenderer.h"
#include "common/gfxSprite.h"
#include "graphics/Texture.h"
#include "ui/guiAnchoring.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr double kPi = std::numbers::pi;

guiObject* createRadial(int id, const Engine::cXML* node)
{
    return new cRadialProgressBar(id, node);
}

} // namespace

void cRadialProgressBar::registerElements()
{
    guiWidgetFactory::registerWidget("radial_progress", createRadial);
}

cRadialProgressBar::cRadialProgressBar(int id, const Engine::cXML* node)
    : guiObject(id, node, nullptr)
{
    if (node != nullptr) {
        fromWString(m_anchor, node->getAttribute("anchor"));
        fromWString(m_angleOffset, node->getAttribute("angle_offset"));
        fromWString(m_clockwise, node->getAttribute("clockwise"));
        fromWString(m_increase, node->getAttribute("increase"));
        fromWString(m_position, node->getAttribute("position"));
        Engine::cColor color;
        if (!node->getAttribute("color").empty()) {
            // Parsing starts from opaque green, the same colour as the default m_color.
            color = Engine::cColor(0.0f, 1.0f, 0.0f, 1.0f);
            fromWString(color, node->getAttribute("color"));
            m_color = color.getArgb();
        }
        Engine::cRect rect;
        if (!node->getAttribute("rect").empty()) {
            fromWString(rect, node->getAttribute("rect"));
            m_rect[0] = rect.minX;
            m_rect[1] = rect.minY;
            m_rect[2] = rect.maxX;
            m_rect[3] = rect.maxY;
        }
        // The radius comes from the width in the "rect" attribute, computed before a texture
        // replaces m_rect. For example, rect 10,0,110,100 gives 50. Without "rect" the radius is 0
        // and every vertex sits on the centre.
        m_radius = (m_rect[2] - m_rect[0]) / 2.0f;
        fromWString(m_corners, node->getAttribute("corners"));
        fromWString(m_coefficient, node->getAttribute("progress_coeficient"));
        if (!node->getAttribute("texture").empty()) {
            m_picture = std::make_unique<gfxSprite>(node);
            sSpriteRect listed;
            m_picture->getRect(listed);
            // With a texture, m_rect no longer holds min and max corners. It holds the sprite's x,
            // y, width and height, which rebuild uses to map texture coordinates.
            m_rect[0] = listed.x;
            m_rect[1] = listed.y;
            m_rect[2] = listed.width;
            m_rect[3] = listed.height;
        }
    }
    // This also runs without a node, giving a fill of 0 and so nothing drawn.
    rebuild();
}

cRadialProgressBar::~cRadialProgressBar() = default;

void cRadialProgressBar::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    rebuild();
}

void cRadialProgressBar::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    rebuild();
}

void cRadialProgressBar::setProgress(float value)
{
    // Example: increase false, value 0.25 and coefficient 1 give a fill of 0.75. Increase true,
    // value 0.7 and coefficient 2 give 1.4, which is clamped to 1.
    const float x = m_increase ? value : 1.0f - value;
    m_fill = std::clamp(m_coefficient * x, 0.0f, 1.0f);
    rebuild();
}

void cRadialProgressBar::rebuild()
{
    m_vertices.clear();
    // No corners: one step reaches the end angle.
    const double step = m_corners > 0 ? 2.0 * kPi / double(m_corners) : 1e30;
    const double sweep = double(m_fill) * 2.0 * kPi;
    // Clockwise, the sweep runs forward from angle_offset. Otherwise it ends at angle_offset, so
    // the pie grows from the other side.
    const double from = m_clockwise ? m_angleOffset : m_angleOffset - sweep;
    const double to = m_clockwise ? m_angleOffset + sweep : m_angleOffset;
    Engine::cVector2 centre = m_position;
    // With anchor 0 the position is used directly as screen coordinates.
    if (m_anchor != 0)
        anchorToScreen(m_anchor, centre.x, centre.y);
    centre = centre + m_offset;

    gfxVertex middle;
    middle.x = centre.x;
    middle.y = centre.y;
    middle.color = m_color;
    middle.u = 0.5f;
    middle.v = 0.5f;
    // The centre vertex comes first as the fan's hub, mapped to the middle of the picture.
    m_vertices.push_back(middle);
    const auto addAt = [&](double a) {
        // Subtracting pi/2 puts angle 0 straight above the centre on a y-down screen. There c = 0
        // and s = -1, so the vertex lies at (centre.x, centre.y - radius) with texture coordinates
        // (0.5, 0).
        const double c = std::cos(a - kPi / 2.0), s = std::sin(a - kPi / 2.0);
        gfxVertex vertex;
        vertex.x = float(double(centre.x) + double(m_radius) * c);
        vertex.y = float(double(centre.y) + double(m_radius) * s);
        vertex.color = m_color;
        vertex.u = float((c + 1.0) / 2.0);
        vertex.v = float((s + 1.0) / 2.0);
        m_vertices.push_back(vertex);
    };
    double a = from;
    addAt(a);
    // Each step adds a rim vertex, and the last step is cut to the end angle. The 0.001 margin
    // keeps a near-duplicate end vertex from being added. Example: fill 0.3 with 8 corners sweeps
    // 1.885 rad in steps of 0.785. That gives rim angles 0, 0.785, 1.571 and 1.885: five vertices
    // with the centre, and three triangles.
    while (to - 0.001 > a) {
        a += step;
        if (a > to)
            a = to;
        addAt(a);
    }
    const Engine::cTexture* texture = m_picture != nullptr ? m_picture->texture() : nullptr;
    if (texture != nullptr && texture->surfaceWidth() > 0 && texture->surfaceHeight() > 0) {
        const float width = float(texture->surfaceWidth());
        const float height = float(texture->surfaceHeight());
        for (gfxVertex& vertex : m_vertices) {
            // The circle's 0..1 coordinates are mapped into the sprite's rectangle on the texture
            // surface. For example, with rect x 64 and width 128 on a 256-wide surface, u 0.5
            // becomes (64 + 64) / 256 = 0.5 and u 0 becomes 0.25.
            vertex.u = (m_rect[0] + vertex.u * m_rect[2]) / width;
            vertex.v = (m_rect[1] + vertex.v * m_rect[3]) / height;
            vertex.color = m_color;
        }
    }
}

void cRadialProgressBar::draw()
{
    // A fill of 0 leaves only the centre and one rim vertex, fewer than the three a triangle
    // needs.
    if (!m_visible || m_vertices.size() < 3)
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // Batched drawing is flushed before the texture changes, so earlier geometry keeps its own
    // texture.
    renderer->flush();
    const Engine::cTexture* texture = m_picture != nullptr ? m_picture->texture() : nullptr;
    renderer->setTexture(texture != nullptr ? texture->deviceTexture() : nullptr, 0);
    renderer->setAlphaBlend(true);
    // A fan of n vertices has n - 2 triangles.
    renderer->draw(Engine::platform::gpu::kPrimTriangleFan, uint32_t(m_vertices.size() - 2),
                   sizeof(gfxVertex), m_vertices.data(), nullptr);
    if (Engine::traceDescribesFrame())
        traceDrawnShare();
}

// The centre and the share of the circle the fan covers, in per cent, summed
// from the angles of its triangles as they are drawn.
void cRadialProgressBar::traceDrawnShare() const
{
    const gfxVertex& centre = m_vertices[0];
    double swept = 0.0;
    for (size_t i = 1; i + 1 < m_vertices.size(); ++i) {
        const double ax = m_vertices[i].x - centre.x, ay = m_vertices[i].y - centre.y;
        const double bx = m_vertices[i + 1].x - centre.x, by = m_vertices[i + 1].y - centre.y;
        // atan2 of the cross and dot products gives each triangle's angle at the centre.
        // Multiplying the sum by 50 / pi turns radians into per cent of a full circle; for
        // example, pi / 2 gives 25.
        swept += std::abs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
    }
    Engine::traceEvent("drawn", "pie " + std::to_string(std::lround(centre.x)) + " " +
                                    std::to_string(std::lround(centre.y)) + " " +
                                    std::to_string(std::lround(swept * 50.0 / kPi)));
}
