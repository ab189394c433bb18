// The towers shop's level buttons and page background; see TowerLevelButton.h.
#include "shop/TowerLevelButton.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/GameObjects.h"
#include "common/gfxAnimation2.h"
#include "common/gfxSprite.h"
#include "game/ExplodingManager.h"
#include "game/Perks.h"
#include "game/towers/TowersHierarchy.h"
#include "sound/SoundManager.h"
#include "system/GameSoundManager.h"
#include "ui/guiAnchoring.h"
#include "ui/guiText.h"
#include "ui/guiUnion.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

namespace
{

// A sprite from the child of that name; null when the child is absent.
std::unique_ptr<gfxSprite> spriteOf(const Engine::cXML* node, const char* name)
{
    // The sprite is built from the named child itself, not from the node that was passed in.
    const Engine::cXML* child = childOf(node, name);
    return child != nullptr ? std::make_unique<gfxSprite>(child) : nullptr;
}

// The page names its sounds: a name of the game's sound table plays from
// there, any other as a sound resource of that name.
void playNamedSound(const std::string& name)
{
    // An empty name plays nothing, so a page without these names stays silent.
    if (name.empty())
        return;
    cGameSoundManager* table = cGameSoundManager::instance();
    // The game's sound table takes precedence; only a name it does not define goes to the sound
    // manager as a resource.
    if (table != nullptr && table->isDefined(name)) {
        table->play(name, false);
        return;
    }
    if (Engine::cSoundManager* sounds = Engine::cSoundManager::instance())
        sounds->playSound(name);
}

} // namespace

// At speed 5 with dt 0.1, a fade-in goes from 0 to 0.5, then to 1.0, where it ends. The frame on
// which the fade ends still returns true, so callers apply the final alpha.
bool stepShopFade(int& fade, float& alpha, float dt)
{
    if (fade == kFadeIn) {
        alpha = std::min(1.0f, alpha + kShopFadeSpeed * dt);
        if (alpha >= 1.0f)
            fade = kFadeNone;
        return true;
    }
    if (fade == kFadeOut) {
        alpha = std::max(0.0f, alpha - kShopFadeSpeed * dt);
        if (alpha <= 0.0f)
            fade = kFadeNone;
        return true;
    }
    return false;
}

bool isTowerNodeAvailable(const cNode* node)
{
    const cNode* parent = node != nullptr ? node->getParent() : nullptr;
    // A null node and a node without a parent both count as available; any other node needs its
    // parent's open sub-level to equal the parent's last one.
    return parent == nullptr || parent->getOpenSubLevel() == parent->getLastSubLevel();
}

// ---- guiImageBackground ----

guiImageBackground::guiImageBackground(int id, const Engine::cXML* pageXml, const char* childName)
    : guiImage(id, pageXml, childName)
{
}

guiImageBackground::~guiImageBackground() = default;

void guiImageBackground::applyAlpha()
{
    if (m_sprite)
        m_sprite->setAlpha(m_alpha);
}

int guiImageBackground::update(float dt)
{
    // The alpha reaches the sprite only on frames where a fade is running, including the one on
    // which it ends.
    if (stepShopFade(m_fade, m_alpha, dt))
        applyAlpha();
    return guiImage::update(dt);
}

void guiImageBackground::onShow()
{
    guiImage::onShow();
    // An immediate show jumps straight to full alpha; otherwise it starts at 0 and fades in, even
    // if a fade-out was half done.
    m_alpha = m_immediate ? 1.0f : 0.0f;
    m_fade = m_immediate ? kFadeNone : kFadeIn;
    applyAlpha();
}

void guiImageBackground::onHide()
{
    guiImage::onHide();
    // A non-immediate hide restarts from full alpha and fades out.
    m_alpha = m_immediate ? 0.0f : 1.0f;
    m_fade = m_immediate ? kFadeNone : kFadeOut;
    applyAlpha();
}

// ---- cTowerLevelButton ----

cTowerLevelButton::cTowerLevelButton(int id, cNode* node, const Engine::cXML* towersXml,
                                     const std::string& nodeName, bool root)
    : guiButton(id, towersXml, nodeName.c_str()), m_node(node), m_root(root)
{
    if (m_node != nullptr)
        m_node->setShopButtonId(id);
    // A missing icon is only logged, and the button is still built.
    if (getOutSprite() == nullptr)
        Engine::debugPrint("(EE) Tower icon '%s' can't be loaded", nodeName.c_str());

    const Engine::cXML* element = childOf(towersXml, nodeName.c_str());
    if (element != nullptr) {
        m_title = element->getAttribute("title");
        // Only the attributes that are present are kept, in this order, so the indices shift. With
        // just "description" and "description_final", index 1 holds the final text.
        for (const char* name :
             {"description", "description_1", "description_2", "description_final"}) {
            if (element->getAttributes().count(name) != 0)
                m_descriptions.push_back(element->getAttribute(name));
        }
        // The grayed look comes from the "grayed" child of the element's "button" child.
        m_grayed = spriteOf(childOf(element, "button"), "grayed");
        if (const Engine::cXML* particles = childOf(element, "particles_union")) {
            // The particles are placed at the button's anchor and position before loading, so they
            // load relative to the button.
            m_particles = std::make_unique<guiUnion>(0);
            m_particles->setAnchor(getAnchor());
            m_particles->setPosition(getPosition());
            m_particles->load(particles);
        }
        if (const Engine::cXML* arrow = childOf(element, "arrow"))
            m_arrow = std::make_unique<gfxAnimation2>(arrow);
    }

    if (m_node != nullptr && g_perks != nullptr && !m_node->getIconName().empty())
        m_perkIcon = g_perks->getShopIcon(m_node->getIconName().c_str());
    // Frame 1 is the perk's locked look and frame 0 its available look; playUnlock switches to 0.
    m_perkFrame = isLocked() ? 1 : 0;
}

cTowerLevelButton::~cTowerLevelButton() = default;

bool cTowerLevelButton::isLocked() const
{
    return !isTowerNodeAvailable(m_node);
}

Engine::cVector2 cTowerLevelButton::getDrawPosition() const
{
    Engine::cVector2 position = m_offset;
    if (gfxSprite* sprite = getOutSprite())
        position = position + *sprite->getPosition();
    // The result is truncated towards zero to whole pixels: (10.8, -3.6) gives (10, -3).
    return Engine::cVector2(std::trunc(position.x), std::trunc(position.y));
}

void cTowerLevelButton::loadExtras(const Engine::cXML* pageXml)
{
    // A node without a parent, the tree's root, gets no selection frame.
    if (m_node != nullptr && m_node->getParent() != nullptr)
        m_selection = spriteOf(pageXml, "selection");
    m_maxLevelTick = spriteOf(pageXml, "max_level_tick");
    if (const Engine::cXML* particles = childOf(pageXml, "particles")) {
        // The "stars" attribute names the level-up sound. The "icons" attribute gives one name
        // that is used both for the unlock emitter and for the unlock sound.
        m_levelUpSound = wideToUtf8(particles->getAttribute("stars"));
        m_unlockName = wideToUtf8(particles->getAttribute("icons"));
    }
}

void cTowerLevelButton::setSelected(bool selected)
{
    m_selected = selected;
}

void cTowerLevelButton::playUnlock()
{
    Engine::cVector2 at = getDrawPosition();
    if (gfxSprite* sprite = getOutSprite()) {
        float x = at.x;
        float y = at.y;
        // The draw position is turned into screen coordinates through the button sprite's anchor,
        // because the emitter is placed on the screen.
        anchorToScreen(static_cast<int>(*sprite->getAnchor()), x, y);
        at = Engine::cVector2(x, y);
    }
    // Without an unlock name there is no effect and no sound, but the perk frame and the caption
    // are still reset.
    if (!m_unlockName.empty()) {
        if (cExplodingManager* effects = getExplodingManager())
            effects->addEmitter(m_unlockName, &at);
        playNamedSound(m_unlockName);
    }
    m_perkFrame = 0;
    // Level -1 gives the caption "0/3" when the last sub-level is 2, and it stays visible because
    // -1 is below 2.
    setLevel(-1, false);
}

void cTowerLevelButton::setLevel(int level, bool withSound)
{
    const int last = m_node != nullptr ? m_node->getLastSubLevel() : 0;
    // The level is a zero-based sub-level index; level 1 of a node whose last sub-level is 2 shows
    // "2/3".
    const std::u16string caption =
        utf8ToWide(std::to_string(level + 1) + "/" + std::to_string(last + 1));
    setCaption(caption, 0);
    if (guiText* text = getCaption(0))
        text->setVisible(level < last);
    // Level 0, the first purchase, never plays the level-up sound.
    if (level > 0 && withSound)
        playNamedSound(m_levelUpSound);
}

const std::u16string& cTowerLevelButton::getDescription(const int* level)
{
    static const std::u16string empty;
    if (m_descriptions.empty())
        return empty;
    // A null level and level -1 both map to index 0, and level 2 maps to 3. The widening keeps the
    // +1 from overflowing at INT_MAX.
    const long long index = level != nullptr ? static_cast<long long>(*level) + 1 : 0;
    // The index is capped at 3, so only four texts are reachable. Level 5, or a level below -1,
    // falls back to the first text.
    if (index >= 0 && index < static_cast<long long>(m_descriptions.size()) && index <= 3)
        return m_descriptions[static_cast<size_t>(index)];
    return m_descriptions.front();
}

void cTowerLevelButton::draw()
{
    // A fully transparent button draws nothing at all, not even its selection frame.
    if (m_alpha <= 0.0f)
        return;
    const Engine::cVector2 at = getDrawPosition();
    const int level = m_node != nullptr ? m_node->getOpenSubLevel() : 0;
    const int last = m_node != nullptr ? m_node->getLastSubLevel() : 0;
    // The selection frame is drawn first, so everything else lies over it.
    if (m_selected && m_selection)
        m_selection->draw(at.x, at.y, 0.0f, 1.0f, 1.0f);
    if (m_shown && m_arrow) {
        // The arrow uses frame 1 while the node still has sub-levels to buy and frame 0 once it is
        // complete; it is drawn only while the button is shown.
        m_arrow->setFrame(level != last ? 1 : 0);
        m_arrow->setAlpha(m_alpha);
        m_arrow->draw(at.x, at.y, 0.0f, 1.0f, 1.0f);
    }
    const bool locked = isLocked();
    // While the button is locked, its current sprite is replaced by the grayed one. Once unlocked,
    // updateSprite puts the state sprite back; without that, the grayed look would outlast the
    // unlock.
    if (locked && m_grayed)
        m_current = m_grayed.get();
    else if (m_current == m_grayed.get())
        updateSprite();
    const auto alphaByte =
        static_cast<uint32_t>(std::lround(std::clamp(m_alpha, 0.0f, 1.0f) * 255.0f));
    if (m_current != nullptr)
        m_current->setColor((alphaByte << 24) | 0x00FFFFFFu);
    guiButton::draw();
    // The perk lies on the tile, so the tile's picture may be opaque. The
    // catalogue's icon is shared by every button of that perk: its frame and
    // alpha are set afresh for each draw.
    if (m_perkIcon != nullptr) {
        m_perkIcon->setFrame(m_perkFrame);
        m_perkIcon->setAlpha(m_alpha);
        m_perkIcon->draw(at.x, at.y, 0.0f, 1.0f, 1.0f);
    }
    // Locked buttons show no particles.
    if (!locked && m_particles)
        m_particles->draw();
    if (level >= last && m_maxLevelTick) {
        // The tick is placed at the button's screen position plus the tick's own position, not at
        // the draw position.
        const Engine::cVector2 screen = getScreenPosition() + *m_maxLevelTick->getPosition();
        m_maxLevelTick->draw(screen.x, screen.y, 0.0f, 1.0f, 1.0f);
    }
}

int cTowerLevelButton::update(float dt)
{
    // The first base call advances the button by dt. The value returned comes from a second base
    // call with zero elapsed time, made after the fade step.
    guiButton::update(dt);
    if (stepShopFade(m_fade, m_alpha, dt)) {
        if (m_selection)
            m_selection->setAlpha(m_alpha);
        if (m_particles && !isLocked())
            m_particles->update(dt);
    }
    return guiButton::update(0.0f);
}

void cTowerLevelButton::onShow()
{
    guiButton::onShow();
    m_shown = true;
    // The root is always fully opaque, whether it is shown or hidden, and never fades.
    if (m_root) {
        m_alpha = 1.0f;
        m_fade = kFadeNone;
        return;
    }
    m_alpha = m_immediate ? 1.0f : 0.0f;
    m_fade = m_immediate ? kFadeNone : kFadeIn;
    if (m_selection)
        m_selection->setAlpha(m_alpha);
}

void cTowerLevelButton::onHide()
{
    guiButton::onHide();
    m_shown = false;
    if (m_root) {
        m_alpha = 1.0f;
        m_fade = kFadeNone;
        return;
    }
    m_alpha = m_immediate ? 0.0f : 1.0f;
    m_fade = m_immediate ? kFadeNone : kFadeOut;
    if (m_selection)
        m_selection->setAlpha(m_alpha);
}

bool cTowerLevelButton::handlePress(bool pressed)
{
    // Whatever the base returns is ignored.
    guiButton::handlePress(pressed);
    return true;
}
