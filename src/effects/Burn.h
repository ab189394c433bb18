// Fire on a damaged tower: health thresholds, each with an effect name, read
// from the "burn" element of game/towers.xml. When the tower's health
// fraction falls below a threshold the effect of the lowest threshold above
// it starts at the tower, and it burns on (even past further thresholds)
// until the health is at or above every threshold again.
#pragma once

#include "Math.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class cXML;
}

class cEmitter;

class cBurn
{
  public:
    // Null: no entries, the tower never burns.
    explicit cBurn(const Engine::cXML* element);
    cBurn(const cBurn&) = delete;
    cBurn& operator=(const cBurn&) = delete;
    virtual ~cBurn();

    // health / maximum health, after every change of either.
    void setHealth(float fraction);
    void setPosition(const Engine::cVector2& position);
    void draw();
    // The fire's layers one at a time (see cEmitter::drawLayer); nothing
    // while the tower does not burn.
    size_t layerCount() const;
    void drawLayer(size_t index);
    // The effects manager advances the emitter.
    void update(float) {}

    bool isBurning() const { return m_burning; }
    int getCurrentEntry() const { return m_current; }
    cEmitter* getEmitter() const { return m_emitter.get(); }
    const std::vector<std::pair<float, std::string>>& getEntries() const { return m_entries; }

  private:
    bool m_burning = false;
    int m_current = -1;
    std::unique_ptr<cEmitter> m_emitter;
    Engine::cVector2 m_position;
    std::vector<std::pair<float, std::string>> m_entries;
};
