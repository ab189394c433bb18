// A web sprite cut to the opaque part of a mask (a circle for avatars) through
// the stencil buffer. The mask is a second sprite, read from the child "mask"
// of the sprite's element, kept at the picture's drawn size and hot spot; an
// element without one gives a picture drawn whole.
// Drawn on its own it clears the stencil and masks with reference 1; drawn
// inside another mask of reference r it raises the stencil to r + 1 where
// both shapes overlap, draws there, and leaves masking at r again, so what is
// drawn after it is still clipped by the outer mask. While a round avatars'
// batch is open, drawing only notes the picture (see CircledAvatarBatch.h).
#pragma once

#include "common/gfxWebSprite.h"

#include <memory>

class cCircledWebSprite : public gfxWebSprite
{
  public:
    // The picture from parent's child of that name; the mask from that
    // child's "mask" (none when either is missing).
    cCircledWebSprite(const Engine::cXML* parent, const char* childName);
    ~cCircledWebSprite() override;
    cCircledWebSprite& operator=(const cCircledWebSprite&) = delete;

    void draw(float x, float y, float angle, float scaleX, float scaleY) override;
    void setHotspot(int32_t x, int32_t y) override;
    void setSize(float width, float height, bool keepHotspot) override;
    gfxSprite* clone() const override;

    gfxSprite* mask() const { return m_mask.get(); }
    // The picture (or its placeholder) without the mask.
    void drawPicture(float x, float y, float angle, float scaleX, float scaleY);

  protected:
    cCircledWebSprite(const cCircledWebSprite& other);

  private:
    std::unique_ptr<gfxSprite> m_mask;
};
