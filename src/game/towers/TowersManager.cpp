// The towers of one battle (see TowersManager.h).
#include "game/towers/TowersManager.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/DataAttribute.h"
#include "common/GameObjects.h"
#include "common/PointerInput.h"
#include "common/gfxAnimation2.h"
#include "common/gfxSprite.h"
#include "effects/Burn.h"
#include "effects/Glow.h"
#include "events/AchievementRules.h"
#include "game/BattleCamera.h"
#include "game/ExplodingManager.h"
#include "game/Game.h"
#include "game/Perks.h"
#include "game/healthbar/HealthBar.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/towers/Angles.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerLessons.h"
#include "game/towers/TowersHierarchy.h"
#include "help/TutorialManager.h"
#include "interfaces/IResourceManager.h"
#include "missionselector/WorldTypes.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/guiInput.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// What the status bars show of a tower.
sTowerBars towerBars(const cTowerBase& tower)
{
    sTowerBars bars;
    bars.position = tower.getPosition();
    bars.readyForUpgrade = tower.isReadyForUpgrade();
    bars.healthPercent = tower.getHealthPercent();
    bars.repairCost = tower.getRepairCost();
    bars.lifetime = tower.getLifetime();
    bars.experience = tower.getExperience();
    bars.showReload = tower.showsReload();
    bars.reloadFraction = tower.getReloadFraction();
    if (const cNode* node = tower.getNode()) {
        const int subLevel = tower.getSubLevel();
        // The perk's rank icon, one frame per sub-level.
        if (gfxAnimation2* rank = tower.getRankIcon()) {
            rank->setFrame(subLevel);
            bars.rankIcon = rank;
        }
        // The bar runs from the experience that reached the current sub-level to the experience
        // for the next. For sub-level 1 these are m_experience[0] and m_experience[1].
        bars.lowerThreshold = node->getExperienceThreshold(subLevel);
        bars.upperThreshold = node->getExperienceThreshold(subLevel + 1);
        // Fully upgraded means at the last sub-level with no branch left to buy.
        bars.fullyUpgraded = subLevel >= node->getLastSubLevel() && node->getChild(0) == nullptr &&
                             node->getChild(1) == nullptr;
    }
    return bars;
}

// Indexed by tower type: the group element in the towers file that holds the descriptions of that
// type's nodes.
const char* const kGroups[cTowersHierarchy::kTypes] = {"tower_a", "tower_b", "tower_c", "tower_d",
                                                       "tower_on_base"};

// game/towers.xml through the resource manager; the caller releases it.
Engine::cXML* fetchTowersFile()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    return resources != nullptr ? resources->getXML(cTowersManager::kTowersPath) : nullptr;
}

// Whether the battle is running (not paused).
bool isBattleActive()
{
    // With no game state, the battle counts as running.
    return g_gameState == nullptr || !g_gameState->isPaused();
}

} // namespace

const Engine::cXML* findTowerDescription(const Engine::cXML* towersFile, int type,
                                         const cNode* node, const std::string& castleLook)
{
    if (type < 0 || type >= cTowersHierarchy::kTypes || node == nullptr)
        return nullptr;
    const Engine::cXML* group = childOf(childOf(towersFile, "towers"), kGroups[type]);
    // The castle's tower is described by its look and not by its node's name. An empty name finds
    // nothing.
    const std::string& name = type == cTowerBase::kCastleType ? castleLook : node->getName();
    return name.empty() ? nullptr : childOf(group, name);
}

std::unique_ptr<cTowerBase> createTower(int type, cNode* node, cTowerPlace* place,
                                        const std::string& castleLook)
{
    Engine::cXML* file = fetchTowersFile();
    const Engine::cXML* description = findTowerDescription(file, type, node, castleLook);
    // A missing description is only logged; the tower is still built, with a null description.
    if (description == nullptr)
        Engine::debugPrintString("(WW) " + std::string(cTowersManager::kTowersPath) +
                                 " has no description for tower \"" +
                                 (node != nullptr ? node->getName() : std::string()) +
                                 "\" of type " + std::to_string(type));
    auto tower =
        std::make_unique<cTowerBase>(description, childOf(file, "burn"), type, node, place);
    Engine::releaseXml(file);
    return tower;
}

cTowersManager::cTowersManager(cWorld* world)
    : m_world(world), m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
{
    // Squared once here, because the pick in update compares squared distances. The default of 50
    // gives 2500.
    const float radius = getAppSettingFloat("tower_selection_area_radius", 50.0f);
    m_selectionRadiusSq = radius * radius;
    if (Engine::iResourceManager::instance() != nullptr)
        m_healthBar = std::make_unique<cHealthBar>();
}

cTowersManager::~cTowersManager()
{
    // Clearing closes the pop-up and the buy menu before the towers they may point at are
    // destroyed.
    clear();
}

void cTowersManager::setTowerInfo(std::unique_ptr<iTowerInfo> info)
{
    m_info = std::move(info);
}

void cTowersManager::setBuyMenu(std::unique_ptr<iBuyMenu> menu)
{
    m_menu = std::move(menu);
}

void cTowersManager::clear()
{
    m_onlyFirstType = true;
    m_builtAny = false;
    // The pop-up is closed and the menu shut before m_towers is cleared, so neither keeps a
    // pointer to a destroyed tower.
    closeInfo();
    if (m_menu)
        m_menu->close();
    m_towers.clear();
    m_searchOrderStale = true;
    m_ruins.clear();
    m_glow->setEnabled(false);
}

const Engine::cXML* findRuinSprite(const Engine::cXML* towersFile, const std::string& ruinName)
{
    const Engine::cXML* sprite =
        ruinName.empty() ? nullptr : childOf(childOf(towersFile, "dead_tower"), ruinName);
    if (sprite == nullptr)
        Engine::debugPrintString("(WW) " + std::string(cTowersManager::kTowersPath) +
                                 ": \"dead_tower\" has no ruin sprite \"" + ruinName +
                                 "\"; destroyed towers leave no ruin to see.");
    return sprite;
}

void cTowersManager::loadDeadTowerSprite()
{
    // Reset first, so a world without a ruin sprite draws no ruins instead of keeping the previous
    // world's sprite.
    m_ruinSprite.reset();
    Engine::cXML* file = fetchTowersFile();
    if (const Engine::cXML* sprite = findRuinSprite(file, getCurrentWorldType().deadTowerType))
        m_ruinSprite = std::make_unique<gfxSprite>(sprite);
    Engine::releaseXml(file);
}

bool cTowersManager::requestBuild(int type, cTowerPlace* place)
{
    const cTowersHierarchy* hierarchy = getTowersHierarchy();
    cNode* root = hierarchy != nullptr ? hierarchy->getRootNode(type) : nullptr;
    // The castle type never builds on a field place.
    if (root == nullptr || place == nullptr || type == cTowerBase::kCastleType)
        return false;
    // A place whose tower has no health left may be built on again. Only a living tower blocks it.
    if (place->getTower() != nullptr && place->getTower()->getHealth() > 0.0f)
        return false;
    cGame* game = cGame::get();
    if (game == nullptr)
        return false;
    // The price is the root's first sub-level price. The tower is built inside the payment
    // callback, and the result is whatever payBattleMoney returns.
    return game->payBattleMoney(root->m_price[0],
                                [&] { buildTower(createTower(type, root, place)); });
}

cTowerBase* cTowersManager::buildTower(std::unique_ptr<cTowerBase> tower)
{
    if (!tower)
        return nullptr;
    cTowerBase* built = tower.get();
    playEffect(*built, "buy_effect");
    playSound("build_tower");
    addTower(std::move(tower));
    // A ruin within 5 units (25 squared) of the new tower is dropped, only the first such ruin.
    // The break is also needed because erasing invalidates the iterator.
    for (auto it = m_ruins.begin(); it != m_ruins.end(); ++it) {
        const Engine::cVector2 d = (*it)->getPosition() - built->getPosition();
        if (d.x * d.x + d.y * d.y < 25.0f) {
            m_ruins.erase(it);
            break;
        }
    }
    // The ruin's destruction cleared the place: the new tower stands there.
    if (built->getPlace() != nullptr)
        built->getPlace()->setTower(built);
    // Build events are reported only during the first game session.
    if (isFirstGameSession() && g_gameState != nullptr && Engine::g_reportSystem != nullptr) {
        const std::string type = std::to_string(built->getType());
        const std::string cell =
            std::to_string(built->getPlace() != nullptr ? built->getPlace()->getIndex() : -1);
        Engine::g_reportSystem->logEventWithParams("build_tower", "tower_type", type.c_str(),
                                                   "mission", g_gameState->getMissionName().c_str(),
                                                   "cell", cell.c_str(), nullptr);
    }
    return built;
}

void cTowersManager::addTower(std::unique_ptr<cTowerBase> tower)
{
    // m_onlyFirstType stays true only while every tower built is type 0.
    if (tower->getType() != 0)
        m_onlyFirstType = false;
    m_builtAny = true;
    m_towers.push_back(std::move(tower));
    // Any change to m_towers must mark the search arrays stale, or findTowerForEnemy would index
    // towers that no longer match.
    m_searchOrderStale = true;
}

const std::vector<cTowerBase*>& cTowersManager::searchOrder() const
{
    // The cache is rebuilt when the list changed or when any tower moved, which the global move
    // count reveals.
    if (m_searchOrderStale || m_searchMoves != cTowerBase::getMoveCount()) {
        m_searchOrder.clear();
        m_searchX.clear();
        m_searchY.clear();
        m_byY.clear();
        m_unsortedY.clear();
        for (const std::unique_ptr<cTowerBase>& tower : m_towers) {
            // The qualified call uses cTowerBase's own position and not an override.
            const Engine::cVector2 at = tower->cTowerBase::getPosition();
            const uint32_t place = uint32_t(m_searchOrder.size());
            m_searchOrder.push_back(tower.get());
            m_searchX.push_back(at.x);
            m_searchY.push_back(at.y);
            (std::isnan(at.y) ? m_unsortedY : m_byY).push_back(place);
        }
        // Stable, so towers with equal y keep their list order. m_byYX and m_byYY then hold the
        // coordinates in that y order for the binary searches.
        std::stable_sort(m_byY.begin(), m_byY.end(),
                         [&](uint32_t a, uint32_t b) { return m_searchY[a] < m_searchY[b]; });
        m_byYX.clear();
        m_byYY.clear();
        for (const uint32_t place : m_byY) {
            m_byYX.push_back(m_searchX[place]);
            m_byYY.push_back(m_searchY[place]);
        }
        m_searchMoves = cTowerBase::getMoveCount();
        m_searchOrderStale = false;
    }
    return m_searchOrder;
}

namespace
{

// The next sub-level of the tower's own node, or a branch once the tower is at
// the node's last sub-level: nothing else is paid for.
bool isUpgradeOf(const cTowerBase& tower, const cNode* node)
{
    const cNode* own = tower.getNode();
    if (own == nullptr || node == nullptr)
        return false;
    // A tower at sub-level 1 of a node whose last sub-level is 2 may only raise its own node. At
    // sub-level 2, only the node's two branches qualify.
    const bool atLast = tower.getSubLevel() >= own->getLastSubLevel();
    if (node == own)
        return !atLast;
    return atLast && (own->getChild(0) == node || own->getChild(1) == node);
}

} // namespace

cTowerBase* cTowersManager::requestUpgrade(cTowerBase* tower, cNode* node)
{
    // Ruins are refused: liveOnly is true.
    if (tower == nullptr || !isTowerAlive(tower, true) || !isUpgradeOf(*tower, node))
        return nullptr;
    // A free upgrade skips payment entirely.
    if (tower->hasFreeUpgrade())
        return upgradeTower(tower, node);
    cGame* game = cGame::get();
    if (game == nullptr)
        return nullptr;
    cTowerBase* result = nullptr;
    // `result` stays null unless the payment runs the callback.
    game->payBattleMoney(tower->getUpgradeCost(node), [&] { result = upgradeTower(tower, node); });
    return result;
}

cTowerBase* cTowersManager::upgradeTower(cTowerBase* tower, cNode* node)
{
    if (tower == nullptr || !isUpgradeOf(*tower, node))
        return nullptr;
    auto it = m_towers.begin();
    // A tower not held in m_towers, such as a ruin or one already removed, is not upgraded.
    while (it != m_towers.end() && it->get() != tower)
        ++it;
    if (it == m_towers.end())
        return nullptr;
    // An upgrade done is the upgrade lesson learnt; the lesson on upgrading
    // fast follows it (built once, until it is complete).
    if (g_gameState != nullptr && g_gameState->getTutorialManager() != nullptr) {
        towerlessons::complete(towerlessons::kUpgradeLesson);
        g_gameState->getTutorialManager()->getTutorial(10);
    }
    const bool free = tower->hasFreeUpgrade();
    cTowerBase* result = tower;
    if (node == tower->getNode()) {
        // A free upgrade jumps to the sub-level bought in the shop instead of the next one. For
        // example, an open sub-level of 2 moves a sub-level 0 tower straight to 2.
        tower->setSubLevel(free ? node->getOpenSubLevel() : tower->getSubLevel() + 1);
        if (free && !tower->isAtLastUpgrade())
            showInfo(tower);
        else
            closeInfo();
    } else {
        cTowerPlace* place = tower->getPlace();
        // The commander is taken before the old tower is destroyed, then handed to the
        // replacement.
        const auto commander = tower->getCommander();
        // The pop-up is closed first, because the assignment below destroys the tower it shows.
        if (m_info && m_info->getTower() == tower)
            closeInfo();
        // The new tower registers on the place, so the old one leaves it be
        // when it goes.
        std::unique_ptr<cTowerBase> replacement = createTower(tower->getType(), node, place);
        replacement->setSubLevel(free ? node->getOpenSubLevel() : 0);
        replacement->takeOverFrom(*tower);
        *it = std::move(replacement);
        m_searchOrderStale = true;
        result = it->get();
        result->setCommander(commander);
        showInfo(result);
    }
    // A free upgrade also fills the tower's experience.
    if (free)
        result->fillExperience();
    if (isFirstGameSession() && g_gameState != nullptr && Engine::g_reportSystem != nullptr) {
        const std::string type = std::to_string(result->getType());
        const std::string subLevel = std::to_string(result->getSubLevel());
        const std::string cell =
            std::to_string(result->getPlace() != nullptr ? result->getPlace()->getIndex() : -1);
        Engine::g_reportSystem->logEventWithParams(
            "upgrade_on_field", "tower_type", type.c_str(), "node_name",
            result->getNode()->getName().c_str(), "new_sub_level", subLevel.c_str(), "mission",
            g_gameState->getMissionName().c_str(), "cell", cell.c_str(), nullptr);
    }
    playSound("upgrade_tower");
    playEffect(*result, "upgrade_effect");
    return result;
}

bool cTowersManager::repairTower(cTowerBase* tower)
{
    if (tower == nullptr || g_gameState == nullptr || !isTowerAlive(tower, true))
        return false;
    // A repair is cut down to the money at hand. With 30 money and a cost of 50, 30 is paid and
    // passed to repair. Nothing is paid when there is no money or no damage.
    const int paid = std::min(g_gameState->getGameMoney(), tower->getRepairCost());
    if (paid < 1)
        return false;
    tower->repair(paid);
    g_gameState->setGameMoney(g_gameState->getGameMoney() - paid);
    countTowerRepair();
    playSound("repair_tower");
    if (m_info && m_info->getTower() == tower)
        closeInfo();
    return true;
}

bool cTowersManager::sellTower(cTowerBase* tower)
{
    if (tower == nullptr) {
        Engine::debugPrint("trying sell null tower");
        return false;
    }
    for (auto it = m_towers.begin(); it != m_towers.end(); ++it) {
        if (it->get() != tower)
            continue;
        // The refund is the tower's sell price, credited before the tower is erased.
        if (g_gameState != nullptr)
            g_gameState->setGameMoney(g_gameState->getGameMoney() + tower->getSellPrice());
        playSound("sell_tower");
        // The pop-up is closed before the erase destroys the tower it shows.
        if (m_info && m_info->getTower() == tower)
            closeInfo();
        m_towers.erase(it);
        m_searchOrderStale = true;
        return true;
    }
    return false;
}

void cTowersManager::update(float dt)
{
    m_glow->update(dt);
    Engine::cVector2 screen;
    // True only on the frame the press goes down, and only if nothing consumed it earlier in the
    // frame.
    const bool pressed = isInputDownUnconsumed(0, &screen) && hasInputChanged(0);
    const Engine::cVector2 pointer =
        battleCameraHolder ? battleCameraHolder->screenToWorld(screen) : screen;

    bool infoConsumed = false;
    int infoResult = 0;
    // The pop-up updates before the towers, so its consumed flag is known when the press is shared
    // out below.
    if (m_info && m_info->getTower() != nullptr)
        infoResult = m_info->update(dt, infoConsumed);

    const bool active = isBattleActive();
    cTowerBase* clicked = nullptr;
    // Starting at the squared selection radius, only a tower within that radius is picked. The
    // nearest wins, and on a tie the earlier tower in the list.
    float best = m_selectionRadiusSq;
    for (auto it = m_towers.begin(); it != m_towers.end();) {
        cTowerBase* tower = it->get();
        // A tower whose update returns true becomes a ruin. It is skipped for picking, and any
        // pop-up showing it is closed first.
        if (tower->update(dt, active)) {
            if (m_info && m_info->getTower() == tower)
                closeInfo();
            // Moved between the lists without allocating.
            m_ruins.splice(m_ruins.end(), m_towers, it++);
            m_searchOrderStale = true;
            continue;
        }
        if (pressed) {
            const Engine::cVector2 d = tower->getPosition() - pointer;
            const float distance = d.x * d.x + d.y * d.y;
            if (distance < best) {
                best = distance;
                clicked = tower;
            }
        }
        ++it;
    }

    bool menuConsumed = false;
    int chosen = -1;
    if (m_menu && m_menu->isOpen()) {
        chosen = m_menu->update(dt, menuConsumed);
        // A purchase closes the menu whether or not the pointer is still down
        // (a button reports its click on release).
        if (chosen != -1) {
            // The menu closes whether or not the purchase succeeded. Only a successful purchase
            // floats the bonus.
            if (requestBuild(chosen, m_menu->getPlace()))
                m_menu->floatBonusText();
            consumeInput(0);
            menuConsumed = true;
            playSound("click_slot");
            m_menu->close();
        }
    }

    bool placeHit = false;
    // Places are tested only when the menu, the pop-up and the towers all left the press alone.
    // The first place hit ends the loop.
    if (!menuConsumed && !infoConsumed && clicked == nullptr && pressed && m_world != nullptr) {
        for (size_t i = 0; i < m_world->getPlaceCount() && !placeHit; ++i) {
            cTowerPlace* place = m_world->getPlaceById(static_cast<int>(i));
            // A fresh copy for each place, because hitTest takes it and the menu opens at what it
            // leaves there.
            Engine::cVector2 at = pointer;
            if (place == nullptr || !m_world->isPointOnAllowedPlace(pointer) ||
                !place->hitTest(at, m_world->getCellRadius()))
                continue;
            placeHit = true;
            consumeInput(0);
            cTowerBase* standing = place->getTower();
            // An empty or ruined place opens the buy menu. A living tower shows its pop-up
            // instead, and the menu closes.
            if (standing == nullptr || standing->getHealth() <= 0.0f) {
                closeInfo();
                if (m_menu)
                    m_menu->show(place, at);
            } else {
                if (m_menu)
                    m_menu->close();
                showInfo(standing);
            }
        }
    }
    // A press outside the open menu closes it.
    if (!placeHit && m_menu && m_menu->isOpen() && pressed && !menuConsumed) {
        consumeInput(0);
        playSound("click_slot");
        m_menu->close();
    }
    // A press the menu took (a kind chosen or confirmed, a purchase) is the
    // menu's alone: the tower behind the menu stays unselected, so neither
    // this press nor its release reaches that tower's pop-up.
    if (pressed && !menuConsumed && !(infoConsumed && infoResult == 0) && !placeHit) {
        cTowerBase* shown = m_info ? m_info->getTower() : nullptr;
        if (clicked != nullptr)
            consumeInput(0);
        if (clicked != shown) {
            if (clicked != nullptr)
                playSound("click_slot");
            showInfo(clicked);
        }
    }
    // A press held on the pop-up or the buy menu must not drag the field under
    // it; the frame of a press or a release still reaches the camera.
    if (battleCameraHolder)
        battleCameraHolder->enabled =
            !(isInfoOpen() || (m_menu && m_menu->isOpen())) || hasInputChanged(0);
}

void cTowersManager::showInfo(cTowerBase* tower)
{
    if (m_info)
        m_info->show(tower);
}

bool cTowersManager::isInfoOpen() const
{
    return m_info && m_info->getTower() != nullptr;
}

void cTowersManager::closeInfo()
{
    // Calls show(nullptr) only when something is shown.
    if (m_info && m_info->getTower() != nullptr)
        m_info->show(nullptr);
}

void cTowersManager::setMagicMode(bool on)
{
    // Turning the mode on shuts both pop-ups; turning it off leaves them as they are.
    if (on) {
        closeInfo();
        if (m_menu)
            m_menu->close();
    }
    m_glow->setEnabled(on);
}

void cTowersManager::drawPlatformsAndRuins()
{
    for (const std::unique_ptr<cTowerBase>& tower : m_towers)
        tower->drawPlatform();
    // The selected tower's range is drawn over the platforms and under the ruins and towers.
    if (m_info && m_info->getTower() != nullptr)
        m_info->drawRange();
    if (!m_ruinSprite)
        return;
    // Only the ruins are drawn inside the glow's begin and end.
    m_glow->begin();
    for (const std::unique_ptr<cTowerBase>& ruin : m_ruins)
        m_ruinSprite->draw(ruin->getPosition().x, ruin->getPosition().y, 0.0f, 1.0f, 1.0f);
    m_glow->end();
}

void cTowersManager::drawTowers()
{
    // Guns, their effects, then heads, so the heads cover the gun effects.
    for (const std::unique_ptr<cTowerBase>& tower : m_towers)
        tower->drawGuns();
    for (const std::unique_ptr<cTowerBase>& tower : m_towers)
        tower->addGunEffects(m_gunEffects);
    m_gunEffects.draw();
    for (const std::unique_ptr<cTowerBase>& tower : m_towers)
        tower->drawHead();
    // The fires and the bars go over every tower in passes of their own:
    // drawn after each tower in turn, their pictures and the towers' would
    // take turns and cost draw calls per tower.
    // Each fire of a kind (an entry of the burn list, an effect with
    // pictures of its own) layer by layer: the smoke of every such fire, then
    // their flames.
    int fireKinds = 0;
    size_t fireLayers = 0;
    for (const std::unique_ptr<cTowerBase>& tower : m_towers) {
        // The fire kinds run up to the highest current entry. A tower whose entry is below 0
        // matches no kind and draws no fire. For example, with entries 0 and 1 and 3 layers, kind
        // 0 draws layers 0 to 2 for its towers, then kind 1 does the same.
        fireKinds = std::max(fireKinds, tower->getBurn().getCurrentEntry() + 1);
        fireLayers = std::max(fireLayers, tower->getBurn().layerCount());
    }
    for (int kind = 0; kind < fireKinds; ++kind)
        for (size_t layer = 0; layer < fireLayers; ++layer)
            for (const std::unique_ptr<cTowerBase>& tower : m_towers)
                if (tower->getBurn().getCurrentEntry() == kind)
                    tower->getBurn().drawLayer(layer);
    for (const std::unique_ptr<cTowerBase>& tower : m_towers)
        tower->drawHealing();
    if (!m_healthBar)
        return;
    const cTowerBase* selected = m_info ? m_info->getTower() : nullptr;
    for (const std::unique_ptr<cTowerBase>& tower : m_towers)
        m_healthBar->drawTower(towerBars(*tower), tower.get() == selected);
}

void cTowersManager::drawPopups()
{
    if (m_info && m_info->getTower() != nullptr)
        m_info->draw();
    if (m_menu && m_menu->isOpen())
        m_menu->draw();
}

cTowerBase* cTowersManager::findTowerForEnemy(const Engine::cVector2& p, float range,
                                              float direction, float halfSectorDegrees) const
{
    // A range that is zero, negative or NaN finds nothing.
    if (!(range > 0.0f))
        return nullptr;
    const float halfSector = halfSectorDegrees * std::numbers::pi_v<float> / 180.0f;
    // A tower is in the sector when the angle between the direction and the
    // way to it is at most the half sector: its dot product with the
    // direction's unit vector is at least its length times the half sector's
    // cosine. A half sector of pi or more takes every way round; a negative
    // one none; an undefined one (or direction) every tower, as the angles'
    // comparison did.
    if (halfSector < 0.0f)
        return nullptr;
    const bool everyWay = !(halfSector < std::numbers::pi_v<float>);
    // A tower outside this box around the ellipse fails the ellipse test
    // below: the margin is far above the test's rounding.
    float boxX = range * 1.001f;
    float boxY = range * 0.7f * 1.001f;

    // Every enemy asks every frame, and most find no tower in reach: only
    // the towers of the band of y around the enemy, within the box's x too,
    // take the test, in list order. A chosen tower narrows the box to its
    // distance, which is within the range but for rounding: the band's box
    // is a little wider than the first so that it holds every later one.
    // The band's ends are exact, as a larger y never gives a smaller
    // difference.
    const std::vector<cTowerBase*>& order = searchOrder();
    const float bandX = boxX * 1.01f;
    const float bandY = boxY * 1.01f;
    // m_byYY is sorted ascending. `first` is the first tower no more than bandY below p.y, and
    // `last` is the first one more than bandY above it.
    const auto first = std::partition_point(m_byYY.begin(), m_byYY.end(),
                                            [&](float y) { return y - p.y < -bandY; });
    const auto last =
        std::partition_point(first, m_byYY.end(), [&](float y) { return !(y - p.y > bandY); });
    // NaN-y towers join every search because no band can place them.
    m_candidates.assign(m_unsortedY.begin(), m_unsortedY.end());
    for (auto y = first; y != last; ++y) {
        const size_t k = size_t(y - m_byYY.begin());
        if (!(std::fabs(m_byYX[k] - p.x) > bandX))
            m_candidates.push_back(m_byY[k]);
    }
    if (m_candidates.empty())
        return nullptr;
    // Candidates index m_searchOrder, which follows the list. Sorting them restores list order.
    std::sort(m_candidates.begin(), m_candidates.end());

    // The sector's cosines wait for the first tower in the ellipse.
    bool sectorReady = false;
    float cosHalf = 0.0f;
    Engine::cVector2 ahead;
    cTowerBase* found = nullptr;
    for (const uint32_t i : m_candidates) {
        const Engine::cVector2 v = Engine::cVector2(m_searchX[i], m_searchY[i]) - p;
        if (std::fabs(v.x) > boxX || std::fabs(v.y) > boxY)
            continue;
        const float ex = v.x / range;
        const float ey = v.y / (range * 0.7f);
        cTowerBase* tower = order[i];
        // After a tower is found, `range` becomes its distance. The ellipse of that size lies
        // inside the circle of that radius, so each later tower accepted is no farther away than
        // the one before.
        if (ex * ex + ey * ey > 1.0f || !tower->canBeHit())
            continue;
        if (!everyWay) {
            if (!sectorReady) {
                cosHalf = std::cos(halfSector);
                ahead = Engine::cVector2(std::cos(direction), std::sin(direction));
                sectorReady = true;
            }
            if (v.x == 0.0f && v.y == 0.0f) {
                // A tower on the point itself has the angle 0: the signed
                // shortest difference from the direction decides.
                if (std::fabs(shortestAngle(direction, 0.0f)) > halfSector)
                    continue;
            } else if (v.x * ahead.x + v.y * ahead.y < v.length() * cosHalf) {
                continue;
            }
        }
        found = tower;
        range = v.length();
        // A tower exactly on the point cannot be beaten, so the search stops.
        if (!(range > 0.0f))
            break;
        boxX = range * 1.001f;
        boxY = range * 0.7f * 1.001f;
    }
    return found;
}

bool cTowersManager::isTowerAlive(const cTowerBase* tower, bool liveOnly) const
{
    if (tower == nullptr)
        return false;
    // Identity only: the pointer must be one the manager holds. With liveOnly false, ruins count
    // too.
    for (const std::unique_ptr<cTowerBase>& live : m_towers)
        if (live.get() == tower)
            return true;
    if (!liveOnly)
        for (const std::unique_ptr<cTowerBase>& ruin : m_ruins)
            if (ruin.get() == tower)
                return true;
    return false;
}

void cTowersManager::reviveTower(cTowerBase* tower)
{
    for (auto it = m_ruins.begin(); it != m_ruins.end(); ++it) {
        if (it->get() != tower)
            continue;
        std::unique_ptr<cTowerBase> revived = std::move(*it);
        m_ruins.erase(it);
        // addTower marks the search order stale and updates the type flags. A tower that is not a
        // ruin is left alone.
        addTower(std::move(revived));
        return;
    }
}

bool cTowersManager::resurrectRuinNear(const Engine::cVector2& point, float radius,
                                       float healthFraction, float immortalSeconds)
{
    cTowerBase* nearest = nullptr;
    // Only a ruin strictly within the radius qualifies, and the nearest one wins.
    float best = radius * radius;
    for (const std::unique_ptr<cTowerBase>& ruin : m_ruins) {
        const Engine::cVector2 d = ruin->getPosition() - point;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            nearest = ruin.get();
        }
    }
    if (nearest == nullptr)
        return false;
    // The pointer stays valid after reviveTower, because only the owning unique_ptr moves between
    // the lists.
    reviveTower(nearest);
    nearest->resurrect(healthFraction, immortalSeconds);
    return true;
}

void cTowersManager::startHealing(float rate, float seconds)
{
    for (const std::unique_ptr<cTowerBase>& tower : m_towers)
        tower->startHealing(rate, seconds);
}

void cTowersManager::removeTowersAt(const std::vector<Engine::cVector2>& points)
{
    for (auto it = m_towers.begin(); it != m_towers.end();) {
        bool near = false;
        for (const Engine::cVector2& point : points) {
            const Engine::cVector2 d = (*it)->getPosition() - point;
            // Uses a square of 5 units on each axis, not a circle. Removed towers are destroyed
            // and do not become ruins.
            if (std::fabs(d.x) < 5.0f && std::fabs(d.y) < 5.0f) {
                near = true;
                break;
            }
        }
        if (!near) {
            ++it;
            continue;
        }
        // The pop-up is closed before the erase destroys the tower it shows.
        if (m_info && m_info->getTower() == it->get())
            closeInfo();
        it = m_towers.erase(it);
        m_searchOrderStale = true;
    }
}

cTowerBase* cTowersManager::findReadyTowerForTutorial(cTowerBase* tower) const
{
    if (tower == nullptr)
        return nullptr;
    cTowerBase* best = tower;
    // Picks the rightmost tower that is ready for upgrade and stands in the lesson area. Ties keep
    // the earlier one. The given tower is returned when none lies further right, ready or not.
    for (const std::unique_ptr<cTowerBase>& live : m_towers)
        if (live->isReadyForUpgrade() && live->getPosition().x > best->getPosition().x &&
            towerlessons::isInLessonArea(*live))
            best = live.get();
    return best;
}

void cTowersManager::save(std::vector<sSavedTower>& towers, std::vector<sSavedTower>& ruins) const
{
    const auto write = [](const std::list<std::unique_ptr<cTowerBase>>& from,
                          std::vector<sSavedTower>& to) {
        to.clear();
        for (const std::unique_ptr<cTowerBase>& tower : from) {
            sSavedTower saved;
            saved.type = tower->getType();
            saved.node = tower->getNode() != nullptr ? tower->getNode()->getName() : std::string();
            // A tower without a place saves -1, which rebuild then finds no place for.
            saved.place = tower->getPlace() != nullptr ? tower->getPlace()->getIndex() : -1;
            tower->writeSaved(saved);
            to.push_back(std::move(saved));
        }
    };
    write(m_towers, towers);
    write(m_ruins, ruins);
}

std::unique_ptr<cTowerBase> cTowersManager::rebuild(const sSavedTower& saved) const
{
    // The castle's tower stands on the castle, never on a field place.
    const cTowersHierarchy* hierarchy = getTowersHierarchy();
    cNode* root = hierarchy != nullptr && saved.type != cTowerBase::kCastleType
                      ? hierarchy->getRootNode(saved.type)
                      : nullptr;
    // Found by name in the saved type's tree, so a renamed node drops the saved tower.
    cNode* node = root != nullptr ? root->findByName(saved.node) : nullptr;
    if (node == nullptr) {
        Engine::debugPrintString("(WW) can't find tower node \"" + saved.node + "\" of type " +
                                 std::to_string(saved.type) + "; the saved tower is skipped");
        return nullptr;
    }
    cTowerPlace* place = m_world != nullptr ? m_world->getPlaceById(saved.place) : nullptr;
    if (place == nullptr) {
        Engine::debugPrintString("(WW) the level has no tower place " +
                                 std::to_string(saved.place) + "; the saved tower is skipped");
        return nullptr;
    }
    // One tower per place: the check sees whatever tower already stands on the place, including
    // one rebuilt earlier in this load.
    if (place->getTower() != nullptr) {
        Engine::debugPrintString("(WW) a second saved tower on tower place " +
                                 std::to_string(saved.place) + " is skipped");
        return nullptr;
    }
    std::unique_ptr<cTowerBase> tower = createTower(saved.type, node, place);
    // Saves older than version 1 rebuild without the free-upgrade state, as does the case with no
    // game state.
    const bool withFreeUpgrade =
        g_gameState == nullptr || g_gameState->getInt(getStateKey(kSaveVersion), 0) >= 1;
    tower->readSaved(saved, withFreeUpgrade);
    return tower;
}

void cTowersManager::load(const std::vector<sSavedTower>& towers,
                          const std::vector<sSavedTower>& ruins)
{
    for (const sSavedTower& saved : towers)
        if (std::unique_ptr<cTowerBase> tower = rebuild(saved))
            addTower(std::move(tower));
    // A ruin too was built in this battle.
    for (const sSavedTower& saved : ruins)
        if (std::unique_ptr<cTowerBase> tower = rebuild(saved)) {
            if (tower->getType() != 0)
                m_onlyFirstType = false;
            m_builtAny = true;
            m_ruins.push_back(std::move(tower));
        }
}

void cTowersManager::playSound(const char* name) const
{
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(name, false);
}

void cTowersManager::playEffect(const cTowerBase& tower, const char* key) const
{
    if (g_explodingManager == nullptr)
        return;
    Engine::cXML* file = fetchTowersFile();
    // The effect's name comes from the tower's description under `key`. No description or an empty
    // name plays nothing.
    const Engine::cXML* description = findTowerDescription(file, tower.getType(), tower.getNode());
    std::string name;
    if (description != nullptr)
        name = wideToUtf8(dataAttribute(*description, key, cTowersManager::kTowersPath));
    if (!name.empty()) {
        const Engine::cVector2 at = tower.getPosition();
        g_explodingManager->addEmitter(name, &at);
    }
    Engine::releaseXml(file);
}
