// Emitters drawn by effect and layer (see EmitterGroups.h).
#include "effects/EmitterGroups.h"

#include "effects/Emitter.h"

#include <algorithm>

void cEmitterGroups::clear()
{
    m_emitters.clear();
    m_kinds.clear();
}

void cEmitterGroups::add(cEmitter* emitter)
{
    add(emitter, false, {});
}

void cEmitterGroups::add(cEmitter* emitter, const Engine::cVector2& origin)
{
    add(emitter, true, origin);
}

void cEmitterGroups::add(cEmitter* emitter, bool moved, const Engine::cVector2& origin)
{
    // Most of a battle's emitters wait between runs or have ended: they stage
    // nothing, and grouping them would still read each one and its layers
    // every frame. One drawn at a place is kept, as drawing moves it there.
    if (emitter == nullptr || (!moved && emitter->getParticlesToDraw() <= 0))
        return;
    // Emitters of one effect often come one after another.
    const std::string* key = emitter->getNameKey();
    uint32_t kind = m_lastKind;
    if (kind >= m_kinds.size() || m_kinds[kind] != key) {
        kind = 0;
        while (kind < m_kinds.size() && m_kinds[kind] != key)
            ++kind;
        if (kind == m_kinds.size())
            m_kinds.push_back(key);
        m_lastKind = kind;
    }
    m_emitters.push_back(sEntry{emitter, kind, moved, origin});
}

void cEmitterGroups::draw()
{
    // A counting sort by effect keeps the order of addition within each.
    const size_t kinds = m_kinds.size();
    m_runStart.assign(kinds + 1, 0);
    for (const sEntry& entry : m_emitters)
        ++m_runStart[entry.kind + 1];
    for (size_t k = 0; k < kinds; ++k)
        m_runStart[k + 1] += m_runStart[k];
    m_sorted.resize(m_emitters.size());
    for (const sEntry& entry : m_emitters)
        m_sorted[m_runStart[entry.kind]++] = entry;
    // The starts moved one run on while filling: each now marks its run's end.
    uint32_t begin = 0;
    for (size_t k = 0; k < kinds; ++k) {
        const uint32_t end = m_runStart[k];
        size_t layers = 0;
        for (uint32_t i = begin; i < end; ++i)
            layers = std::max(layers, m_sorted[i].emitter->layerCount());
        for (size_t layer = 0; layer < layers; ++layer)
            for (uint32_t i = begin; i < end; ++i) {
                const sEntry& entry = m_sorted[i];
                if (entry.moved)
                    entry.emitter->setOrigin(entry.origin);
                entry.emitter->drawLayer(layer);
            }
        begin = end;
    }
    clear();
}
