// The towers' status bars in a running battle: a tower that is hurt shows
// its health bar tinted by the damage, a whole one shows none; every tower
// shows its perk's rank mark at the frame of its sub-level, and a tower that
// shows its reload has the reload bar under it.
#include "support/common/RendererTestSupport.h"
#include "support/game/BattleTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "common/GameObjects.h"
#include "common/gfxAnimation2.h"
#include "game/Perks.h"
#include "game/level/World.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Only a tower health bar.
const char* const kTowerBars = "<healthbar><tower health_delta='0 -40'><bar_back rect='0 0 32 5'/>"
                               "<bar_fore rect='0 0 30 5'/></tower></healthbar>";

std::string levelWithAPlace()
{
    return "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
           "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
           "<b pos='300 300'/></p></pathes><tower_places><t pos='150 200'/></tower_places>"
           "</background><waves>" +
           battletest::waveText(battletest::groupText("goblin", 1)) + "</waves></level>";
}

} // namespace

TEST(TowerBars, AHurtTowerShowsItsBarTintedByTheDamage)
{
    rendererTest::cRendererFixture renderer{400};
    battletest::cBattleWorld battle;
    battle.files.writeData("game/healthbar.xml", kTowerBars);
    battle.files.writeData("game/worlds/m1.xml", levelWithAPlace());
    battle.start();
    cTowersManager* towers = battle.game->getTowersManager();
    ASSERT_NE(towers, nullptr);
    g_gameState->setGameMoney(1000);
    ASSERT_TRUE(towers->requestBuild(0, battle.game->getWorld()->getPlaceById(0)));
    cTowerBase* tower = towers->getTowers().back().get();

    auto barColours = [&] {
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        towers->drawTowers();
        std::vector<uint32_t> colours;
        // The bar lies 40 above the tower; its back is untinted.
        const float barTop = std::ceil(tower->getPosition().y - 40.0f);
        for (const auto& quad : capture.quads())
            if (quad.y0 == barTop && quad.color != 0xFFFFFFFFu)
                colours.push_back(quad.color);
        return colours;
    };
    EXPECT_TRUE(barColours().empty()) << "a whole tower";
    tower->hit(tower->getMaxHealth() * 0.5f);
    ASSERT_EQ(tower->getHealthPercent(), 50);
    ASSERT_GT(tower->getRepairCost(), 0);
    EXPECT_EQ(barColours(), (std::vector<uint32_t>{0xFFFF7D32u}));
    battle.stop();
}

TEST(TowerBars, TheRankMarkFollowsTheSubLevelAndTheReloadBarItsGun)
{
    rendererTest::cRendererFixture renderer{400};
    battletest::cBattleWorld battle;
    battle.files.writeData("game/healthbar.xml",
                           "<healthbar><tower icon_rank_delta='-20 -40'/><fire_speed delta='0 8'>"
                           "<bar_back rect='0 0 32 5'/><bar_fore rect='0 0 32 5'/></fire_speed>"
                           "</healthbar>");
    battle.files.writeData("game/worlds/m1.xml", levelWithAPlace());
    // Archers show their reload; flames do not.
    std::string towersFile = towerstest::towersFileText();
    const std::string archer = "<archer ";
    towersFile.replace(towersFile.find(archer), archer.size(), "<archer show_reload='1' ");
    battle.files.writeData("game/towers.xml", towersFile);
    battle.start();
    auto perksFile = towerstest::parse("<p><a name='perk_archer' chanse='1' value='1' price='1'>"
                                       "<icon_rank rect='0 0 14 14' frames='3'/></a></p>");
    ASSERT_EQ(g_perks, nullptr);
    g_perks = new cPerks(perksFile.get(), "common/perks.xml");
    gfxAnimation2* rank = g_perks->getRankIcon("perk_archer", 0);
    ASSERT_NE(rank, nullptr);

    cTowersManager* towers = battle.game->getTowersManager();
    g_gameState->setGameMoney(1000);
    ASSERT_TRUE(towers->requestBuild(0, battle.game->getWorld()->getPlaceById(0)));
    cTowerBase* tower = towers->getTowers().back().get();
    auto drawn = [&] {
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        towers->drawTowers();
        return capture.quads();
    };
    auto quads = drawn();
    // The rank mark, then the reload bar's back and fore (no gun: no progress).
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].x1 - quads[0].x0, 14.0f);
    EXPECT_FLOAT_EQ(quads[1].y0, std::ceil(tower->getPosition().y + 8.0f));
    EXPECT_EQ(rank->getFrame(), 0);
    tower->setSubLevel(1);
    drawn();
    EXPECT_EQ(rank->getFrame(), 1);

    // A flame tower has no reload bar and no perk of its own here: nothing.
    towers->sellTower(tower);
    ASSERT_TRUE(towers->requestBuild(1, battle.game->getWorld()->getPlaceById(0)));
    EXPECT_TRUE(drawn().empty());
    delete g_perks;
    g_perks = nullptr;
    battle.stop();
}

TEST(TowerBars, TheRankMarkComesFromTheCatalogueOfTheMoment)
{
    rendererTest::cRendererFixture renderer{400};
    battletest::cBattleWorld battle;
    battle.files.writeData("game/healthbar.xml",
                           "<healthbar><tower icon_rank_delta='-20 -40'/></healthbar>");
    battle.files.writeData("game/worlds/m1.xml", levelWithAPlace());
    battle.start();
    cTowersManager* towers = battle.game->getTowersManager();
    g_gameState->setGameMoney(1000);
    ASSERT_TRUE(towers->requestBuild(0, battle.game->getWorld()->getPlaceById(0)));
    auto markWidths = [&] {
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        towers->drawTowers();
        std::vector<float> widths;
        for (const auto& quad : capture.quads())
            widths.push_back(quad.x1 - quad.x0);
        return widths;
    };
    // Each catalogue made while the last one still stands, and then in the
    // place of a deleted one, with a mark of its own size; none, no mark.
    std::vector<std::unique_ptr<Engine::cXML>> files;
    const auto catalogue = [&files](int size) {
        const std::string text = "<p><a name='perk_archer' chanse='1' value='1' price='1'>"
                                 "<icon_rank rect='0 0 " +
                                 std::to_string(size) + " " + std::to_string(size) +
                                 "' frames='3'/></a></p>";
        files.push_back(towerstest::parse(text));
        return new cPerks(files.back().get(), "common/perks.xml");
    };
    ASSERT_EQ(g_perks, nullptr);
    EXPECT_TRUE(markWidths().empty());
    for (const int size : {14, 20, 9}) {
        cPerks* last = g_perks;
        g_perks = catalogue(size);
        delete last;
        EXPECT_EQ(markWidths(), (std::vector<float>{float(size)})) << size;
        EXPECT_EQ(markWidths(), (std::vector<float>{float(size)})) << size << ", drawn again";
    }
    for (const int size : {11, 17}) {
        delete g_perks;
        g_perks = nullptr;
        EXPECT_TRUE(markWidths().empty());
        g_perks = catalogue(size);
        EXPECT_EQ(markWidths(), (std::vector<float>{float(size)})) << size << " anew";
    }
    delete g_perks;
    g_perks = nullptr;
    battle.stop();
}
