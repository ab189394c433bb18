// A kept battle belongs to its profile, played by the real program headless:
// Ada wins her first mission with the per-user folder full (a small file
// system of its own, filled to the last byte, which needs the right to mount
// one), so her win is not saved and her battle save is kept. She goes to the
// main menu and chooses Bob, whose files take room enough that deleting him
// makes the folder writable again; deleted, Bob hands the game back to Ada,
// whose file holds no win. Play offers her the unfinished battle; she quits.
// The save that lands at the quit holds no win, so her battle stays to be
// played again, and won, once.
#include "support/ProgramData.h"
#include "support/file/SmallFolder.h"
#include "support/game/ProgramGlSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// The profiles dialog (mainmenu/profiles.xml) from the main menu: its rows
// 54 pixels apart from the top of the list, "New", "Delete" and "OK"; the
// delete question's "Yes"; the profile's name dialog's "OK".
const char* const kOpenProfiles = "600 382";
const char* const kFirstRow = "390 234";
const char* const kSecondRow = "390 288";
const char* const kNewProfile = "660 224";
const char* const kDeleteProfile = "660 294";
const char* const kProfilesOk = "660 444";
const char* const kDeleteYes = "380 394";
const char* const kNameOk = "480 444";
// The not-saved notice's "Close" (mainmenu/progress_not_saved_dlg.xml).
const char* const kCloseNotice = "480 394";

std::string profile(const zdtest::cProgramRunner& run, const std::string& id)
{
    return battletest::decipher(battletest::profilesFolder(run) + id + ".xml");
}

// The ID of the profile, other than this one, whose name file is there;
// empty when there is none.
std::string otherProfileId(const zdtest::cProgramRunner& run, const std::string& id)
{
    for (const auto& entry : std::filesystem::directory_iterator(battletest::profilesFolder(run)))
        if (entry.path().extension() == ".name" && entry.path().stem() != id)
            return entry.path().stem().string();
    return {};
}

} // namespace

TEST(ProgramKeptBattleProfileSwitch, AKeptBattleStaysWithItsProfileAcrossASwitchAndBack)
{
    zdtest::cProgramRunner run;
    zdtest::cSmallFolder folder(run.path("user"));
    if (!folder.mounted())
        GTEST_SKIP() << "no right to mount a small file system here";
    const std::string data = battletest::savedFirstMissionOneMeteorAway(run);
    ASSERT_FALSE(data.empty());

    // Bob, made from the profiles dialog; Ada chosen again.
    const std::string makeBob =
        std::string("12 click 480 320\n40 click ") + kOpenProfiles +
        "\nwait dialog shown profiles\n20 click " + kNewProfile +
        "\nwait dialog mainmenu/profile_create.xml\n20 text Bob\n30 click " + kNameOk +
        "\n60 click " + kFirstRow + "\n80 click " + kProfilesOk +
        "\nwait dialog hidden profiles\n20 quit\n";
    std::vector<std::string> bobArgs =
        zdtest::headlessArgs(run, "600", run.path("bob_trace.txt"), makeBob);
    bobArgs.insert(bobArgs.end(), {"--data", data});
    ASSERT_EQ(run.run(bobArgs), 0) << run.output() << zdtest::readFile(run.path("bob_trace.txt"));
    const std::string bob = otherProfileId(run, "00000001");
    ASSERT_FALSE(bob.empty()) << "Bob was not made\n"
                              << zdtest::readFile(run.path("bob_trace.txt"));
    // Bob's room: a file of his that deleting him frees.
    std::ofstream(battletest::profilesFolder(run) + bob + ".room", std::ios::binary)
        << std::string(200 * 1024, 'b');
    const std::string before = profile(run, "00000001");
    ASSERT_EQ(battletest::profileValue(before, "mission_forest_1_state"), "2");
    folder.fill();

    // The win on the full disk, its result and the world map with their
    // notices closed; the main menu; Bob chosen; Bob deleted, which makes
    // room and gives the game back to Ada; Play, whose question is left
    // unanswered by the quit.
    const std::string script =
        std::string(battletest::kToSavedBattle) +
        "wait battle start forest_1\n10 key SPACE\n"
        "wait dialog shown mainmenu/progress_not_saved_dlg.xml\n30 click " +
        kCloseNotice +
        "\n100 click 40 604\n110 click 50 250\n"
        "wait dialog shown mainmenu/progress_not_saved_dlg.xml\n30 click " +
        kCloseNotice + "\nwait battle victory\n170 click " + kCloseNotice + "\n" +
        battletest::clickContinue(400) + "wait dialog shown uncollected_achievements\n30 click " +
        kCloseNotice + "\n60 click 776 134\n90 key ESCAPE\nwait mode 1\n30 click " + kCloseNotice +
        "\n70 click " + kOpenProfiles + "\nwait dialog shown profiles\n20 click " + kSecondRow +
        "\n40 click " + kProfilesOk + "\nwait dialog hidden profiles\n20 click " + kOpenProfiles +
        "\nwait dialog shown profiles\n20 click " + kDeleteProfile + "\n40 click " + kDeleteYes +
        "\n80 click " + kProfilesOk +
        "\nwait dialog hidden profiles\n20 click 480 302\n"
        "wait dialog shown resume_saved_game\n20 quit\n";
    std::vector<std::string> args =
        zdtest::headlessArgs(run, "3000", run.path("trace.txt"), script);
    args.insert(args.end(), {"--data", data});
    const int code = run.run(args);
    const std::string trace = zdtest::readFile(run.path("trace.txt"));
    ASSERT_EQ(code, 0) << run.output() << trace;
    EXPECT_NE(trace.find("(WW) The result is not saved: battle save"), std::string::npos) << trace;
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + bob + ".room"))
        << "Bob was not deleted";
    // The quit's save landed, without the win.
    EXPECT_NE(trace.find("The player state is saved again"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("The result is saved; battle save"), std::string::npos) << trace;
    EXPECT_EQ(battletest::profileValue(profile(run, "00000001"), "mission_forest_1_state"), "2");
    EXPECT_TRUE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"))
        << "Ada's kept battle was deleted\n"
        << trace;

    // The next start: Ada resumes her battle and wins it, paid once.
    std::vector<std::string> again = zdtest::headlessArgs(
        run, "1200", run.path("again_trace.txt"),
        std::string(battletest::kToSavedBattle) +
            "wait battle start forest_1\n10 key SPACE\n100 click 40 604\n110 click 50 250\n"
            "wait battle victory\n" +
            battletest::clickContinue(400));
    again.insert(again.end(), {"--data", data});
    ASSERT_EQ(run.run(again), 0) << run.output() << zdtest::readFile(run.path("again_trace.txt"));
    const std::string won = profile(run, "00000001");
    EXPECT_EQ(battletest::profileValue(won, "mission_forest_1_state"), "6");
    EXPECT_EQ(battletest::profileValue(won, "mission_forest_1_stars"), "30");
    EXPECT_EQ(battletest::profileValue(won, "finish_missions_count"), "1");
    EXPECT_FALSE(std::filesystem::exists(battletest::profilesFolder(run) + "00000001.save"));
}
