// One tower: prices and health by the tower's health, guarded nodes without
// health or repair price, hits with their delay and immortality, experience
// up to the threshold, upgrade state, healing, resurrection, the guns' target
// sharing, and the tower's record of the battle save.
#include "support/common/RendererTestSupport.h"
#include "support/game/TowersTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/AppSettings.h"
#include "game/level/TowerPlace.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowerGun.h"
#include "game/towers/TowersHierarchy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// A gun that records what the tower hands it and takes the targets offered.
class cFakeGun : public iTowerGun
{
  public:
    // Every gun the factory builds, in construction order. Tests reach the guns through it, and
    // TearDown empties it.
    static std::vector<cFakeGun*> made;
    // Enemies any gun may pick from, in order. findTarget returns the first one not already in the
    // list the tower passes, or nullptr when all are taken.
    static std::vector<cEnemyBase*> offered;

    cFakeGun() { made.push_back(this); }
    cEnemyBase* findTarget(const std::vector<cEnemyBase*>& chosen) override
    {
        // Kept so a test can see which targets the earlier guns took before this gun was asked.
        seen = chosen;
        for (cEnemyBase* enemy : offered)
            if (std::find(chosen.begin(), chosen.end(), enemy) == chosen.end())
                return enemy;
        return nullptr;
    }
    void setTarget(cEnemyBase* chosenTarget) override { target = chosenTarget; }
    // Counts only active updates, so a test can tell whether the tower let the gun reload and
    // fire.
    void update(float, bool active) override { updates += active ? 1 : 0; }
    void draw(int) override {}
    void setPosition(const Engine::cVector2& p) override { position = p; }
    // The (0, -10) offset makes the shot origin differ from the place position. A gun placed at
    // (40, 50) reports (40, 40).
    Engine::cVector2 getPosition() const override { return position + Engine::cVector2(0, -10); }
    void setReloadPeriod(float seconds) override { period = seconds; }
    float getReloadPeriod() const override { return period; }
    float getReloadLeft() const override { return reloadLeft; }
    void setSubLevel(int s) override { subLevel = s; }
    float getAngle() const override { return angle; }
    void setAngles(float a) override { angle = a; }

    std::vector<cEnemyBase*> seen;
    cEnemyBase* target = nullptr;
    int updates = 0;
    Engine::cVector2 position;
    // The -1 here and in subLevel mean "never set", so a test can see whether the tower passed a
    // period or a sub-level at all.
    float period = -1.0f;
    float reloadLeft = 0.0f;
    int subLevel = -1;
    float angle = 0.0f;
};
std::vector<cFakeGun*> cFakeGun::made;
std::vector<cEnemyBase*> cFakeGun::offered;

// Given to setTowerGunFactory. It ignores the gun's description and its tower, and returns a new
// cFakeGun, which adds itself to made.
std::unique_ptr<iTowerGun> makeFakeGun(const Engine::cXML&, cTowerBase&)
{
    return std::make_unique<cFakeGun>();
}

// Five roots "r0".."r4": prices 100 50 50, health 100 200 0, attack speed
// 2 0 4, experience 10 20 30; sell 0.75, repair 1; branch "c" 30 30 30.
std::string fixtureText()
{
    // Sell coefficient 0.75 and repair coefficient 1 keep the prices easy to check. At sub-level 0
    // a full repair costs 100 and a sale at full health brings 0.75 × 100.
    std::string text = "<h><towers sell_coefficient='0.75' repair_coefficient='1'>";
    // Each root "r<t>" has one child "c<t>". The tests use only root 0 and its child.
    for (int t = 0; t < 5; ++t)
        text += "<t tower_name='r" + std::to_string(t) +
                "' price='100 50 50' health='100 200 0' attack_speed='2 0 4'"
                " attack_radius='100 100 100' experience='10 20 30'>"
                "<c tower_name='c" +
                std::to_string(t) + "' price='30 30 30' health='50 50 50' experience='5 5 5'/></t>";
    return text + "</towers></h>";
}

class TowerBaseTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        appSettingsMap.clear();
        // Only hits at least half a second apart count.
        // HitsWithinTheDelayOrOnAnImmortalTowerDoNothing relies on this value.
        appSettingsMap["tower_hit_delay"] = u"0.5";
        hierarchy = std::make_unique<cTowersHierarchy>(towerstest::parse(fixtureText()).get());
        ASSERT_TRUE(hierarchy->isValid());
        root = hierarchy->getRootNode(0);
    }
    void TearDown() override
    {
        // The gun factory and the fake gun lists are global, so each test leaves them empty for
        // the next one.
        setTowerGunFactory(nullptr);
        cFakeGun::made.clear();
        cFakeGun::offered.clear();
        appSettingsMap.clear();
    }
    // Builds a tower with no description, and so with no guns or sprites, on the given node and
    // optionally on a place.
    std::unique_ptr<cTowerBase> make(cNode* node, cTowerPlace* place = nullptr)
    {
        return std::make_unique<cTowerBase>(nullptr, nullptr, 0, node, place);
    }

    std::unique_ptr<cTowersHierarchy> hierarchy;
    cNode* root = nullptr;
};

TEST_F(TowerBaseTest, PricesFollowTheHealthLeft)
{
    struct sCase {
        float health;
        int percent;
        int repair;
        int sell;
    };
    // Sub-level 0: maximum 100, repair price 100, sell price 75.
    const sCase cases[] = {
        {100.0f, 100, 0, 75}, {40.0f, 40, 60, 30}, {33.3f, 34, 67, 25},
        {50.0f, 50, 50, 38},  {0.0f, 0, 100, 0},   {-20.0f, 0, 100, 0},
    };
    auto tower = make(root);
    for (const sCase& c : cases) {
        tower->setHealth(c.health);
        EXPECT_EQ(tower->getHealthPercent(), c.percent) << c.health;
        EXPECT_EQ(tower->getRepairCost(), c.repair) << c.health;
        EXPECT_EQ(tower->getSellPrice(), c.sell) << c.health;
    }
}

TEST_F(TowerBaseTest, AnUpgradeCostsTheNextPriceOrTheBranchPricePlusTheRepair)
{
    auto tower = make(root);
    const cNode* branch = root->getChild(0);
    // At sub-level 0 and full health, the cost is only the next sub-level's price, 50.
    EXPECT_EQ(tower->getUpgradeCost(root), 50);
    tower->setHealth(60.0f);
    // At 60 health the missing 40 costs 40 with repair coefficient 1, and this is added to the
    // price.
    EXPECT_EQ(tower->getUpgradeCost(root), 50 + 40);
    tower->setSubLevel(2);
    // At sub-level 2 the maximum health is 0, so the repair price is 0 and only the branch price
    // is left.
    EXPECT_EQ(tower->getUpgradeCost(branch), 30) << "the branch's first price";
    // With no node to upgrade to, the cost is nothing.
    EXPECT_EQ(tower->getUpgradeCost(nullptr), 0);
}

TEST_F(TowerBaseTest, ANodeWithoutHealthOrRepairPriceDividesByNothing)
{
    auto tower = make(root);
    tower->setSubLevel(2); // maximum health 0
    EXPECT_EQ(tower->getMaxHealth(), 0.0f);
    EXPECT_EQ(tower->getHealthPercent(), 0);
    EXPECT_EQ(tower->getRepairCost(), 0);
    // 200 is the sum of the three prices bought up to sub-level 2, 100 + 50 + 50.
    EXPECT_EQ(tower->getSellPrice(), 150) << "sell 0.75 x 200";
    // With a maximum of 0 there is nothing to restore, whatever is paid.
    tower->repair(10);
    EXPECT_EQ(tower->getHealth(), 0.0f);

    // Root "r" of a file without prices: repair price 0, a repair is free.
    std::string text = "<h><towers>";
    for (int t = 0; t < 5; ++t)
        text += "<t tower_name='free' health='80 80 80'/>";
    cTowersHierarchy freeHierarchy(towerstest::parse(text + "</towers></h>").get());
    auto free = make(freeHierarchy.getRootNode(0));
    free->setHealth(20.0f);
    EXPECT_EQ(free->getRepairCost(), 0);
    // With a repair price of 0, paying nothing restores full health instead of dividing by the
    // zero price. isfinite checks that no infinity or NaN came out.
    free->repair(0);
    EXPECT_EQ(free->getHealth(), 80.0f);
    EXPECT_TRUE(std::isfinite(free->getHealth()));
}

TEST_F(TowerBaseTest, ARepairRestoresHealthInProportionToTheMoneyPaid)
{
    auto tower = make(root);
    tower->setHealth(40.0f); // cost 60
    // Paying 30 of the 60 owed restores half of the 60 missing health: 40 + 30 = 70.
    tower->repair(30);
    EXPECT_FLOAT_EQ(tower->getHealth(), 70.0f);
    tower->repair(1000); // at most the repair price counts
    EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f);
}

TEST_F(TowerBaseTest, HitsWithinTheDelayOrOnAnImmortalTowerDoNothing)
{
    auto tower = make(root);
    EXPECT_TRUE(tower->canBeHit());
    tower->hit(30.0f);
    EXPECT_FLOAT_EQ(tower->getHealth(), 70.0f);
    EXPECT_FALSE(tower->canBeHit()) << "just hit";
    tower->hit(30.0f);
    EXPECT_FLOAT_EQ(tower->getHealth(), 70.0f) << "within tower_hit_delay";
    tower->update(0.3f, false);
    tower->hit(30.0f);
    EXPECT_FLOAT_EQ(tower->getHealth(), 70.0f) << "a paused battle does not advance the delay";
    // 0.6 s of active time passes the 0.5 s delay.
    tower->update(0.6f, true);
    EXPECT_TRUE(tower->canBeHit());

    // Restores full health and gives five seconds of immortality.
    tower->resurrect(1.0f, 5.0f);
    EXPECT_TRUE(tower->isImmortal());
    const float before = tower->getTimeSinceHit();
    tower->hit(30.0f);
    EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f);
    EXPECT_EQ(tower->getTimeSinceHit(), before) << "the hit timer is not reset";

    // 5.1 s passes the five seconds of immortality.
    tower->update(5.1f, true);
    EXPECT_FALSE(tower->isImmortal());
    tower->hit(150.0f);
    // update returns true once the tower is destroyed. The hit of 150 is more than the 100 health
    // left.
    EXPECT_TRUE(tower->update(0.0f, true)) << "destroyed";
    EXPECT_FALSE(tower->canBeHit());
}

TEST_F(TowerBaseTest, ExperienceStopsAtTheThresholdOfTheSubLevel)
{
    auto tower = make(root);
    tower->addExperience(4.0f);
    EXPECT_FLOAT_EQ(tower->getExperience(), 4.0f);
    // Experience stops at 10, the sub-level 0 threshold in experience='10 20 30'.
    tower->addExperience(100.0f);
    EXPECT_FLOAT_EQ(tower->getExperience(), 10.0f);
    // A negative amount is ignored rather than subtracted.
    tower->addExperience(-5.0f);
    EXPECT_FLOAT_EQ(tower->getExperience(), 10.0f);
    EXPECT_FALSE(tower->isReadyForUpgrade()) << "no sub-level bought beyond 0";

    // The open sub-level is stored on the node, which SetUp rebuilds for each test. Opening
    // sub-level 1 makes the tower, already at full experience, ready.
    root->setOpenSubLevel(1);
    EXPECT_TRUE(tower->hasOpenUpgrade());
    EXPECT_TRUE(tower->isReadyForUpgrade());
    EXPECT_FALSE(tower->isAtLastUpgrade());

    tower->setHealth(0.0f);
    tower->addExperience(1.0f);
    EXPECT_FLOAT_EQ(tower->getExperience(), 10.0f) << "a ruin gains nothing";
}

TEST_F(TowerBaseTest, UpgradeStateFollowsTheSubLevelsBought)
{
    struct sCase {
        int subLevel;
        int open;
        int branchOpen;
        bool hasOpen;
        bool atLast;
    };
    // Columns: the sub-level bought, the root's open sub-level, the branch's open sub-level (-1
    // for none), then whether an upgrade is open and whether the tower is at its last. A tower at
    // the root's last open sub-level stays at its last upgrade until the branch is opened.
    const sCase cases[] = {
        {0, 0, -1, false, true}, {0, 2, -1, true, false}, {1, 1, -1, false, true},
        {2, 2, -1, false, true}, {2, 2, 0, true, false},
    };
    for (const sCase& c : cases) {
        root->setOpenSubLevel(c.open);
        root->getChild(0)->setOpenSubLevel(c.branchOpen);
        auto tower = make(root);
        tower->setSubLevel(c.subLevel);
        EXPECT_EQ(tower->hasOpenUpgrade(), c.hasOpen) << &c - cases;
        EXPECT_EQ(tower->isAtLastUpgrade(), c.atLast) << &c - cases;
    }
    auto leaf = make(root->getChild(0));
    leaf->setSubLevel(9);
    EXPECT_EQ(leaf->getSubLevel(), 2) << "held to the last sub-level";
    EXPECT_TRUE(leaf->isAtLastUpgrade());
}

TEST_F(TowerBaseTest, HealingAndResurrectionStayWithinTheMaximumHealth)
{
    auto tower = make(root);
    tower->setHealth(10.0f);
    tower->startHealing(0.5f, 2.0f); // 50 a second for 2 seconds
    tower->update(1.0f, true);
    EXPECT_FLOAT_EQ(tower->getHealth(), 60.0f);
    // A paused update adds no health, but its half second still counts toward the two seconds of
    // healing.
    tower->update(0.5f, false);
    EXPECT_FLOAT_EQ(tower->getHealth(), 60.0f) << "no healing while paused";
    tower->update(0.5f, true);
    EXPECT_FLOAT_EQ(tower->getHealth(), 85.0f);
    // After 1 + 0.5 + 0.5 s the healing is over, so five more seconds add nothing. If paused time
    // did not count, 25 more would have taken the tower to 100.
    tower->update(5.0f, true);
    EXPECT_FLOAT_EQ(tower->getHealth(), 85.0f) << "the healing has run out";
    EXPECT_FALSE(tower->isHealing());
    // This heals the full maximum each second for 10 s. One second takes 85 to the cap of 100, not
    // to 185.
    tower->startHealing(1.0f, 10.0f);
    tower->update(1.0f, true);
    EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f);

    tower->setHealth(-10.0f);
    // The first argument scales the maximum health: 3.0 still restores only 100, while 0.25 gives
    // 25.
    tower->resurrect(3.0f, 1.0f);
    EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f);
    tower->setHealth(-10.0f);
    tower->resurrect(0.25f, 1.0f);
    EXPECT_FLOAT_EQ(tower->getHealth(), 25.0f);
}

TEST_F(TowerBaseTest, GunsFollowTheTowerAndLaterGunsSkipTargetsTakenBefore)
{
    // The factory is set before the tower is built, because the tower makes one gun per child of
    // <guns> while it is being constructed.
    setTowerGunFactory(makeFakeGun);
    const std::string description = "<d><guns><g1/><g2/><g3/></guns></d>";
    auto element = towerstest::parse(description);
    cTowerPlace place(3, nullptr);
    place.loadBonus(*towerstest::parse("<t pos='40 50'/>"));
    auto tower = std::make_unique<cTowerBase>(element.get(), nullptr, 0, root, &place);
    ASSERT_EQ(cFakeGun::made.size(), 3u);
    EXPECT_EQ(place.getTower(), tower.get());
    for (cFakeGun* gun : cFakeGun::made) {
        EXPECT_EQ(gun->position, Engine::cVector2(40, 50));
        EXPECT_FLOAT_EQ(gun->period, 0.5f) << "attack speed 2";
        EXPECT_EQ(gun->subLevel, 0);
    }
    // The position the gun reports, (40, 50), plus the fake gun's (0, -10).
    EXPECT_EQ(tower->getShotOrigin(), Engine::cVector2(40, 40));

    // Two distinct enemy pointers. The fake guns only compare and store them.
    auto* a = reinterpret_cast<cEnemyBase*>(0x10);
    auto* b = reinterpret_cast<cEnemyBase*>(0x20);
    cFakeGun::offered = {a, b};
    // One update asks the guns in order, each with the targets taken so far. Gun 0 takes a, gun 1
    // skips a and takes b, and gun 2 finds none left.
    tower->update(0.1f, true);
    EXPECT_EQ(cFakeGun::made[0]->target, a);
    EXPECT_EQ(cFakeGun::made[1]->target, b);
    EXPECT_EQ(cFakeGun::made[2]->target, nullptr);
    EXPECT_EQ(cFakeGun::made[2]->seen, (std::vector<cEnemyBase*>{a, b}));
    EXPECT_EQ(cFakeGun::made[2]->updates, 1);

    // Attack speed 0: the guns keep their period rather than divide by it,
    // and the tower holds them as a paused battle does.
    tower->setSubLevel(1);
    EXPECT_FLOAT_EQ(cFakeGun::made[0]->period, 0.5f);
    EXPECT_EQ(cFakeGun::made[0]->subLevel, 1);
    tower->update(0.1f, true);
    EXPECT_EQ(cFakeGun::made[2]->updates, 1) << "no active update: no reload, no shot";
    tower->setSubLevel(2);
    // 1 / 4 = 0.25. With a non-zero speed, active updates resume.
    EXPECT_FLOAT_EQ(cFakeGun::made[0]->period, 0.25f) << "attack speed 4";
    tower->update(0.1f, true);
    EXPECT_EQ(cFakeGun::made[2]->updates, 2);

    tower.reset();
    EXPECT_EQ(place.getTower(), nullptr) << "a tower leaves its place when it goes";
}

TEST_F(TowerBaseTest, EachSubLevelShowsItsOwnMarkAndHeadOrTheOneBelow)
{
    rendererTest::cRendererFixture renderer{100};
    // The sprites' widths tell them apart: sub-level 1 brings its own mark,
    // sub-level 2 its own head.
    auto element = towerstest::parse(
        "<d><platform rect='0 0 10 10'/><platform2 rect='0 0 12 12'/>"
        "<platform2_1 rect='0 0 20 20'/><head rect='0 0 14 14'/><head_2 rect='0 0 30 30'/></d>");
    auto tower = std::make_unique<cTowerBase>(element.get(), nullptr, 0, root, nullptr);
    // Draws the platform, then the tower, and returns the width of each drawn quad in order:
    // platform, mark, head.
    auto drawnWidths = [&] {
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        tower->drawPlatform();
        tower->draw();
        std::vector<float> widths;
        for (const auto& quad : capture.quads())
            widths.push_back(quad.x1 - quad.x0);
        return widths;
    };
    // Sub-level 0 uses platform2 (12) and head (14). Sub-level 1 brings platform2_1 (20) and keeps
    // the head. Sub-level 2 has no platform2_2, so it keeps 20, and shows head_2 (30). The
    // platform (10) is always drawn.
    const std::vector<float> expected[] = {{10, 12, 14}, {10, 20, 14}, {10, 20, 30}};
    for (int subLevel = 0; subLevel < 3; ++subLevel) {
        tower->setSubLevel(subLevel);
        EXPECT_EQ(drawnWidths(), expected[subLevel]) << "sub-level " << subLevel;
    }
}

TEST_F(TowerBaseTest, TheReloadBarShowsTheFirstGunsReloadProgress)
{
    EXPECT_FLOAT_EQ(make(root)->getReloadFraction(), 0.0f) << "no gun, no progress";
    setTowerGunFactory(makeFakeGun);
    auto element = towerstest::parse("<d show_reload='1'><guns><g1/><g2/></guns></d>");
    auto tower = std::make_unique<cTowerBase>(element.get(), nullptr, 0, root, nullptr);
    EXPECT_TRUE(tower->showsReload());
    ASSERT_EQ(cFakeGun::made.size(), 2u);
    struct sCase {
        float period;
        float left;
        float fraction;
    };
    // The fraction is 1 − left / period, held to 0..1: 0.125 of 0.5 gives 0.75, 0.8 gives 0 and
    // −0.1 gives 1. A zero period or a NaN left counts as fully loaded.
    const sCase cases[] = {
        {0.5f, 0.0f, 1.0f},  {0.5f, 0.125f, 0.75f}, {0.5f, 0.5f, 0.0f},          {0.5f, 0.8f, 0.0f},
        {0.5f, -0.1f, 1.0f}, {0.0f, 0.3f, 1.0f},    {0.5f, std::nanf(""), 1.0f},
    };
    for (const sCase& c : cases) {
        cFakeGun::made[0]->period = c.period;
        cFakeGun::made[0]->reloadLeft = c.left;
        // Only the first gun counts.
        cFakeGun::made[1]->reloadLeft = 0.25f;
        EXPECT_FLOAT_EQ(tower->getReloadFraction(), c.fraction) << c.period << " " << c.left;
    }
}

// Kept at namespace level so the listener's lambdas can record into them without captures.
std::vector<std::pair<const cTowerBase*, float>> damaged;
std::vector<const cTowerBase*> forgotten;

TEST_F(TowerBaseTest, TheRepairSpellHearsOfDamageAndForgetsRepairedOrLostTowers)
{
    damaged.clear();
    forgotten.clear();
    // The first callback hears of a damaged tower and its health fraction. The second hears of a
    // tower to forget.
    setTowerHealthListener({[](const cTowerBase* t, float f) { damaged.emplace_back(t, f); },
                            [](const cTowerBase* t) { forgotten.push_back(t); }});
    auto tower = make(root);
    const cTowerBase* address = tower.get();
    // Discards anything reported while the tower was built, so only the calls that follow are
    // counted.
    forgotten.clear();
    tower->hit(25.0f);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].first, address);
    // Taking 25 of 100 leaves 0.75.
    EXPECT_FLOAT_EQ(damaged[0].second, 0.75f);
    // Paying 5 of the 25 owed still counts as a repair, and the tower is forgotten.
    tower->repair(5);
    EXPECT_EQ(forgotten, (std::vector<const cTowerBase*>{address}));
    // One active second passes the hit delay, so the next hit lands.
    tower->update(1.0f, true);
    tower->hit(500.0f);
    EXPECT_EQ(damaged.size(), 1u) << "a destroyed tower is not a repair target";
    EXPECT_EQ(forgotten.size(), 2u);
    tower.reset();
    EXPECT_EQ(forgotten.size(), 3u) << "a deleted tower leaves no pointer behind";
    // Resets the global listener so later tests hear nothing.
    setTowerHealthListener({});
}

TEST_F(TowerBaseTest, TheSavedRecordRestoresTheTowerEqual)
{
    auto tower = make(root);
    tower->setSubLevel(1);
    tower->setPosition(Engine::cVector2(12.5f, 30.0f));
    // At sub-level 1 the maximum is 200, so 150 is kept as it is.
    tower->setHealth(150.0f);
    // 7 is below the sub-level 1 threshold of 20, so all of it is kept.
    tower->addExperience(7.0f);
    tower->startHealing(0.1f, 10.0f);
    tower->resurrect(1.0f, 4.0f);
    tower->setFreeUpgrade(true);
    sSavedTower saved;
    tower->writeSaved(saved);
    EXPECT_EQ(saved.subLevel, 1u);
    EXPECT_TRUE(saved.hasHealing);
    // third holds the per-second fraction given first to startHealing.
    EXPECT_FLOAT_EQ(saved.healing.third, 0.1f);
    EXPECT_TRUE(saved.hasImmortality);
    EXPECT_FALSE(saved.hasCommander);

    auto restored = make(root);
    // true reads the free-upgrade byte. false, as for an older save, does not.
    restored->readSaved(saved, true);
    sSavedTower again;
    restored->writeSaved(again);
    // Writing the record again gives an equal record, so every saved field is read back.
    EXPECT_EQ(again, saved);
    EXPECT_EQ(restored->getPosition(), Engine::cVector2(12.5f, 30.0f));

    auto old = make(root);
    old->readSaved(saved, false);
    EXPECT_FALSE(old->hasFreeUpgrade()) << "an older save has no free-upgrade byte";

    sSavedTower edited = saved;
    // Out-of-range values are held in range: health to the maximum and experience to 0.
    edited.health = 1e9f;
    edited.experience = -3.0f;
    old->readSaved(edited, true);
    EXPECT_EQ(old->getHealth(), old->getMaxHealth());
    EXPECT_EQ(old->getExperience(), 0.0f);
}

} // namespace
