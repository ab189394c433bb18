// Sprites (see gfxSprite.h).
#include "common/gfxSprite.h"

#include "Conversions.h"
#include "Trace.h"
#include "common/gfxRenderer.h"
#include "graphics/Texture.h"
#include "net/UrlEncoding.h"
#include "xml/XML.h"
#include "xml/XMLAttributeSlots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_set>

using namespace Engine;

namespace
{

// Function-local so it exists on first use; callbacks left empty give no textures and no rectangle
// lookups.
sSpriteTextureSource& textureSource()
{
    static sSpriteTextureSource source;
    return source;
}

// Reads an attribute with the engine's conversions; absent or empty keeps the value.
template <typename T> void read(const std::u16string& text, T& value)
{
    // An empty text leaves value as it was, so defaults and earlier values survive absent
    // attributes.
    if (!text.empty())
        fromWString(value, text);
}

// The attributes a sprite reads, gathered in one pass over the node.
enum eSpriteKey : size_t {
    // Each value indexes kSpriteKeys below, so the two lists must stay in the same order.
    kSpritePosition,
    kSpriteHotspot,
    kSpriteAnchor,
    kSpriteAlpha,
    kSpriteColor,
    kSpriteTexture,
    kSpriteFlipV,
    kSpriteFlipH,
    kSpriteRect,
    kSpriteSize,
    kSpriteKeyCount
};

constexpr std::array<std::string_view, kSpriteKeyCount> kSpriteKeys = {
    "position", "hotspot", "anchor", "alpha", "color",
    "texture",  "flip_v",  "flip_h", "rect",  "sprite_size"};

// Sizes and scales come from data files: a float beyond the int range has no
// integer value, so it is held at the range's ends (not a number counts 0).
int clampedInt(float value)
{
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    // Example: 3e9 becomes 2147483520, -1.5 becomes -1 (the conversion truncates toward zero), and
    // NaN becomes 0.
    return std::isnan(value) ? 0 : int(std::clamp(value, -kLimit, kLimit));
}

float truncated(float value)
{
    // Drops the fraction toward zero: 12.7 gives 12.
    return float(clampedInt(value));
}

// Picture rectangles and sizes come from data files. Beyond this extent no
// texture exists, and the integer sizes the sprite works with would overflow.
constexpr float kMaxExtent = 65536.0f;

float boundedExtent(float value)
{
    // Infinity and NaN become 0; 70000 becomes 65536.
    return std::isfinite(value) ? std::clamp(value, -kMaxExtent, kMaxExtent) : 0.0f;
}

// Picture names are kept once for every sprite that shows them: a copied
// sprite copies a pointer, never a string.
const std::string* internedPictureName(const std::string& name)
{
    // An empty name gives null, which getPictureName shows as the empty string.
    if (name.empty())
        return nullptr;
    static std::unordered_set<std::string> names;
    // Elements of an unordered_set keep their address while others are inserted, and nothing is
    // ever erased, so the pointers stay valid.
    return &*names.insert(name).first;
}

} // namespace

const std::string& gfxSprite::getPictureName() const
{
    static const std::string none;
    // The empty string is static so the returned reference outlives the call.
    return m_pictureName != nullptr ? *m_pictureName : none;
}

void gfxSprite::setTextureSource(sSpriteTextureSource source)
{
    textureSource() = std::move(source);
}

gfxSprite::gfxSprite(const cXML* node, const char* childName)
{
    // With a child name the sprite loads from that child; when the child is missing, the sprite
    // keeps its defaults.
    const cXML* source = node;
    if (node != nullptr && childName != nullptr) {
        source = nullptr;
        node->getChild(childName, source);
    }
    if (source != nullptr)
        loadSprite(source);
}

gfxSprite::gfxSprite(const gfxSprite& other) : gfxObject(other)
{
    copyFrom(other);
}

gfxSprite& gfxSprite::operator=(const gfxSprite& other)
{
    // Without this check, releasing its own texture could delete the one it is about to copy.
    if (this != &other) {
        m_anchor = other.m_anchor;
        m_flipV = other.m_flipV;
        m_flipH = other.m_flipH;
        m_alpha = other.m_alpha;
        releaseTexture();
        copyFrom(other);
    }
    return *this;
}

void gfxSprite::copyFrom(const gfxSprite& other)
{
    m_texture = other.m_texture;
    m_pictureName = other.m_pictureName;
    m_quad = other.m_quad;
    m_rect = other.m_rect;
    m_position = other.m_position;
    m_hotspot = other.m_hotspot;
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
    // The added reference matches the release each sprite makes in releaseTexture.
    if (m_texture != nullptr)
        m_texture->addRef();
}

gfxSprite::~gfxSprite()
{
    // The qualified call names this class's version.
    gfxSprite::releaseTexture();
}

int gfxSprite::drawnWidth() const
{
    // Example: a rectangle 100.6 wide drawn at scale 1.5 gives truncated(100.6) = 100, times 1.5,
    // so 150.
    return clampedInt(truncated(m_rect.width) * m_scaleX);
}

int gfxSprite::drawnHeight() const
{
    return clampedInt(truncated(m_rect.height) * m_scaleY);
}

void gfxSprite::setColor(uint32_t argb)
{
    for (auto& vertex : m_quad.v)
        vertex.color = argb;
    // Example: 0x80FFFFFF gives alpha 128 / 255, about 0.502.
    m_alpha = float(argb >> 24) / 255.0f;
}

void gfxSprite::setAlpha(float alpha)
{
    m_alpha = alpha;
    // All four vertices take vertex 0's colour; alpha 0.5 gives int(127.5) = 127.
    uint32_t rgb = m_quad.v[0].color & 0x00FFFFFFu;
    uint32_t a = uint32_t(int(alpha * 255.0f)) & 0xFF;
    for (auto& vertex : m_quad.v)
        vertex.color = a << 24 | rgb;
}

void gfxSprite::setBlendMode(uint32_t src, uint32_t dst)
{
    m_quad.srcBlend = src;
    m_quad.dstBlend = dst;
}

void gfxSprite::reload()
{
    if (m_texture != nullptr)
        m_texture->load();
}

bool gfxSprite::hasDeviceTexture() const
{
    return m_texture != nullptr && m_texture->deviceTexture() != nullptr;
}

void gfxSprite::releaseTexture()
{
    // The texture is deleted only when it is in use and release reports true.
    if (m_texture != nullptr && m_texture->isUsed() && m_texture->release())
        delete m_texture;
    // The quad must not keep a texture this sprite no longer holds.
    if (m_quad.texture == m_texture)
        m_quad.texture = nullptr;
    m_texture = nullptr;
}

void gfxSprite::setTexture(cTexture* texture)
{
    // The previous texture is replaced without a release, and the new one gets no added reference;
    // a null texture leaves the quad and the name unchanged.
    m_texture = texture;
    if (texture == nullptr)
        return;
    m_pictureName = internedPictureName(texture->getName());
    m_quad.texture = texture;
    // Full-texture coordinates in the corner order quadIndices expects.
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        m_quad.v[i].u = uv[i][0];
        m_quad.v[i].v = uv[i][1];
    }
}

void gfxSprite::setRect(const sSpriteRect& rect)
{
    m_rect = rect;
    if (m_texture == nullptr)
        return;
    float sw = float(m_texture->surfaceWidth()), sh = float(m_texture->surfaceHeight());
    // A texture that failed to load has no surface: its coordinates stay 0.
    if (sw == 0.0f || sh == 0.0f)
        return;
    // Example: on a 256 by 128 surface, a rectangle at 64,32 of 64 by 32 gives u 0.25 to 0.5 and v
    // 0.25 to 0.5.
    float left = rect.x / sw, right = (rect.x + rect.width) / sw;
    float top = rect.y / sh, bottom = (rect.y + rect.height) / sh;
    if (m_flipH)
        std::swap(left, right);
    if (m_flipV)
        std::swap(top, bottom);
    const float uv[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        m_quad.v[i].u = uv[i][0];
        m_quad.v[i].v = uv[i][1];
    }
}

void gfxSprite::setFlip(bool vertical, bool horizontal)
{
    if (vertical == m_flipV && horizontal == m_flipH)
        return;
    // The hotspot is mirrored within the drawn size: width 100 with hotspot x 30 gives 70.
    if (horizontal != m_flipH)
        m_hotspot.x = drawnWidth() - m_hotspot.x;
    if (vertical != m_flipV)
        m_hotspot.y = drawnHeight() - m_hotspot.y;
    m_flipV = vertical;
    m_flipH = horizontal;
    // Recomputes the texture coordinates so the swapped edges take effect.
    setRect(m_rect);
}

void gfxSprite::setSize(float width, float height, bool keepHotspot)
{
    float rw = truncated(m_rect.width), rh = truncated(m_rect.height);
    float oldW = truncated(m_scaleX * rw), oldH = truncated(m_scaleY * rh);
    // A rectangle without width or height has no scale that gives a size.
    if (rw != 0.0f)
        m_scaleX = width / rw;
    if (rh != 0.0f)
        m_scaleY = height / rh;
    if (!keepHotspot)
        return;
    if (oldW != 0.0f)
        m_hotspot.x = int(width / oldW * float(m_hotspot.x));
    if (oldH != 0.0f)
        m_hotspot.y = int(height / oldH * float(m_hotspot.y));
}

void gfxSprite::draw(float x, float y, float angle, float sx, float sy)
{
    // A sprite with no drawn width or height queues nothing.
    int w = drawnWidth(), h = drawnHeight();
    if (w == 0 || h == 0)
        return;
    if (m_anchor != kAnchorTopLeft)
        applyAnchor(x, y);
    // A vertical scale of 0 means the horizontal one applies to both axes.
    if (sy == 0.0f)
        sy = sx;
    float hx = float(m_hotspot.x), hy = float(m_hotspot.y);
    // Example: hotspot 10, width 20, sx 2 gives corners at -20 and 20, so drawn at x 100 the quad
    // spans 80 to 120.
    float left = -hx * sx, right = (float(w) - hx) * sx;
    float top = -hy * sy, bottom = (float(h) - hy) * sy;
    const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    if (angle == 0.0f) {
        for (int i = 0; i < 4; ++i) {
            m_quad.v[i].x = x + corners[i][0];
            m_quad.v[i].y = y + corners[i][1];
        }
    } else {
        // Rotates the corners around x,y; the angle is in radians, as cos and sin take it.
        float c = std::cos(angle), s = std::sin(angle);
        for (int i = 0; i < 4; ++i) {
            float px = corners[i][0], py = corners[i][1];
            m_quad.v[i].x = x + px * c - py * s;
            m_quad.v[i].y = y + px * s + py * c;
        }
    }
    // Filtering is switched on for a rotated or resized sprite; loadSprite fixes it on, so loaded
    // sprites are never changed here.
    if (!m_quad.filterFixed)
        m_quad.filter = angle != 0.0f || truncated(m_rect.width) != right - left ||
                        truncated(m_rect.height) != bottom - top;
    gfxRenderer::getInstance()->addQuad(m_quad);
    if (traceDescribesFrame() && m_pictureName != nullptr && m_alpha > 0.0f) {
        // A web picture is named by its address, which may hold a password.
        const std::string at = std::to_string(std::lround(m_quad.v[0].x)) + " " +
                               std::to_string(std::lround(m_quad.v[0].y)) + " " +
                               nameForLog(*m_pictureName);
        traceEvent("drawn", "picture " + at);
        // A strip's frame tells which of its pictures shows (a tower's rank).
        if (const int frame = tracedFrame(); frame >= 0)
            traceEvent("drawn", "frame " + at + " " + std::to_string(frame));
    }
}

// The box ignores rotation and draw scale: it is the drawn size placed at the anchored position
// minus the hotspot, plus offset.
bool gfxSprite::hitTest(const cVector2& point, const cVector2& offset)
{
    float x = m_position.x, y = m_position.y;
    if (m_anchor != kAnchorTopLeft)
        applyAnchor(x, y);
    int ox = int(x - float(m_hotspot.x) + offset.x);
    int oy = int(y - float(m_hotspot.y) + offset.y);
    cRect box(cPoint(ox, oy), drawnWidth(), drawnHeight());
    return box.contains(point);
}

bool gfxSprite::hitTestRect(const cVector2& point, float kx, float ky)
{
    // A zero ky means kx applies to both axes; the box keeps its corner and only its size is
    // scaled.
    if (ky == 0.0f)
        ky = kx;
    float x = m_position.x, y = m_position.y;
    if (m_anchor != kAnchorTopLeft)
        applyAnchor(x, y);
    int ox = int(x - float(m_hotspot.x));
    int oy = int(y - float(m_hotspot.y));
    cRect box(cPoint(ox, oy), int(float(drawnWidth()) * kx), int(float(drawnHeight()) * ky));
    return box.contains(point);
}

void gfxSprite::getBounds(const cVector2& position, cRect& out) const
{
    out = cRect();
    out.empty = true;
    // The bounds use the rectangle's own size, not the scaled drawn size.
    float x = position.x - float(m_hotspot.x), y = position.y - float(m_hotspot.y);
    out.addPoint(x, y);
    out.addPoint(x + m_rect.width, y);
    out.addPoint(x + m_rect.width, y + m_rect.height);
    out.addPoint(x, y + m_rect.height);
}

void gfxSprite::load(const cXML* node)
{
    loadSprite(node);
}

void gfxSprite::loadSprite(const cXML* node)
{
    if (node == nullptr)
        return;
    const cXMLAttributeSlots at(*node, kSpriteKeys);
    read(at[kSpritePosition], m_position);
    read(at[kSpriteHotspot], m_hotspot);
    unsigned int anchor = m_anchor;
    read(at[kSpriteAnchor], anchor);
    m_anchor = eAnchor(anchor);

    // Alpha is reset before reading, so a reload without the attribute does not keep an earlier
    // fade.
    m_alpha = 1.0f;
    read(at[kSpriteAlpha], m_alpha);
    cColor color(1.0f, 1.0f, 1.0f, m_alpha);
    read(at[kSpriteColor], color);
    setColor(color.toArgb());

    std::string textureName;
    read(at[kSpriteTexture], textureName);
    // A sprite loaded again gives back the texture it held.
    releaseTexture();
    m_pictureName = internedPictureName(textureName);
    // Without a getTexture callback the sprite stays untextured, though its picture name is kept.
    if (!textureName.empty() && textureSource().getTexture) {
        m_texture = textureSource().getTexture(textureName);
        m_quad.texture = m_texture;
    } else {
        m_quad.texture = nullptr;
    }

    bool flipV = false, flipH = false;
    read(at[kSpriteFlipV], flipV);
    read(at[kSpriteFlipH], flipH);
    m_flipV = flipV;
    m_flipH = flipH;

    cRect xmlRect;
    read(at[kSpriteRect], xmlRect);
    // The attribute's third and fourth numbers are taken as the width and height.
    sSpriteRect rect{boundedExtent(xmlRect.minX), boundedExtent(xmlRect.minY),
                     boundedExtent(xmlRect.maxX), boundedExtent(xmlRect.maxY), 0};
    // The size the data asked for; if getTextureRect replaces the rectangle, the scale maps the
    // new rectangle to that size: data width 64 over a rectangle 32 wide gives scale 2.
    float keptWidth = rect.width, keptHeight = rect.height;
    if (textureSource().getTextureRect)
        textureSource().getTextureRect(textureName, rect);
    setRect(rect);
    float iw = truncated(m_rect.width), ih = truncated(m_rect.height);
    if (iw != 0.0f && ih != 0.0f) {
        m_scaleX = keptWidth / iw;
        m_scaleY = keptHeight / ih;
    }

    // sprite_size overrides that size, keeping the hotspot in proportion.
    if (!at[kSpriteSize].empty()) {
        cVector2 size;
        read(at[kSpriteSize], size);
        setSize(boundedExtent(size.x), boundedExtent(size.y), true);
    }
    // Loaded sprites are always filtered, and draw leaves this as it is.
    m_quad.filter = true;
    m_quad.filterFixed = true;
}
