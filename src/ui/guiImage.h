// A widget that shows one sprite: backgrounds, icons, pictures. The image's
// position and anchor are its sprite's.
//
// Layout (element "image"): "deep", "visible", "enable" and the sprite keys
// ("position", "texture", "rect", "anchor", "hotspot", "alpha", "color", ...).
// The element "web_image" is an image whose picture is downloaded.
#pragma once

#include "ui/guiObject.h"

#include <memory>

class gfxSprite;

class guiImage : public guiObject
{
  public:
    guiImage(int id, const Engine::cXML* element);
    // The parent's child of that name; a missing child is logged and the
    // image has no sprite (it draws nothing and sits at (0, 0)).
    guiImage(int id, const Engine::cXML* parent, const char* childName);
    ~guiImage() override;

    void draw() override;
    void setColor(uint32_t argb) override;
    Engine::cVector2 getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;
    void reloadResources() override;

    // Takes ownership; the image keeps its place on screen (the new sprite gets
    // the anchor and position of the one it replaces).
    virtual void setSprite(gfxSprite* sprite);

    // Exchanges the picture with the given one (either may be null), keeping
    // the image's place on screen as setSprite does.
    void swapSprite(std::unique_ptr<gfxSprite>& sprite);

    gfxSprite* getSprite() const { return m_sprite.get(); }
    // The source rectangle's width times the horizontal scale, truncated.
    int getScaledWidth() const;

    // Element names "image" and "web_image".
    static void registerElements();

  protected:
    std::unique_ptr<gfxSprite> m_sprite;
};
