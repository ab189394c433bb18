// Direction animations read once per element (see AnimationPrototypes.h).
#include "game/units/AnimationPrototypes.h"

#include "game/units/UnitsCatalogue.h"

const gfxIsometryAnimation& cAnimationPrototypes::get(const Engine::cXML* element)
{
    // Another document may put other elements where the old ones were.
    const uint64_t changes = getUnitsCatalogueObject().getDocumentChanges();
    if (changes != m_documentChanges) {
        m_read.clear();
        m_documentChanges = changes;
    }
    std::unique_ptr<gfxIsometryAnimation>& read = m_read[element];
    if (read == nullptr)
        read = std::make_unique<gfxIsometryAnimation>(element);
    return *read;
}
