// The ambient particle effects of one screen (smoke, sparkles, falling
// leaves behind the battle field, the main menu or the world map): the
// particle widgets a layout lists under "particles", kept by id. The effects
// manager advances their emitters; this set only builds, draws and restarts
// them.
#pragma once

#include "Math.h"

#include <map>
#include <memory>
#include <string>

namespace Engine
{
class cXML;
}
class cParticleEffect;

class cBackgroundEffect
{
  public:
    cBackgroundEffect();
    ~cBackgroundEffect();
    cBackgroundEffect(const cBackgroundEffect&) = delete;
    cBackgroundEffect& operator=(const cBackgroundEffect&) = delete;

    // Replaces the set with the widgets of the element's child "particles",
    // each shifted by the offset. A widget whose effect the catalogue does not
    // know is left out. Its key is its "id", else its effect's name; a key
    // already taken gets the number of widgets stored so far appended.
    void load(const Engine::cXML* element, const Engine::cVector2& offset, bool flag);
    void draw();
    // The effects run in the effects manager, not here.
    void update(float dt);
    // Every effect starts again from its beginning.
    void restart();
    void clear();

    const std::map<std::string, std::unique_ptr<cParticleEffect>>& getEffects() const
    {
        return m_effects;
    }

  private:
    std::map<std::string, std::unique_ptr<cParticleEffect>> m_effects;
};
