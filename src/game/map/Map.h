// The battle map's interface: four draw layers of placed pictures (0 ground,
// 1 decorations, 2 castle placeholders, 3 top), the world size, the castle's
// place and the clicks on map objects. The level model owns one map.
#pragma once

#include "Math.h"

#include <cstdint>

class iMap
{
  public:
    static constexpr int kLayerCount = 4;

    virtual ~iMap() = default;
    // Layers 0 to 3 in order.
    virtual void draw()
    {
        for (int layer = 0; layer < kLayerCount; ++layer)
            drawLayer(layer);
    }
    virtual void drawLayer(int layer) = 0;
    virtual int getHeight() const = 0;
    virtual int getWidth() const = 0;
    // Tints every map object (the level's game-over colour, or opaque white).
    virtual void applyToObjects(uint32_t argb) = 0;
    // Offset of the map centre against the 1024 x 768 reference size.
    virtual Engine::cVector2 getCenterOffset() const = 0;
    virtual void update(float dt) = 0;
    virtual Engine::cVector2 getCastlePosition() const = 0;
};
