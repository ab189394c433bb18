// A battle in a world: every tower place stands on the ground the world type's
// "cell" names under game/game.xml's "cells", and the towers manager takes
// the ruin its "dead_tower_type" names under game/towers.xml's "dead_tower".
// A name that finds nothing is logged once per battle start, naming the file
// and the name, however many places the level has.
#include "support/game/BattleTestSupport.h"

#include "common/gfxSprite.h"
#include "game/level/TowerPlace.h"
#include "game/level/World.h"
#include "game/magic/MagicDescriptionStorage.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersManager.h"
#include "missionselector/WorldTypes.h"

#include <gtest/gtest.h>

namespace
{

float rectLeft(const gfxSprite* sprite)
{
    sSpriteRect rect;
    sprite->getRect(rect);
    return rect.x;
}

class WorldGroundAndRuin : public ::testing::Test
{
  protected:
    // The battle's missions are of the world "forest", which names its
    // ground and its ruin as given.
    void start(const std::string& cell, const std::string& ruin)
    {
        clearWorldTypes();
        battle.files.writeData("missionselector/world_types.xml",
                               "<w><world name='forest' index='0' cell='" + cell +
                                   "' dead_tower_type='" + ruin + "' flag='forest_flag'/></w>");
        std::string game = battletest::cBattleWorld::gameText();
        game.insert(game.find('>') + 1, "<cells><moss_cell texture='t.png' rect='16 0 8 8'/>"
                                        "<frost_cell texture='t.png' rect='32 0 8 8'/></cells>");
        battle.files.writeData("game/game.xml", game);
        std::string towers = towerstest::towersFileText();
        const std::string dead = "<dead_tower>";
        towers.insert(towers.find(dead) + dead.size(),
                      "<moss_ruin texture='t.png' rect='24 0 8 8'/>"
                      "<frost_ruin texture='t.png' rect='40 0 8 8'/>");
        battle.files.writeData("game/towers.xml", towers);
        battle.files.writeData(
            "game/worlds/m1.xml",
            "<level money_start='300' lives='20'><background screen_offset='0 0'><castle/>"
            "<pathes><p id='0'><b pos='0 300'/><b pos='100 300'/><b pos='200 300'/>"
            "<b pos='300 300'/></p></pathes><tower_places><t pos='150 200'/>"
            "<t pos='250 200' bonus='2'/><t pos='350 200'/></tower_places></background>"
            "<waves>" +
                battletest::waveText(battletest::groupText("goblin", 2)) + "</waves></level>");
        battle.start();
        ASSERT_NE(battle.game->getTowersManager(), nullptr);
    }
    // A battle in a known world reads the spells' catalogue, which stays for
    // the next test unless forgotten.
    void TearDown() override
    {
        clearWorldTypes();
        forgetMagicDescriptions();
    }

    cWorld& world() { return *battle.game->getWorld(); }
    cTowersManager& towers() { return *battle.game->getTowersManager(); }

    battletest::cBattleWorld battle;
};

TEST_F(WorldGroundAndRuin, PlacesAndRuinsWearTheirWorldsLooks)
{
    start("moss_cell", "moss_ruin");
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(world().getPlaceById(i), nullptr);
        ASSERT_NE(world().getPlaceById(i)->getSprite(), nullptr) << "place " << i;
        EXPECT_EQ(rectLeft(world().getPlaceById(i)->getSprite()), 16) << "place " << i;
    }
    ASSERT_NE(towers().getRuinSprite(), nullptr);
    EXPECT_EQ(rectLeft(towers().getRuinSprite()), 24);
    EXPECT_EQ(battle.debugLinesWith("has no place sprite"), 0) << battle.trace.text();
    EXPECT_EQ(battle.debugLinesWith("has no ruin sprite"), 0) << battle.trace.text();

    // A destroyed archer is a ruin on its place, over the place's ground.
    g_gameState->setGameMoney(1000);
    ASSERT_TRUE(towers().requestBuild(0, world().getPlaceById(1)));
    towers().getTowers().back()->hit(1e6f);
    battle.game->update(1.0f / 60.0f);
    ASSERT_EQ(towers().getRuins().size(), 1u);
    EXPECT_EQ(world().getPlaceById(1)->getTower(), towers().getRuins().front().get());
}

TEST_F(WorldGroundAndRuin, AnotherWorldNamesItsOwn)
{
    start("frost_cell", "frost_ruin");
    ASSERT_NE(world().getPlaceById(2)->getSprite(), nullptr);
    EXPECT_EQ(rectLeft(world().getPlaceById(2)->getSprite()), 32);
    ASSERT_NE(towers().getRuinSprite(), nullptr);
    EXPECT_EQ(rectLeft(towers().getRuinSprite()), 40);
}

TEST_F(WorldGroundAndRuin, NamesThatFindNothingAreLoggedOnceWithTheFile)
{
    // The names the worlds gave before: picture paths, which no element can
    // be named.
    start("world/forest_cell.png", "world/forest_ruin.png");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(world().getPlaceById(i)->getSprite(), nullptr) << "place " << i;
    EXPECT_EQ(towers().getRuinSprite(), nullptr);
    EXPECT_EQ(battle.debugLinesWith("(WW) game/game.xml: \"cells\" has no place sprite "
                                    "\"world/forest_cell.png\""),
              1)
        << battle.trace.text();
    EXPECT_EQ(battle.debugLinesWith("(WW) game/towers.xml: \"dead_tower\" has no ruin sprite "
                                    "\"world/forest_ruin.png\""),
              1)
        << battle.trace.text();
}

} // namespace
