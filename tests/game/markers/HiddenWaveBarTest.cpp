// The wave bar's icons in a running battle, seen as the battle draws them: a
// battle that shows the wave bar (calling the next wave is open) draws the
// bar's icons and their flights to the field's border; one that hides it (the
// first missions) draws neither, though the bar and its flights still run so
// that the rows at the border come.
#include "support/common/RendererTestSupport.h"
#include "support/game/BattleTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "game/markers/EntryPointMarkers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Sizes no other picture of the test battle has: the bar's icons are 11 x 17,
// the flying icons 13 x 19, the rows' markers 20 x 20, shrinking to 10 x 10 while their
// group is far.
constexpr float kBarWidth = 11.0f, kBarHeight = 17.0f;
constexpr float kFlyingWidth = 13.0f, kFlyingHeight = 19.0f;

std::string markersLayout()
{
    const auto list = [](const std::string& rest) {
        std::string text;
        for (int i = 0; i < 18; ++i)
            text += "<i" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " position='0 0' " +
                    rest + "/>";
        return text;
    };
    return "<m delay_time='0' appearing_time='0.5' assignment_time='0.5' markers_delta='40 10'"
           " flying_markers_delta='30 30' borders='10 10 10 10' max_displayed_count='3'"
           " pointer_borders='10 10 10 10' shift_time='0.3' speed='2' delay_before_alpha='1'"
           " alpha_markers='0.5'><icons>" +
           list("rect='0 0 11 17'") + "</icons><flying_icons>" + list("rect='0 0 13 19'") +
           "</flying_icons><entry_icons>" +
           list("rect='0 0 20 20' big_size='20 20' small_size='10 10' warning_delta='2'") +
           "</entry_icons></m>";
}

// Two waves; the first sends goblins at once and an ogre a minute later, so
// that the ogre's row stays at the border through the test.
std::string twoWaves()
{
    std::string ogre = battletest::groupText("ogre", 1);
    const std::string start = "start_time='0'";
    ogre.replace(ogre.find(start), start.size(), "start_time='60'");
    return battletest::levelText(battletest::waveText(battletest::groupText("goblin", 2) + ogre) +
                                 battletest::waveText(battletest::groupText("drake", 1)));
}

struct sMarkerDraws {
    int bar = 0;
    int flying = 0;
    int rows = 0;
};

// What the battle drew of the markers in one frame, told apart by size.
sMarkerDraws countMarkers(const std::vector<widgetTest::sDrawnQuad>& quads)
{
    sMarkerDraws counted;
    const auto sized = [](const widgetTest::sDrawnQuad& quad, float width, float height) {
        return quad.x1 - quad.x0 == width && quad.y1 - quad.y0 == height;
    };
    for (const widgetTest::sDrawnQuad& quad : quads) {
        if (sized(quad, kBarWidth, kBarHeight))
            ++counted.bar;
        else if (sized(quad, kFlyingWidth, kFlyingHeight))
            ++counted.flying;
        else if (quad.x1 - quad.x0 == quad.y1 - quad.y0 && quad.x1 - quad.x0 >= 10.0f &&
                 quad.x1 - quad.x0 <= 20.0f)
            ++counted.rows;
    }
    return counted;
}

struct sWaveBarCase {
    const char* what;
    // The first mission that may call the next wave; the player has opened
    // none.
    int callOpensAt;
    bool shown;
};

class HiddenWaveBar : public ::testing::TestWithParam<sWaveBarCase>
{
};

TEST_P(HiddenWaveBar, TheBattleDrawsTheBarsIconsAndFlightsOnlyWhereItShowsTheBar)
{
    const sWaveBarCase& c = GetParam();
    rendererTest::cRendererFixture renderer{2000};
    battletest::cBattleWorld battle;
    battle.files.writeData("common/app_settings.xml",
                           "<s normal_game_speed='1' fast_game_speed='2'"
                           " mission_to_invoke_next_wave='" +
                               std::to_string(c.callOpensAt) +
                               "' invoke_next_wave_money_coeficient='1' money_finish='1 2 3'/>");
    battle.files.writeData(cEntryPointMarkers::kLayoutPath, markersLayout());
    battle.files.writeData("game/worlds/m1.xml", twoWaves());
    battle.start();
    cEntryPointMarkers* markers = battle.game->getEntryPointMarkers();
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->isWaveBarShown(), c.shown);
    battle.game->setPaused(false);

    // The first wave's bar slides in, its icons fly to the border, the rows
    // come: every frame is drawn whole, as the program draws it.
    sMarkerDraws drawn;
    int framesWithBar = 0, framesWithFlights = 0;
    for (int frame = 0; frame < 90; ++frame) {
        battle.game->update(1.0f / 60.0f);
        framesWithBar += markers->getWaveBar().empty() ? 0 : 1;
        framesWithFlights += markers->getFlying().empty() ? 0 : 1;
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        battle.game->draw();
        const sMarkerDraws frameDraws = countMarkers(capture.quads());
        drawn.bar += frameDraws.bar;
        drawn.flying += frameDraws.flying;
        drawn.rows += frameDraws.rows;
    }
    // Shown or hidden, the bar and its flights ran and the row came.
    EXPECT_GT(framesWithBar, 0);
    EXPECT_GT(framesWithFlights, 0);
    ASSERT_FALSE(markers->getEntries().empty());
    EXPECT_GT(drawn.rows, 0) << "the rows at the border are always drawn";
    if (c.shown) {
        EXPECT_GE(drawn.bar, framesWithBar);
        EXPECT_GE(drawn.flying, framesWithFlights);
    } else {
        EXPECT_EQ(drawn.bar, 0) << "the hidden bar's icons are drawn on the field";
        EXPECT_EQ(drawn.flying, 0) << "icons fly from the hidden bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, HiddenWaveBar,
                         ::testing::Values(sWaveBarCase{"CallOpen", 0, true},
                                           sWaveBarCase{"FirstMissions", 3, false}),
                         [](const ::testing::TestParamInfo<sWaveBarCase>& c) {
                             return std::string(c.param.what);
                         });

} // namespace
