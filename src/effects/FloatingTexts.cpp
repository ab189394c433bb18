// Rising, fading texts (see FloatingTexts.h).
#include "effects/FloatingTexts.h"

#include "Conversions.h"
#include "common/gfxFont.h"
#include "math/Random.h"
#include "xml/XML.h"

#include <algorithm>

using Engine::cVector2;

namespace
{

template <typename T> void read(const Engine::cXML* node, const char* name, T& value)
{
    // A missing or empty attribute leaves value at its default.
    const std::u16string& text = node->getAttribute(name);
    if (!text.empty())
        Engine::fromWString(value, text);
}

} // namespace

cFloatingTexts::cFloatingTexts(const Engine::cXML* element)
{
    if (element == nullptr)
        return;
    read(element, "speed", m_speed);
    read(element, "speed_alpha", m_speedAlpha);
    m_before = element->getAttribute("string_before");
    m_after = element->getAttribute("string_after");
    read(element, "offset_pos", m_offset);
    read(element, "random_offset_begin", m_randomBegin);
    read(element, "random_offset_end", m_randomEnd);
    const Engine::cXML* font = nullptr;
    // Without a font child, draw shows nothing, though texts still rise and fade.
    if (element->getChild("font", font) && font != nullptr)
        m_font = std::make_unique<gfxFont>(font);
}

cFloatingTexts::~cFloatingTexts() = default;

void cFloatingTexts::addText(const std::u16string& text, const cVector2& position)
{
    // Each text gets its own random shift between the begin and end offsets, chosen separately for
    // each axis, added to offset_pos and the given position.
    const float dx = Engine::randomFloat(m_randomBegin.x, m_randomEnd.x);
    const float dy = Engine::randomFloat(m_randomBegin.y, m_randomEnd.y);
    sText entry;
    entry.text = m_before + text + m_after;
    entry.position = cVector2(m_offset.x + position.x + dx, m_offset.y + position.y + dy);
    m_texts.push_back(std::move(entry));
}

void cFloatingTexts::addNumber(int value, const cVector2& position)
{
    addText(Engine::toWString(value), position);
}

void cFloatingTexts::update(float dt)
{
    for (sText& text : m_texts) {
        // With speed_alpha 2, a text loses 0.2 of its opacity in a 0.1 s step and is removed after
        // 0.5 s. Meanwhile y decreases by speed * dt.
        text.alpha -= m_speedAlpha * dt;
        text.position.y -= m_speed * dt;
    }
    std::erase_if(m_texts, [](const sText& text) { return text.alpha <= 0.0f; });
}

void cFloatingTexts::draw()
{
    if (!m_font)
        return;
    for (const sText& text : m_texts) {
        // The font's alpha is set for each text, so every text draws at its own opacity.
        m_font->setAlpha(text.alpha);
        m_font->drawString(text.position, text.text);
    }
}
