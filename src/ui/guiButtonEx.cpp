// The extended button (see guiButtonEx.h).
#include "ui/guiButtonEx.h"

#include "Conversions.h"
#include "common/gfxSprite.h"
#include "ui/guiButtonGlow.h"
#include "ui/guiText.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

using namespace Engine;

namespace
{

guiObject* createButtonEx(int id, const cXML* node)
{
    return new guiButtonEx(id, node);
}

// One sprite per child element of the element, in the order of their names
// (the XML layer keeps children by name); the first is drawn first.
void readLayers(const cXML* element, const cVector2& shift,
                std::vector<std::shared_ptr<gfxSprite>>& out)
{
    for (unsigned i = 0; i < element->getChildCount(); ++i) {
        cXML* child = nullptr;
        // A child that cannot be fetched by index is skipped, so the list may hold fewer sprites
        // than the element has children.
        if (!element->getChildAt(i, child))
            continue;
        auto sprite = std::make_shared<gfxSprite>(child);
        // The shift is added to each sprite's own offset, so pressed layers copied from out sit at
        // their out offset plus pressed_offset.
        sprite->setPosition(*sprite->getPosition() + shift);
        out.push_back(std::move(sprite));
    }
}

} // namespace

void guiButtonEx::registerElements()
{
    guiWidgetFactory::registerWidget("button_ex", createButtonEx);
}

guiButtonEx::guiButtonEx(int id, const cXML* element) : guiButton(id, nullptr, nullptr)
{
    // While guiButton's constructor runs, its calls reach guiButton's own load and addGroup, so
    // the back and layer groups are read by resetting and loading again here.
    reset();
    load(element);
}

guiButtonEx::guiButtonEx(int id, const cXML* parent, const char* childName)
    : guiButton(id, parent, childName)
{
    if (const cXML* child = childName != nullptr ? childOf(parent, childName) : nullptr) {
        reset();
        load(child);
    }
}

guiButtonEx::~guiButtonEx() = default;

void guiButtonEx::load(const cXML* element)
{
    // m_layers borrows raw pointers from the group sprites, so it is emptied before anything is
    // read again.
    m_layers.clear();
    guiButton::load(element);
    if (const cXML* back = childOf(element, "back")) {
        m_back = std::make_unique<gfxSprite>(back);
        // The back takes the out sprite's anchor because draw places it from the out sprite's
        // position.
        if (m_outSprite != nullptr)
            m_back->setAnchor(*m_outSprite->getAnchor());
    }
}

void guiButtonEx::addGroup(const cXML* groupElement)
{
    guiButton::addGroup(groupElement);
    if (groupElement == nullptr)
        return;
    sLayerGroup layers;
    const cXML* out = childOf(groupElement, "out");
    const cXML* pressed = childOf(groupElement, "pressed");
    const cXML* disabled = childOf(groupElement, "disabled");
    if (out != nullptr)
        readLayers(out, cVector2(), layers.m_out);
    if (pressed != nullptr)
        readLayers(pressed, cVector2(), layers.m_pressed);
    else if (out != nullptr)
        readLayers(out, m_pressedOffset, layers.m_pressed);
    if (disabled != nullptr)
        readLayers(disabled, cVector2(), layers.m_disabled);
    unsigned id = 0;
    const std::u16string& groupId = groupElement->getAttribute("group_id");
    if (!groupId.empty())
        fromWString(id, groupId);
    layers.m_id = int(id);
    m_layerGroups.emplace(layers.m_id, std::move(layers));
}

void guiButtonEx::reset()
{
    guiButton::reset();
    m_layers.clear();
    m_layerGroups.clear();
}

void guiButtonEx::setState(int id)
{
    // The current id always passes, so it is applied again; with layer groups 0 and 1, setState(2)
    // leaves the state as it was.
    if (id != m_state && m_layerGroups.count(id) == 0)
        return;
    guiButton::setState(id);
}

void guiButtonEx::updateSprite()
{
    guiButton::updateSprite();
    m_layers.clear();
    const auto found = m_layerGroups.find(m_state);
    if (found == m_layerGroups.end())
        return;
    const sLayerGroup& group = found->second;
    const std::vector<std::shared_ptr<gfxSprite>>* chosen = &group.m_out;
    // The layer list follows the look flags, but the out layers are used when the button has no
    // disabled or pressed sprite for that look.
    if (!m_enabled && m_disabledSprite != nullptr)
        chosen = &group.m_disabled;
    else if (m_hover && m_pressed && m_pressedSprite != nullptr)
        chosen = &group.m_pressed;
    for (const auto& sprite : *chosen)
        m_layers.push_back(sprite.get());
}

void guiButtonEx::draw()
{
    m_glow->begin();
    if (m_current != nullptr) {
        const float angle = getAngle();
        if (m_back && m_outSprite != nullptr) {
            // The back's position is an offset from the out sprite, so it stays put while the
            // pressed sprite shows: out at (100,50), back at (-4,-4) and a zero offset draw it at
            // (96,46).
            const cVector2 b = *m_outSprite->getPosition() + m_offset + *m_back->getPosition();
            m_back->draw(b.x, b.y, angle, 1.0f, 1.0f);
        }
        const cVector2 c = *m_current->getPosition() + m_offset;
        m_current->draw(c.x, c.y, angle, 1.0f, 1.0f);
        const cVector2 p = anchoredCurrentPosition();
        drawEmitter(p);
        // Layers come after the emitter and before the captions, so the captions stay on top.
        for (gfxSprite* layer : m_layers) {
            const cVector2 l = *layer->getPosition() + p;
            layer->draw(l.x, l.y, angle, 1.0f, 1.0f);
        }
        drawCaptions(p);
    }
    m_glow->end();
}

void guiButtonEx::reloadResources()
{
    guiButton::reloadResources();
    if (m_back)
        m_back->reload();
    // Every group and look is reloaded, not only the layers now chosen.
    for (auto& [id, group] : m_layerGroups)
        for (const auto* list : {&group.m_out, &group.m_pressed, &group.m_disabled})
            for (const auto& sprite : *list)
                sprite->reload();
}
