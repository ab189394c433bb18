// The game's particle-effect manager (explosions, emitters, burning, glows).
// Until effects exist its catalogue is empty: it makes no emitter and runs
// none. The renderer and the frame reach it through the program-wide instance
// pointer; buttons through the one installed for them (guiButtonParticles.h).
#pragma once

#include "Math.h"

#include <string>

class cEmitter;

class cExplodingManager
{
  public:
    cExplodingManager() = default;
    cExplodingManager(const cExplodingManager&) = delete;
    cExplodingManager& operator=(const cExplodingManager&) = delete;
    virtual ~cExplodingManager() = default;

    // A new emitter owned by the caller; null for an effect the catalogue lacks.
    // Without a position the effect's own one is used.
    virtual cEmitter* createEmitter(const std::string& /*name*/,
                                    const Engine::cVector2* /*position*/)
    {
        return nullptr;
    }
    virtual void update(float /*dt*/) {}
    // Unloads the effects that no live emitter uses.
    virtual void freeUnusedParticles() {}
    // Recreates the effects' device textures.
    virtual void restoreTextures() {}
    // Draws the particles staged so far, keeping their place in the drawing order.
    virtual void flushParticles() {}
};

// Null until the staged creation makes the manager, and after the shutdown hook.
extern cExplodingManager* g_explodingManager;
