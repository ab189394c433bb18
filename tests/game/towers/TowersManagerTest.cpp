// The towers manager in a running battle: building, upgrading, repairing and
// selling through the battle money, ruins, the enemies' choice of a tower
// (also across the +-pi seam), and the towers and ruins of the battle save
// written at a wave start and resumed equal.
#include "support/game/BattleTestSupport.h"

#include "events/AchievementNames.h"
#include "events/AchievementRules.h"
#include "game/BattleSave.h"
#include "game/castle/Castle.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/towers/Angles.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersHierarchy.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"
#include "help/Tutorial.h"
#include "help/TutorialManager.h"
#include "system/GameStateKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace
{

constexpr float seamAngle = std::numbers::pi_v<float>;

// Level m1 with three places (one with a range bonus) on the test battle's path.
std::string levelWithPlaces()
{
    // The three places are read as ids 0, 1 and 2 in the order listed, and only the middle one has
    // bonus 2, which later tests expect on place(1). There are two waves (two goblins, then one),
    // so the save tests can finish wave 0 and then start wave 1.
    return "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
           "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
           "<b pos='300 300'/></p></pathes>"
           "<tower_places><t pos='150 200'/><t pos='250 200' bonus='2'/><t pos='350 200'/>"
           "</tower_places></background><waves>" +
           battletest::waveText(battletest::groupText("goblin", 2)) +
           battletest::waveText(battletest::groupText("goblin", 1)) + "</waves></level>";
}

// Each test gets a freshly started battle on this level; the helpers reach the running game
// through battle.game and the global g_gameState.
class TowersManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The level file must be written before start(), because start() loads it.
        battle.files.writeData("game/worlds/m1.xml", levelWithPlaces());
        battle.start();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // towers manager.
        ASSERT_NE(towers(), nullptr);
        // Set after start(), which loads money_start 300. Every expected balance in the tests
        // counts down from 1000.
        g_gameState->setGameMoney(1000);
    }
    cTowersManager* towers() { return battle.game->getTowersManager(); }
    cWorld& world() { return *battle.game->getWorld(); }
    cTowerPlace* place(int index) { return world().getPlaceById(index); }
    cNode* root(int type) { return getTowersHierarchy()->getRootNode(type); }
    int money() { return g_gameState->getGameMoney(); }
    // Relies on a successful build appending the new tower at the back of getTowers().
    cTowerBase* build(int type, int placeIndex)
    {
        EXPECT_TRUE(towers()->requestBuild(type, place(placeIndex)));
        return towers()->getTowers().back().get();
    }
    // Destroys the tower and lets the manager move it to the ruins.
    void destroy(cTowerBase* tower)
    {
        // 1e6 is far above any tower's health here. The single frame that follows is what lets the
        // manager notice the death.
        tower->hit(1e6f);
        battle.game->update(1.0f / 60.0f);
    }
    // save() always fills both lists; this returns the ruins list when asked for ruins, otherwise
    // the live one.
    std::vector<sSavedTower> saved(bool ruins)
    {
        std::vector<sSavedTower> live;
        std::vector<sSavedTower> dead;
        towers()->save(live, dead);
        return ruins ? dead : live;
    }

    battletest::cBattleWorld battle;
};

TEST_F(TowersManagerTest, ABuildPaysTheRootPriceAndStandsOnThePlace)
{
    cTowerBase* archer = build(0, 0);
    // The archer root costs 10.
    EXPECT_EQ(money(), 1000 - 10);
    EXPECT_EQ(archer->getPosition(), place(0)->getPosition());
    EXPECT_EQ(place(0)->getTower(), archer);
    EXPECT_EQ(archer->getNode(), root(0));
    EXPECT_TRUE(towers()->isOnlyFirstType());

    EXPECT_FALSE(towers()->requestBuild(1, place(0))) << "a tower stands there";
    EXPECT_FALSE(towers()->requestBuild(4, place(1))) << "the castle's tower is not built";
    EXPECT_FALSE(towers()->requestBuild(7, place(1)));
    EXPECT_FALSE(towers()->requestBuild(1, nullptr));
    // Ten is one short of the flame tower's price, so the build is refused rather than charged in
    // part.
    g_gameState->setGameMoney(10);
    EXPECT_FALSE(towers()->requestBuild(1, place(1))) << "the flame tower costs 11";
    EXPECT_EQ(money(), 10);
    EXPECT_EQ(towers()->getTowers().size(), 1u);

    // Exactly the price is enough, leaving 11 - 11 = 0.
    g_gameState->setGameMoney(11);
    cTowerBase* flame = build(1, 1);
    EXPECT_EQ(money(), 0);
    EXPECT_FALSE(towers()->isOnlyFirstType());
    EXPECT_EQ(flame->getPlaceBonusKind(), 2) << "the place's range bonus";
}

TEST_F(TowersManagerTest, ADestroyedTowerLeavesARuinThatABuildReplaces)
{
    cTowerBase* archer = build(0, 0);
    destroy(archer);
    ASSERT_EQ(towers()->getRuins().size(), 1u);
    EXPECT_TRUE(towers()->getTowers().empty());
    // Without the second argument, isTowerAlive still counts a ruin; with true, it counts only
    // standing towers.
    EXPECT_TRUE(towers()->isTowerAlive(archer));
    EXPECT_FALSE(towers()->isTowerAlive(archer, true));
    EXPECT_EQ(place(0)->getTower(), archer) << "a ruin stays on its place";
    EXPECT_FALSE(towers()->sellTower(archer)) << "a ruin is not sold";

    // Building on a ruin's place is allowed. It drops the ruin, and the old pointer stops being
    // known to the manager.
    cTowerBase* mage = build(3, 0);
    EXPECT_TRUE(towers()->getRuins().empty());
    EXPECT_FALSE(towers()->isTowerAlive(archer));
    EXPECT_EQ(place(0)->getTower(), mage);
}

TEST_F(TowersManagerTest, UpgradesPayTheirCostAndABranchReplacesTheTower)
{
    cTowerBase* tower = build(2, 1);
    tower->addExperience(5.0f);
    tower->setHealth(50.0f); // repair cost int(0.5 x 6 + 0.5) = 3
    g_gameState->setGameMoney(100);
    // Child 0 is a branch, which is refused while the tower is still at sub-level 0.
    EXPECT_EQ(towers()->requestUpgrade(tower, root(2)->getChild(0)), nullptr)
        << "a branch only from the last sub-level";
    EXPECT_EQ(money(), 100);
    ASSERT_NE(g_gameState->getTutorialManager(), nullptr);
    EXPECT_FALSE(g_gameState->getTutorialManager()->isTutorialComplete(6));
    EXPECT_FALSE(g_gameState->getTutorialManager()->isTutorialLive(10))
        << "a refused upgrade asks for no lesson";
    // Passing the tower's own node asks for its next sub-level. It costs 20 plus the 3 repair for
    // the missing half health: 100 - 23 = 77.
    EXPECT_EQ(towers()->requestUpgrade(tower, root(2)), tower);
    EXPECT_EQ(money(), 100 - 20 - 3);
    EXPECT_TRUE(g_gameState->getTutorialManager()->isTutorialComplete(6))
        << "the upgrade lesson is learnt";
    const auto fastUpgrade = g_gameState->getTutorialManager()->findTutorial(10);
    ASSERT_NE(fastUpgrade, nullptr) << "an upgrade asks for the fast-upgrade lesson";
    EXPECT_EQ(fastUpgrade->getName(), "tutorial_fast_upgrade");
    EXPECT_EQ(tower->getSubLevel(), 1);
    EXPECT_EQ(tower->getHealth(), tower->getMaxHealth()) << "an upgrade refills health";
    // Health is already full, so only the next sub-level's 30 is paid: 77 - 30 = 47.
    EXPECT_EQ(towers()->requestUpgrade(tower, root(2)), tower);
    EXPECT_EQ(money(), 100 - 23 - 30);
    // Sub-level 2 is the last here, so the request is refused without a charge.
    EXPECT_EQ(towers()->requestUpgrade(tower, root(2)), nullptr) << "no sub-level beyond the last";
    EXPECT_EQ(money(), 47);

    cNode* branch = root(2)->getChild(1);
    // One short of the branch price of 70.
    g_gameState->setGameMoney(69);
    EXPECT_EQ(towers()->requestUpgrade(tower, branch), nullptr) << "the branch costs 70";
    EXPECT_EQ(money(), 69);
    g_gameState->setGameMoney(70);
    // A branch builds a new tower object in place of the old one. It keeps the place, position,
    // bonus and experience, and starts again at sub-level 0.
    cTowerBase* upgraded = towers()->requestUpgrade(tower, branch);
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(money(), 0);
    EXPECT_FALSE(towers()->isTowerAlive(tower));
    EXPECT_EQ(upgraded->getNode(), branch);
    EXPECT_EQ(upgraded->getSubLevel(), 0);
    EXPECT_EQ(upgraded->getExperience(), 5.0f);
    EXPECT_EQ(upgraded->getPosition(), place(1)->getPosition());
    EXPECT_EQ(upgraded->getPlace(), place(1));
    EXPECT_EQ(place(1)->getTower(), upgraded);
    EXPECT_EQ(upgraded->getPlaceBonusKind(), 2);
    EXPECT_EQ(towers()->getTowers().size(), 1u);
}

TEST_F(TowersManagerTest, RepairsSpendWhatMoneyThereIsAndSalesRefundByHealth)
{
    cTowerBase* tower = build(0, 0); // repair price 5, sell price 6 at sub-level 0
    tower->setSubLevel(2);           // repair price 30, sell price 36, health 300
    tower->setHealth(60.0f);         // repair cost int(0.8 x 30 + 0.5) = 24
    g_gameState->setGameMoney(12);
    // Twelve is below the 24 needed, so all of it is spent and health rises in proportion: 12 of
    // the full-repair price 30 gives 12/30 x 300 = 120, taking health from 60 to 180.
    EXPECT_TRUE(towers()->repairTower(tower));
    EXPECT_EQ(money(), 0);
    EXPECT_FLOAT_EQ(tower->getHealth(), 180.0f);
    EXPECT_EQ(g_gameState->getInt(repairTowerCountKey, 0), 1) << "repairs count for an achievement";
    // With zero money the repair is refused, the health stays put and the counter stays at 1.
    EXPECT_FALSE(towers()->repairTower(tower)) << "no money, no repair";
    EXPECT_FLOAT_EQ(tower->getHealth(), 180.0f);
    EXPECT_EQ(g_gameState->getInt(repairTowerCountKey, 0), 1) << "a refused repair counts nothing";

    g_gameState->setGameMoney(100);
    // Now 120 of 300 is missing, so the cost is int(0.4 x 30 + 0.5) = 12, leaving 100 - 12 = 88.
    EXPECT_TRUE(towers()->repairTower(tower));
    EXPECT_EQ(money(), 88);
    EXPECT_FLOAT_EQ(tower->getHealth(), 300.0f);
    // A repair at full health is refused.
    EXPECT_FALSE(towers()->repairTower(tower)) << "nothing to repair";

    tower->setHealth(150.0f);
    // The sell price 36 is scaled by health 150/300, refunding 18.
    EXPECT_TRUE(towers()->sellTower(tower));
    EXPECT_EQ(money(), 88 + 18);
    EXPECT_TRUE(towers()->getTowers().empty());
    EXPECT_EQ(place(0)->getTower(), nullptr);
    EXPECT_FALSE(towers()->sellTower(nullptr));
    // The null sale is refused and written to the debug log exactly once.
    EXPECT_EQ(battle.debugLinesWith("trying sell null tower"), 1);
}

TEST_F(TowersManagerTest, EnemiesFindTowersInTheirSectorAcrossTheSeam)
{
    // Towers stand around an enemy at (500, 500); their positions are set
    // directly, as the castle sets its tower's.
    const Engine::cVector2 enemy(500.0f, 500.0f);
    // buildTower with no place skips the price and the place bookkeeping, so the tower can stand
    // anywhere around the enemy.
    const auto standAt = [&](float angle, float distance) {
        cTowerBase* tower = towers()->buildTower(createTower(0, root(0), nullptr));
        tower->setPosition(enemy + Engine::cVector2(std::cos(angle), std::sin(angle)) * distance);
        return tower;
    };
    // The two towers are 0.1 radians apart across the seam. The one at -pi + 0.05 is nearer (40
    // against 60).
    cTowerBase* behind = standAt(seamAngle - 0.05f, 60.0f);
    cTowerBase* across = standAt(-seamAngle + 0.05f, 40.0f);
    struct sCase {
        float direction;
        float halfSector;
        float range;
        cTowerBase* expected;
        const char* what;
    };
    // A 10-degree half sector around pi covers both towers, so the nearer one wins. A 1-degree
    // half sector (about 0.017 rad) covers only the tower it points at. A range of 30 falls short
    // of both, and a range of 0 finds nothing.
    const sCase cases[] = {
        {seamAngle, 10.0f, 100.0f, across, "the nearer one, just across the seam"},
        {-seamAngle, 10.0f, 100.0f, across, "the same from the other side"},
        {-seamAngle + 0.05f, 1.0f, 100.0f, across, "a narrow sector on the far side"},
        {seamAngle - 0.05f, 1.0f, 100.0f, behind, "a narrow sector on the near side"},
        {0.0f, 30.0f, 100.0f, nullptr, "looking away"},
        {seamAngle, 10.0f, 30.0f, nullptr, "out of range"},
        {seamAngle, 10.0f, 0.0f, nullptr, "no range"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(towers()->findTowerForEnemy(enemy, c.range, c.direction, c.halfSector),
                  c.expected)
            << c.what;

    // Listed first and nearer: the later tower lies outside the shrunk ellipse.
    across->hit(1.0f);
    // With the nearer tower hit, only the tower behind it still qualifies.
    EXPECT_EQ(towers()->findTowerForEnemy(enemy, 100.0f, seamAngle, 10.0f), behind)
        << "a tower hit a moment ago is not chosen";
}

TEST_F(TowersManagerTest, EnemiesSearchTheTowersThatStandNow)
{
    // An enemy between places 0 and 2 looks every way: of two towers in reach
    // the one listed later wins when it is nearer. Each step changes the
    // towers after a search was made.
    const Engine::cVector2 enemy(300.0f, 200.0f);
    // A 180-degree half sector accepts every direction. From (300, 200), place 0 is 150 away and
    // place 2 is 50 away, and both lie inside the range 200.
    const auto search = [&] { return towers()->findTowerForEnemy(enemy, 200.0f, 0.0f, 180.0f); };
    cTowerBase* first = build(2, 0);
    EXPECT_EQ(search(), first);
    cTowerBase* nearer = build(0, 2);
    EXPECT_EQ(search(), nearer) << "a tower built after a search";
    EXPECT_TRUE(towers()->sellTower(nearer));
    EXPECT_EQ(search(), first) << "a sold tower";

    // Reaching the last sub-level is what allows the branch; upgradeTower, unlike requestUpgrade,
    // charges nothing here.
    first->setSubLevel(root(2)->getLastSubLevel());
    cTowerBase* branch = towers()->upgradeTower(first, root(2)->getChild(0));
    ASSERT_NE(branch, nullptr);
    ASSERT_NE(branch, first);
    EXPECT_EQ(search(), branch) << "a branch in the replaced tower's stead";

    cTowerBase* again = build(0, 2);
    EXPECT_EQ(search(), again);
    const Engine::cVector2 stood = again->getPosition();
    // 500 straight down is far outside the ellipse, whose vertical reach is 0.7 x 200 = 140.
    again->setPosition(enemy + Engine::cVector2(0.0f, 500.0f));
    EXPECT_EQ(search(), branch) << "a tower moved out of reach after a search";
    again->setPosition(stood);
    EXPECT_EQ(search(), again) << "a tower moved back";
    // Given place 2's exact position, this removes the tower standing there.
    towers()->removeTowersAt({place(2)->getPosition()});
    EXPECT_EQ(search(), branch) << "a tower removed from its place";
    towers()->clear();
    EXPECT_EQ(search(), nullptr) << "no towers after clearing";
}

// The choice as it was: the signed shortest angle to every tower against the
// half sector, then the shrinking range ellipse.
cTowerBase* angleChoice(const cTowersManager& manager, const Engine::cVector2& p, float range,
                        float direction, float halfSectorDegrees)
{
    // The negated test also rejects a range that is not a number.
    if (!(range > 0.0f))
        return nullptr;
    // A negative half sector then rejects every tower. A NaN half sector makes the comparison
    // below false, so every direction passes; the cosine search must match both cases.
    const float halfSector = halfSectorDegrees * std::numbers::pi_v<float> / 180.0f;
    cTowerBase* found = nullptr;
    for (const std::unique_ptr<cTowerBase>& tower : manager.getTowers()) {
        if (!tower->canBeHit())
            continue;
        const Engine::cVector2 v = tower->getPosition() - p;
        // shortestAngle folds the difference across the +-pi seam, so towers just over it count as
        // close in angle.
        if (std::fabs(shortestAngle(direction, v.angle())) > halfSector)
            continue;
        // The ellipse is axis-aligned whatever the direction: the semi-axis is range along x and
        // 0.7 x range along y.
        const float ex = v.x / range;
        const float ey = v.y / (range * 0.7f);
        if (ex * ex + ey * ey > 1.0f)
            continue;
        found = tower.get();
        // Shrinking the range to the found distance means a later tower must fit inside the
        // smaller ellipse to replace this one.
        range = v.length();
        // A tower exactly at p gives distance 0, which nothing can beat. A NaN position gives a
        // NaN distance, which also ends the loop.
        if (!(range > 0.0f))
            break;
    }
    return found;
}

TEST_F(TowersManagerTest, SectorsByCosineChooseAsTheAnglesDid)
{
    // Towers scattered over a field, one on a point the enemies stand on and
    // one hit a moment ago; enemies around and between them look every way
    // with every sector.
    for (int i = 0; i < 30; ++i) {
        // Types 0 to 3 in turn, with the modular steps scattering the towers over x 40..439 and y
        // 30..329.
        cTowerBase* tower = towers()->buildTower(createTower(i % 4, root(i % 4), nullptr));
        tower->setPosition({40.0f + float((i * 73) % 400), 30.0f + float((i * 151) % 300)});
        // The hit tower should be skipped by both searches, through canBeHit.
        if (i == 7)
            tower->hit(1.0f);
    }
    // (200, 150) is a grid point of the loops below, so one enemy stands exactly on a tower and
    // the search stops at distance 0.
    towers()->buildTower(createTower(0, root(0), nullptr))->setPosition({200.0f, 150.0f});
    // The sectors include negative, zero, wider than 180 and NaN values, so every branch of the
    // sector test is compared.
    const float sectors[] = {-5.0f, 0.0f,   1.0f,   10.0f,  30.0f,  45.0f,
                             90.0f, 135.0f, 179.0f, 180.0f, 270.0f, std::nanf("")};
    const float ranges[] = {0.0f, 25.0f, 60.0f, 150.0f, 1000.0f};
    int chosen = 0;
    int cases = 0;
    for (float x = 0.0f; x <= 440.0f; x += 20.0f)
        for (float y = 0.0f; y <= 330.0f; y += 15.0f)
            for (int d = -13; d <= 13; ++d) {
                // Directions run from -13 pi/12 to 13 pi/12, beyond the seam on both sides. Away
                // from x = 200 a 0.01 offset moves them off the exact multiples, while at x = 200
                // the exact values, pi included, are tried.
                const float direction = float(d) * seamAngle / 12.0f + (x == 200.0f ? 0.0f : 0.01f);
                const Engine::cVector2 p(x, y);
                // The sector changes every case and the range every three cases, so the two cycles
                // mix into many combinations.
                const float halfSector = sectors[size_t(cases) % std::size(sectors)];
                const float range = ranges[size_t(cases / 3) % std::size(ranges)];
                cTowerBase* expected = angleChoice(*towers(), p, range, direction, halfSector);
                // ASSERT stops at the first mismatch, so one bad case does not flood the output.
                ASSERT_EQ(towers()->findTowerForEnemy(p, range, direction, halfSector), expected)
                    << "at (" << x << ", " << y << ") looking " << direction << " within "
                    << halfSector << " degrees, range " << range;
                chosen += expected != nullptr;
                ++cases;
            }
    // Guards against the comparison passing only because both searches return null.
    EXPECT_GT(chosen, cases / 5);
}

TEST_F(TowersManagerTest, ATowerWhosePlaceIsNotANumberIsChosenWhereTheBoxLetsItThrough)
{
    // A coordinate that is not a number passes every comparison but the box
    // of the other coordinate: the tower is chosen wherever that one is in
    // reach, and ends the search, as its distance is not a number either.
    const float nan = std::nanf("");
    // built[1] has no x and built[3] has no y. With range 50 the box reaches 50 along x and 35
    // along y.
    const Engine::cVector2 places[] = {{100.0f, 100.0f}, {nan, 120.0f},    {140.0f, 90.0f},
                                       {120.0f, nan},    {160.0f, 130.0f}, {110.0f, 95.0f}};
    std::vector<cTowerBase*> built;
    for (const Engine::cVector2& at : places) {
        built.push_back(towers()->buildTower(createTower(0, root(0), nullptr)));
        built.back()->setPosition(at);
    }
    struct sCase {
        Engine::cVector2 enemy;
        float halfSector;
        cTowerBase* expected;
        const char* what;
    };
    // In the first case built[0], 5 away, shrinks the range to 5, so built[1] (20 off in y),
    // built[3] (15 off in x) and built[5] (about 7 away) no longer fit.
    const sCase cases[] = {
        {{105.0f, 100.0f}, 180.0f, built[0], "the first near tower narrows the box"},
        {{105.0f, 100.0f}, 30.0f, built[1], "behind the enemy: the next whose y is in reach"},
        {{400.0f, 125.0f}, 180.0f, built[1], "x not a number, y in reach"},
        {{120.0f, 400.0f}, 180.0f, built[3], "y not a number, x in reach"},
        {{120.0f, 400.0f}, 30.0f, built[3], "the same within a sector"},
        {{400.0f, 400.0f}, 180.0f, nullptr, "neither coordinate in reach"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(towers()->findTowerForEnemy(c.enemy, 50.0f, 0.5f, c.halfSector), c.expected)
            << c.what;
}

TEST_F(TowersManagerTest, TheSaveAtAWaveStartHoldsTowersAndRuinsAndResumesThemEqual)
{
    cTowerBase* archer = build(0, 0);
    archer->setSubLevel(2);
    cTowerBase* sniper = towers()->requestUpgrade(archer, root(0)->getChild(0));
    ASSERT_NE(sniper, nullptr);
    sniper->addExperience(12.0f);
    sniper->setHealth(150.0f);
    sniper->startHealing(0.01f, 10.0f);
    cTowerBase* flame = build(1, 1);
    destroy(flame);
    cTowerBase* mage = build(3, 2);
    mage->setSubLevel(1);

    // The wave runs unpaused until it stops spawning. Its enemies are then killed, and one frame
    // clears them so that wave 1 can start.
    battle.game->setPaused(false);
    world().getCastle()->resurrect(0.0f, 1e6f);
    ASSERT_TRUE(battle.runUntil([&] { return world().noWaveSpawning(); }));
    for (const auto& enemy : battle.game->getEnemiesManager()->getEnemies())
        enemy->damage(1e6f, cEnemyBase::kPlain, nullptr);
    battle.game->update(1.0f / 60.0f);
    const std::vector<sSavedTower> live = saved(false);
    const std::vector<sSavedTower> ruins = saved(true);
    ASSERT_EQ(live.size(), 2u);
    ASSERT_EQ(ruins.size(), 1u);
    ASSERT_TRUE(battle.game->startWave(1, true));

    sBattleSaveData file;
    ASSERT_TRUE(readBattleSave(file));
    EXPECT_EQ(file.towers, live);
    EXPECT_EQ(file.ruins, ruins);
    // Saved towers follow the list order: the branch that replaced the archer first, then the
    // mage.
    EXPECT_EQ(file.towers[0].node, "archer_a");
    EXPECT_EQ(file.towers[0].place, 0);
    EXPECT_TRUE(file.towers[0].hasHealing);
    EXPECT_EQ(file.towers[1].node, "mage");
    EXPECT_EQ(file.towers[1].subLevel, 1u);
    EXPECT_EQ(file.ruins[0].node, "flame");
    EXPECT_LE(file.ruins[0].health, 0.0f);

    // The program is started again: the battle resumes with them.
    battle.stop();
    // start() reads the save back, so the manager should hold exactly the snapshot again.
    battle.start();
    EXPECT_EQ(saved(false), live);
    EXPECT_EQ(saved(true), ruins);
    ASSERT_EQ(towers()->getTowers().size(), 2u);
    // The first live tower, the branch, stands on place 0, and the ruin still holds place 1.
    EXPECT_EQ(place(0)->getTower(), towers()->getTowers().front().get());
    EXPECT_EQ(place(1)->getTower(), towers()->getRuins().front().get());
    EXPECT_FALSE(towers()->isOnlyFirstType());
}

TEST_F(TowersManagerTest, ANodeNameLongerThanItsFieldIsCutAndThatTowerIsNotRebuilt)
{
    battle.stop();
    const std::string longName(300, 'n');
    std::string hierarchy = towerstest::hierarchyText();
    // 17 is the length of "tower_name='mage'". The mage root node gets a 300-character name, yet
    // building by type still works.
    hierarchy.replace(hierarchy.find("tower_name='mage'"), 17, "tower_name='" + longName + "'");
    battle.files.writeData("game/towers_hierarchy.xml", hierarchy);
    battle.start();
    g_gameState->setGameMoney(1000);
    build(0, 0);
    build(3, 2);
    battle.game->setPaused(false);
    world().getCastle()->resurrect(0.0f, 1e6f);
    ASSERT_TRUE(battle.runUntil([&] { return world().noWaveSpawning(); }));
    for (const auto& enemy : battle.game->getEnemiesManager()->getEnemies())
        enemy->damage(1e6f, cEnemyBase::kPlain, nullptr);
    battle.game->update(1.0f / 60.0f);
    ASSERT_TRUE(battle.game->startWave(1, true));

    sBattleSaveData file;
    ASSERT_TRUE(readBattleSave(file));
    ASSERT_EQ(file.towers.size(), 2u);
    // The saved node field holds 255 characters. The cut name matches no node, so on resume the
    // mage is skipped and logged once.
    EXPECT_EQ(file.towers[1].node, longName.substr(0, 255));

    battle.stop();
    battle.start();
    ASSERT_EQ(towers()->getTowers().size(), 1u) << "the archer is rebuilt, the mage is not";
    EXPECT_EQ(towers()->getTowers().front()->getNode()->getName(), "archer");
    EXPECT_EQ(battle.debugLinesWith("can't find tower node"), 1);
}

TEST_F(TowersManagerTest, SavedRecordsThatCannotStandAreSkippedAndTheRestRebuilt)
{
    sSavedTower archer;
    archer.type = 0;
    archer.node = "archer";
    archer.place = 0;
    archer.health = 50.0f;
    // This record shares place 0 with the first, so it is skipped as a second tower there.
    sSavedTower stacked = archer;
    stacked.node = "archer_b";
    sSavedTower unknown = archer;
    // "flame" is looked up in type 0's tree and not found.
    unknown.node = "flame";
    unknown.place = 1;
    sSavedTower nowhere = archer;
    nowhere.place = 7;
    sSavedTower castleTower = archer;
    castleTower.type = 4;
    castleTower.node = "castle";
    castleTower.place = 1;
    sSavedTower mage = archer;
    mage.type = 3;
    mage.node = "mage_a";
    mage.place = 2;
    // Health 0 in the ruins list is restored as a ruin standing on place 2.
    mage.health = 0.0f;
    towers()->load({archer, stacked, unknown, nowhere, castleTower}, {mage});
    ASSERT_EQ(towers()->getTowers().size(), 1u);
    // The surviving record keeps its node and its saved health of 50.
    EXPECT_EQ(towers()->getTowers().front()->getNode(), root(0));
    EXPECT_FLOAT_EQ(towers()->getTowers().front()->getHealth(), 50.0f);
    ASSERT_EQ(towers()->getRuins().size(), 1u);
    EXPECT_EQ(place(2)->getTower(), towers()->getRuins().front().get());
    EXPECT_EQ(battle.debugLinesWith("a second saved tower on tower place 0"), 1);
    EXPECT_EQ(battle.debugLinesWith("can't find tower node \"flame\" of type 0"), 1)
        << "a node of another type's tree";
    EXPECT_EQ(battle.debugLinesWith("the level has no tower place 7"), 1);
    EXPECT_EQ(battle.debugLinesWith("can't find tower node \"castle\" of type 4"), 1)
        << "the castle's tower never stands on a field place";
}

TEST_F(TowersManagerTest, TowersNearThePointsGiveWayAndClearEmptiesEverything)
{
    build(0, 0);
    build(1, 1);
    // The ruin on place 2 must survive the removals below and go only with clear().
    destroy(build(2, 2));
    towers()->removeTowersAt({place(0)->getPosition() + Engine::cVector2(4.0f, -4.0f)});
    ASSERT_EQ(towers()->getTowers().size(), 1u);
    EXPECT_EQ(towers()->getTowers().front()->getPlace(), place(1));
    EXPECT_EQ(place(0)->getTower(), nullptr);
    towers()->removeTowersAt({place(1)->getPosition() + Engine::cVector2(5.0f, 0.0f)});
    EXPECT_EQ(towers()->getTowers().size(), 1u) << "5 away is not near";

    // clear() also drops ruins, frees every place and resets the first-type flag.
    towers()->clear();
    EXPECT_TRUE(towers()->getTowers().empty());
    EXPECT_TRUE(towers()->getRuins().empty());
    EXPECT_TRUE(towers()->isOnlyFirstType());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(place(i)->getTower(), nullptr);
}

TEST_F(TowersManagerTest, AResurrectedRuinStandsAgainHalfHealedAndImmortal)
{
    cTowerBase* mage = build(3, 1);
    destroy(mage);
    ASSERT_EQ(towers()->getRuins().size(), 1u);
    // Ruins are not searched at all, even with the enemy 10 away looking straight at it.
    EXPECT_EQ(towers()->findTowerForEnemy(mage->getPosition() + Engine::cVector2(-10.0f, 0.0f),
                                          100.0f, 0.0f, 90.0f),
              nullptr)
        << "a ruin is no target";
    // resurrect sets the tower's health and immortality. reviveTower then moves it from the ruins
    // back into the live list.
    mage->resurrect(0.5f, 3.0f);
    towers()->reviveTower(mage);
    EXPECT_TRUE(towers()->isTowerAlive(mage, true));
    EXPECT_TRUE(towers()->getRuins().empty());
    // Half of the mage's full health of 100.
    EXPECT_FLOAT_EQ(mage->getHealth(), 50.0f);
    EXPECT_TRUE(mage->isImmortal());
    EXPECT_EQ(place(1)->getTower(), mage);
    EXPECT_FALSE(towers()->isOnlyFirstType());
    // While immortal, a hit takes no health.
    mage->hit(20.0f);
    EXPECT_FLOAT_EQ(mage->getHealth(), 50.0f);

    towers()->reviveTower(mage);
    EXPECT_EQ(towers()->getTowers().size(), 1u) << "a live tower is not revived twice";
}

TEST_F(TowersManagerTest, TheSpellsFindTheNearestRuinAndHealEveryLiveTower)
{
    cTowerBase* archer = build(0, 0);
    cTowerBase* flame = build(1, 1);
    cTowerBase* mage = build(3, 2);
    destroy(archer);
    destroy(flame);
    ASSERT_TRUE(towers()->hasRuins());
    // The midpoint is 50 from both ruins, so a radius of 10 reaches neither. Shifted by 10, flame
    // is 40 away and archer 60.
    const Engine::cVector2 between = (archer->getPosition() + flame->getPosition()) * 0.5f;
    EXPECT_FALSE(towers()->resurrectRuinNear(between, 10.0f, 0.5f, 3.0f)) << "none that close";
    EXPECT_TRUE(
        towers()->resurrectRuinNear(between + Engine::cVector2(10.0f, 0.0f), 200.0f, 0.5f, 3.0f));
    EXPECT_TRUE(towers()->isTowerAlive(flame, true)) << "the nearer ruin";
    EXPECT_FALSE(towers()->isTowerAlive(archer, true));
    EXPECT_FLOAT_EQ(flame->getHealth(), 50.0f);

    mage->setHealth(100.0f);
    // Healing reaches every standing tower, the revived flame included, but not the archer's ruin.
    towers()->startHealing(0.1f, 5.0f);
    EXPECT_TRUE(mage->isHealing());
    EXPECT_TRUE(flame->isHealing());
    EXPECT_FALSE(archer->isHealing()) << "ruins are not healed";
}

TEST_F(TowersManagerTest, OnlyTheFirstArcherOfTheFirstMissionIsFlagged)
{
    // The setting names m1 as the first mission, and it is read when a tower is built.
    appSettingsMap["first_mission_name"] = u"m1";
    const std::string key = formatStateKeyInt(43, 0);
    // Within m1, a non-archer built first is not flagged, the next archer is and sets the state
    // key to 1, and any later archer is not.
    EXPECT_FALSE(build(1, 0)->isFirstTower()) << "only archers";
    EXPECT_TRUE(build(0, 1)->isFirstTower());
    EXPECT_EQ(g_gameState->getInt(key.c_str(), 0), 1);
    EXPECT_FALSE(build(0, 2)->isFirstTower()) << "the first one only";

    // The key is reset so that only the mission change explains the missing flag.
    g_gameState->setInt(key.c_str(), 0);
    appSettingsMap["first_mission_name"] = u"m2";
    towers()->clear();
    EXPECT_FALSE(build(0, 0)->isFirstTower()) << "another mission";
}

// The archers rule of a won mission asks about every tower built in the
// battle: a flame tower sold or destroyed before the victory still keeps the
// mission from counting, and so does the ruin of one in a resumed battle. A
// battle won without building any tower does not count either.
TEST_F(TowersManagerTest, TheArchersRuleLooksAtEveryTowerBuiltInTheBattle)
{
    const std::string missionKey = std::string(archersAgainstPrefix) + "m1";
    struct sCase {
        const char* name;
        std::function<void()> play;
        int counted;
    };
    // In the first case the comma operator simply builds two archers.
    const std::vector<sCase> cases = {
        {"archers only", [&] { build(0, 0), build(0, 1); }, 1},
        {"no tower at all", [] {}, 0},
        {"an archer built and sold", [&] { ASSERT_TRUE(towers()->sellTower(build(0, 0))); }, 1},
        {"a flame tower sold",
         [&] {
             build(0, 0);
             ASSERT_TRUE(towers()->sellTower(build(1, 1)));
         },
         0},
        {"a flame tower destroyed and its ruin built over by an archer",
         [&] {
             destroy(build(1, 1));
             build(0, 1);
         },
         0},
        {"a flame tower's ruin resumed from the save",
         [&] {
             build(0, 0);
             destroy(build(1, 1));
             std::vector<sSavedTower> live;
             std::vector<sSavedTower> ruins;
             towers()->save(live, ruins);
             towers()->clear();
             towers()->load(live, ruins);
             ASSERT_EQ(towers()->getRuins().size(), 1u);
         },
         0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a restarted battle with the counters at 0, so each counts on its
        // own.
        battle.restartBattle();
        g_gameState->setGameMoney(1000);
        g_gameState->setInt(missionKey.c_str(), 0);
        g_gameState->setInt(archersMissionCountKey, 0);
        c.play();
        for (const auto& tower : towers()->getTowers())
            ASSERT_EQ(tower->getType(), 0) << "only archers stand at the victory";
        // Winning the battle is what applies the rule.
        battle.game->onGameOver(true);
        EXPECT_EQ(g_gameState->getInt(archersMissionCountKey, 0), c.counted);
        EXPECT_EQ(g_gameState->getInt(missionKey.c_str(), 0), c.counted);
    }
}

} // namespace
