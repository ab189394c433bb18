// A screen's ambient particle effects; see BackgroundEffect.h.
#include "effects/BackgroundEffect.h"

#include "effects/Emitter.h"
#include "ui/ParticleEffect.h"

#include "TextConversions.h"
#include "xml/XML.h"

cBackgroundEffect::cBackgroundEffect() = default;

cBackgroundEffect::~cBackgroundEffect() = default;

void cBackgroundEffect::load(const Engine::cXML* element, const Engine::cVector2& offset, bool flag)
{
    // The set is cleared first, so a missing element or missing "particles" child leaves it empty.
    clear();
    const Engine::cXML* particles = nullptr;
    if (element == nullptr || !element->getChild("particles", particles) || particles == nullptr)
        return;
    for (const auto& [tag, node] : particles->children()) {
        const Engine::cXML* child = node.get();
        // A widget is built for every child, whatever its tag. It is dropped at once when it has
        // no emitter.
        auto widget = std::make_unique<cParticleEffect>(0, child, offset.x, offset.y, flag);
        if (widget->getEmitter() == nullptr)
            continue;
        std::string key = wideToUtf8(child->getAttribute("id"));
        if (key.empty())
            key = widget->getEmitter()->getName();
        // For example, a second widget keyed "smoke" while three widgets are stored becomes
        // "smoke3".
        if (m_effects.count(key) != 0)
            key += std::to_string(m_effects.size());
        m_effects[key] = std::move(widget);
    }
}

void cBackgroundEffect::draw()
{
    // The map is drawn in key order, not in the order of the layout.
    for (auto& [key, widget] : m_effects)
        widget->draw();
}

void cBackgroundEffect::update(float) {}

void cBackgroundEffect::restart()
{
    for (auto& [key, widget] : m_effects) {
        // A widget without an emitter is skipped.
        if (cEmitter* emitter = widget->getEmitter())
            emitter->restart();
    }
}

void cBackgroundEffect::clear()
{
    m_effects.clear();
}
