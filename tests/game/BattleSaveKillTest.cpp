// The battle save outlives the program being killed at a wave start. A child
// process plays the small battle and starts wave after wave with the field
// clear, each start writing the save (the profile is saved before the new
// save replaces the old one); a timer kills it with SIGKILL at a seeded
// random moment around one of those wave starts (the parent alone could not
// aim inside a save of a few milliseconds), then the parent starts the battle
// again on what the disk holds, as the next start of the game would. The
// battle must resume at the wave and with the money of the last save or of
// the one cut short, or, before any save was written whole, start fresh;
// never from a damaged save, never with the notice that the saved battle
// could not be resumed, never with a file of a save cut short left behind.
#include "support/ReportingChild.h"
#include "support/game/BattleTestSupport.h"

#include "game/BattleSave.h"
#include "game/castle/Castle.h"
#include "game/level/World.h"
#include "game/units/EnemiesManager.h"
#include "options/DefectiveProfileDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using battletest::cBattleWorld;

// Round r of the child starts this wave with this battle money, so a save
// tells which round wrote it.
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

// The battle with its castle out of danger, played from its first start.
void playKillBattle(cBattleWorld& battle)
{
    battle.game->setPaused(false);
    battle.game->setFastSpeed(false);
    battle.game->getWorld()->getCastle()->resurrect(0.0f, 1e6f);
}

// Runs the field until its wave has spawned, clears it, and starts the
// round's wave with the round's money: the start writes the save.
bool startKillRound(cBattleWorld& battle, int round)
{
    if (!battle.clearTheField())
        return false;
    g_gameState->setGameMoney(moneyOfKillRound(round));
    return true;
}

bool roundWasSaved(int round)
{
    sBattleSaveData save;
    return readBattleSave(save) && save.wave == waveOfKillRound(round) &&
           save.money == moneyOfKillRound(round);
}

// What the child tells the parent: a round's wave start begins ('B') or has
// written its save ('D').
struct sKillReport {
    int32_t kind;
    int32_t round;
};

void killThisProcess(int)
{
    ::kill(::getpid(), SIGKILL);
}

// True while the timer set to kill this process has yet to run out.
bool killTimerRunning()
{
    itimerval left{};
    ::getitimer(ITIMER_REAL, &left);
    return left.it_value.tv_sec != 0 || left.it_value.tv_usec != 0;
}

// Plays rounds from firstRound on; the wave start of the round killRound
// rounds later is killed the given microseconds after it begins.
[[noreturn]] void startWavesUntilKilled(cBattleWorld& battle, int reportFd, int firstRound,
                                        int killRound, long killAfterMicroseconds)
{
    const auto report = [reportFd](char kind, int round) {
        const sKillReport record{kind, round};
        if (::write(reportFd, &record, sizeof record) != sizeof record)
            ::_exit(4);
    };
    struct sigaction killer {
    };
    killer.sa_handler = killThisProcess;
    ::sigaction(SIGALRM, &killer, nullptr);
    battle.start();
    playKillBattle(battle);
    // Until the kill: a child still here when its timer ran out ends, and the
    // parent tells that it stopped before the kill.
    bool timerSet = false;
    for (int round = firstRound; !timerSet || killTimerRunning(); ++round) {
        if (!startKillRound(battle, round))
            ::_exit(3);
        report('B', round);
        if (round == firstRound + killRound) {
            itimerval timer{};
            timer.it_value.tv_sec = killAfterMicroseconds / 1000000;
            timer.it_value.tv_usec = std::max(1L, killAfterMicroseconds % 1000000);
            ::setitimer(ITIMER_REAL, &timer, nullptr);
            timerSet = true;
        }
        if (!battle.game->startWave(waveOfKillRound(round), true) || !roundWasSaved(round))
            ::_exit(3);
        report('D', round);
    }
    ::_exit(0);
}

// Everything the child reported before it died.
std::vector<sKillReport> readKillReports(int fd)
{
    std::vector<sKillReport> reports;
    sKillReport record{};
    while (::read(fd, &record, sizeof record) == static_cast<ssize_t>(sizeof record))
        reports.push_back(record);
    return reports;
}

// How long a round's wave start takes here, the save's disk flushes
// included, timed in a world of its own.
std::chrono::steady_clock::duration timeOfASavingWaveStart()
{
    cBattleWorld battle;
    battle.start();
    playKillBattle(battle);
    std::chrono::steady_clock::duration spent{};
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(startKillRound(battle, round));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(battle.game->startWave(waveOfKillRound(round), true));
        spent += std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(roundWasSaved(round)) << round;
    }
    return spent / 3;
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

TEST(BattleSaveKill, AKillAtAWaveStartLeavesTheOldOrTheNewSaveAndTheNextStartResumesIt)
{
    constexpr int kLeastKills = 12;
    constexpr int kMostKills = 200;
    const long saveMicroseconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(timeOfASavingWaveStart()).count());
    cBattleWorld battle;
    std::mt19937 random(20261213);
    // The last round whose save was written whole; -1 before any.
    int saved = -1;
    int nextRound = 0;
    // Kills inside a wave start that left the previous save, and the new one.
    int keptThePrevious = 0;
    int keptTheNew = 0;
    // At least a dozen kills, and more until kills have fallen on each side of
    // the moment the new save replaces the old one: on a busy machine a wave
    // start takes longer than the one timed above, so where a kill lands is
    // only likely, never sure.
    for (int kill = 0;
         kill < kLeastKills || ((keptThePrevious == 0 || keptTheNew == 0) && kill < kMostKills);
         ++kill) {
        // The first kill falls around the very first save; later ones around
        // the child's first or second wave start: every other one inside the
        // first quarter of the start, where the battle file is written, the
        // others anywhere up to a while after the new save has landed.
        const int killRound = kill == 0 ? 0 : kill % 2;
        const long killAfter = saveMicroseconds *
                               std::uniform_int_distribution<long>(0, 199)(random) /
                               (kill % 2 == 0 ? 800 : 100);
        const zdtest::sReportingChild child = zdtest::startReportingChild([&](int reportFd) {
            startWavesUntilKilled(battle, reportFd, nextRound, killRound, killAfter);
        });
        ASSERT_GE(child.pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped before the kill: " << status;
        const std::vector<sKillReport> reports = readKillReports(child.reportFd);
        ::close(child.reportFd);

        int inFlight = -1;
        for (const sKillReport& report : reports) {
            if (report.kind == 'D')
                saved = report.round;
            inFlight = report.kind == 'B' ? report.round : -1;
            nextRound = report.round + 1;
        }

        // The next start.
        const size_t traced = battle.trace.text().size();
        battle.start();
        const int money = g_gameState->getGameMoney();
        const int wave = g_gameState->getWaveIndex();
        int resumed = -1;
        for (const int round : {saved, inFlight}) {
            if (round >= 0 && money == moneyOfKillRound(round) && wave == waveOfKillRound(round))
                resumed = round;
        }
        const bool fresh = resumed < 0 && saved < 0 && money == kFreshBattleMoney && wave == 0;
        EXPECT_TRUE(resumed >= 0 || fresh)
            << "kill " << kill << ": wave " << wave << ", money " << money << "; last saved round "
            << saved << ", in flight " << inFlight;
        EXPECT_EQ(saveFaultsIn(battle.trace.text().substr(traced)), std::vector<std::string>{})
            << "kill " << kill;
        EXPECT_EQ(getDefectiveProfileDlg(), nullptr) << "kill " << kill;
        EXPECT_EQ(filesLeftBySaves(battle.files.user), std::vector<std::string>{})
            << "kill " << kill;
        keptThePrevious += inFlight >= 0 && resumed == saved;
        keptTheNew += inFlight >= 0 && resumed == inFlight;
        saved = resumed;
        battle.stop();
    }
    // Otherwise no kill fell on each side of the moment the new save replaces
    // the old one, and the kills proved little.
    EXPECT_GT(keptThePrevious, 0);
    EXPECT_GT(keptTheNew, 0);
}
