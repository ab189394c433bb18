// The game's particle-effect manager (explosions, emitters, burning, glows).
// Until effects exist it runs no emitter; the renderer and the frame reach it
// through the program-wide instance pointer.
#pragma once

class cExplodingManager
{
  public:
    cExplodingManager() = default;
    cExplodingManager(const cExplodingManager&) = delete;
    cExplodingManager& operator=(const cExplodingManager&) = delete;
    virtual ~cExplodingManager() = default;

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
