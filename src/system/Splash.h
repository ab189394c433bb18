// The splash screen, the scene of mode 0: the logos of splash/splash.xml one
// after the other, each faded in and out. While an image is fully shown the
// game's services are created one step per frame, and no image leaves the
// screen before all of them exist; a tap creates the rest at once and fades
// the current image out quickly. The screen reports finished one update after
// the last image has faded out. Over each image the layout's "title" (the
// game's name) and "hint" (to tap) fade with it.
#pragma once

#include "common/ResourceLoader.h"

#include <memory>

namespace Engine
{
class cXML;
}
class gfxFont;
class gfxSprite;

class cSplash : public cResourceLoader
{
  public:
    static constexpr const char* kLayoutPath = "splash/splash.xml";

    enum eState : int { kFadeIn = 0, kShowing = 1, kFadeOut = 2, kFinished = 3 };

    cSplash();
    ~cSplash() override;

    void unloadResources() override;
    // True once the precached textures are loaded and the first image shows.
    virtual bool prepare();
    // True when the splash has finished.
    virtual bool update(float dt);
    virtual void draw();

    int getState() const { return m_state; }
    float getSpeed() const { return m_speed; }
    // The current image, or null when none is left.
    gfxSprite* getImage() const { return m_image.get(); }
    // The game's title and the hint to tap; null when the layout has none.
    gfxFont* getTitle() const { return m_title.get(); }
    gfxFont* getHint() const { return m_hint.get(); }

  private:
    void readTiming(const Engine::cXML* element);
    void showNextImage();
    void createRemainingServices();

    Engine::cXML* m_layout = nullptr;
    int m_imageIndex = 0;
    int m_state = kFadeIn;
    bool m_finished = false;
    float m_shownTime = 0.0f;
    float m_speed = 0.5f;
    float m_speedNormal = 0.5f;
    float m_speedHi = 3.0f;
    float m_timeout = 3.0f;
    bool m_servicesCreated = false;
    bool m_imageShown = false;
    bool m_soundOutputAsked = false;
    std::unique_ptr<gfxSprite> m_image;
    std::unique_ptr<gfxFont> m_title;
    std::unique_ptr<gfxFont> m_hint;
};
