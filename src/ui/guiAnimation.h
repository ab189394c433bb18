// A widget that shows a looping frame animation (a strip of equally sized
// frames cut from one texture). It plays from the moment it is made and
// advances whenever its manager updates it.
//
// Layout (element "animation"): the keys of an image, plus "mode", "frames"
// and "fps" (frames per second, default 30; 0 or less is refused with a
// warning and the default is used).
#pragma once

#include "ui/guiImage.h"

class gfxAnimation2;

class guiAnimation : public guiImage
{
  public:
    guiAnimation(int id, const Engine::cXML* element);
    ~guiAnimation() override;

    // Advances the animation.
    int update(float dt) override;

    gfxAnimation2* getAnimation() const;

    // Element name "animation".
    static void registerElements();
};
