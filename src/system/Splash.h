// The splash screen, the scene of mode 0. While it shows, the game's services
// are created one step per frame; a tap runs the remaining steps at once.
// Until its pictures exist the screen is empty and ends as soon as every
// service exists.
#pragma once

#include "common/ResourceLoader.h"

class cSplash : public cResourceLoader
{
  public:
    cSplash();

    // True once the precached textures are loaded.
    virtual bool prepare();
    // True when the splash has finished.
    virtual bool update(float dt);
    virtual void draw();

  private:
    bool m_servicesCreated = false;
    bool m_reported = false;
};
