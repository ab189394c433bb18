// The battle the program tests buy beside a standing tower in: the second
// winter mission at its first wave, the castle guarded, 500 money, and a flame
// tower on place 5. On screen the buy menu of place 7 (608 496) shows its
// archer's button at 574 430, over the flame tower, whose pop-up opens at a
// tap on 548 426.
#pragma once

#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace battletest
{

inline sBattleSaveData secondWinterWithFlameTower()
{
    sBattleSaveData save = guardedThirdMission(0, 500);
    save.mission = "winter_2";
    sSavedTower flame;
    flame.type = 1;
    flame.node = "flame";
    flame.place = 5;
    flame.x = 580;
    flame.y = 490;
    flame.health = 100.0f;
    save.towers.push_back(flame);
    return save;
}

// The battle beside the flame tower resumed, every lesson learnt, and played
// with `taps` after the resume question for `frames` frames of `frameTime`
// seconds; the trace.
inline std::string playBesideTheFlameTower(const std::string& taps, const char* frames,
                                           const char* frameTime = "0.016")
{
    zdtest::cProgramRunner run;
    EXPECT_TRUE(makeProfileWithSave(run, secondWinterWithFlameTower()));
    EXPECT_TRUE(plantValues(run, {{"tutorial_complited", std::string(31, '1'), "String"}}));
    const std::string trace = run.path("trace.txt");
    EXPECT_EQ(run.run(zdtest::headlessArgs(run, frames, trace, std::string(kToSavedBattle) + taps,
                                           frameTime, "3")),
              0)
        << run.output();
    return zdtest::readFile(trace);
}

// One archer bought beside the flame tower for `price`, with its one build
// sound, and no sale asked for (the resume question is the run's one dialog).
inline void expectOneArcherBoughtBesideTheFlameTower(const std::string& lines, int price)
{
    ASSERT_GT(price, 0);
    ASSERT_NE(lines.find("\tbattle\tstart winter_2"), std::string::npos) << lines;
    EXPECT_EQ(zdtest::traceEvents(lines, {"money"}),
              (std::vector<std::string>{"money\tpaid " + std::to_string(price) + " left " +
                                        std::to_string(500 - price)}))
        << lines;
    EXPECT_EQ(zdtest::traceEvents(lines, {"dialog"}),
              (std::vector<std::string>{"dialog\tshown resume_saved_game",
                                        "dialog\thidden resume_saved_game"}))
        << lines;
    const std::vector<std::string> sounds = zdtest::traceEvents(lines, {"sound"});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\tbuild_tower"), 1) << lines;
}

} // namespace battletest
