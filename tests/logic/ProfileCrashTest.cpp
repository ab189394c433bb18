// Two profiles survive the program being killed while it saves. A child
// process switches between the profiles and saves in a loop; the parent kills
// it with SIGKILL at a different moment each round, then starts a fresh
// profile store on what the disk holds, as the next start of the game would.
// Both profiles must be there with the values of their last or of their
// previous save: never lost, never damaged, never mixed from two saves or two
// profiles.
#include "support/ReportingChild.h"
#include "support/WaitUntil.h"
#include "support/logic/ProfileTestSupport.h"

#include "Profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <map>
#include <poll.h>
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
// ('B', before the profile is switched to) or has been written ('D').
struct sReport {
    int32_t kind;
    int32_t round;
};

[[noreturn]] void saveInALoop(int reportFd, int firstRound)
{
    const auto report = [reportFd](char kind, int round) {
        const sReport record{kind, round};
        if (::write(reportFd, &record, sizeof record) != sizeof record)
            ::_exit(4);
    };
    // Until the parent's kill; once the parent has stopped listening, the next
    // report fails and ends the child too.
    for (int round = firstRound;; ++round) {
        const std::string owner = ownerOfRound(round);
        report('B', round);
        cProfile profile(owner.c_str());
        fillValues(owner, round);
        if (!profile.save())
            ::_exit(3);
        report('D', round);
        // Leaving the profile to switch to the other saves it once more.
    }
}

class cChildReports
{
  public:
    explicit cChildReports(int fd) : m_fd(fd) {}

    // Reads what arrives within the time; false once the child has closed
    // its end.
    bool readFor(int milliseconds)
    {
        pollfd waiting{m_fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, milliseconds);
        if (ready <= 0)
            return true;
        sReport record{};
        const ssize_t got = ::read(m_fd, &record, sizeof record);
        if (got == static_cast<ssize_t>(sizeof record))
            m_reports.push_back(record);
        return got > 0;
    }
    // Reads every report sent so far; false once the child has closed its end.
    bool readSent()
    {
        size_t before = 0;
        do {
            before = m_reports.size();
            if (!readFor(0))
                return false;
        } while (m_reports.size() > before);
        return true;
    }
    int begun() const
    {
        int count = 0;
        for (const sReport& report : m_reports)
            count += report.kind == 'B';
        return count;
    }
    const std::vector<sReport>& reports() const { return m_reports; }

  private:
    int m_fd;
    std::vector<sReport> m_reports;
};

} // namespace

TEST(ProfileCrash, BothProfilesSurviveKillsDuringSaves)
{
    cProfileWorld world;
    // The last round each profile finished saving.
    std::map<std::string, int> saved;
    // Create both profiles with values, and switch between them, timing how
    // long a round of switching and saving takes here.
    const auto setUpStart = std::chrono::steady_clock::now();
    for (int round = 0; round < 4; ++round) {
        const std::string owner = ownerOfRound(round);
        cProfile profile(owner.c_str());
        if (round >= 2) {
            EXPECT_EQ(roundOfValues(owner), saved[owner]) << "switching back to " << owner;
        }
        fillValues(owner, round);
        saved[owner] = round;
    }
    const auto cycle = (std::chrono::steady_clock::now() - setUpStart) / 4;

    int nextRound = 4;
    int killsDuringASave = 0;
    for (int kill = 0; kill < 12; ++kill) {
        const int warnings = world.diagnosticsWith("(WW)");
        const int errors = world.diagnosticsWith("(EE)");
        world.restart();
        const zdtest::sReportingChild started =
            zdtest::startReportingChild([&](int reportFd) { saveInALoop(reportFd, nextRound); });
        ASSERT_GE(started.pid, 0);
        const pid_t child = started.pid;

        // Into its first, second or third round, then at a different point of
        // the round each time.
        cChildReports reports(started.reportFd);
        // A child that ended before is caught by the kill's check below.
        ASSERT_TRUE(zdtest::waitUntil(
            [&] { return !reports.readSent() || reports.begun() >= 1 + kill % 3; }));
        const auto killAt = std::chrono::steady_clock::now() + cycle * (kill * 5 % 12) / 12;
        while (std::chrono::steady_clock::now() < killAt)
            reports.readFor(1);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped before the kill: " << status;
        while (reports.readFor(1000)) {
        }
        ::close(started.reportFd);

        int inFlight = -1;
        for (const sReport& report : reports.reports()) {
            if (report.kind == 'D')
                saved[ownerOfRound(report.round)] = report.round;
            inFlight = report.kind == 'B' ? report.round : -1;
            nextRound = report.round + 1;
        }
        killsDuringASave += inFlight >= 0;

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
            EXPECT_TRUE(allowed) << "kill " << kill << ": " << owner << " holds round " << round
                                 << ", last saved " << saved[owner] << ", in flight " << inFlight;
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
    // Otherwise every kill fell between two saves and proved nothing.
    EXPECT_GT(killsDuringASave, 0);
}
