// Anything in a battle that can be aimed at and damaged: enemies, towers and
// the castle. Projectiles and guns hold targets through this interface and ask
// the owner whether the target still lives before they touch it.
#pragma once

#include "Math.h"

class iTarget
{
  public:
    enum eTargetType : int { kEnemy = 0, kTower = 1, kCastle = 2 };

    virtual ~iTarget() = default;
    virtual float getRadius() const = 0;
    // Field coordinates.
    virtual Engine::cVector2 getPosition() const = 0;
    virtual int getTargetType() const = 0;
};
