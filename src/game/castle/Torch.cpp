// The torch castle (see Torch.h).
#include "game/castle/Torch.h"

#include "Conversions.h"
#include "effects/Emitter.h"
#include "game/ExplodingManager.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <cmath>
#include <string>

cTorch::cTorch() = default;

cTorch::~cTorch() = default;

void cTorch::load(float x, float y)
{
    cCastle::load(x, y);
    // Drops the flames of any earlier load first, so a reload never draws stale emitters; if no
    // exploding manager is found below, all three stay empty and draw skips them.
    for (auto& flame : m_flames)
        flame.reset();
    Engine::cVector2 offset;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    // Without a resource manager or the file, the offset stays as default-constructed and the
    // flames sit at the castle's position.
    if (Engine::cXML* document = resources != nullptr ? resources->getXML(kTorchPath) : nullptr) {
        fromWString(offset, document->getAttribute("offset"));
        Engine::releaseXml(document);
    }
    m_flamePosition = getPosition() + offset;
    cExplodingManager* effects = getExplodingManager();
    if (effects == nullptr)
        return;
    for (size_t i = 0; i < m_flames.size(); ++i)
        m_flames[i].reset(
            effects->createEmitter("flame_" + std::to_string(i + 1), &m_flamePosition));
}

void cTorch::draw()
{
    cCastle::draw();
    const int count = getFlameCount();
    for (int i = 0; i < count; ++i) {
        if (m_flames[static_cast<size_t>(i)])
            m_flames[static_cast<size_t>(i)]->draw(-1);
    }
}

int cTorch::getFlameCount() const
{
    // A zero maximum gives infinity or NaN, which the finite check turns into no flames. Example:
    // 40 of 100 health gives 40, so two flames.
    const float share = getHealth() * 100.0f / getMaxHealth();
    if (!std::isfinite(share))
        return 0;
    // Rounded up: 32.1 % gives 33 and two flames, and 0.2 % gives 1 and still one flame.
    const int percent = static_cast<int>(std::ceil(share));
    if (percent <= 0)
        return 0;
    if (percent <= 32)
        return 1;
    return percent <= 65 ? 2 : 3;
}
