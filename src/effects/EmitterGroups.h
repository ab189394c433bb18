// Many emitters drawn together, grouped so that their draw calls do not grow
// with their number: every emitter of one effect (the same name) layer by
// layer, the first layer of them all, then the second ... Each layer of an
// effect has its own picture and blending, so drawn emitter by emitter the
// layers take turns at the device and each emitter costs a draw per layer.
// Within one emitter the layers keep their order; between emitters the order
// is by effect, then layer, then the order they were added in.
// The lists keep their capacity: once they have held a frame's emitters,
// later frames of as many allocate nothing.
#pragma once

#include "Math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cEmitter;

class cEmitterGroups
{
  public:
    void clear();
    // Null is ignored.
    void add(cEmitter* emitter);
    // The emitter drawn with its origin moved there (cEmitter::setOrigin):
    // one emitter may be added at several places.
    void add(cEmitter* emitter, const Engine::cVector2& origin);
    // Draws what was added (cEmitter::drawLayer) and clears the groups.
    void draw();
    size_t size() const { return m_emitters.size(); }

  private:
    struct sEntry {
        cEmitter* emitter = nullptr;
        // The effect (an index into m_kinds).
        uint32_t kind = 0;
        bool moved = false;
        Engine::cVector2 origin;
    };
    void add(cEmitter* emitter, bool moved, const Engine::cVector2& origin);

    std::vector<sEntry> m_emitters;
    // The name key (cEmitter::getNameKey) of each effect added, in the
    // order the effects first came, and the effect of the last one added.
    std::vector<const std::string*> m_kinds;
    uint32_t m_lastKind = 0;
    // The emitters ordered by effect, and where each effect's run begins.
    std::vector<sEntry> m_sorted;
    std::vector<uint32_t> m_runStart;
};
