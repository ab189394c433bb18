// The battle save outlives the program being killed at a wave start. A child
// process resumes the small battle, clears the field and starts the next wave,
// which saves the profile and then writes the battle save; the child stops
// itself with SIGKILL at one chosen step of those files' saves (the temporary
// file made, each write, its flush, its rename, the folder's flush), every
// step in turn, for the first save of a fresh profile and for a save replacing
// an earlier one. Then the parent starts the battle again on what the disk
// holds, as the next start of the game would: a kill before the battle save's
// rename must leave the previous battle (or a fresh one before any save), one
// after it the new; never a damaged save, never the notice that the saved
// battle could not be resumed, never a file of a save cut short left behind.
#include "support/ReportingChild.h"
#include "support/file/SaveSteps.h"
#include "support/game/BattleTestSupport.h"

#include "game/BattleSave.h"
#include "game/castle/Castle.h"
#include "game/level/World.h"
#include "game/units/EnemiesManager.h"
#include "options/DefectiveProfileDlg.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using battletest::cBattleWorld;

// Round r of a child starts this wave with this battle money, so a save tells
// which round wrote it. The battle has four waves and the rounds start only
// the second and the third: clearing a round's field never wins the battle
// (a win deletes the save, as it should).
int waveOfKillRound(int round)
{
    return 1 + round % 2;
}

int moneyOfKillRound(int round)
{
    return 1000 + round;
}

// The money the small level starts a battle with.
constexpr int kFreshBattleMoney = 300;

// The small battle with a fourth wave, beyond those the rounds start.
void addAFourthWave(cBattleWorld& battle)
{
    using namespace battletest;
    battle.files.writeData(
        "game/worlds/m1.xml",
        levelText(waveText(groupText("goblin", 2)) + waveText(groupText("drake", 1)) +
                  waveText(groupText("goblin", 1)) + waveText(groupText("boss", 1))));
}

// Starts the battle (resuming what the disk holds) with its castle out of
// danger, runs the field until its wave has spawned, clears it and sets the
// round's money: the next wave start writes the save.
bool prepareKillRound(cBattleWorld& battle, int round)
{
    battle.start();
    battle.game->setPaused(false);
    battle.game->setFastSpeed(false);
    battle.game->getWorld()->getCastle()->resurrect(0.0f, 1e6f);
    if (!battle.clearTheField())
        return false;
    g_gameState->setGameMoney(moneyOfKillRound(round));
    return true;
}

bool startKillRound(cBattleWorld& battle, int round)
{
    return battle.game->startWave(waveOfKillRound(round), true);
}

bool isPathEnding(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A step of a save, as the child reports it before it may stop there.
struct sSaveStepReport {
    int32_t step;
    // 1 for a step of the battle save, 0 for one of the profile's files.
    int32_t battleSave;
};

bool isTheBattleSave(const std::string& path)
{
    const std::string save = getBattleSavePath();
    return !save.empty() && isPathEnding(path, save);
}

// The steps of a round's wave start, recorded in this process.
std::vector<sSaveStepReport> stepsOfAWaveStart(cBattleWorld& battle, int round)
{
    std::vector<sSaveStepReport> steps;
    zdtest::listenToSaveSteps([&](zdtest::tSaveStep step, const std::string& path) {
        steps.push_back({int32_t(step), isTheBattleSave(path) ? 1 : 0});
    });
    EXPECT_TRUE(startKillRound(battle, round)) << round;
    zdtest::listenToSaveSteps(nullptr);
    return steps;
}

// Prepares the round in a child, which reports each step of its wave start
// through the pipe and stops itself with SIGKILL at the step numbered
// `killAt`; a child that never gets there ends with an exit code.
[[noreturn]] void startWaveUntilKilled(cBattleWorld& battle, int reportFd, int round, int killAt)
{
    if (!prepareKillRound(battle, round))
        ::_exit(3);
    zdtest::killAtSaveStep(killAt, [reportFd](zdtest::tSaveStep step, const std::string& path) {
        const sSaveStepReport report{int32_t(step), isTheBattleSave(path) ? 1 : 0};
        if (::write(reportFd, &report, sizeof report) != sizeof report)
            ::_exit(4);
    });
    startKillRound(battle, round);
    ::_exit(0);
}

// True when the battle save had been renamed into place by the last step.
bool theNewSaveLanded(const std::vector<sSaveStepReport>& steps)
{
    for (const sSaveStepReport& step : steps) {
        if (step.battleSave == 1 && step.step == int32_t(zdtest::tSaveStep::renamed))
            return true;
    }
    return false;
}

const char* stepName(int32_t step)
{
    static const char* const names[] = {"opened", "written", "flushed", "renamed",
                                        "folder flushed"};
    return step >= 0 && step < 5 ? names[step] : "?";
}

std::vector<std::string> filesLeftBySaves(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.' || name.find(kDamagedBattleSaveSuffix) != std::string::npos)
            found.push_back(name);
    }
    return found;
}

// The warnings and errors of a start about saves and the profile; the small
// battle's data logs others (no world types, no magic panel) at every start.
std::vector<std::string> saveFaultsIn(const std::string& trace)
{
    std::vector<std::string> faults;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const bool fault =
            line.find("(EE)") != std::string::npos || line.find("(WW)") != std::string::npos;
        if (fault &&
            (line.find("save") != std::string::npos || line.find("Save") != std::string::npos ||
             line.find("rofile") != std::string::npos || line.find("ackup") != std::string::npos))
            faults.push_back(line);
    }
    return faults;
}

} // namespace

namespace
{

// What the next start found after a kill at one step of a round's wave start.
struct sKillOutcome {
    bool keptThePrevious = false;
    bool keptTheNew = false;
};

// Kills a child at step killAt of round `round`'s wave start and starts the
// battle again on what the disk holds. previous is the round whose save the
// disk held before (-1: none). The battle is left stopped.
sKillOutcome killAtAStep(cBattleWorld& battle, int previous, int round, int killAt,
                         const std::string& where)
{
    sKillOutcome outcome;
    const zdtest::sReportingChild child = zdtest::startReportingChild(
        [&](int reportFd) { startWaveUntilKilled(battle, reportFd, round, killAt); });
    EXPECT_GE(child.pid, 0) << where;
    if (child.pid < 0)
        return outcome;
    int status = 0;
    EXPECT_EQ(::waitpid(child.pid, &status, 0), child.pid) << where;
    const std::vector<sSaveStepReport> steps =
        zdtest::readAllReports<sSaveStepReport>(child.reportFd);
    ::close(child.reportFd);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << where << ": the child ended before its kill (status " << status << ")";
    EXPECT_EQ(steps.size(), size_t(killAt + 1)) << where;
    if (steps.size() != size_t(killAt + 1))
        return outcome;
    const sSaveStepReport& last = steps.back();
    const std::string at = where + ", step " + std::to_string(killAt) + " (" +
                           (last.battleSave == 1 ? "battle save " : "profile file ") +
                           stepName(last.step) + ")";

    // The next start.
    const size_t traced = battle.trace.text().size();
    battle.start();
    const int money = g_gameState->getGameMoney();
    const int wave = g_gameState->getWaveIndex();
    const bool landed = theNewSaveLanded(steps);
    if (landed) {
        EXPECT_EQ(wave, waveOfKillRound(round)) << at;
        EXPECT_EQ(money, moneyOfKillRound(round)) << at;
        outcome.keptTheNew = wave == waveOfKillRound(round) && money == moneyOfKillRound(round);
    } else if (previous >= 0) {
        EXPECT_EQ(wave, waveOfKillRound(previous)) << at;
        EXPECT_EQ(money, moneyOfKillRound(previous)) << at;
        outcome.keptThePrevious =
            wave == waveOfKillRound(previous) && money == moneyOfKillRound(previous);
    } else {
        EXPECT_EQ(wave, 0) << at;
        EXPECT_EQ(money, kFreshBattleMoney) << at;
        EXPECT_FALSE(battleSaveExists()) << at;
        outcome.keptThePrevious = wave == 0 && money == kFreshBattleMoney;
    }
    EXPECT_EQ(saveFaultsIn(battle.trace.text().substr(traced)), std::vector<std::string>{}) << at;
    EXPECT_EQ(getDefectiveProfileDlg(), nullptr) << at;
    EXPECT_EQ(filesLeftBySaves(battle.files.user), std::vector<std::string>{}) << at;
    battle.stop();
    return outcome;
}

} // namespace

TEST(BattleSaveKill, AKillAtAWaveStartLeavesTheOldOrTheNewSaveAndTheNextStartResumesIt)
{
    // The first battle save of a fresh profile: each kill in a world of its
    // own, as none may have saved before.
    std::vector<sSaveStepReport> first;
    {
        cBattleWorld survey;
        addAFourthWave(survey);
        ASSERT_TRUE(prepareKillRound(survey, 0));
        first = stepsOfAWaveStart(survey, 0);
    }
    ASSERT_TRUE(theNewSaveLanded(first));
    int keptFresh = 0, keptTheFirst = 0;
    for (int step = 0; step < int(first.size()); ++step) {
        cBattleWorld battle;
        addAFourthWave(battle);
        const sKillOutcome outcome = killAtAStep(battle, -1, 0, step, "first save");
        keptFresh += outcome.keptThePrevious;
        keptTheFirst += outcome.keptTheNew;
    }
    EXPECT_GT(keptFresh, 0);
    EXPECT_GT(keptTheFirst, 0);

    // A save replacing an earlier one, round after round in one world: each
    // next start resumes what the kill left, and the next round goes on from
    // there.
    cBattleWorld battle;
    addAFourthWave(battle);
    ASSERT_TRUE(prepareKillRound(battle, 0));
    ASSERT_TRUE(startKillRound(battle, 0));
    battle.stop();
    ASSERT_TRUE(prepareKillRound(battle, 1));
    const std::vector<sSaveStepReport> later = stepsOfAWaveStart(battle, 1);
    battle.stop();
    ASSERT_TRUE(theNewSaveLanded(later));
    int saved = 1, keptThePrevious = 0, keptTheNew = 0;
    for (int step = 0; step < int(later.size()); ++step) {
        const int round = saved + 1;
        const sKillOutcome outcome = killAtAStep(battle, saved, round, step, "later save");
        keptThePrevious += outcome.keptThePrevious;
        keptTheNew += outcome.keptTheNew;
        if (outcome.keptTheNew)
            saved = round;
    }
    EXPECT_GT(keptThePrevious, 0);
    EXPECT_GT(keptTheNew, 0);
}
