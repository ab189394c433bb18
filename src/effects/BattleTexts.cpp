// The battle's rising texts (see BattleTexts.h).
#include "effects/BattleTexts.h"

#include "effects/FloatingTexts.h"
#include "xml/XML.h"

cBattleTexts::cBattleTexts(const Engine::cXML* description)
{
    if (description == nullptr)
        return;
    // The index of each name equals the eLayer value it fills.
    const char* const names[] = {"floating", "floating2", "floating3"};
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const Engine::cXML* element = nullptr;
        if (description->getChild(names[i], element) && element != nullptr)
            m_layers[i] = std::make_unique<cFloatingTexts>(element);
    }
}

cBattleTexts::~cBattleTexts() = default;

cFloatingTexts* cBattleTexts::get(eLayer layer) const
{
    const size_t index = static_cast<size_t>(layer);
    // An index outside the array gives null, so addNumber and addText drop the text.
    return index < m_layers.size() ? m_layers[index].get() : nullptr;
}

void cBattleTexts::addNumber(eLayer layer, int value, const Engine::cVector2& position)
{
    if (cFloatingTexts* texts = get(layer))
        texts->addNumber(value, position);
}

void cBattleTexts::addText(eLayer layer, const std::u16string& text,
                           const Engine::cVector2& position)
{
    if (cFloatingTexts* texts = get(layer))
        texts->addText(text, position);
}

void cBattleTexts::update(float battleTime, float dt)
{
    // Only the field layer advances by battle time. The other two advance by real time, so they
    // keep moving while the battle is paused.
    if (m_layers[kField])
        m_layers[kField]->update(battleTime);
    for (const eLayer layer : {kSecondField, kScreen})
        if (m_layers[layer])
            m_layers[layer]->update(dt);
}

void cBattleTexts::drawField()
{
    // Both field layers are drawn together. The screen layer is drawn separately in drawScreen.
    for (const eLayer layer : {kField, kSecondField})
        if (m_layers[layer])
            m_layers[layer]->draw();
}

void cBattleTexts::drawScreen()
{
    if (m_layers[kScreen])
        m_layers[kScreen]->draw();
}
