// The random player: deterministic for a seed, every command one the input
// layer accepts, every press released, most taps on the widgets it is shown,
// always inside the window, only the back key for the exit question, and
// some battles sat out to their end.
#include "common/RandomPlayer.h"

#include "platform/ScriptedInput.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace
{

// The window size given to every view; summarise counts any move outside 0 to 959 across and 0 to
// 639 down as outside.
constexpr int kWidth = 960;
constexpr int kHeight = 640;

// The commands of each frame of a run of frames steps.
std::vector<std::vector<std::string>> play(uint32_t seed, int frames,
                                           const std::vector<Engine::cVector2>& targets,
                                           bool exitQuestion = false)
{
    // The player is seeded per run, and the same commands vector is handed to each step; a copy of
    // it is kept for every frame.
    cRandomPlayer player(seed);
    sRandomPlayerView view;
    view.targets = targets;
    view.width = kWidth;
    view.height = kHeight;
    view.exitQuestionOpen = exitQuestion;
    std::vector<std::vector<std::string>> run;
    std::vector<std::string> commands;
    for (int frame = 0; frame < frames; ++frame) {
        player.step(view, commands);
        run.push_back(commands);
    }
    return run;
}

// What happened over a run, as the input layer would see it.
struct sRunSummary {
    // presses counts "down" commands; pressesOnTargets counts downs whose last moved position
    // equals a target's truncated coordinates.
    int presses = 0;
    int pressesOnTargets = 0;
    int keyPresses = 0;
    // The greatest number of frames between a down and its up, or between a keydown and its keyup.
    int longestHold = 0;
    bool outside = false;
    std::map<std::string, int> firstWords;
};

// Replays the commands as the input layer would, keeping the last moved position so that each down
// is judged where the pointer is; an unmatched press or release fails the test.
sRunSummary summarise(const std::vector<std::vector<std::string>>& run,
                      const std::vector<Engine::cVector2>& targets)
{
    sRunSummary summary;
    int x = -1, y = -1;
    int buttonSince = -1;
    std::map<std::string, int> keysSince;
    for (int frame = 0; frame < int(run.size()); ++frame) {
        for (const std::string& command : run[size_t(frame)]) {
            std::istringstream words(command);
            std::string first;
            words >> first;
            ++summary.firstWords[first];
            if (first == "move") {
                words >> x >> y;
                // For example "move 960 0" is outside, since x must be below kWidth.
                summary.outside |= x < 0 || y < 0 || x >= kWidth || y >= kHeight;
            } else if (first == "down") {
                EXPECT_EQ(buttonSince, -1) << "pressed twice at frame " << frame;
                buttonSince = frame;
                ++summary.presses;
                // A press on two coinciding targets would count twice; the targets used here are
                // distinct.
                for (const Engine::cVector2& target : targets)
                    if (int(target.x) == x && int(target.y) == y)
                        ++summary.pressesOnTargets;
            } else if (first == "up") {
                EXPECT_NE(buttonSince, -1) << "released unpressed at frame " << frame;
                summary.longestHold = std::max(summary.longestHold, frame - buttonSince);
                buttonSince = -1;
            } else if (first == "keydown") {
                std::string key;
                words >> key;
                // Keyed by key name; a keyup whose key has no pending keydown fails the
                // expectation.
                keysSince[key] = frame;
                ++summary.keyPresses;
            } else if (first == "keyup") {
                std::string key;
                words >> key;
                EXPECT_EQ(keysSince.count(key), 1u) << key;
                summary.longestHold = std::max(summary.longestHold, frame - keysSince[key]);
                keysSince.erase(key);
            }
        }
    }
    return summary;
}

} // namespace

TEST(RandomPlayer, TheSameSeedReplaysTheSameRunAndAnotherSeedDoesNot)
{
    const std::vector<Engine::cVector2> targets = {{100, 200}, {480, 320}};
    // 3000 frames give the runs enough commands that a different seed must differ somewhere.
    const auto first = play(7, 3000, targets);
    EXPECT_EQ(play(7, 3000, targets), first);
    EXPECT_NE(play(8, 3000, targets), first);
    // The game's own sequence is not touched.
    Engine::randSeed(1);
    play(7, 500, targets);
    EXPECT_EQ(Engine::randNext(), 41);
}

TEST(RandomPlayer, EveryCommandIsOneTheInputLayerTakes)
{
    const auto run = play(3, 5000, {{10, 10}});
    std::string script;
    size_t count = 0;
    for (size_t frame = 0; frame < run.size(); ++frame)
        for (const std::string& command : run[frame]) {
            // Each command becomes a script line prefixed by its frame number, the form the
            // scripted input parses.
            script += std::to_string(frame) + " " + command + "\n";
            ++count;
        }
    Engine::platform::cScriptedInput parsed;
    std::string error;
    ASSERT_TRUE(parsed.parse(script, error)) << error;
    // No command expands into several events (no "click", no "key").
    EXPECT_EQ(parsed.events().size(), count);
}

TEST(RandomPlayer, MakesEveryGestureReleasesWhatItPressesAndStaysInTheWindow)
{
    // One target near the corner, one outside the window (a widget scrolled
    // away): taps on it are pulled inside.
    const std::vector<Engine::cVector2> targets = {{955, 5}, {2000, -50}};
    const auto run = play(11, 20000, targets);
    // Taps on the outside target (2000, -50) are pulled inside to (959, 0), the window's last
    // column and first row, so that point is counted as a target.
    const sRunSummary summary = summarise(run, {{955, 5}, {959, 0}});
    for (const char* word : {"move", "down", "up", "keydown", "keyup", "text", "wheel"})
        EXPECT_GT(summary.firstWords.count(word), 0u) << word;
    EXPECT_FALSE(summary.outside);
    // No press or key is held longer than 100 frames.
    EXPECT_LE(summary.longestHold, 100);
    // Most taps land on a widget; the rest spread over the window.
    EXPECT_GT(summary.presses, 500);
    // More than half of the presses land on a target, yet not all of them do.
    EXPECT_GT(summary.pressesOnTargets * 2, summary.presses);
    EXPECT_LT(summary.pressesOnTargets, summary.presses);
}

TEST(RandomPlayer, WithoutTargetsItStillTapsAnywhere)
{
    const sRunSummary summary = summarise(play(5, 3000, {}), {});
    EXPECT_GT(summary.presses, 50);
    EXPECT_FALSE(summary.outside);
}

TEST(RandomPlayer, TheExitQuestionIsOnlyEverAnsweredWithTheBackKey)
{
    const std::vector<Engine::cVector2> targets = {{480, 400}};
    const auto run = play(2, 2000, targets, true);
    const sRunSummary summary = summarise(run, targets);
    // With the exit question open the player never presses the pointer, and every command it gives
    // is the escape key going down or up.
    EXPECT_EQ(summary.presses, 0);
    EXPECT_GT(summary.keyPresses, 20);
    for (const auto& commands : run)
        for (const std::string& command : commands)
            EXPECT_TRUE(command == "keydown ESCAPE" || command == "keyup ESCAPE") << command;
}

namespace
{

// Battles one after another, each lasting battleFrames with the battle's
// question open or not, 100 frames off the battle between two.
struct sBattlesSeen {
    // Battles the player sat out, battles it played, escape presses while playing, and "keydown 2"
    // presses while sitting.
    int satOut = 0;
    int played = 0;
    int backWhilePlaying = 0;
    int fastWhileSitting = 0;
};

// The choice to sit a battle out is read on the battle's first frame and must not change within
// it; between battles the player must never be sitting.
sBattlesSeen playBattles(uint32_t seed, int battles, int battleFrames, bool questionOpen)
{
    cRandomPlayer player(seed);
    const std::vector<Engine::cVector2> targets = {{300, 300}, {700, 200}};
    sRandomPlayerView view;
    view.targets = targets;
    view.width = kWidth;
    view.height = kHeight;
    std::vector<std::string> commands;
    sBattlesSeen seen;
    for (int battle = 0; battle < battles; ++battle) {
        view.inBattle = true;
        view.battleQuestionOpen = questionOpen;
        bool sitting = false;
        for (int frame = 0; frame < battleFrames; ++frame) {
            player.step(view, commands);
            if (frame == 0)
                sitting = player.isSittingBattleOut();
            EXPECT_EQ(player.isSittingBattleOut(), sitting) << "decided once a battle";
            for (const std::string& command : commands) {
                // From frame 100 on, gestures begun before the battle have ended, so with the
                // question open a sitting player gives only escape commands.
                if (sitting && questionOpen && frame >= 100) {
                    // What was under way when the battle began has ended.
                    EXPECT_TRUE(command == "keydown ESCAPE" || command == "keyup ESCAPE")
                        << command;
                } else if (command == "keydown 2") {
                    seen.fastWhileSitting += sitting ? 1 : 0;
                } else if (command == "keydown ESCAPE") {
                    // A player sitting out a battle without the question open must not press
                    // escape.
                    EXPECT_FALSE(sitting && !questionOpen) << "battle " << battle;
                    seen.backWhilePlaying += sitting ? 0 : 1;
                }
            }
        }
        // Each battle adds one to exactly one of the two counters.
        ++(sitting ? seen.satOut : seen.played);
        view.inBattle = false;
        view.battleQuestionOpen = false;
        for (int frame = 0; frame < 100; ++frame) {
            player.step(view, commands);
            EXPECT_FALSE(player.isSittingBattleOut());
        }
    }
    return seen;
}

} // namespace

TEST(RandomPlayer, SomeBattlesAreSatOutWithoutTheBackKeyUntilTheGameLeavesThem)
{
    const sBattlesSeen seen = playBattles(4, 40, 1500, false);
    // Of 40 battles, more than five must fall on each side of the choice.
    EXPECT_GT(seen.satOut, 5);
    EXPECT_GT(seen.played, 5);
    EXPECT_GT(seen.backWhilePlaying, 0) << "a battle played on may be left";
    // More "keydown 2" presses than battles sat out means a sitting player presses it repeatedly.
    EXPECT_GT(seen.fastWhileSitting, seen.satOut) << "a battle sat out is kept running";
}

TEST(RandomPlayer, SittingABattleOutItAnswersTheLeaveQuestionWithBackOnly)
{
    const sBattlesSeen seen = playBattles(6, 10, 600, true);
    // With the question open every battle runs the expectations on escape-only commands; at least
    // one of the ten must be sat out for that check to be reached.
    EXPECT_GT(seen.satOut, 0);
}
