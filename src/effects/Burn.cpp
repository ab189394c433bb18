// A tower's fire by its health (see Burn.h).
#include "effects/Burn.h"

#include "Conversions.h"
#include "effects/Emitter.h"
#include "game/ExplodingManager.h"
#include "xml/XML.h"

#include <algorithm>

cBurn::cBurn(const Engine::cXML* element)
{
    if (element == nullptr)
        return;
    // A child missing the threshold gets 0; one missing the effect gets an empty name.
    for (unsigned i = 0; i < element->getChildCount(); ++i) {
        Engine::cXML* child = nullptr;
        if (!element->getChildAt(i, child) || child == nullptr)
            continue;
        float threshold = 0.0f;
        std::string effect;
        if (const std::u16string& text = child->getAttribute("threshold"); !text.empty())
            Engine::fromWString(threshold, text);
        if (const std::u16string& text = child->getAttribute("effect"); !text.empty())
            Engine::fromWString(effect, text);
        m_entries.emplace_back(threshold, std::move(effect));
    }
    // Sorting in ascending order makes the first threshold above the health fraction the lowest
    // one.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

cBurn::~cBurn() = default;

void cBurn::setHealth(float fraction)
{
    // For example, with thresholds 0.25 and 0.5, a fraction of 0.4 selects index 1 (0.5) and a
    // fraction of 0.6 selects none.
    int selected = -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first > fraction) {
            selected = int(i);
            break;
        }
    }
    // Returns while the burning state is unchanged. So a fire that started at 0.5 keeps its effect
    // when the health falls below 0.25.
    if ((selected >= 0) == m_burning)
        return;
    m_burning = selected >= 0;
    if (!m_burning) {
        m_emitter.reset();
        m_current = -1;
        return;
    }
    if (selected == m_current)
        return;
    m_current = selected;
    m_emitter.reset();
    // Without a manager the tower counts as burning but has no emitter, so draw and drawLayer do
    // nothing.
    if (cExplodingManager* manager = getExplodingManager())
        m_emitter.reset(manager->createEmitter(m_entries[size_t(selected)].second, &m_position));
}

void cBurn::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    // The emitter is given the address of m_position again, which it already received when it was
    // created.
    if (m_emitter)
        m_emitter->setEmitPosition(&m_position);
}

void cBurn::draw()
{
    if (m_emitter)
        m_emitter->draw(-1);
}

size_t cBurn::layerCount() const
{
    return m_emitter ? m_emitter->layerCount() : 0;
}

void cBurn::drawLayer(size_t index)
{
    if (m_emitter)
        m_emitter->drawLayer(index);
}
