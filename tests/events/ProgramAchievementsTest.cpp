// End to end, headless: a fresh player wins a first mission of one slow
// goblin with two meteors. The battle earns "first_blood", whose pop-up
// slides in with its jingle; on the world map the player takes its reward
// with "take all". Later runs go back into the battle and end in the middle
// of it, once stopped by --frames and once killed outright: the profile and
// the event store on disk still hold the achievement complete and its reward
// collected, and nothing offers it again.
#include "support/ProgramData.h"
#include "support/WaitUntil.h"
#include "support/game/ProgramBattleSupport.h"

#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

// The store's events by unique name: "event_type is_done" of each; a file
// that is not one whole store gives none.
std::map<std::string, std::string> storeEvents(const std::string& text)
{
    Engine::cXML file;
    std::string error;
    std::map<std::string, std::string> events;
    if (!file.parse(text.c_str(), text.size(), error))
        return events;
    for (const auto& [name, event] : file.children()) {
        const auto attribute = [&event](const char* key) {
            return Engine::wideToUtf8(event->getAttribute(key));
        };
        events[attribute("unique_name")] = attribute("event_type") + " " + attribute("is_done");
    }
    return events;
}

// Back into the first mission from a later start: the splash, Play, the
// mission's button on the world map, the briefing's start.
const char* const kBackToBattle = "12 click 480 320\n70 click 480 302\n"
                                  "130 click 160 470\n170 click 480 452\n200 key SPACE\n";

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(ProgramAchievements, AnAchievementEarnedShownAndCollectedSurvivesAnInterruptedBattle)
{
    zdtest::cProgramRunner run;
    const std::string data = zdtest::weakFirstMissionData(run);
    ASSERT_FALSE(data.empty());
    const std::string store = battletest::profilesFolder(run) + "00000001_event_storage.xml";
    const std::string values = battletest::profilesFolder(run) + "00000001.xml";

    // Two meteors on the goblin, the result's "continue", then "take all" on
    // the world map's uncollected rewards.
    const std::string script = std::string(battletest::kToBattle) +
                               "100 key SPACE\n"
                               "200 click 40 604\n210 click 50 250\n"
                               "420 click 40 604\n430 click 50 250\n" +
                               battletest::clickContinue(740) +
                               battletest::clickTakeAllRewards(780);
    const std::string trace = run.path("trace.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "960", "--fixed-dt", "0.016", "--seed", "5",
                       "--data", data, "--input", run.writeFile("input.txt", script), "--trace",
                       trace, "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::string lines = zdtest::readFile(trace);
    EXPECT_EQ(lines.find("(EE)"), std::string::npos) << lines;
    const std::vector<std::string> flow = zdtest::traceEvents(
        lines, {"battle", "notification", "click", "analytics", "sound", "dialog"});
    const auto at = [&flow](const std::string& line) {
        return std::find(flow.begin(), flow.end(), line) - flow.begin();
    };
    const auto victory = at("battle\tvictory");
    const auto popup = at("notification\tslide in first_blood");
    const auto jingle = at("sound\tjoy_of_achievement");
    const auto takeAll = at("click\ttake_all_btn");
    const auto collected = at("analytics\tunlock_award award_id=first_blood");
    const auto end = static_cast<std::ptrdiff_t>(flow.size());
    ASSERT_LT(victory, end) << lines;
    EXPECT_LT(popup, end) << "the pop-up slides in\n" << lines;
    EXPECT_LT(jingle, end) << lines;
    EXPECT_LT(victory, popup) << lines;
    EXPECT_LT(popup, takeAll) << lines;
    EXPECT_LT(takeAll, collected) << "the reward is paid on the world map\n" << lines;
    EXPECT_EQ(std::count(flow.begin(), flow.end(), "analytics\tunlock_award award_id=first_blood"),
              1);
    EXPECT_TRUE(contains(flow, "notification\tslid out first_blood")) << lines;

    const std::string earnedProfile = battletest::decipher(values);
    EXPECT_EQ(battletest::profileValue(earnedProfile, "first_blood"), "100") << earnedProfile;
    const std::map<std::string, std::string> earnedStore = storeEvents(battletest::decipher(store));
    ASSERT_EQ(earnedStore.count("first_blood"), 1u) << battletest::decipher(store);
    EXPECT_EQ(earnedStore.at("first_blood"), "1 1") << "collected";

    // What a later run must keep: the progress, the currencies and every
    // event as it stood, done ones still done.
    const auto kept = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const std::string profile = battletest::decipher(values);
        for (const char* key : {"first_blood", "coins", "stars"})
            EXPECT_EQ(battletest::profileValue(profile, key),
                      battletest::profileValue(earnedProfile, key))
                << key;
        const std::map<std::string, std::string> events = storeEvents(battletest::decipher(store));
        for (const auto& [name, state] : earnedStore) {
            ASSERT_EQ(events.count(name), 1u) << name << " is lost";
            EXPECT_EQ(events.at(name), state) << name;
        }
    };

    // A battle ended by the frame count in its middle.
    const std::string again = run.path("again.txt");
    ASSERT_EQ(run.run({"--headless", "--frames", "400", "--fixed-dt", "0.016", "--seed", "5",
                       "--data", data, "--input", run.writeFile("again_input.txt", kBackToBattle),
                       "--trace", again, "--user-dir", run.path("user")}),
              0)
        << run.output();
    const std::vector<std::string> againFlow =
        zdtest::traceEvents(zdtest::readFile(again), {"battle", "analytics", "dialog"});
    EXPECT_TRUE(contains(againFlow, "battle\tstart forest_1")) << zdtest::readFile(again);
    EXPECT_FALSE(contains(againFlow, "battle\tvictory"));
    EXPECT_FALSE(contains(againFlow, "analytics\tunlock_award award_id=first_blood"));
    EXPECT_FALSE(contains(againFlow, "dialog\tshown uncollected_achievements"))
        << "nothing is offered again";
    kept("stopped by the frame count");

    // A battle killed in its middle: no shutdown, no last save.
    const std::string killed = run.path("killed.txt");
    run.start({"--headless", "--frames", "100000", "--fixed-dt", "0.016", "--seed", "5", "--data",
               data, "--input", run.writeFile("killed_input.txt", kBackToBattle), "--trace",
               killed});
    // Killed once the battle has played a frame (the battle traces its
    // speed at the end of each frame where it changed, the first included).
    ASSERT_TRUE(zdtest::waitUntil([&] {
        const std::string traced = zdtest::readFile(killed);
        const size_t start = traced.find("\tbattle\tstart forest_1");
        return start != std::string::npos && traced.find("\tspeed\t", start) != std::string::npos;
    })) << run.output();
    run.stop(SIGKILL);
    EXPECT_EQ(run.wait(), -1) << "killed, not ended";
    kept("killed");
}
