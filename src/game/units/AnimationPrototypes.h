// The direction animations of the units' elements, each read once: a new
// enemy copies them instead of reading its elements again (the crowd's
// enemies arrive by the dozen a second). What was read holds while the units
// catalogue keeps the document the elements belong to; the prototypes are
// never drawn nor played.
#pragma once

#include "common/gfxIsometryAnimation.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine
{
class cXML;
}

class cAnimationPrototypes
{
  public:
    // The animation read from the element, an element of the catalogue's
    // document.
    const gfxIsometryAnimation& get(const Engine::cXML* element);
    void clear() { m_read.clear(); }
    size_t size() const { return m_read.size(); }

  private:
    std::unordered_map<const Engine::cXML*, std::unique_ptr<gfxIsometryAnimation>> m_read;
    uint64_t m_documentChanges = 0;
};
