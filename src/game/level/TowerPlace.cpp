// A tower place of the level.
#include "game/level/TowerPlace.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxSprite.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/WorldTypes.h"
#include "ui/ParticleEffect.h"
#include "xml/XML.h"

const Engine::cXML* findPlaceSprite(const Engine::cXML* cells, const std::string& cellName)
{
    // An empty name skips the lookup and counts as missing.
    const Engine::cXML* sprite = cellName.empty() ? nullptr : childOf(cells, cellName);
    if (sprite == nullptr)
        Engine::debugPrintString("(WW) game/game.xml: \"cells\" has no place sprite \"" + cellName +
                                 "\"; the tower places show no ground.");
    return sprite;
}

cTowerPlace::cTowerPlace(int index, const Engine::cXML* sprite) : m_index(index)
{
    if (sprite != nullptr)
        m_sprite = std::make_unique<gfxSprite>(sprite);
}

cTowerPlace::~cTowerPlace() = default;

void cTowerPlace::loadBonus(const Engine::cXML& element)
{
    // An absent "pos" keeps the current position.
    if (!element.getAttribute("pos").empty())
        fromWString(m_position, element.getAttribute("pos"));
    int kind = 0;
    if (!element.getAttribute("bonus").empty())
        fromWString(kind, element.getAttribute("bonus"));
    // Kinds other than damage, range and rapidity carry no bonus.
    m_bonusKind = kind >= 0 && kind <= 3 ? kind : 0;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* slotBonus =
        resources != nullptr ? resources->getXML("game/slot_bonus.xml") : nullptr;
    // Read after "pos", so the effect is placed at the place's position.
    loadBonusDescription(slotBonus);
    Engine::releaseXml(slotBonus);
}

void cTowerPlace::loadBonusDescription(const Engine::cXML* slotBonus)
{
    // Reset first, so a repeated load never keeps the previous kind's value, picture or effect.
    m_bonusValue = 1.0f;
    m_bonusImage.reset();
    m_bonusEffect.reset();
    const Engine::cXML* cell = childOf(slotBonus, "cell");
    // Indexed by bonus kind; slot 0 is never read because kind 0 takes the "none" branch.
    static const char* const kBonusNames[] = {nullptr, "damage", "range", "rapidity"};
    const Engine::cXML* description =
        m_bonusKind == 0 ? childOf(childOf(cell, "none"), getCurrentWorldType().flag)
                         : childOf(cell, kBonusNames[m_bonusKind]);
    if (description == nullptr)
        return;
    if (!description->getAttribute("value").empty())
        fromWString(m_bonusValue, description->getAttribute("value"));
    // A value that is not a positive number would zero or flip the tower's
    // values: the place then gives no bonus.
    if (!(m_bonusValue > 0.0f) || m_bonusValue > 100.0f)
        m_bonusValue = 1.0f;
    if (const Engine::cXML* image = childOf(description, "image"))
        m_bonusImage = std::make_unique<gfxSprite>(image);
    if (const Engine::cXML* effect = childOf(description, "effect")) {
        m_bonusEffect = std::make_unique<cParticleEffect>(0, effect, 0.0f, 0.0f, false);
        // offset later moves the effect along with the place.
        m_bonusEffect->setPosition(m_position);
    }
}

void cTowerPlace::offset(const Engine::cVector2& by)
{
    m_position += by;
    if (m_bonusEffect)
        m_bonusEffect->setPosition(m_position);
}

bool cTowerPlace::hitTest(Engine::cVector2& point, float radius) const
{
    const Engine::cVector2 d = point - m_position;
    // Squared lengths avoid a square root; the comparison is strict, so with radius 10 a point
    // offset by (6, 8), exactly 10 away, is no hit.
    if (radius * radius > d.x * d.x + d.y * d.y) {
        point = m_position;
        return true;
    }
    return false;
}

void cTowerPlace::draw()
{
    if (m_sprite)
        m_sprite->draw(m_position.x, m_position.y, 0.0f, 1.0f, 0.0f);
    // A tower covers the bonus, so only the ground is drawn under it.
    if (m_tower != nullptr)
        return;
    if (m_bonusImage)
        m_bonusImage->draw(m_position.x, m_position.y, 0.0f, 1.0f, 0.0f);
    if (m_bonusEffect)
        m_bonusEffect->draw();
}
