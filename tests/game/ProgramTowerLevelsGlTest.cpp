// End to end on OpenGL (SDL's offscreen driver): a saved battle of the third
// forest mission, resumed and left paused, shows archers, mages and balistas
// at each of their three sub-levels side by side, each sub-level with its own
// look, and an archer with the experience for its next sub-level (bought in
// the shop) under the "ready to upgrade" mark, as the trace of the pictured
// frame shows. The picture is compared with the kept one.
#include "support/game/ProgramGlSupport.h"
#include "support/game/ShippedTowers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// The marks over the saved towers: each tower's rank shows its sub-level
// (one frame per sub-level, of those its hierarchy node has), all at one
// offset from their towers; the "ready to upgrade" mark stands beside each
// tower whose experience has reached its node's threshold for the next
// sub-level, and beside no other; the top bar shows the saved wave.
std::string towerMarksProblems(const zdtest::gui::sDrawnScreen& screen, const sBattleSaveData& save)
{
    const zdtest::cShippedTowers hierarchy;
    std::vector<zdtest::gui::sDrawnItem> ranks;
    for (const zdtest::gui::sDrawnItem& frame : screen.frames)
        if (frame.what.rfind("game/hud/rank.png ", 0) == 0)
            ranks.push_back(frame);
    if (ranks.size() != save.towers.size())
        return std::to_string(ranks.size()) + " ranks for " + std::to_string(save.towers.size()) +
               " towers";
    // The camera moves the field as a whole: ranks and towers in the same
    // order of their positions belong together.
    std::vector<sSavedTower> towers = save.towers;
    const auto byPlace = [](auto&& a, auto&& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(towers.begin(), towers.end(), byPlace);
    std::sort(ranks.begin(), ranks.end(), byPlace);
    std::string problems;
    std::vector<size_t> ready;
    for (size_t i = 0; i < towers.size(); ++i) {
        const sSavedTower& tower = towers[i];
        const int dx = ranks[i].x - int(tower.x), dy = ranks[i].y - int(tower.y);
        if (dx != ranks[0].x - int(towers[0].x) || dy != ranks[0].y - int(towers[0].y))
            problems += "the rank of " + tower.node + " on place " + std::to_string(tower.place) +
                        " stands apart; ";
        const size_t levels = zdtest::gui::towerNumbers(tower.node, "price").size();
        const std::string frame = ranks[i].what.substr(ranks[i].what.rfind(' ') + 1);
        if (size_t(tower.subLevel) >= levels || frame != std::to_string(tower.subLevel))
            problems += tower.node + " on place " + std::to_string(tower.place) + " shows rank " +
                        frame + " at sub-level " + std::to_string(tower.subLevel) + " of " +
                        std::to_string(levels) + "; ";
        const cNode* root = hierarchy.root(tower.type);
        if (root != nullptr && root->getName() == tower.node &&
            size_t(tower.subLevel) + 1 < root->m_experience.size() &&
            tower.experience >= root->m_experience[size_t(tower.subLevel)])
            ready.push_back(i);
    }
    const std::vector<zdtest::gui::sDrawnItem> marks = screen.picturesOf("game/hud/upgrade.png");
    if (marks.size() != ready.size())
        return problems + std::to_string(marks.size()) + " ready marks for " +
               std::to_string(ready.size()) + " ready towers; ";
    for (const zdtest::gui::sDrawnItem& mark : marks) {
        const auto distance = [&](const zdtest::gui::sDrawnItem& rank) {
            return (rank.x - mark.x) * (rank.x - mark.x) + (rank.y - mark.y) * (rank.y - mark.y);
        };
        const size_t nearest = size_t(std::min_element(ranks.begin(), ranks.end(),
                                                       [&](const auto& a, const auto& b) {
                                                           return distance(a) < distance(b);
                                                       }) -
                                      ranks.begin());
        if (std::find(ready.begin(), ready.end(), nearest) == ready.end())
            problems += "a ready mark beside " + towers[nearest].node + " on place " +
                        std::to_string(towers[nearest].place) + "; ";
    }
    return problems + zdtest::gui::battleHudProblems(screen, save.mission, save.wave + 1);
}

} // namespace

TEST(ProgramTowerLevelsGl, EverySubLevelLooksItsOwnAndAReadyTowerShowsTheMark)
{
    const zdtest::cShippedTowers hierarchy;
    const cNode* archer = hierarchy.root(0);
    ASSERT_NE(archer, nullptr);

    zdtest::cProgramRunner run;
    sBattleSaveData save = battletest::guardedThirdMission(1, 300);
    // On the third mission's places: each kind's sub-levels side by side.
    save.towers = battletest::towersOnPlaces({{0, "archer", 230, 260, 0},
                                              {3, "mage", 420, 330, 1},
                                              {0, "archer", 440, 140, 1},
                                              {3, "mage", 600, 380, 2},
                                              {0, "archer", 300, 450, 0},
                                              {3, "mage", 620, 590, 0},
                                              {0, "archer", 780, 300, 2},
                                              {2, "balista", 780, 480, 2}},
                                             1000.0f);
    // The archer on place 4 is ready for its next sub-level.
    save.towers[4].experience = archer->m_experience[0] + 1.0f;
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    ASSERT_TRUE(battletest::plantInts(run, {{"tower_0_level_0_sublevel", 2}}));

    const std::string shot = run.path("levels.png");
    const zdtest::sOffscreenRun result = zdtest::runOffscreen(
        run, {"--frames", "161", "--fixed-dt", "0.016", "--seed", "7", "--input",
              run.writeFile("second.txt", battletest::kToSavedBattle), "--trace",
              run.path("trace.txt"), "--screenshot", "160:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    const std::string lines = zdtest::readFile(run.path("trace.txt"));
    EXPECT_EQ(towerMarksProblems(zdtest::gui::drawnOnScreenshot(lines, shot), save), "") << lines;
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/tower_levels.png"), "");
}
