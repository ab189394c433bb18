// Two profiles survive the program being killed while it saves. A child
// process switches to a profile and saves it; it stops itself with SIGKILL at
// one step of those saves (each file's temporary made, each write, its flush,
// its rename, the folder's flush), every step in turn, the profiles taking
// turns; then the parent starts a fresh profile store on what the disk holds,
// as the next start of the game would.
// Both profiles must be there with the values of their last or of their
// previous save: never lost, never damaged, never mixed from two saves or two
// profiles.
#include "support/ReportingChild.h"
#include "support/file/SaveSteps.h"
#include "support/logic/ProfileTestSupport.h"

#include "Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Engine;
using profileTest::cProfileWorld;

namespace
{

const std::vector<std::string> owners = {"Alpha", "Beta"};
// Enough values that a save takes a while and a kill often lands inside one.
constexpr int valueCount = 400;

std::string ownerOfRound(int round)
{
    return owners[static_cast<size_t>(round) % owners.size()];
}

// Every value follows from the owner and the round, so a file holding parts
// of two saves or of two profiles cannot pass for a whole one.
void fillValues(const std::string& owner, int round)
{
    profileValueMaps.strings["owner"] = owner;
    profileValueMaps.ints["round"] = round;
    for (int i = 0; i < valueCount; ++i) {
        const std::string key = std::to_string(i);
        profileValueMaps.ints["v" + key] = round * 1000 + i;
        profileValueMaps.strings["s" + key] = owner + ":" + std::to_string(round) + ":" + key;
    }
}

// The round of the values in the maps, or -1 when they are not exactly the
// values of one round of this owner.
int roundOfValues(const std::string& owner)
{
    const sProfileValueMaps& maps = profileValueMaps;
    const auto ownerValue = maps.strings.find("owner");
    const auto roundValue = maps.ints.find("round");
    if (ownerValue == maps.strings.end() || ownerValue->second != owner ||
        roundValue == maps.ints.end())
        return -1;
    const int round = roundValue->second;
    for (int i = 0; i < valueCount; ++i) {
        const std::string key = std::to_string(i);
        const auto number = maps.ints.find("v" + key);
        const auto text = maps.strings.find("s" + key);
        if (number == maps.ints.end() || number->second != round * 1000 + i ||
            text == maps.strings.end() ||
            text->second != owner + ":" + std::to_string(round) + ":" + key)
            return -1;
    }
    return round;
}

// What the child tells the parent through a pipe: a save of a round begins
// ('B', before the profile is switched to), a step of a save is done ('S'),
// or the round's save has been written ('D').
struct sReport {
    int32_t kind;
    int32_t round;
};

// A round: the owner's profile switched to, filled with the round's values
// and saved; leaving it saves it once more. report hears when the round
// begins and when its save is written.
template <typename tReport> bool saveARound(int round, tReport report)
{
    const std::string owner = ownerOfRound(round);
    report('B', round);
    cProfile profile(owner.c_str());
    fillValues(owner, round);
    if (!profile.save())
        return false;
    report('D', round);
    return true;
}

// Saves the round in a child that reports through the pipe and stops itself
// with SIGKILL at its step numbered killAt; one that never gets there ends.
[[noreturn]] void saveUntilKilled(int reportFd, int round, int killAt)
{
    const auto report = [reportFd](char kind, int reported) {
        const sReport record{kind, reported};
        if (::write(reportFd, &record, sizeof record) != sizeof record)
            ::_exit(4);
    };
    zdtest::killAtSaveStep(killAt,
                           [&](zdtest::tSaveStep, const std::string&) { report('S', round); });
    if (!saveARound(round, report))
        ::_exit(3);
    ::_exit(0);
}

} // namespace

TEST(ProfileCrash, BothProfilesSurviveKillsDuringSaves)
{
    cProfileWorld world;
    // The last round each profile finished saving.
    std::map<std::string, int> saved;
    // Create both profiles with values and switch between them.
    for (int round = 0; round < 4; ++round) {
        const std::string owner = ownerOfRound(round);
        cProfile profile(owner.c_str());
        if (round >= 2) {
            EXPECT_EQ(roundOfValues(owner), saved[owner]) << "switching back to " << owner;
        }
        fillValues(owner, round);
        saved[owner] = round;
    }
    // The steps of a round's saves, counted here.
    world.restart();
    int stepsOfARound = 0;
    zdtest::listenToSaveSteps([&](zdtest::tSaveStep, const std::string&) { ++stepsOfARound; });
    ASSERT_TRUE(saveARound(4, [](char, int) {}));
    zdtest::listenToSaveSteps(nullptr);
    saved[ownerOfRound(4)] = 4;
    ASSERT_GT(stepsOfARound, 0);

    int nextRound = 5;
    // Kills that left a profile with the values of the round cut short, and
    // with those of its previous save.
    int keptTheNew = 0, keptThePrevious = 0;
    // Every step of a round, each profile's round in turn.
    for (int kill = 0; kill < 2 * stepsOfARound; ++kill) {
        const int warnings = world.diagnosticsWith("(WW)");
        const int errors = world.diagnosticsWith("(EE)");
        world.restart();
        const int killAt = kill / 2;
        const zdtest::sReportingChild started = zdtest::startReportingChild(
            [&](int reportFd) { saveUntilKilled(reportFd, nextRound, killAt); });
        ASSERT_GE(started.pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(started.pid, &status, 0), started.pid);
        const std::vector<sReport> reports = zdtest::readAllReports<sReport>(started.reportFd);
        ::close(started.reportFd);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the child ended before its kill: " << status;
        ASSERT_EQ(std::count_if(reports.begin(), reports.end(),
                                [](const sReport& report) { return report.kind == 'S'; }),
                  killAt + 1)
            << "kill " << kill;

        // Killed in the round's save, or in the save of leaving the profile
        // after it was written.
        const int inFlight = nextRound;
        for (const sReport& report : reports) {
            if (report.kind == 'D')
                saved[ownerOfRound(report.round)] = report.round;
        }
        ++nextRound;

        // The next start.
        world.restart();
        for (const std::string& owner : owners) {
            cProfile profile(owner.c_str());
            profile.setSaveDisabled(true);
            std::vector<std::string> names;
            profile.getProfileNames(names);
            EXPECT_EQ(names, owners) << "kill " << kill;
            const int round = roundOfValues(owner);
            const bool allowed =
                round == saved[owner] || (round == inFlight && ownerOfRound(inFlight) == owner);
            EXPECT_TRUE(allowed) << "kill " << kill << " at step " << killAt << ": " << owner
                                 << " holds round " << round << ", last saved " << saved[owner]
                                 << ", in flight " << inFlight;
            if (owner == ownerOfRound(inFlight)) {
                keptTheNew += round == inFlight;
                keptThePrevious += round != inFlight;
            }
            saved[owner] = round;
        }
        // Whole by themselves: nothing was mended from a backup or found
        // again from the value files, and no save failed.
        EXPECT_EQ(world.diagnosticsWith("(WW)"), warnings) << "kill " << kill;
        EXPECT_EQ(world.diagnosticsWith("(EE)"), errors) << "kill " << kill;
        for (const std::string& name : world.names()) {
            EXPECT_EQ(name.find("1.7"), std::string::npos) << "damaged file set aside: " << name;
            EXPECT_NE(name[0], '.') << "the start removes the temporary files of cut saves";
        }
    }
    // Both sides of the moment a save lands are proven.
    EXPECT_GT(keptThePrevious, 0);
    EXPECT_GT(keptTheNew, 0);
}
