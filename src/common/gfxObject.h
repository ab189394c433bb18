// The abstract base of everything the game draws in two dimensions: a position
// measured against one of nine screen anchors, a colour and alpha, and flips.
// Drawables turn themselves into quads for the renderer.
#pragma once

#include "Math.h"

#include <cstdint>

class gfxObject
{
  public:
    enum eAnchor : uint32_t {
        kAnchorTopLeft = 0,
        kAnchorTopRight = 1,
        kAnchorBottomRight = 2,
        kAnchorBottomLeft = 3,
        kAnchorCenter = 4,
        kAnchorTopCenter = 5,
        kAnchorRightCenter = 6,
        kAnchorBottomCenter = 7,
        kAnchorLeftCenter = 8,
    };

    virtual ~gfxObject() = default;
    virtual const Engine::cVector2* getPosition() = 0;
    virtual void setPosition(const Engine::cVector2& position) = 0;
    virtual const uint32_t* getColor() = 0;
    virtual void setColor(uint32_t argb) = 0;
    virtual float getAlpha() { return m_alpha; }
    virtual void setAlpha(float alpha) = 0;
    virtual void update(float) {}
    virtual void draw(float x, float y, float angle, float scaleX, float scaleY) = 0;
    virtual const eAnchor* getAnchor() { return &m_anchor; }
    virtual void setAnchor(const eAnchor& anchor) { m_anchor = anchor; }
    virtual void setFlip(bool vertical, bool horizontal)
    {
        m_flipV = vertical;
        m_flipH = horizontal;
    }
    virtual void getFlip(bool& vertical, bool& horizontal)
    {
        vertical = m_flipV;
        horizontal = m_flipH;
    }
    virtual void reload() = 0;

    // A position measured against the anchor, in screen coordinates; the screen
    // size is read at the moment of the call.
    void applyAnchor(float& x, float& y) const;
    void applyAnchorVec(Engine::cVector2& position) const { applyAnchor(position.x, position.y); }

  protected:
    eAnchor m_anchor = kAnchorTopLeft;
    bool m_flipV = false;
    bool m_flipH = false;
    float m_alpha = 1.0f;
};
