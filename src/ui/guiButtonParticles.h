// What buttons need of the particle effects: an emitter that the button owns,
// moves and draws, and the effects manager that makes emitters by effect name.
// No effects manager exists until one is installed; without it buttons show no
// particles.
//
// The emitter is the buttons' own stand-in, made before the particle effects
// exist; once they do, their cEmitter replaces it.
#pragma once

#include "Math.h"
#include "game/ExplodingManager.h"

#include <string>

class cEmitter
{
  public:
    virtual ~cEmitter() = default;
    virtual void update(float dt) = 0;
    virtual void restart() = 0;
    // count -1: the particles counted by the last update.
    virtual void draw(int count) = 0;
    virtual void reloadResources() = 0;
    // Moves the emitter and the particles it already emitted.
    virtual void setOrigin(const Engine::cVector2& origin) = 0;
};

// The installed effects manager, or null.
cExplodingManager* getExplodingManager();
// Not owned; null uninstalls.
void setExplodingManager(cExplodingManager* manager);
