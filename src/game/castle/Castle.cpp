// The castle (see Castle.h).
#include "game/castle/Castle.h"

#include "Platform.h"
#include "game/Game.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/MissionList.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>

namespace
{

// "destroying_castle_timer" of the current terrain's castle; 0 when the
// description or the terrain is missing, so that a fall ends the battle at
// the next step.
float readDestroyingTime()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    if (resources == nullptr)
        return 0.0f;
    Engine::cXML* document = resources->getXML(cCastle::kDescriptionPath);
    float seconds = 0.0f;
    const Engine::cXML* castles = nullptr;
    const Engine::cXML* terrain = nullptr;
    if (!document->getChild("castle", castles))
        Engine::debugPrint("can't find castles xml");
    else if (!castles->getChild(getCurrentWorldType().castle, terrain))
        Engine::debugPrint("can't find castle for terrain");
    else
        terrain->getFloat("destroying_castle_timer", seconds);
    Engine::releaseXml(document);
    return std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

} // namespace

std::unique_ptr<cCastle> createCastle()
{
    return std::make_unique<cCastle>();
}

void cCastle::load(float x, float y)
{
    m_position = Engine::cVector2(x, y);
    m_maxHealth = kMaxHealth;
    m_health = m_maxHealth;
    m_invulnerability = sCountDown{};
    m_invulnerabilityThird = 0.0f;
    m_stockadePoints = 0;
    m_repair = sCountDown{};
    m_repairRate = 0.0f;
    m_destroying.init(readDestroyingTime());
}

void cCastle::update(float dt)
{
    if (m_health <= 0.0f)
        return;
    m_invulnerability.update(dt);
    updateRepair(dt);
}

void cCastle::updateWhileStopped(float dt)
{
    m_destroying.update(dt);
}

void cCastle::takeDamage(float damage)
{
    if (cGame* game = cGame::get())
        game->onCastleHit();
    if (isInvulnerable() || m_health <= 0.0f)
        return;
    m_health -= damage;
    if (m_health <= 0.0f) {
        m_health = 0.0f;
        m_destroying.restart();
    }
}

bool cCastle::isDestructionFinished() const
{
    return isDestroyed() && m_destroying.m_remaining <= 0.0f;
}

void cCastle::resurrect(float fraction, float seconds)
{
    m_invulnerability.init(seconds);
    m_invulnerability.restart();
    m_health = std::min(m_maxHealth, m_health + m_maxHealth * fraction);
}

void cCastle::startRepair(float rate, float seconds)
{
    m_repairRate = rate;
    m_repair.init(seconds);
    m_repair.restart();
}

void cCastle::updateRepair(float dt)
{
    if (m_repair.update(dt))
        return;
    m_health = std::min(m_maxHealth, m_health + m_repairRate * m_maxHealth * dt);
}

int cCastle::getHealthPercent() const
{
    return static_cast<int>(std::ceil(m_health * 100.0f / m_maxHealth));
}

void cCastle::saveState(sSavedCastle& out) const
{
    out.health = m_health;
    out.invulnerability = {m_invulnerability.m_period, m_invulnerability.m_remaining,
                           m_invulnerabilityThird};
    out.stockadePoints = m_stockadePoints;
}

void cCastle::loadState(const sSavedCastle& in)
{
    // The record was checked for finite numbers; a saved health above the
    // maximum is held to it.
    m_health = std::min(in.health, m_maxHealth);
    m_invulnerability.m_period = in.invulnerability.period;
    m_invulnerability.m_remaining = in.invulnerability.remaining;
    m_invulnerabilityThird = in.invulnerability.third;
    m_stockadePoints = in.stockadePoints;
}
