// A sprite that shows a picture from the web, above all a friend's or player's
// avatar. It shows its placeholder (a second sprite from the same element)
// until the web texture of its URL has arrived, then the picture, stretched to
// the size the sprite had. Sprites asking for the same URL share one web
// texture and all switch when it arrives.
//
// The sprite listens on the signal of the texture it waits for and of the
// picture it shows, and always disconnects before it lets go of a texture or
// is deleted, so no signal reaches a sprite that has gone.
#pragma once

#include "common/gfxSprite.h"

#include <memory>
#include <string>

namespace Engine
{
class cWebTexture;
}

class gfxWebSprite : public gfxSprite
{
  public:
    gfxWebSprite(const Engine::cXML* node, const char* childName);
    ~gfxWebSprite() override;
    gfxWebSprite& operator=(const gfxWebSprite&) = delete;

    void setPosition(const Engine::cVector2& position) override;
    void setColor(uint32_t argb) override;
    void setAlpha(float alpha) override;
    void draw(float x, float y, float angle, float scaleX, float scaleY) override;
    void setFlip(bool vertical, bool horizontal) override;
    gfxSprite* clone() const override;
    void setHotspot(int32_t x, int32_t y) override;
    void setSize(float width, float height, bool keepHotspot) override;
    void setBlendMode(uint32_t src, uint32_t dst) override;
    // Lets go of the picture; the placeholder shows again.
    void releaseTexture() override;

    // Starts showing the picture at url (exactly as given); an empty one shows
    // the placeholder.
    void setUrl(const std::string& url);
    // The loaded signal of a web texture.
    virtual void onTextureLoaded(Engine::cWebTexture* texture);

    bool isShowingPlaceholder() const { return m_showingPlaceholder; }
    gfxSprite* placeholder() const { return m_placeholder.get(); }
    // The texture whose arrival the sprite waits for; null when none.
    Engine::cWebTexture* pendingTexture() const { return m_pending; }

  protected:
    gfxWebSprite(const gfxWebSprite& other);

  private:
    void releasePending();
    void unsubscribe();

    Engine::cWebTexture* m_pending = nullptr;
    std::unique_ptr<gfxSprite> m_placeholder;
    bool m_showingPlaceholder = true;
    // The own texture whose signal the sprite listens on; null when none. Kept
    // as the texture itself, so the sprite can always disconnect from it.
    Engine::cWebTexture* m_subscribed = nullptr;
};
