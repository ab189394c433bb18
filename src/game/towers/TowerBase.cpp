// One tower of a battle (see TowerBase.h).
#include "game/towers/TowerBase.h"
#include "game/towers/TowerHealing.h"

#include "Platform.h"
#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "common/gfxSprite.h"
#include "effects/Burn.h"
#include "effects/Emitter.h"
#include "effects/Glow.h"
#include "game/BattleCamera.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/Perks.h"
#include "game/bullets/Attributes.h"
#include "game/level/TowerPlace.h"
#include "game/towers/TowerBonuses.h"
#include "game/towers/TowerLessons.h"
#include "game/towers/TowersHierarchy.h"
#include "help/GameGuide.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{

// Returns null when the description or the named child is missing; otherwise a sprite built from
// that child element.
std::unique_ptr<gfxSprite> spriteChild(const Engine::cXML* description, const char* name)
{
    const Engine::cXML* child = nullptr;
    if (description == nullptr || !description->getChild(name, child) || child == nullptr)
        return nullptr;
    return std::make_unique<gfxSprite>(child);
}

// The look a sub-level shows: its own, else the nearest one below it.
template <size_t N>
gfxSprite* lookOfSubLevel(const std::array<std::unique_ptr<gfxSprite>, N>& looks, unsigned subLevel)
{
    // Counts down from min(subLevel, N−1) to 0. Example: N 4, looks at 0 and 2, sub-level 5 starts
    // at 3 and returns look 2.
    for (size_t s = std::min<size_t>(subLevel, N - 1) + 1; s-- > 0;)
        if (looks[s])
            return looks[s].get();
    return nullptr;
}

// The one listener for all towers. setTowerHealthListener replaces it by copy, and each callback
// is checked for null before it is called.
sTowerHealthListener healthListener;

// Called whenever health is reset (sub-level, repair, healing), when the tower is ruined and when
// it is destroyed.
void forget(const cTowerBase* tower)
{
    if (healthListener.forgotten != nullptr)
        healthListener.forgotten(tower);
}

void playEffect(const char* name, const Engine::cVector2& at)
{
    if (g_explodingManager != nullptr)
        g_explodingManager->addEmitter(name, &at);
}

} // namespace

void setTowerHealthListener(const sTowerHealthListener& listener)
{
    healthListener = listener;
}

// The order matters: looks, then guns from the factory, then the place (which moves the tower and
// its guns), and only then sub-level 0, which hands the guns their attack speed and sub-level.
cTowerBase::cTowerBase(const Engine::cXML* description, const Engine::cXML* burn, int type,
                       cNode* node, cTowerPlace* place)
    : m_type(type), m_node(node), m_burn(std::make_unique<cBurn>(burn)),
      m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f)), m_place(place),
      m_hitDelay(getAppSettingFloat("tower_hit_delay", 0.0f))
{
    m_platform = spriteChild(description, "platform");
    m_platform2[0] = spriteChild(description, "platform2");
    m_head[0] = spriteChild(description, "head");
    // Sub-levels 1 and up read "platform2_1", "head_1" and so on up to kSubLevelLooks−1. Missing
    // ones fall back to a lower look when drawn.
    for (size_t s = 1; s < kSubLevelLooks; ++s) {
        const std::string suffix = "_" + std::to_string(s);
        m_platform2[s] = spriteChild(description, ("platform2" + suffix).c_str());
        m_head[s] = spriteChild(description, ("head" + suffix).c_str());
    }
    if (description != nullptr) {
        // An attribute ("1"), not a child element.
        int show = 0;
        if (shotxml::value(description, "show_reload", show))
            m_showReload = show != 0;
        const Engine::cXML* guns = nullptr;
        const tTowerGunFactory factory = getTowerGunFactory();
        // Each child of "guns" is offered to the factory, and the ones it returns null for are
        // skipped. Without a factory the tower has no guns.
        if (factory != nullptr && description->getChild("guns", guns) && guns != nullptr) {
            for (auto it = guns->childrenBegin(); it != guns->children().end(); ++it)
                if (std::unique_ptr<iTowerGun> gun = factory(*it->second, *this))
                    m_guns.push_back(std::move(gun));
        }
    }
    // updateGuns adds at most one target per gun, so this reserve keeps it from allocating.
    m_chosen.reserve(m_guns.size());
    if (m_place != nullptr) {
        m_place->setTower(this);
        m_placeBonusKind = m_place->getBonusKind();
        m_placeBonusValue = m_place->getBonusValue();
        moveTo(m_place->getPosition());
    }
    setSubLevel(0);
    flagFirstTower();
}

cTowerBase::~cTowerBase()
{
    forget(this);
    // The place is cleared only if it still points to this tower, so a tower already set there in
    // its stead is kept.
    if (m_place != nullptr && m_place->getTower() == this)
        m_place->setTower(nullptr);
    delete m_healingEffect;
    // A lesson's guide that follows this tower (sold, upgraded into another
    // one, cleared with the battle) must not follow it any longer.
    if (g_gameGuide != nullptr && g_gameGuide->getArrow().getTarget() == this)
        g_gameGuide->hide();
}

Engine::cVector2 cTowerBase::getScreenPosition() const
{
    return battleCameraHolder ? battleCameraHolder->worldToScreen(m_position) : m_position;
}

float cTowerBase::getMaxHealth() const
{
    if (m_node == nullptr)
        return 0.0f;
    // The node's health for the sub-level, with tower bonuses applied. Without a node the maximum
    // is 0, which the methods below treat as having no health.
    return applyTowerBonuses(m_node->m_health[m_subLevel], kBonusHealth, this);
}

int cTowerBase::getHealthPercent() const
{
    const float maximum = getMaxHealth();
    // A zero, negative or NaN maximum gives 0. Rounding up means only a ruin shows 0: health 0.2
    // of 100 shows 1.
    if (!(maximum > 0.0f))
        return 0;
    // A ruin's health may lie below 0; its percent does not.
    return std::max(0, static_cast<int>(std::ceil(m_health * 100.0f / maximum)));
}

int cTowerBase::getRepairCost() const
{
    const float maximum = getMaxHealth();
    if (m_node == nullptr || !(maximum > 0.0f))
        return 0;
    // A ruin costs at most the full repair price.
    const float missing = std::clamp(1.0f - m_health / maximum, 0.0f, 1.0f);
    // Rounded to the nearest integer. Example: price 50 and health 60 of 100 give 50·0.4 + 0.5 =
    // 20.5, cut to 20.
    return static_cast<int>(static_cast<float>(m_node->m_repairPrice[m_subLevel]) * missing + 0.5f);
}

int cTowerBase::getSellPrice() const
{
    if (m_node == nullptr)
        return 0;
    const float price = static_cast<float>(m_node->m_sellPrice[m_subLevel]);
    const float maximum = getMaxHealth();
    if (!(maximum > 0.0f))
        return static_cast<int>(price);
    const float fraction = std::clamp(m_health / maximum, 0.0f, 1.0f);
    // Example: price 75 and health 30 of 100 give ceil(22.5) = 23; a ruin sells for 0.
    return static_cast<int>(std::ceil(price * fraction));
}

int cTowerBase::getUpgradeCost(const cNode* node) const
{
    if (m_node == nullptr)
        return 0;
    int price = 0;
    // At the node's last sub-level the next step is the first sub-level of a child node, priced by
    // the node passed in. Otherwise it is the same node's next sub-level. The repair cost is added
    // in both cases.
    if (static_cast<int>(m_subLevel) >= m_node->getLastSubLevel())
        price = node != nullptr ? node->m_price[0] : 0;
    else
        price = m_node->m_price[m_subLevel + 1];
    return price + getRepairCost();
}

void cTowerBase::setSubLevel(int subLevel)
{
    const int last = m_node != nullptr ? m_node->getLastSubLevel() : 0;
    // The sub-level is clamped to [0, last], and health is filled to the new maximum.
    m_subLevel = static_cast<unsigned>(std::clamp(subLevel, 0, last));
    m_health = getMaxHealth();
    forget(this);
    m_attackSpeed = m_node != nullptr ? applyTowerBonuses(m_node->m_attackSpeed[m_subLevel],
                                                          kBonusAttackSpeed, this)
                                      : 0.0f;
    for (const std::unique_ptr<iTowerGun>& gun : m_guns) {
        // With no attack speed the guns keep their own, and updateGuns holds them inactive.
        if (m_attackSpeed > 0.0f)
            gun->setAttackSpeed(m_attackSpeed);
        gun->setSubLevel(static_cast<int>(m_subLevel));
    }
    updateBurn();
}

void cTowerBase::fillExperience()
{
    if (m_node != nullptr)
        m_experience = m_node->getExperienceThreshold(static_cast<int>(m_subLevel) + 1);
}

void cTowerBase::takeOverFrom(const cTowerBase& old)
{
    // Position, experience, hit delay and free upgrade come from the old tower; health and
    // sub-level stay this tower's own.
    moveTo(old.m_position);
    m_experience = old.m_experience;
    m_timeSinceHit = old.m_timeSinceHit;
    if (!m_guns.empty()) {
        // Every gun is aligned to this tower's first gun.
        const float angle = m_guns.front()->getAngle();
        for (const std::unique_ptr<iTowerGun>& gun : m_guns)
            gun->setAngles(angle);
    }
    updateBurn();
    m_freeUpgrade = old.m_freeUpgrade;
}

bool cTowerBase::hasOpenUpgrade() const
{
    if (m_node == nullptr)
        return false;
    // Below the last sub-level, the next sub-level must lie within the node's open sub-level. At
    // the last one, some child must have an open sub-level of at least 0.
    if (static_cast<int>(m_subLevel) != m_node->getLastSubLevel())
        return static_cast<int>(m_subLevel) < m_node->getOpenSubLevel();
    for (int c = 0; c < cNode::kMaxChildren; ++c)
        if (const cNode* child = m_node->getChild(c);
            child != nullptr && child->getOpenSubLevel() >= 0)
            return true;
    return false;
}

bool cTowerBase::isReadyForUpgrade() const
{
    return m_node != nullptr &&
           m_experience >= m_node->getExperienceThreshold(static_cast<int>(m_subLevel) + 1) &&
           hasOpenUpgrade();
}

bool cTowerBase::isAtLastUpgrade() const
{
    if (m_node == nullptr)
        return true;
    const int sub = static_cast<int>(m_subLevel);
    const int last = m_node->getLastSubLevel();
    const int open = m_node->getOpenSubLevel();
    const cNode* c0 = m_node->getChild(0);
    const cNode* c1 = m_node->getChild(1);
    // The cases, in order: the last sub-level without children, below the open sub-level, at the
    // open sub-level short of the last, and the last with no child open. Example: last 2, open 1,
    // sub-level 1 gives true.
    if (sub == last && c0 == nullptr && c1 == nullptr)
        return true;
    if (sub < open)
        return false;
    if (sub == open && open != last)
        return true;
    if (sub == last)
        return !((c0 != nullptr && c0->getOpenSubLevel() >= 0) ||
                 (c1 != nullptr && c1->getOpenSubLevel() >= 0));
    return false;
}

bool cTowerBase::canBeHit() const
{
    // A tower can be hit only while it has health and once more than m_hitDelay seconds have
    // passed since the last hit.
    return m_health > 0.0f && m_timeSinceHit > m_hitDelay;
}

void cTowerBase::hit(float damage)
{
    // A hit within the delay is ignored entirely.
    if (!(m_timeSinceHit > m_hitDelay))
        return;
    // An immortal tower shows its effect, but it takes no damage and does not restart the hit
    // delay.
    if (isImmortal()) {
        playEffect("immortality_tower", m_position);
        return;
    }
    m_timeSinceHit = 0.0f;
    // The hit effect plays only on a tower that still has health.
    if (m_health > 0.0f)
        playEffect("hit_tower", m_position);
    m_health -= applyTowerBonuses(damage, kBonusDamageTaken, this);
    const float maximum = getMaxHealth();
    // A standing tower reports its new health fraction to the listener; a ruin is forgotten
    // instead.
    if (m_health > 0.0f && healthListener.damaged != nullptr)
        healthListener.damaged(this, maximum > 0.0f ? m_health / maximum : 0.0f);
    else if (m_health <= 0.0f)
        forget(this);
    updateBurn();
    if (m_health <= 0.0f) {
        playEffect("explode_tower", m_position);
        if (g_gameSoundManager != nullptr)
            g_gameSoundManager->play("explode_tower", false);
        // The healing of a ruined tower stops because its countdown is emptied.
        if (m_healing)
            m_healing->m_remaining = 0.0f;
    } else {
        towerlessons::offerRepairLesson(*this);
    }
}

void cTowerBase::addExperience(float amount)
{
    // Zero or negative amounts, a ruin, a zero factor or a missing node give no experience.
    if (!(amount > 0.0f) || m_health <= 0.0f || !(m_experienceFactor > 0.0f) || m_node == nullptr)
        return;
    const float gain = applyTowerBonuses(amount, kBonusExperience, this) * m_experienceFactor;
    const float threshold = m_node->getExperienceThreshold(static_cast<int>(m_subLevel) + 1);
    // Experience is capped at the next threshold. Example: threshold 100, experience 90 and a gain
    // of 30 give 100. A tower already at the threshold with an open upgrade skips the addition and
    // is offered the lesson again.
    if (m_experience < threshold || !hasOpenUpgrade()) {
        m_experience = std::min(m_experience + gain, threshold);
        if (!isReadyForUpgrade())
            return;
    }
    towerlessons::offerUpgradeLesson(*this);
}

void cTowerBase::repair(int amount)
{
    if (m_node == nullptr)
        return;
    forget(this);
    const int price = m_node->m_repairPrice[m_subLevel];
    const float maximum = getMaxHealth();
    if (price <= 0) {
        // Nothing to pay for: the repair is complete.
        m_health = maximum;
    } else {
        const int paid = std::min(amount, price);
        const int cost = getRepairCost();
        // The payment is set against the current repair cost. Example: price 40, health 60 of 100
        // (cost 16) and 10 paid give 1 − 6/40 = 0.85, so health becomes 85.
        const float fraction = 1.0f - static_cast<float>(cost - paid) / static_cast<float>(price);
        m_health = std::clamp(fraction, 0.0f, 1.0f) * maximum;
    }
    updateBurn();
}

void cTowerBase::startHealing(float rate, float seconds)
{
    forget(this);
    // The countdown object is kept between calls and reset. The previous effect is deleted, and
    // the new one is given the address of m_position.
    if (!m_healing)
        m_healing = std::make_unique<sCountDown>();
    m_healing->init(seconds);
    m_healing->restart();
    m_healingRate = rate;
    delete m_healingEffect;
    m_healingEffect = nullptr;
    if (g_explodingManager != nullptr)
        m_healingEffect =
            g_explodingManager->createEmitter(towerHealingEffectName(seconds), &m_position);
}

std::string towerHealingEffectName(float seconds)
{
    std::ostringstream name;
    // Standard stream formatting is used: 5 gives "tower_healing_5sec" and 2.5 gives
    // "tower_healing_2.5sec".
    name << "tower_healing_" << seconds << "sec";
    return name.str();
}

void cTowerBase::resurrect(float healthFraction, float immortalSeconds)
{
    // Each resurrection builds a fresh immortality countdown. Health becomes the given fraction of
    // the maximum, never above the maximum.
    m_immortality = std::make_unique<sCountDown>();
    m_immortality->init(immortalSeconds);
    m_immortality->restart();
    const float maximum = getMaxHealth();
    m_health = std::min(maximum * healthFraction, maximum);
    updateBurn();
}

void cTowerBase::setCommander(const std::shared_ptr<Commanders::cCommander>& commander)
{
    // A null commander leaves the current one in place.
    if (commander)
        m_commander = commander;
}

void cTowerBase::setPosition(const Engine::cVector2& position)
{
    moveTo(position);
}

void cTowerBase::moveTo(const Engine::cVector2& position)
{
    m_position = position;
    ++s_moveCount;
    // The burn and every gun follow the tower's position.
    m_burn->setPosition(position);
    for (const std::unique_ptr<iTowerGun>& gun : m_guns)
        gun->setPosition(position);
}

Engine::cVector2 cTowerBase::getShotOrigin() const
{
    // The first gun's position stands for the whole tower.
    return m_guns.empty() ? m_position : m_guns.front()->getPosition();
}

float cTowerBase::getRange() const
{
    return m_node != nullptr
               ? applyTowerBonuses(m_node->m_attackRadius[m_subLevel], kBonusRange, this)
               : 0.0f;
}

void cTowerBase::updateBurn()
{
    const float maximum = getMaxHealth();
    // Called after each change of health, so the burn follows the health fraction, and shows 0
    // without a maximum.
    m_burn->setHealth(maximum > 0.0f ? m_health / maximum : 0.0f);
}

void cTowerBase::updateGuns(float dt, bool active)
{
    // A tower without attack speed holds its guns as a paused battle does:
    // they turn but neither reload nor fire.
    active = active && m_attackSpeed > 0.0f;
    m_chosen.clear();
    for (const std::unique_ptr<iTowerGun>& gun : m_guns) {
        if (!active)
            continue;
        // Guns choose in order, and each is passed the targets already taken this frame. While
        // inactive, the guns keep their previous targets.
        cEnemyBase* target = gun->findTarget(m_chosen);
        gun->setTarget(target);
        if (target != nullptr)
            m_chosen.push_back(target);
    }
    // Every target is set before any gun updates.
    for (const std::unique_ptr<iTowerGun>& gun : m_guns)
        gun->update(dt, active);
}

bool cTowerBase::update(float dt, bool active)
{
    m_lifetime += dt;
    updateGuns(dt, active);
    // The hit delay counts only active time.
    if (active)
        m_timeSinceHit += dt;
    m_glow->update(dt);
    // The glow of a lesson's first step ends with that step.
    if (m_glow->isEnabled() && !towerlessons::isTowerStepOn())
        m_glow->setEnabled(false);

    // Healing, immortality and commander repair run on game-speed time: 0 while paused and
    // multiplied in fast mode. The guns and the hit delay use plain dt.
    float scaled = dt;
    if (g_gameState != nullptr) {
        if (g_gameState->isPaused())
            scaled = 0.0f;
        else if (g_gameState->isFastSpeed())
            scaled = dt * g_gameState->getFastSpeedFactor();
    }
    if (active) {
        const float maximum = getMaxHealth();
        if (m_immortality)
            m_immortality->update(scaled);
        if (m_healing && m_health > 0.0f) {
            // While the countdown runs, healing adds the rate times the maximum per scaled second.
            // Example: rate 0.1, maximum 200 and 0.5 s give 10.
            if (!m_healing->update(scaled))
                m_health = std::min(m_health + m_healingRate * maximum * scaled, maximum);
        }
        if (m_commander && m_health > 0.0f)
            m_health = std::min(
                m_health + readCommanderBonus(*m_commander).repair * maximum * scaled, maximum);
        updateBurn();
    }
    // True once the tower is ruined.
    return m_health <= 0.0f;
}

void cTowerBase::flagFirstTower()
{
    // Only a type 0 tower in the mission named by the first_mission_name setting is flagged, and
    // only while the game state has not yet recorded a first tower.
    if (m_type != 0 || g_gameState == nullptr || cGame::get() == nullptr)
        return;
    if (g_gameState->getMissionName() != wideToUtf8(getAppSetting("first_mission_name")))
        return;
    const std::string key = formatStateKeyInt(43, 0);
    if (g_gameState->getInt(key.c_str(), 0) == 0) {
        g_gameState->setInt(key.c_str(), 1);
        m_firstTower = true;
    }
}

gfxAnimation2* cTowerBase::getRankIcon() const
{
    // Every frame draws every tower's rank: a search of the catalogue by name
    // only when the node or the catalogue is another.
    if (g_perks == nullptr || m_node == nullptr)
        return nullptr;
    // The cache is keyed by node and catalogue serial, so a null icon is cached as well.
    if (m_rankIcon.node != m_node || m_rankIcon.catalogue != g_perks->getSerial())
        m_rankIcon = {m_node, g_perks->getSerial(),
                      g_perks->getRankIcon(m_node->getIconName().c_str(), 0)};
    return m_rankIcon.icon;
}

float cTowerBase::getReloadFraction() const
{
    if (m_guns.empty())
        return 0.0f;
    const float period = m_guns.front()->getReloadPeriod();
    // No reload period counts as fully reloaded. Example: period 4 with 1 left gives 0.75.
    if (!(period > 0.0f))
        return 1.0f;
    const float fraction = 1.0f - m_guns.front()->getReloadLeft() / period;
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 1.0f;
}

void cTowerBase::drawPlatform()
{
    m_glow->begin();
    if (m_platform)
        m_platform->draw(m_position.x, m_position.y, 0.0f, 1.0f, 1.0f);
    // The mark uses the nearest look at or below the sub-level.
    if (gfxSprite* mark = lookOfSubLevel(m_platform2, m_subLevel))
        mark->draw(m_position.x, m_position.y, 0.0f, 1.0f, 1.0f);
    m_glow->end();
}

void cTowerBase::draw()
{
    m_glow->begin();
    for (const std::unique_ptr<iTowerGun>& gun : m_guns) {
        // Each gun draws both layers inside the glow, and then the head is drawn on top.
        gun->draw(0);
        gun->draw(1);
    }
    if (gfxSprite* head = lookOfSubLevel(m_head, m_subLevel))
        head->draw(m_position.x, m_position.y, 0.0f, 1.0f, 1.0f);
    m_glow->end();
}

void cTowerBase::drawGuns()
{
    m_glow->begin();
    // A glowing tower draws layer 0 of each gun. Otherwise each gun draws its pass picture, and
    // its effects go through addGunEffects.
    const bool glowing = m_glow->isEnabled();
    for (const std::unique_ptr<iTowerGun>& gun : m_guns) {
        if (glowing)
            gun->draw(0);
        else
            gun->drawPassPicture();
    }
    m_glow->end();
}

void cTowerBase::addGunEffects(cEmitterGroups& effects)
{
    // Without glow, the gun effects are batched into groups. With glow, layer 1 is drawn at once
    // inside the glow.
    if (!m_glow->isEnabled()) {
        for (const std::unique_ptr<iTowerGun>& gun : m_guns)
            gun->addEffects(effects);
        return;
    }
    m_glow->begin();
    for (const std::unique_ptr<iTowerGun>& gun : m_guns)
        gun->draw(1);
    m_glow->end();
}

void cTowerBase::drawHead()
{
    gfxSprite* head = lookOfSubLevel(m_head, m_subLevel);
    if (head == nullptr)
        return;
    m_glow->begin();
    head->draw(m_position.x, m_position.y, 0.0f, 1.0f, 1.0f);
    m_glow->end();
}

void cTowerBase::drawHealing()
{
    if (m_healingEffect != nullptr) {
        // The effect shows only while health is below 100 percent, and it is released once it dies
        // out either way.
        if (getHealthPercent() != 100)
            m_healingEffect->draw(-1);
        if (!m_healingEffect->isAlive()) {
            delete m_healingEffect;
            m_healingEffect = nullptr;
        }
    }
}

void cTowerBase::writeSaved(sSavedTower& out) const
{
    out.subLevel = m_subLevel;
    out.freeUpgrade = m_freeUpgrade;
    out.hasHealing = isHealing();
    // Healing and immortality records are zeroed unless active.
    out.healing = {};
    if (out.hasHealing)
        out.healing = {m_healing->m_period, m_healing->m_remaining, m_healingRate};
    out.hasImmortality = isImmortal();
    out.immortality = {};
    if (out.hasImmortality)
        out.immortality = {m_immortality->m_period, m_immortality->m_remaining, m_immortalityThird};
    out.x = m_position.x;
    out.y = m_position.y;
    out.health = m_health;
    out.experience = m_experience;
    // No commander is ever placed without a commanders storage; the record
    // keeps the field for one that provides them.
    out.hasCommander = false;
    out.commanderId = 0;
    out.commanderName.clear();
}

void cTowerBase::readSaved(const sSavedTower& in, bool withFreeUpgrade)
{
    // The sub-level comes first because it fills health and forgets the tower; the saved values
    // then overwrite it.
    setSubLevel(static_cast<int>(in.subLevel));
    if (withFreeUpgrade)
        m_freeUpgrade = in.freeUpgrade;
    if (in.hasHealing) {
        m_healing = std::make_unique<sCountDown>();
        // The timers are restored as they were saved, not restarted.
        m_healing->m_period = in.healing.period;
        m_healing->m_remaining = in.healing.remaining;
        m_healingRate = in.healing.third;
    }
    if (in.hasImmortality) {
        m_immortality = std::make_unique<sCountDown>();
        m_immortality->m_period = in.immortality.period;
        m_immortality->m_remaining = in.immortality.remaining;
        m_immortalityThird = in.immortality.third;
    }
    moveTo(Engine::cVector2(in.x, in.y));
    // The save is the player's file: health stays within the maximum.
    m_health = std::min(in.health, getMaxHealth());
    // Negative saved experience becomes 0.
    m_experience = std::max(0.0f, in.experience);
    updateBurn();
}
