// The push button (see guiButton.h).
#include "ui/guiButton.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxSprite.h"
#include "system/GameSoundManager.h"
#include "ui/guiButtonGlow.h"
#include "ui/guiButtonParticles.h"
#include "ui/guiText.h"
#include "ui/guiWidgetFactory.h"
#include "xml/XML.h"

#include <vector>

using namespace Engine;

namespace
{

template <typename T> bool read(const cXML* node, const char* name, T& value)
{
    // An empty or missing attribute leaves value unchanged, so the member keeps its default; the
    // result tells whether anything was read.
    const std::u16string& text = node->getAttribute(name);
    if (text.empty())
        return false;
    fromWString(value, text);
    return true;
}

// A sprite of the group's child element, or none.
std::shared_ptr<gfxSprite> spriteOf(const cXML* group, const char* name)
{
    const cXML* element = childOf(group, name);
    return element != nullptr ? std::make_shared<gfxSprite>(element) : nullptr;
}

guiObject* createButton(int id, const cXML* node)
{
    return new guiButton(id, node, nullptr);
}

} // namespace

void guiButton::registerElements()
{
    guiWidgetFactory::registerWidget("button", createButton);
}

// guiObject gets no element, and the button reads its layout itself; with childName the layout is
// that child of node, and a missing child leaves the button without groups at state 0.
guiButton::guiButton(int id, const cXML* node, const char* childName)
    : guiObject(id, nullptr, nullptr), m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
{
    const cXML* element = childName != nullptr ? childOf(node, childName) : node;
    if (element != nullptr)
        guiButton::load(element);
    else
        m_state = 0;
}

guiButton::~guiButton()
{
    *m_alive = false;
    guiButton::reset();
}

guiText* guiButton::getCaption(size_t index) const
{
    return index < m_captions.size() ? m_captions[index].get() : nullptr;
}

void guiButton::load(const cXML* element)
{
    if (element == nullptr)
        return;
    read(element, "deep", m_depth);

    // The state and every group id default to 0, so a layout that gives neither starts on the
    // group read from the "button" element itself.
    unsigned initialState = 0;
    if (const cXML* button = childOf(element, "button")) {
        read(button, "pressed_offset", m_pressedOffset);
        addGroup(button);
        tXMLNodeList groups;
        button->getChildren("group", groups);
        for (const cXML* group : groups)
            addGroup(group);
        read(button, "state", initialState);
    } else {
        debugPrintString("(EE) guiButton: the layout has no 'button' element; the button "
                         "stays empty");
    }
    // The initial group is selected before the particle section below, which needs m_current.
    setState(int(initialState));

    m_captions.clear();
    // The caption element is caption 0 and each of its children a further caption, so index 1 is
    // its first child.
    if (const cXML* caption = childOf(element, "caption")) {
        m_captions.push_back(std::make_unique<guiText>(0, caption));
        for (unsigned i = 0; i < caption->getChildCount(); ++i) {
            cXML* text = nullptr;
            if (caption->getChildAt(i, text))
                m_captions.push_back(std::make_unique<guiText>(0, text));
        }
    }

    if (const cXML* sounds = childOf(element, "sounds"))
        read(sounds, "click", m_clickSound);

    if (const cXML* particle = childOf(element, "particle")) {
        std::string name;
        read(particle, "name", name);
        read(particle, "delta", m_particleDelta);
        if (cExplodingManager* manager = getExplodingManager())
            m_emitter.reset(manager->createEmitter(name, nullptr));
        // anchoredCurrentPosition reads m_current, so the origin is set only when a sprite is
        // selected.
        if (m_current == nullptr)
            debugPrintString("(WW:guiButton::load) No 'out' section available.");
        else if (m_emitter)
            m_emitter->setOrigin(anchoredCurrentPosition() + m_particleDelta);
    }

    // Re-applying the first set sprite's anchor gives the sprites of every group the same anchor.
    setAnchor(getAnchor());
}

void guiButton::addGroup(const cXML* groupElement)
{
    if (groupElement == nullptr)
        return;
    sStateGroup group;
    group.m_out = spriteOf(groupElement, "out");
    group.m_pressed = spriteOf(groupElement, "pressed");
    // Without "pressed", a second, separate sprite is built from "out" and moved by
    // pressed_offset, so the out sprite keeps its place; pressed_offset is read before the groups
    // for this reason.
    if (!group.m_pressed) {
        group.m_pressed = spriteOf(groupElement, "out");
        if (group.m_pressed)
            group.m_pressed->setPosition(*group.m_pressed->getPosition() + m_pressedOffset);
    }
    group.m_disabled = spriteOf(groupElement, "disabled");
    unsigned id = 0;
    read(groupElement, "group_id", id);
    group.m_id = int(id);
    m_groups.emplace(group.m_id, std::move(group));
}

void guiButton::reset()
{
    m_groups.clear();
    m_current = nullptr;
    m_outSprite = nullptr;
    m_pressedSprite = nullptr;
    m_disabledSprite = nullptr;
    if (m_emitter)
        m_emitter->restart();
    m_pressed = false;
    m_hover = false;
    // -1 makes the next setState look up its group, even for id 0.
    m_state = -1;
}

void guiButton::setState(int id)
{
    // For the same id only the sprite choice is refreshed; the group is not looked up again.
    if (id == m_state) {
        updateSprite();
        return;
    }
    m_state = id;
    const auto found = m_groups.find(id);
    // An unknown id is still stored in m_state, and the previous sprites stay in use.
    if (found == m_groups.end()) {
        debugPrintString("(WW:guiButton::setState) it == m_groups.end()");
        return;
    }
    const sStateGroup& group = found->second;
    // A group lacking a sprite keeps the previous group's sprite of that kind.
    if (group.m_out)
        m_outSprite = group.m_out.get();
    if (group.m_pressed)
        m_pressedSprite = group.m_pressed.get();
    if (group.m_disabled)
        m_disabledSprite = group.m_disabled.get();
    updateSprite();
}

void guiButton::updateSprite()
{
    // The disabled look wins whenever such a sprite exists; the pressed look needs both hover and
    // press, so dragging off a pressed button shows the out sprite.
    if (!m_enabled && m_disabledSprite != nullptr)
        m_current = m_disabledSprite;
    else if (m_hover && m_pressed)
        m_current = m_pressedSprite != nullptr ? m_pressedSprite : m_outSprite;
    else
        m_current = m_outSprite;
}

int guiButton::update(float dt)
{
    m_glow->update(dt);
    return m_id;
}

bool guiButton::hitTest(const cVector2& point)
{
    // The hit test uses the sprite on show, so a button without sprites is never hit.
    return m_current != nullptr && m_current->hitTest(point, m_offset);
}

bool guiButton::handlePress(bool pressed)
{
    // Away from the button m_pressed stays as it was, so leaving while pressed and coming back
    // before the release still clicks; true comes back only for that click.
    if (m_hover) {
        if (m_pressed && !pressed) {
            m_pressed = false;
            updateSprite();
            cGameSoundManager* sounds = cGameSoundManager::instance();
            if (!m_clickSound.empty() && sounds != nullptr)
                sounds->play(m_clickSound, false);
            // A listener may delete this button: nothing of it is touched afterwards.
            callListeners(m_releaseListeners);
            return true;
        }
        m_pressed = pressed;
        // callListeners answers false when a press listener deleted the button, and the return
        // skips updateSprite on it.
        if (pressed && !callListeners(m_pressListeners))
            return false;
    }
    updateSprite();
    return false;
}

void guiButton::setHover(bool over)
{
    if (over == m_hover)
        return;
    m_hover = over;
    updateSprite();
    // Unhover listeners run only on the change to not hovered, never on entering.
    if (!over)
        callListeners(m_unhoverListeners);
}

bool guiButton::callListeners(tListeners& listeners)
{
    if (listeners.empty())
        return true;
    // Listeners may add or remove listeners, or delete the button, while this runs.
    const std::shared_ptr<bool> alive = m_alive;
    // The loop walks a snapshot, so listeners may change the list; holds skips entries that an
    // earlier listener removed, and the result is false once the button is gone, true otherwise,
    // including with no listeners.
    for (const tListeners::sEntry& entry : listeners.snapshot()) {
        if (!*alive)
            return false;
        if (listeners.holds(entry))
            entry.value.callback(this);
    }
    return *alive;
}

cVector2 guiButton::anchoredCurrentPosition() const
{
    // Needs a selected sprite; every caller checks m_current first.
    cVector2 p = *m_current->getPosition() + m_offset;
    m_current->applyAnchorVec(p);
    return p;
}

void guiButton::draw()
{
    m_glow->begin();
    if (m_current != nullptr) {
        const cVector2 p = *m_current->getPosition() + m_offset;
        m_current->draw(p.x, p.y, getAngle(), 1.0f, 1.0f);
        // Particles and captions follow the anchored position, and each caption's own position is
        // taken as relative to it.
        const cVector2 anchored = anchoredCurrentPosition();
        drawEmitter(anchored);
        drawCaptions(anchored);
    }
    m_glow->end();
}

void guiButton::drawEmitter(const cVector2& anchored)
{
    // No particles are drawn while the disabled sprite shows.
    if (m_emitter && m_current != m_disabledSprite) {
        m_emitter->setOrigin(anchored + m_particleDelta);
        m_emitter->draw(-1);
    }
}

void guiButton::drawCaptions(const cVector2& anchored)
{
    for (const auto& caption : m_captions)
        if (caption->isVisible())
            caption->drawAt(caption->getPosition() + anchored);
}

cVector2 guiButton::getPosition()
{
    // The first set of the current out, pressed and disabled sprites; a pressed copy built from
    // "out" carries the pressed offset. Without sprites the answer is (0, 0).
    for (gfxSprite* sprite : {m_outSprite, m_pressedSprite, m_disabledSprite})
        if (sprite != nullptr)
            return *sprite->getPosition();
    return cVector2();
}

void guiButton::setPosition(const cVector2& position)
{
    // The sprites of every group move, not only those of the current state, and every pressed
    // sprite, even one from a "pressed" element, is placed pressed_offset away.
    for (auto& [id, group] : m_groups) {
        if (group.m_out)
            group.m_out->setPosition(position);
        if (group.m_disabled)
            group.m_disabled->setPosition(position);
        if (group.m_pressed)
            group.m_pressed->setPosition(position + m_pressedOffset);
    }
}

int guiButton::getAnchor()
{
    for (gfxSprite* sprite : {m_outSprite, m_pressedSprite, m_disabledSprite})
        if (sprite != nullptr)
            return int(*sprite->getAnchor());
    return 0;
}

void guiButton::setAnchor(int anchor)
{
    const auto value = gfxObject::eAnchor(anchor);
    for (auto& [id, group] : m_groups)
        for (const auto& sprite : {group.m_out, group.m_pressed, group.m_disabled})
            if (sprite)
                sprite->setAnchor(value);
}

guiButton::tListeners* guiButton::listenersOf(const std::string& type)
{
    if (type == "release")
        return &m_releaseListeners;
    if (type == "press")
        return &m_pressListeners;
    if (type == "unhover")
        return &m_unhoverListeners;
    // Unknown types give null, so adding, removing and getData ignore them.
    return nullptr;
}

void guiButton::addActionListener(const std::string& type, tGuiCallback callback, void* data)
{
    if (tListeners* listeners = listenersOf(type))
        listeners->add({callback, data});
}

void guiButton::removeActionListener(const std::string& type, tGuiCallback callback)
{
    if (tListeners* listeners = listenersOf(type))
        listeners->remove({callback, nullptr});
}

void* guiButton::getData(const std::string& type, tGuiCallback callback)
{
    tListeners* listeners = listenersOf(type);
    if (listeners == nullptr)
        return nullptr;
    const sListener* found = listeners->find({callback, nullptr});
    return found != nullptr ? found->data : nullptr;
}

void guiButton::setEnable(bool enabled)
{
    m_enabled = enabled;
    updateSprite();
}

void guiButton::reloadResources()
{
    for (auto& [id, group] : m_groups)
        for (const auto& sprite : {group.m_out, group.m_pressed, group.m_disabled})
            if (sprite)
                sprite->reload();
    if (m_emitter)
        m_emitter->reloadResources();
    for (const auto& caption : m_captions)
        caption->reloadResources();
}

void guiButton::setCaption(const std::u16string& text, unsigned index)
{
    // An out-of-range index is ignored without a message, unlike in showCaption.
    if (index < m_captions.size())
        m_captions[index]->setText(text);
}

void guiButton::showCaption(int index)
{
    if (index < 0 || size_t(index) >= m_captions.size()) {
        debugPrintString("(EE) guiButton::showCaption: no caption " + std::to_string(index));
        return;
    }
    // Every other caption is hidden and disabled; an index out of range leaves all captions as
    // they were.
    for (const auto& caption : m_captions) {
        caption->setVisible(false);
        caption->setEnable(false);
    }
    m_captions[size_t(index)]->setVisible(true);
    m_captions[size_t(index)]->setEnable(true);
}

void guiButton::setGlowColor(float r, float g, float b)
{
    // The colour is written straight into the glow.
    m_glow->m_r = r;
    m_glow->m_g = g;
    m_glow->m_b = b;
}

void guiButton::setGlow(bool on)
{
    m_glow->setEnabled(on);
}

void guiButton::setAngle(float angle)
{
    m_angle = angle;
}

float guiButton::getAngle()
{
    return m_angle;
}
