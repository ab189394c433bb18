// The textured rectangle every screen, widget and battle object is drawn with:
// a source rectangle of a texture, a position, a hot spot (the point of the
// sprite that lands on the position, about which it scales and turns), an
// anchor, scales, flips, colour and blend mode. Drawing computes the four
// screen corners and hands the quad to the renderer, which copies it.
#pragma once

#include "common/gfxObject.h"
#include "common/gfxTypes.h"

#include <functional>
#include <string>

namespace Engine
{
class cTexture;
class cXML;
} // namespace Engine

// A source rectangle with the flag byte the texture list supplies.
struct sSpriteRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint8_t flag = 0;
};

// What sprites ask the resource manager for while loading.
struct sSpriteTextureSource {
    // The named texture with one reference added for the caller; null when none.
    std::function<Engine::cTexture*(const std::string& name)> getTexture;
    // May replace the rectangle by the one the texture list records for the name.
    std::function<void(const std::string& name, sSpriteRect& rect)> getTextureRect;
};

class gfxSprite : public gfxObject
{
  public:
    // Loaded from the node (or its child of that name) when there is one; empty otherwise.
    explicit gfxSprite(const Engine::cXML* node = nullptr, const char* childName = nullptr);
    gfxSprite(const gfxSprite& other);
    gfxSprite& operator=(const gfxSprite& other);
    ~gfxSprite() override;

    const Engine::cVector2* getPosition() override { return &m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    const uint32_t* getColor() override { return &m_quad.v[0].color; }
    void setColor(uint32_t argb) override;
    float getAlpha() override { return m_alpha; }
    void setAlpha(float alpha) override;
    void draw(float x, float y, float angle, float scaleX, float scaleY) override;
    void setFlip(bool vertical, bool horizontal) override;
    void reload() override;

    virtual gfxSprite* clone() const { return new gfxSprite(*this); }
    virtual void drawAt(float x, float y) { draw(x, y, 0.0f, 1.0f, 0.0f); }
    virtual void drawSelf() { drawAt(m_position.x, m_position.y); }
    virtual void setHotspot(int32_t x, int32_t y) { m_hotspot = Engine::cPoint(x, y); }
    virtual const Engine::cPoint* getHotspot() { return &m_hotspot; }
    virtual void setSize(float width, float height, bool keepHotspot);
    virtual void setRect(const sSpriteRect& rect);
    virtual void getRect(sSpriteRect& out) const { out = m_rect; }
    virtual void setBlendMode(uint32_t src, uint32_t dst);
    virtual void getBounds(const Engine::cVector2& position, Engine::cRect& out) const;
    virtual bool hitTest(const Engine::cVector2& point, const Engine::cVector2& offset);
    virtual bool hitTestRect(const Engine::cVector2& point, float scaleX, float scaleY);
    virtual void releaseTexture();
    virtual void load(const Engine::cXML* node);
    virtual void setTexture(Engine::cTexture* texture);

    // The texture name the sprite was loaded with; empty for one made otherwise.
    const std::string& getPictureName() const;
    // The picture is really there to be drawn.
    bool hasDeviceTexture() const;
    Engine::cTexture* texture() const { return m_texture; }
    const gfxQuad& quad() const { return m_quad; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    // The drawn size: the rectangle's integer size times the scales, truncated.
    int drawnWidth() const;
    int drawnHeight() const;

    static void setTextureSource(sSpriteTextureSource source);

  protected:
    // The frame a traced run reports beside the picture's name; none (-1)
    // for a still picture.
    virtual int tracedFrame() const { return -1; }
    void loadSprite(const Engine::cXML* node);
    void copyFrom(const gfxSprite& other);

    Engine::cTexture* m_texture = nullptr;
    const std::string* m_pictureName = nullptr;
    gfxQuad m_quad;
    sSpriteRect m_rect;
    Engine::cVector2 m_position;
    Engine::cPoint m_hotspot;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};
