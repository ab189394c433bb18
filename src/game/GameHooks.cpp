// The battle's answers to the enemies and the wave progress (see GameHooks.h).
#include "game/GameHooks.h"

#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "effects/BattleTexts.h"
#include "events/AchievementRules.h"
#include "game/Game.h"
#include "game/bullets/BulletBase.h"
#include "game/bullets/BulletsManager.h"
#include "game/bullets/GameBulletsBattle.h"
#include "game/castle/Castle.h"
#include "game/infobar/InfoPanelLogic.h"
#include "game/level/DissolvingManager.h"
#include "game/level/World.h"
#include "game/path/SplinePath.h"
#include "game/towers/Array.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerBonuses.h"
#include "game/towers/TowersManager.h"
#include "help/GameGuide.h"
#include "interfaces/IResourceManager.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "ui/guiButton.h"
#include "ui/guiManager.h"
#include "xml/XML.h"

#include <string>

const cPath* cBattleHooks::findPath(int pathId) const
{
    return m_game.getWorld() != nullptr ? m_game.getWorld()->findPath(pathId) : nullptr;
}

void cBattleHooks::onEnemyKilled()
{
    if (cWaveProgressBarUpdater* progress = m_game.getWaveProgress())
        progress->onEnemyKilled();
}

void cBattleHooks::payReward(float score, int money, const Engine::cVector2& at)
{
    m_game.setScore(m_game.getScore() + score);
    if (g_gameState != nullptr)
        g_gameState->setGameMoney(g_gameState->getGameMoney() + money);
    if (cBattleTexts* texts = m_game.getBattleTexts())
        texts->addNumber(cBattleTexts::kField, money, at);
}

// The kill itself is already paid and counted; this is the roast statistic.
void cBattleHooks::countGoblinKilledByFire()
{
    countGoblinsKilledByFire();
}

void cBattleHooks::playSound(const std::string& name)
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(name, false);
}

void cBattleHooks::addFootprint(const Engine::cVector2& at, float angle, const std::string& name)
{
    if (cDissolvingManager* footprints = m_game.getDissolvingManager())
        footprints->add(at, angle, name);
}

// Without projectiles the shot lands at once with its power.
// A shot flies as a projectile when its description exists; otherwise it
// lands at once.
void cBattleHooks::fireAtCastle(const std::string& bulletName, const Engine::cVector2& from,
                                float power)
{
    cWorld* world = m_game.getWorld();
    if (world == nullptr || world->getCastle() == nullptr)
        return;
    cCastle* castle = world->getCastle();
    const Engine::cVector2 at = castle->getPosition();
    if (cBulletsManager* bullets = m_game.getBulletsManager())
        if (cBulletBase* shot =
                bullets->createEnemyBullet(bulletName, from.x, from.y, at.x, at.y, 0.0f, castle)) {
            shot->setPower(power);
            return;
        }
    castle->takeDamage(power);
}

cTowerBase* cBattleHooks::findTowerForEnemy(const Engine::cVector2& from, float radius,
                                            float sectorCentre, float halfSectorDegrees)
{
    cTowersManager* towers = m_game.getTowersManager();
    return towers != nullptr
               ? towers->findTowerForEnemy(from, radius, sectorCentre, halfSectorDegrees)
               : nullptr;
}

bool cBattleHooks::isTowerAlive(const cTowerBase* tower) const
{
    cTowersManager* towers = m_game.getTowersManager();
    return towers != nullptr && towers->isTowerAlive(tower, true);
}

Engine::cVector2 cBattleHooks::getTowerPosition(const cTowerBase* tower) const
{
    return tower != nullptr ? tower->getPosition() : Engine::cVector2();
}

float cBattleHooks::applyDamageBonus(float amount, const cTowerBase* tower) const
{
    return applyTowerBonuses(amount, kBonusDamage, tower);
}

void cBattleHooks::addTowerExperience(cTowerBase* tower, float amount)
{
    cTowersManager* towers = m_game.getTowersManager();
    if (towers == nullptr || !towers->isTowerAlive(tower, true))
        return;
    if (auto* shots = dynamic_cast<cGameBulletsBattle*>(getBulletsBattle()))
        amount *= shots->experienceShare(tower);
    tower->addExperience(amount);
}

// Without a projectile the shot lands at once: the description's power (its
// first value in game/bullets.xml, 1 without one) times the factor.
void cBattleHooks::fireAtTower(const std::string& bulletName, const Engine::cVector2& from,
                               cTowerBase* tower, float powerFactor)
{
    cTowersManager* towers = m_game.getTowersManager();
    if (towers == nullptr || !towers->isTowerAlive(tower, true))
        return;
    const Engine::cVector2 at = tower->getPosition();
    if (cBulletsManager* bullets = m_game.getBulletsManager())
        if (bullets->createEnemyBullet(bulletName, from.x, from.y, at.x, at.y, powerFactor, tower))
            return;
    float power = 1.0f;
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* bullets = resources != nullptr ? resources->getXML("game/bullets.xml") : nullptr;
    const Engine::cXML* bullet = nullptr;
    if (bullets != nullptr && !bulletName.empty() && bullets->getChild(bulletName, bullet)) {
        cArray<float, 3> values;
        values.fill(1.0f);
        values.parse(bullet->getAttribute("power"));
        power = values[0];
    }
    Engine::releaseXml(bullets);
    tower->hit(power * powerFactor);
}

void cBattleHooks::startWave(int n, bool save)
{
    m_game.startWave(n, save);
}

void cBattleHooks::setWaveText(int current, int count)
{
    if (cInfoPanelLogic* panel = getInfoPanelLogic())
        panel->setWaveText(current, count);
}

namespace
{
const char* const kInvokeHint = "invoke_next_wave";
}

// The game guide points at the call-next-wave button with its hint, but only
// where the button is shown: in the first missions it is not, and an arrow
// would point at an empty corner.
void cBattleHooks::showInvokeHint()
{
    if (!m_game.isInvokeAvailable())
        return;
    if (cGameGuide* guide = getGameGuide())
        guide->showAtPosition(kInvokeHint, m_game.getInvokeButtonPosition(), false);
}

// Only the guide's own hint about the button goes; another lesson stays.
void cBattleHooks::hideInvokeHint()
{
    // A guide never made shows no hint: none is made just to hide it.
    if (g_gameGuide != nullptr && g_gameGuide->getHint() == kInvokeHint)
        g_gameGuide->hide();
}

void cBattleHooks::setInvokeButtonGlow(bool on)
{
    m_game.setInvokeButtonGlow(on);
}
