// End to end: the game itself, headless, seeded and with a fixed frame time,
// loses the shipped first mission without towers and settles the defeat: the
// "game_over" sound, the failure reported, the mission's state and stars
// unchanged in the saved profile, no battle save left, and the mission
// selection afterwards.
#include "support/game/ProgramBattleSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The value of a profile key as the profile file holds it; empty without it.
std::string profileValue(const std::string& profile, const std::string& key)
{
    const std::string name = "n=\"" + key + "\" v=\"";
    const size_t at = profile.find(name);
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size();
    return profile.substr(start, profile.find('"', start) - start);
}

} // namespace

TEST(ProgramEndMission, ALostMissionReportsItsFailureAndPaysNothing)
{
    zdtest::cProgramRunner run;
    const std::string trace = run.path("trace.txt");
    const std::string script = std::string(battletest::kToBattle) + "100 key SPACE\n";
    ASSERT_EQ(run.run({"--headless", "--frames", "5000", "--fixed-dt", "0.016", "--seed", "5",
                       "--input", run.writeFile("input.txt", script), "--trace", trace,
                       "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    const std::vector<std::string> ending = zdtest::traceEvents(lines, {"battle", "mode"});
    ASSERT_GE(ending.size(), 2u) << lines;
    EXPECT_EQ(ending[ending.size() - 2], "battle\tdefeat");
    EXPECT_EQ(ending.back(), "mode\t2");

    const std::vector<std::string> results = zdtest::traceEvents(lines, {"sound", "analytics"});
    const auto has = [&results](const std::string& line) {
        return std::find(results.begin(), results.end(), line) != results.end();
    };
    EXPECT_TRUE(has("sound\tgame_over")) << lines;
    EXPECT_FALSE(has("sound\tmission_completed"));
    EXPECT_TRUE(has("analytics\tlevel_fail_result level=forest_1")) << lines;
    EXPECT_FALSE(has("analytics\tlevel_gold_result level=forest_1"));

    const std::string profile =
        battletest::decipher(battletest::profilesFolder(run) + "00000001.xml");
    const std::string state = profileValue(profile, "mission_forest_1_state");
    EXPECT_TRUE(state.empty() || state == "2") << state;
    const std::string stars = profileValue(profile, "mission_forest_1_stars");
    EXPECT_TRUE(stars.empty() || stars == "0") << stars;
    EXPECT_EQ(profileValue(profile, "finish_missions_count"), "") << "a defeat finishes no mission";
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
}
