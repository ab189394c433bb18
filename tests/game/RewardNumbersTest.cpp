// The money a battle pays on the field rises there as a number in the
// battle's first floating-text layer: an enemy's kill reward at the enemy,
// a map building's coins at the point clicked. The map's objects take no
// clicks while a tower's pop-up is open.
#include "support/game/BattleTestSupport.h"

#include "Conversions.h"
#include "effects/BattleTexts.h"
#include "effects/FloatingTexts.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/map/BattleMapHost.h"
#include "game/map/MapWithObjects.h"
#include "game/map/NeutralBuildings.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using battletest::cBattleWorld;

// A level whose only wave walks past one tower place.
std::string levelWithAPlace()
{
    // One path of four points along y = 300 and one tower place at (150, 200), which becomes place
    // id 0 for the build in the second test; the single wave holds one goblin.
    return "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
           "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
           "<b pos='300 300'/></p></pathes>"
           "<tower_places><t pos='150 200'/></tower_places></background><waves>" +
           battletest::waveText(battletest::groupText("goblin", 1)) + "</waves></level>";
}

// Starts a battle whose game settings add a field floating-text style, and keeps the battle's
// field layer so each test can read the numbers that rose there.
class RewardNumbersTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string game = cBattleWorld::gameText();
        // Inserting before the last "</game>" puts the element inside the root; the "+" prefix and
        // the offset 0 -24 make a payment of 7 at (400, 220) read "+7" at (400, 196).
        game.insert(game.rfind("</game>"),
                    "<floating speed='40' speed_alpha='1' string_before='+' offset_pos='0 -24'/>");
        battle.files.writeData("game/game.xml", game);
        battle.files.writeData("game/worlds/m1.xml", levelWithAPlace());
        // The data files must be written before start, because the battle reads them as it starts.
        battle.start();
        ASSERT_NE(battle.game->getBattleTexts(), nullptr);
        field = battle.game->getBattleTexts()->get(cBattleTexts::kField);
        ASSERT_NE(field, nullptr);
    }

    cBattleWorld battle;
    cFloatingTexts* field = nullptr;
};

} // namespace

TEST_F(RewardNumbersTest, AKillRewardRisesAtTheEnemy)
{
    // Unpaused so the wave can send its goblin.
    battle.game->setPaused(false);
    cEnemiesManager& enemies = *battle.game->getEnemiesManager();
    ASSERT_TRUE(battle.runUntil([&] { return !enemies.getEnemies().empty(); }));
    cEnemyBase& goblin = *enemies.getEnemies().front();
    const Engine::cVector2 at = goblin.getPosition();
    const int before = g_gameState->getGameMoney();
    ASSERT_TRUE(field->getTexts().empty());

    // A million points of plain damage kills the goblin in one call; the reward is read back as
    // the rise in money rather than assumed.
    goblin.damage(1e6f, cEnemyBase::kPlain, nullptr);
    const int reward = g_gameState->getGameMoney() - before;
    ASSERT_GT(reward, 0);
    ASSERT_EQ(field->getTexts().size(), 1u);
    EXPECT_EQ(field->getTexts()[0].text, u"+" + Engine::toWString(reward));
    // The text starts at the enemy's position taken before the kill, shifted by the style's
    // offset.
    EXPECT_EQ(field->getTexts()[0].position, at + Engine::cVector2(0, -24));
}

TEST_F(RewardNumbersTest, AMapBuildingsCoinsRiseWhereItWasClickedAndThePopupKeepsClicksOff)
{
    const int before = g_gameState->getGameMoney();
    getBattleMapHost().payCoins({400, 220}, 7);
    EXPECT_EQ(g_gameState->getGameMoney(), before + 7);
    ASSERT_EQ(field->getTexts().size(), 1u);
    EXPECT_EQ(field->getTexts()[0].text, u"+7");
    EXPECT_EQ(field->getTexts()[0].position, Engine::cVector2(400, 196));

    cTowersManager& towers = *battle.game->getTowersManager();
    EXPECT_FALSE(getBattleMapHost().isTowerPopupOpen());
    // Enough money that the archer's build cannot fail for its price.
    g_gameState->setGameMoney(1000);
    ASSERT_TRUE(towers.requestBuild(0, battle.game->getWorld()->getPlaceById(0)));
    // Showing the info for the newest tower is what opens the pop-up.
    towers.getTowerInfo()->show(towers.getTowers().back().get());
    EXPECT_TRUE(getBattleMapHost().isTowerPopupOpen());
    // A mill that pays 10 coins a click, on a map the battle's own host serves.
    const char* const objectsText = R"(<objects clicked_object_area="40 20"><things>
        <mill texture="maps/mill.png" rect="0 0 100 50" clicked="1"/></things></objects>)";
    const Engine::cXML objects(objectsText, std::strlen(objectsText));
    const char* const mapText = R"(<map><m File="mill.png" Rect="X=100,Y=100"/></map>)";
    const Engine::cXML mapFile(mapText, std::strlen(mapText));
    const char* const awardsText =
        "<ops><awards><a count_couins='10' probability='100'/></awards></ops>";
    const Engine::cXML awards(awardsText, std::strlen(awardsText));
    // The mill is placed at (100, 100) and clickable, and its award pays 10 coins at probability
    // 100, so each accepted click at (150, 125) pays exactly 10.
    cMapWithObjects map(&mapFile, &objects, std::make_unique<cNeutralBuildings>(&awards),
                        &getBattleMapHost());
    const int withPopup = g_gameState->getGameMoney();
    map.clickAt(Engine::cVector2(150, 125));
    // While the pop-up is open the click pays nothing and adds no text.
    EXPECT_EQ(g_gameState->getGameMoney(), withPopup);
    EXPECT_EQ(field->getTexts().size(), 1u);

    // Closing the info lets the same click through: +10 and a second text.
    towers.closeInfo();
    EXPECT_FALSE(getBattleMapHost().isTowerPopupOpen());
    map.clickAt(Engine::cVector2(150, 125));
    EXPECT_EQ(g_gameState->getGameMoney(), withPopup + 10);
    EXPECT_EQ(field->getTexts().size(), 2u);
}

TEST_F(RewardNumbersTest, AFieldRewardRisesAtTheBattlesSpeedWhetherPausedOrNot)
{
    // "speed" 40 a second and "speed_alpha" 1 a second, times the battle's
    // speed factor; the pause does not hold the field's texts.
    const float fast = g_gameState->getFastSpeedFactor();
    // Each case pairs pause and speed with the factor the expected motion is scaled by.
    struct sCase {
        bool paused;
        bool fastSpeed;
        float factor;
    };
    for (const sCase c : {sCase{true, false, 1.0f}, sCase{false, false, 1.0f},
                          sCase{true, true, fast}, sCase{false, true, fast}}) {
        battle.game->setPaused(c.paused);
        g_gameState->setFastSpeed(c.fastSpeed);
        getBattleMapHost().payCoins({400, 220}, 7);
        ASSERT_FALSE(field->getTexts().empty());
        // Six updates of 0.05 s make 0.3 s; at normal speed the text moves to 196 − 40 × 0.3 = 184
        // with alpha 1 − 0.3 = 0.7, even when paused.
        for (int frame = 0; frame < 6; ++frame)
            battle.game->update(0.05f);
        // The newest text is this case's (the older ones may have faded).
        ASSERT_FALSE(field->getTexts().empty()) << c.paused << c.fastSpeed;
        // Texts from earlier cases can still be alive, so only the newest belongs to this case.
        const auto& text = field->getTexts().back();
        // In the fast cases the 0.3 s is multiplied by the game's fast speed factor.
        const float seconds = 0.3f * c.factor;
        EXPECT_NEAR(text.position.y, 196.0f - 40.0f * seconds, 0.01f)
            << "paused " << c.paused << ", fast " << c.fastSpeed;
        EXPECT_NEAR(text.alpha, 1.0f - seconds, 1e-4f)
            << "paused " << c.paused << ", fast " << c.fastSpeed;
    }
}
