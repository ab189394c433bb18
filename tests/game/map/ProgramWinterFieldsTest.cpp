// End to end: the second and third winter missions play on their own fields.
// A saved battle of each, resumed at its second wave and played at fast
// speed, loads its paths and its places without a complaint and brings its
// third wave; on OpenGL the second mission's field, with two towers built and
// the other places free, shows what its map and level files place and is
// compared with the kept picture.
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The mission at its second wave, the castle out of reach of harm, an archer
// on the first place and a balista on the fourth.
sBattleSaveData winterMission(const std::string& mission)
{
    sBattleSaveData save;
    save.mission = mission;
    save.worldIndex = 1;
    save.wave = 1;
    save.castle.health = 100.0f;
    save.castle.invulnerability = {10000.0f, 10000.0f, 0.0f};
    save.money = 300;
    const struct {
        int type;
        const char* node;
        int place;
        float x, y;
    } towers[] = {{0, "archer", 0, 330, 240}, {2, "balista", 3, 400, 330}};
    for (const auto& planted : towers) {
        sSavedTower tower;
        tower.type = planted.type;
        tower.node = planted.node;
        tower.place = planted.place;
        tower.x = planted.x;
        tower.y = planted.y;
        tower.health = 1000.0f;
        save.towers.push_back(tower);
    }
    return save;
}

const char* const kWinterScript = "110 key 2\n";

// The mission's own field as its files give it: every picture its map file
// places where it places it (the castle's mark aside: the castle stands
// there), no other world's ground, a picture on each of its tower places,
// the saved towers' ranks, and the wave in the top bar.
std::string winterFieldProblems(const zdtest::gui::sDrawnScreen& screen,
                                const sBattleSaveData& save, int wave)
{
    namespace gui = zdtest::gui;
    std::string problems;
    const std::unique_ptr<Engine::cXML> map =
        gui::shippedXml("game/worlds/" + save.mission + "_map.xml");
    const std::unique_ptr<Engine::cXML> objects =
        gui::shippedXml("game/worlds/objects/objects.xml");
    size_t placed = 0;
    for (const auto& [name, object] : map->children()) {
        std::string file = wideToUtf8(object->getAttribute("File"));
        file = file.substr(0, file.rfind('.'));
        const Engine::cXML* description = nullptr;
        for (const auto& [group, kinds] : objects->children())
            if (kinds->getChild(file, description) && description != nullptr)
                break;
        if (description == nullptr) {
            problems += "no object " + file + "; ";
            continue;
        }
        if (description->getAttribute("type") == u"castle")
            continue;
        ++placed;
        const std::string picture = wideToUtf8(description->getAttribute("texture"));
        const std::vector<int> at = gui::fieldNumbers(object->getAttribute("Rect"));
        const bool drawn =
            at.size() >= 2 &&
            std::any_of(screen.pictures.begin(), screen.pictures.end(), [&](const auto& item) {
                return item.what == picture && item.x == at[0] && item.y == at[1];
            });
        if (!drawn)
            problems += picture + " is not drawn where the map puts it; ";
    }
    if (placed == 0)
        problems += "no picture in the map file; ";
    if (screen.countPictures("worlds/backgrounds/") != 1)
        problems += "not one ground; ";
    const std::unique_ptr<Engine::cXML> level =
        gui::shippedXml("game/worlds/" + save.mission + ".xml");
    const Engine::cXML* background = nullptr;
    const Engine::cXML* places = nullptr;
    if (!level->getChild("background", background) || background == nullptr ||
        !background->getChild("tower_places", places) || places == nullptr ||
        places->children().empty())
        return problems + "no tower places in the level";
    for (const auto& [name, place] : places->children()) {
        const std::vector<int> at = gui::fieldNumbers(place->getAttribute("pos"));
        const bool shown =
            at.size() == 2 &&
            std::any_of(screen.pictures.begin(), screen.pictures.end(), [&](const auto& item) {
                return item.what == "towers/towers.png" && item.x > at[0] - 64 && item.x <= at[0] &&
                       item.y > at[1] - 64 && item.y <= at[1];
            });
        if (!shown)
            problems += name + " shows nothing; ";
    }
    const size_t ranks =
        size_t(std::count_if(screen.frames.begin(), screen.frames.end(), [](const auto& item) {
            return item.what.rfind("game/hud/rank.png ", 0) == 0;
        }));
    if (ranks != save.towers.size())
        problems += std::to_string(ranks) + " ranks for " + std::to_string(save.towers.size()) +
                    " towers; ";
    return problems + gui::battleHudProblems(screen, save.mission, wave);
}

} // namespace

TEST(ProgramWinterFields, EachWinterMissionLoadsItsFieldAndBringsItsWaves)
{
    for (const char* mission : {"winter_2", "winter_3"}) {
        SCOPED_TRACE(mission);
        zdtest::cProgramRunner run;
        ASSERT_TRUE(battletest::makeProfileWithSave(run, winterMission(mission)));
        // The tower lessons would pause the battle before its waves come.
        ASSERT_TRUE(battletest::markTowerLessonsLearnt(run));
        const std::string script = std::string(battletest::kToSavedBattle) + kWinterScript;
        ASSERT_EQ(run.run({"--headless", "--frames", "1100", "--fixed-dt", "0.06", "--seed", "7",
                           "--input", run.writeFile("second.txt", script), "--trace",
                           run.path("trace.txt")}),
                  0)
            << run.output();
        const std::string trace = zdtest::readFile(run.path("trace.txt"));
        std::vector<std::string> events = zdtest::traceEvents(trace, {"battle", "wave"});
        events.resize(std::min<size_t>(events.size(), 3));
        EXPECT_EQ(events, (std::vector<std::string>{
                              "wave\t2", "battle\tstart " + std::string(mission), "wave\t3"}))
            << trace;
        EXPECT_EQ(trace.find("(EE)"), std::string::npos) << trace;
    }
}

TEST(ProgramWinterFieldsGl, TheSecondWinterMissionShowsItsOwnField)
{
    zdtest::cProgramRunner run;
    const sBattleSaveData save = winterMission("winter_2");
    ASSERT_TRUE(battletest::makeProfileWithSave(run, save));
    const std::string script = std::string(battletest::kToSavedBattle) + kWinterScript;
    const std::string shot = run.path("battle.png");
    const zdtest::sOffscreenRun result =
        zdtest::runOffscreen(run, {"--frames", "551", "--fixed-dt", "0.06", "--seed", "7",
                                   "--input", run.writeFile("second.txt", script), "--trace",
                                   run.path("trace.txt"), "--screenshot", "550:" + shot});
    if (result.noOpenGl)
        GTEST_SKIP() << "no OpenGL context here: " << run.output();
    ASSERT_EQ(result.code, 0) << run.output();
    // The last wave that came is the one the top bar shows.
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    const std::vector<std::string> waves = zdtest::traceEvents(trace, {"wave"});
    ASSERT_FALSE(waves.empty()) << trace;
    EXPECT_EQ(winterFieldProblems(zdtest::gui::drawnOnScreenshot(trace, shot), save,
                                  std::stoi(waves.back().substr(waves.back().find('\t') + 1))),
              "")
        << trace;
    EXPECT_EQ(zdtest::compareScreenWithGolden(shot, "game/battle_winter_2.png"), "");
}
