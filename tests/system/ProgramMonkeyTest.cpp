// End to end: the game itself, headless, with a fixed frame time, played by
// the random player (--monkey SEED) for 20,000 frames: two from a fresh
// profile, one who has won the first mission and holds stars (the shop opens
// to him). They walk through the menus and their dialogs onto the world map,
// into a briefing, a battle (one of them sat out to its result dialog) and
// the shop, and each run ends cleanly at its last frame: no crash, no hang,
// and in the sanitizer build no leak and no undefined behaviour.
// tools/monkey.sh runs the same for longer and with more seeds.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// "kind\ttext" of the trace lines of these kinds, frames left out.
std::vector<std::string> eventsOf(const std::string& trace, const std::set<std::string>& kinds)
{
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        const size_t next = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        if (next != std::string::npos && kinds.count(line.substr(tab + 1, next - tab - 1)) != 0)
            out.push_back(line.substr(tab + 1));
    }
    return out;
}

bool contains(const std::vector<std::string>& events, const std::string& start)
{
    for (const std::string& event : events)
        if (event.compare(0, start.size(), start) == 0)
            return true;
    return false;
}

// The frame of the last trace line.
long lastFrame(const std::string& trace)
{
    const size_t end = trace.find_last_not_of('\n');
    if (end == std::string::npos)
        return -1;
    const size_t start = trace.rfind('\n', end);
    return std::strtol(trace.c_str() + (start == std::string::npos ? 0 : start + 1), nullptr, 10);
}

// Web pages the player opens go to a program that does nothing.
class cNoBrowser
{
  public:
    cNoBrowser() { setenv("ZIRUDORAVE_OPEN_URL", "true", 1); }
    ~cNoBrowser() { unsetenv("ZIRUDORAVE_OPEN_URL"); }
    cNoBrowser(const cNoBrowser&) = delete;
    cNoBrowser& operator=(const cNoBrowser&) = delete;
};

std::vector<std::string> monkeyArgs(const zdtest::cProgramRunner& run, const std::string& seed,
                                    const std::string& frames)
{
    return {"--headless",    "--frames", frames,    "--fixed-dt",          "0.016",
            "--monkey",      seed,       "--trace", run.path("trace.txt"), "--user-dir",
            run.path("user")};
}

// A profile "Ada" made by a short scripted run (splash, name, Play, out of
// the first battle), then given the first mission won with gold and stars
// to spend.
bool makeVeteranProfile(zdtest::cProgramRunner& run)
{
    if (run.run({"--headless", "--frames", "150", "--fixed-dt", "0.016", "--input",
                 run.writeFile("input.txt", battletest::kToWorldMap), "--trace",
                 run.path("first.txt"), "--user-dir", run.path("user")}) != 0)
        return false;
    return battletest::plantInts(run, {{"mission_forest_1_state", 6},
                                       {"main_mission_complited", 1},
                                       {"main_mission_opened", 3},
                                       {"stars", 40}});
}

} // namespace

TEST(ProgramMonkey, TwentyThousandFramesOfRandomPlayReachEveryScreenAndEndCleanly)
{
    const cNoBrowser noBrowser;
    // Three players side by side; together they see every screen. Each run on
    // its own must end cleanly. The third has won the first mission.
    const std::vector<std::string> seeds = {"1", "2", "3"};
    std::vector<std::unique_ptr<zdtest::cProgramRunner>> runs;
    for (const std::string& seed : seeds) {
        runs.push_back(std::make_unique<zdtest::cProgramRunner>());
        if (seed == "3") {
            ASSERT_TRUE(makeVeteranProfile(*runs.back())) << runs.back()->output();
        }
        runs.back()->start(monkeyArgs(*runs.back(), seed, "20000"));
    }
    std::vector<std::string> seen;
    for (size_t i = 0; i < runs.size(); ++i) {
        zdtest::cProgramRunner& run = *runs[i];
        const int code = run.wait();
        const std::string output = run.output();
        EXPECT_EQ(code, 0) << "seed " << seeds[i] << "\n" << output;
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
        const std::string trace = zdtest::readFile(run.path("trace.txt"));
        // The last frame ran and the shutdown after it was traced.
        EXPECT_EQ(lastFrame(trace), 20000) << "seed " << seeds[i];
        const std::vector<std::string> events =
            eventsOf(trace, {"mode", "dialog", "battle", "monkey", "random_player"});
        // A player who keeps playing: a gesture every few frames.
        EXPECT_GT(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.rfind("monkey\t", 0) == 0; }),
                  2000)
            << "seed " << seeds[i];
        seen.insert(seen.end(), events.begin(), events.end());
    }
    EXPECT_TRUE(contains(seen, "mode\t1")) << "the main menu";
    EXPECT_TRUE(contains(seen, "dialog\tmainmenu/profile_create.xml")) << "a menu dialog";
    EXPECT_TRUE(contains(seen, "dialog\tshown options")) << "a dialog of the dialogs stack";
    EXPECT_TRUE(contains(seen, "mode\t2")) << "the world map";
    EXPECT_TRUE(contains(seen, "dialog\tshown briefing")) << "a briefing";
    EXPECT_TRUE(contains(seen, "mode\t3")) << "a battle";
    EXPECT_TRUE(contains(seen, "battle\tstart ")) << "a battle";
    EXPECT_TRUE(contains(seen, "dialog\tgame/confirmation_exit.xml")) << "a battle's dialog";
    EXPECT_TRUE(contains(seen, "dialog\tshown own_shop")) << "the stars shop";
    EXPECT_TRUE(contains(seen, "dialog\tshown mission_over")) << "a battle played to its end";
}

TEST(ProgramMonkey, TheSameSeedPlaysTheSameGame)
{
    const cNoBrowser noBrowser;
    std::vector<std::string> played[2];
    for (auto& events : played) {
        zdtest::cProgramRunner run;
        ASSERT_EQ(run.run(monkeyArgs(run, "9", "3000")), 0) << run.output();
        events = eventsOf(zdtest::readFile(run.path("trace.txt")),
                          {"mode", "dialog", "click", "battle", "monkey"});
    }
    EXPECT_GT(played[0].size(), 300u);
    EXPECT_EQ(played[0], played[1]);
}
