// The player state with the profile store: a new profile's values, masked
// currencies through save and load, the friends lists' text form, reset, a
// damaged profile and names from the profile that must not build paths.
#include "system/GameStateTestSupport.h"

#include "help/TutorialManager.h"
#include "options/DefectiveProfileDlg.h"
#include "system/GameStateKeys.h"
#include "ui/DialogsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>

using gameStateTest::cGameStateWorld;

namespace
{

// Tries every byte offset, aligned or not, for the int's bytes in native order; with size 8 and a
// 4-byte int, offsets 0 to 4 are compared. A size smaller than the int checks nothing and returns
// false.
bool holdsBytesOf(const void* object, size_t size, int value)
{
    const auto* bytes = static_cast<const unsigned char*>(object);
    for (size_t at = 0; at + sizeof(value) <= size; ++at) {
        if (std::memcmp(bytes + at, &value, sizeof(value)) == 0)
            return true;
    }
    return false;
}

// An int entry as the value file holds it.
std::string intLine(const std::string& key, const std::string& value)
{
    // This is the exact text the saved file is searched for, so attribute order and spacing here
    // must match what SaveGame writes.
    return "<p n=\"" + key + "\" v=\"" + value + "\" t=\"Int\" />";
}

// The profile "Ada" with 9 stars, saved twice (the index backup names her
// too) and closed, as a run leaves it.
void saveAdaWithNineStars()
{
    new Engine::cProfile("Ada");
    g_gameState->loadProfile();
    g_gameState->setStars(9);
    g_gameState->SaveGame();
    g_gameState->SaveGame();
    cGameStateWorld::closeProfile();
}

} // namespace

TEST(GameStateProfile, FreshInstallHasNoProfileToLoad)
{
    cGameStateWorld world;
    // True here means there is no profile to open. Asking creates no index file and shows no
    // damaged-profile notice.
    EXPECT_TRUE(g_gameState->checkProfileFile());
    EXPECT_FALSE(world.files.has("profiles.xml"));
    EXPECT_EQ(getDefectiveProfileDlg(), nullptr);
}

TEST(GameStateProfile, NewProfileStartsFromItsDefaults)
{
    cGameStateWorld world;
    g_gameState->loadProfile();
    cGameState& state = *g_gameState;
    EXPECT_EQ(state.getStars(), 0);
    EXPECT_EQ(state.getAsks(), 0);
    EXPECT_EQ(state.getCoins(), 0) << "no start_mcoins setting";
    EXPECT_EQ(state.getComplexity(), 0);
    EXPECT_EQ(state.getMissionName(), "m1");

    // The keys a new profile stores, with their values; every other key of
    // the registry reads as the caller's default and is not created by it.
    const std::map<std::string, int> stored = {
        {"mission_m1_state", 2},
        {"ads_disabled", 1},
        {"day_per_day_playing", 1},
        {"magic_0_level", 1},
        {"magic_3_level", 1},
        {"castle_upgrade_0_level", 0},
        {"castle_upgrade_5_level", 0},
        {"stars", 0},
        {"asks", 0},
        {"last_world", 0},
    };
    // A default of -99 makes a key the new profile failed to store show up as -99 instead of
    // passing as 0.
    for (const auto& [key, value] : stored)
        EXPECT_EQ(state.getInt(key.c_str(), -99), value) << key;
    // last_play_day is checked only for its presence, in the map of long values.
    EXPECT_EQ(Engine::profileValueMaps.longs.count("last_play_day"), 1u);
    EXPECT_EQ(state.getString("last_mission", "none"), "m1");

    const size_t entries = Engine::profileValueMaps.ints.size();
    // Every registry key is formatted twice, once with the ints 7 and 8 and once with the name m2.
    // A key is skipped when either form is one the new profile stores; every other key must return
    // the caller's default for int, float and string.
    for (int id = 0; id < stateKeyCount; ++id) {
        const std::string key = formatStateKeyIntInt(id, 7, 8);
        const std::string withName = formatStateKeyString(id, "m2");
        if (stored.count(key) != 0 || stored.count(withName) != 0 || key == "last_play_day")
            continue;
        EXPECT_EQ(state.getInt(key.c_str(), -7), -7) << key;
        EXPECT_EQ(state.getFloat(key.c_str(), 2.5f), 2.5f) << key;
        EXPECT_EQ(state.getString(key.c_str(), "dflt"), "dflt") << key;
    }
    // Comparing the int map's size before and after shows that the reads above added no entries.
    EXPECT_EQ(Engine::profileValueMaps.ints.size(), entries) << "reads create nothing";
}

TEST(GameStateProfile, MaskedCurrenciesRoundTripThroughTheProfile)
{
    cGameStateWorld world;
    g_gameState->loadProfile();
    g_gameState->setStars(123456789);
    g_gameState->setCoins(987654);
    g_gameState->setAsks(4242);
    g_gameState->setGameMoney(777);
    // Scans the whole state object for the bytes of the stars amount; finding them would mean the
    // amount is held unmasked in memory.
    EXPECT_FALSE(holdsBytesOf(g_gameState, sizeof(cGameState), 123456789))
        << "the amount is not held in the clear";
    g_gameState->SaveGame();
    // 00000001.xml is the value file of profile id 1; on disk the amounts are written in plain
    // decimal.
    const std::string file = world.files.text("00000001.xml");
    EXPECT_NE(file.find(intLine("stars", "123456789")), std::string::npos) << file;
    EXPECT_NE(file.find(intLine("coins", "987654")), std::string::npos);

    world.restartState();
    // After a restart the state reads 0 until loadProfile runs; checkProfileFile reports false
    // because there is a profile to open.
    EXPECT_EQ(g_gameState->getStars(), 0);
    ASSERT_FALSE(g_gameState->checkProfileFile());
    g_gameState->loadProfile();
    EXPECT_EQ(g_gameState->getStars(), 123456789);
    EXPECT_EQ(g_gameState->getCoins(), 987654);
    EXPECT_EQ(g_gameState->getAsks(), 4242);
    EXPECT_EQ(g_gameState->getGameMoney(), 0) << "in-battle money is not kept";
}

TEST(GameStateProfile, CurrencyArithmeticClampsAndSaturates)
{
    cGameStateWorld world;
    g_gameState->loadProfile();
    cGameState& state = *g_gameState;

    // A negative amount is refused with false, and the coins stay at 0.
    EXPECT_FALSE(state.setCoins(-5));
    EXPECT_EQ(state.getCoins(), 0);
    EXPECT_TRUE(state.setCoins(0));
    // From INT_MAX - 10, adding 1000 stops at INT_MAX and still returns true. Adding INT_MIN after
    // that gives -1, which is clamped to 0 and returns false.
    state.setCoins(INT_MAX - 10);
    EXPECT_TRUE(state.addCoins(1000));
    EXPECT_EQ(state.getCoins(), INT_MAX);
    EXPECT_FALSE(state.addCoins(INT_MIN));
    EXPECT_EQ(state.getCoins(), 0);

    state.setStars(4);
    // 4 - 10 would be -6. The stars stop at 0, yet addStars returns true, and the value file is
    // written during the call.
    EXPECT_TRUE(addStars(-10));
    EXPECT_EQ(state.getStars(), 0);
    EXPECT_NE(world.files.text("00000001.xml").find(intLine("stars", "0")), std::string::npos)
        << "addStars saves at once";
    // Two additions of INT_MAX saturate instead of wrapping.
    addStars(INT_MAX);
    addStars(INT_MAX);
    EXPECT_EQ(state.getStars(), INT_MAX);

    state.setStars(5);
    // Kind 1 adds to stars and kind 2 to coins; kind 3 is refused with false and changes no stars.
    EXPECT_TRUE(addCurrency(1, 10));
    EXPECT_EQ(state.getStars(), 15);
    EXPECT_TRUE(addCurrency(2, INT_MAX));
    EXPECT_FALSE(addCurrency(2, INT_MIN));
    EXPECT_EQ(state.getCoins(), 0);
    EXPECT_FALSE(addCurrency(3, 10));
    EXPECT_EQ(state.getStars(), 15);

    // A negative ask count is clamped to 0, while negative game money is refused.
    state.setAsks(-3);
    EXPECT_EQ(state.getAsks(), 0) << "asks never go negative";
    EXPECT_FALSE(state.setGameMoney(-1));
    EXPECT_EQ(state.getGameMoney(), 0);

    state.setInt("count", INT_MAX);
    // The generic int counter also saturates at INT_MAX.
    state.addInt("count", 5);
    EXPECT_EQ(state.getInt("count", 0), INT_MAX);
}

TEST(GameStateProfile, FriendsListsRoundTripThroughTheirTextForm)
{
    cGameStateWorld world;
    g_gameState->loadProfile();
    // The stored text forms: friend names each followed by a comma, help times space-separated in
    // the same order, mission keys space-separated, and friend ids comma-separated, ending in ",
    // ".
    g_gameState->setString("helped_friends", "a,b,");
    g_gameState->setString("time_of_help", "5 7 ");
    g_gameState->setString("mission_with_help_friend", "ask_open_mission_m2 ");
    g_gameState->setString("helped_friends_ids_for_open_mission", "f1,f2, ");
    world.restartState();
    g_gameState->loadProfile();
    // Names pair with times by position, a with 5 and b with 7. The key "ask_open_mission_m2"
    // yields the list for m2, and a mission with no key gives an empty list.
    EXPECT_EQ(g_gameState->getHelpedFriends(),
              (std::map<std::string, unsigned long>{{"a", 5}, {"b", 7}}));
    EXPECT_EQ(g_gameState->getAskOpenMissionList("m2"), (std::vector<std::string>{"f1", "f2"}));
    EXPECT_TRUE(g_gameState->getAskOpenMissionList("m3").empty());
    g_gameState->SaveGame();
    // Saving writes the lists back in the same text forms, trailing separators included.
    EXPECT_EQ(g_gameState->getString("helped_friends", ""), "a,b,");
    EXPECT_EQ(g_gameState->getString("time_of_help", ""), "5 7 ");
    EXPECT_EQ(g_gameState->getString("helped_friends_ids_for_open_mission", ""), "f1,f2, ");

    // Mismatched counts: friends keep the pairs that match, mission lists
    // are all dropped. Closing the profile saves the maps as they are.
    Engine::profileValueMaps.strings["helped_friends"] = "a,b,c,";
    Engine::profileValueMaps.strings["mission_with_help_friend"] = "x y ";
    world.restartState();
    g_gameState->loadProfile();
    // Three names against two times: a and b keep their times, and c, which has none, is left out.
    EXPECT_EQ(g_gameState->getHelpedFriends().size(), 2u);
    // Two mission keys against one id list cannot be paired, so no mission list remains.
    EXPECT_TRUE(g_gameState->getMissionHelpLists().empty());
}

TEST(GameStateProfile, ResetDeletesExactlyTheProfileInUse)
{
    cGameStateWorld world;
    {
        // The block ends the Bob profile object before Alice is created; its stars of 50 are
        // expected in 00000001.xml afterwards.
        Engine::cProfile bob("Bob");
        Engine::profileValueMaps.ints["stars"] = 50;
    }
    Engine::cProfile* alice = new Engine::cProfile("Alice");
    g_gameState->loadProfile();
    g_gameState->setStars(30);
    g_gameState->setInt("mission_m2_state", 4);
    g_gameState->SaveGame();
    ASSERT_EQ(alice->getName(), "Alice");
    const std::string aliceId = alice->getCurrentProfileId();

    // An index that names another current user (edited or recovered) must
    // not turn the reset against that profile.
    world.files.plant("profiles.xml",
                      profileTest::indexFile({{"Alice", 2}, {"Bob", 1}}, "3", "Bob"));
    // The planted index lists both profiles but names Bob as current; the reset must still act on
    // Alice, the loaded profile.
    g_gameState->resetProfile();
    Engine::cProfile* profile = Engine::cProfile::instance();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getName(), "Alice");
    // Alice's values return to those of a new profile: her stars and her m2 state are gone, m1 is
    // open again, and devolvation_donde reads 1.
    EXPECT_EQ(g_gameState->getStars(), 0);
    EXPECT_EQ(g_gameState->getInt("mission_m2_state", -1), -1);
    EXPECT_EQ(g_gameState->getInt("mission_m1_state", -1), 2);
    EXPECT_EQ(g_gameState->getInt("devolvation_donde", 0), 1);
    std::vector<std::string> names;
    profile->getProfileNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_NE(world.files.text("00000001.xml").find(intLine("stars", "50")), std::string::npos)
        << "Bob's values are untouched";
    EXPECT_NE(profile->getCurrentProfileId(), aliceId) << "the reset profile is a new one";
}

TEST(GameStateProfile, DamagedProfileIsKeptAsideAndThePlayerTold)
{
    cGameStateWorld world;
    cDialogsManager dialogs;
    g_gameState->loadProfile();
    g_gameState->setStars(9);
    g_gameState->SaveGame();
    gameStateTest::cGameStateWorld::closeProfile();
    // Garbage is planted in the value file and its backup, along with a battle save, after a valid
    // save has been closed.
    world.files.plant("00000001.xml", "damaged value file");
    world.files.plant("00000001.xml.backup", "damaged backup");
    world.files.plant("00000001.save", "battle");
    world.restartState();

    EXPECT_FALSE(g_gameState->checkProfileFile());
    g_gameState->loadProfile();
    ASSERT_NE(getDefectiveProfileDlg(), nullptr);
    EXPECT_TRUE(getDefectiveProfileDlg()->isShown());
    EXPECT_EQ(g_gameState->getStars(), 0) << "new-profile values";
    EXPECT_FALSE(world.files.has("00000001.save")) << "the battle save is deleted";

    // After two saves, the damaged value file and backup are found unchanged under their names
    // with "1.7" appended.
    g_gameState->SaveGame();
    g_gameState->SaveGame();
    EXPECT_EQ(world.files.text("00000001.xml1.7"), "damaged value file");
    EXPECT_EQ(world.files.text("00000001.xml.backup1.7"), "damaged backup");
    // Exactly one diagnostic line refers to the notice's layout.
    EXPECT_EQ(world.files.diagnosticsWith("mainmenu/defective_profile_dlg.xml"), 1);
}

// A save that cannot land (the value file's place taken by a folder): the
// player is told the progress is not saved, once while the notice stands;
// what is earned meanwhile stays, and the next save that lands writes all of
// it.
TEST(GameStateProfile, ProgressThatCannotBeWrittenIsToldAndWrittenByTheNextSave)
{
    cGameStateWorld world;
    cDialogsManager dialogs;
    g_gameState->loadProfile();
    g_gameState->setStars(5);
    ASSERT_TRUE(g_gameState->SaveGame());
    const std::string saved = world.files.text("00000001.xml");
    const char* const layout = cDefectiveProfileDlg::kNotSavedLayoutPath;
    // A save that lands shows no not-saved notice.
    EXPECT_EQ(getDefectiveProfileDlg(layout), nullptr);

    g_gameState->setStars(9);
    // The value file is moved aside and a folder is created at its path, so the write cannot
    // replace it.
    const std::string taken = world.files.folder() + "00000001.xml";
    std::filesystem::rename(taken, taken + ".kept");
    std::filesystem::create_directories(taken + "/kept");
    EXPECT_FALSE(g_gameState->SaveGame());
    // Coins earned after the first failure must reach the next save that lands.
    g_gameState->setCoins(70);
    EXPECT_FALSE(g_gameState->SaveGame());
    ASSERT_NE(getDefectiveProfileDlg(layout), nullptr);
    EXPECT_TRUE(getDefectiveProfileDlg(layout)->isShown());
    EXPECT_EQ(Engine::cProfile::instance()->getSaveFailure(), Engine::eSaveFailure::other);
    // Each failed save logs an error line, two in all, while the player notice is logged only
    // once.
    EXPECT_EQ(world.files.diagnosticsWith("(EE) The player state could not be saved"), 2);
    EXPECT_EQ(
        world.files.diagnosticsWith("The player state could not be saved; the player is told"), 1)
        << "a notice still shown is not shown again";

    // Removing the folder and restoring the moved file shows that the failed writes left the last
    // whole save in place.
    std::filesystem::remove_all(taken);
    std::filesystem::rename(taken + ".kept", taken);
    EXPECT_EQ(world.files.text("00000001.xml"), saved) << "the last whole save stayed";
    EXPECT_TRUE(g_gameState->SaveGame());
    EXPECT_EQ(world.files.diagnosticsWith("The player state is saved again"), 1);
    world.restartState();
    ASSERT_FALSE(g_gameState->checkProfileFile());
    g_gameState->loadProfile();
    // Stars 9 and coins 70, both set while saves were failing, come back after a restart, written
    // by the save that landed.
    EXPECT_EQ(g_gameState->getStars(), 9);
    EXPECT_EQ(g_gameState->getCoins(), 70);
}

TEST(GameStateProfile, UnreadableIndexShowsTheNotice)
{
    cGameStateWorld world;
    world.files.plant("profiles.xml", "not an index");
    // With no profile ever written, an unparsable index means starting anew, so the notice is
    // shown.
    EXPECT_TRUE(g_gameState->checkProfileFile());
    ASSERT_NE(getDefectiveProfileDlg(), nullptr);
}

TEST(GameStateProfile, AnUnreadableIndexOpensThePlayersOwnProfile)
{
    // Whole, the backup names her; lost too, her value file brings her back.
    enum eBackup { kWholeBackup, kNoBackup, kDamagedBackup };
    const struct {
        const char* what;
        const char* index;
        eBackup backup;
    } cases[] = {
        {"empty index, whole backup", "", kWholeBackup},
        {"blank index, whole backup", "  \n", kWholeBackup},
        {"damaged index, whole backup", "<Profiles NextID=", kWholeBackup},
        {"empty index, no backup", "", kNoBackup},
        {"empty index, damaged backup", "", kDamagedBackup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cGameStateWorld world;
        cDialogsManager dialogs;
        saveAdaWithNineStars();
        // An empty string plants an empty index file rather than removing it; the damaged backup
        // is likewise an empty file.
        world.files.plant("profiles.xml", c.index);
        if (c.backup == kNoBackup)
            world.files.erase("profiles.xml.backup");
        else if (c.backup == kDamagedBackup)
            world.files.plant("profiles.xml.backup", "");
        world.restartState();

        // The start sequence: load the profile when one can be loaded.
        EXPECT_FALSE(g_gameState->checkProfileFile());
        // No notice is shown, because the profile is recovered from the backup index or from its
        // value file.
        EXPECT_EQ(getDefectiveProfileDlg(), nullptr) << "nothing was lost";
        g_gameState->loadProfile();
        ASSERT_NE(Engine::cProfile::instance(), nullptr);
        EXPECT_EQ(Engine::cProfile::instance()->getName(), "Ada");
        EXPECT_EQ(g_gameState->getStars(), 9);
        // The exit saves; the next start finds a whole index naming Ada.
        world.restartState();
        EXPECT_FALSE(g_gameState->checkProfileFile());
        // Reads the current user from the index on disk, showing that the exit wrote a whole index
        // naming Ada.
        EXPECT_EQ(Engine::cProfile::readCurrentUser(nullptr, nullptr, false), "Ada");
        g_gameState->loadProfile();
        EXPECT_EQ(g_gameState->getStars(), 9);
        std::vector<std::string> names;
        Engine::cProfile::instance()->getProfileNames(names);
        // Only the one profile is listed; recovery added no default profile.
        EXPECT_EQ(names, std::vector<std::string>{"Ada"}) << "no profile \"user\" was made";
    }
}

TEST(GameStateProfile, BothIndexesDamagedOpenTheProfileWrittenLast)
{
    struct sPlayer {
        const char* name;
        int stars;
        int coins;
        int writtenSecondsAgo;
    };
    const sPlayer ada{"Ada", 9, 40, 600};
    const sPlayer bea{"Bea", 3, 70, 60};
    const sPlayer older{"Ada", 9, 40, 6000};
    // Ada as id 1, written 600 s ago, and Bea as id 2, written 60 s ago, open Bea. Bea as id 1 at
    // 60 s and Ada as id 2 at 6000 s still open Bea, so the choice follows write time, not id.
    // With no value file, or with both of Ada's files damaged, the game starts anew.
    const struct {
        const char* what;
        std::vector<sPlayer> players; // saved in this order: IDs 1, 2
        bool valuesDamaged;
        const char* opened; // empty: started anew, and the player told
    } cases[] = {
        {"one whole value file", {ada}, false, "Ada"},
        {"two, the later made written last", {ada, bea}, false, "Bea"},
        {"two, the earlier made written last", {bea, older}, false, "Bea"},
        {"no value file", {}, false, ""},
        {"a value file and its backup damaged", {ada}, true, ""},
    };
    // Both index files are cut off mid-tag; the main one breaks inside a CurrentUser value reading
    // Ada, which the Bea cases show is not followed.
    const std::string damagedIndex = "<Profiles NextID=\"3\" CurrentUser=\"Ada";
    const std::string damagedBackup = "<Profiles NextID=\"2\"";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cGameStateWorld world;
        cDialogsManager dialogs;
        const auto now = std::filesystem::file_time_type::clock::now();
        for (size_t i = 0; i < c.players.size(); ++i) {
            const sPlayer& player = c.players[i];
            // Each new profile takes the next id, 1 and then 2, which the file names built below
            // assume.
            new Engine::cProfile(player.name);
            g_gameState->loadProfile();
            g_gameState->setStars(player.stars);
            g_gameState->setCoins(player.coins);
            g_gameState->SaveGame();
            g_gameState->SaveGame();
            cGameStateWorld::closeProfile();
            // This zero-padding fits only single-digit ids, which is enough for the at most two
            // players a case has.
            const std::string values = world.files.folder() + "0000000" + std::to_string(i + 1);
            const auto written = now - std::chrono::seconds(player.writtenSecondsAgo);
            // The value file and its backup get the same backdated time, set after the saves so
            // that the saves do not overwrite it.
            std::filesystem::last_write_time(values + ".xml", written);
            std::filesystem::last_write_time(values + ".xml.backup", written);
        }
        if (c.valuesDamaged) {
            world.files.plant("00000001.xml", "damaged value file");
            world.files.plant("00000001.xml.backup", "damaged backup");
        }
        world.files.plant("profiles.xml", damagedIndex);
        world.files.plant("profiles.xml.backup", damagedBackup);
        world.restartState();

        const std::string opened = c.opened;
        // checkProfileFile returns true, and the notice appears, only when no profile could be
        // recovered; the case then ends here.
        EXPECT_EQ(g_gameState->checkProfileFile(), opened.empty());
        EXPECT_EQ(getDefectiveProfileDlg() != nullptr, opened.empty())
            << "\"started anew\" only when nothing could be found again";
        if (opened.empty())
            continue;
        const sPlayer& player = opened == "Bea" ? bea : ada;
        g_gameState->loadProfile();
        ASSERT_NE(Engine::cProfile::instance(), nullptr);
        EXPECT_EQ(Engine::cProfile::instance()->getName(), opened);
        EXPECT_EQ(g_gameState->getStars(), player.stars);
        EXPECT_EQ(g_gameState->getCoins(), player.coins);
        EXPECT_EQ(getDefectiveProfileDlg(), nullptr);

        // A save replaces the index's backup: both damaged files are kept.
        g_gameState->SaveGame();
        // The kept copies hold the damaged texts unchanged, under their names with "1.7" appended.
        EXPECT_EQ(world.files.text("profiles.xml1.7"), damagedIndex);
        EXPECT_EQ(world.files.text("profiles.xml.backup1.7"), damagedBackup);

        world.restartState();
        EXPECT_FALSE(g_gameState->checkProfileFile());
        EXPECT_EQ(Engine::cProfile::readCurrentUser(nullptr, nullptr, false), opened);
        g_gameState->loadProfile();
        EXPECT_EQ(Engine::cProfile::instance()->getName(), opened);
        EXPECT_EQ(g_gameState->getStars(), player.stars);
        EXPECT_EQ(g_gameState->getCoins(), player.coins);
        std::vector<std::string> names;
        Engine::cProfile::instance()->getProfileNames(names);
        EXPECT_EQ(names.size(), c.players.size()) << "every profile listed, none made";
    }
}

TEST(GameStateProfile, AnUnreadableIndexIsReportedOnceAStartAndItsProfileKept)
{
    cGameStateWorld world;
    cDialogsManager dialogs;
    saveAdaWithNineStars();
    const std::string damaged = "<Profiles NextID=\"2\" CurrentUser=\"Ada";
    world.files.plant("profiles.xml", damaged);
    world.restartState();
    // Counted after the restart, so only the parse complaints of the start sequence below are
    // measured.
    const int before = world.files.diagnosticsWith("profiles.xml' does not parse");

    // The start: the game asks which profile the index names, the store loads
    // the index and writes it anew; then the first save.
    EXPECT_FALSE(g_gameState->checkProfileFile());
    g_gameState->loadProfile();
    g_gameState->SaveGame();
    // One complaint for the whole start, covering the query and the load together.
    EXPECT_EQ(world.files.diagnosticsWith("profiles.xml' does not parse") - before, 1);
    EXPECT_EQ(world.files.diagnosticsWith("its backup names the profile"), 1);

    // Nothing of the player's is lost: the profile, its stars, the damaged
    // index kept aside and a whole backup.
    EXPECT_EQ(Engine::cProfile::instance()->getName(), "Ada");
    EXPECT_EQ(g_gameState->getStars(), 9);
    EXPECT_EQ(world.files.text("profiles.xml1.7"), damaged);
    // After the save, Ada is read back from the index files.
    EXPECT_EQ(Engine::cProfile::readCurrentUser(nullptr, nullptr, true), "Ada");
    EXPECT_EQ(getDefectiveProfileDlg(), nullptr);
}

TEST(GameStateProfile, MissionNamesFromTheProfileAreChecked)
{
    cGameStateWorld world;
    g_gameState->loadProfile();
    g_gameState->SaveGame();
    // Parent-directory paths, the name m9, a nested path and an empty string each fall back to m1;
    // only m2 is taken from the profile.
    for (const char* name : {"../../../etc/passwd", "m9", "m1/../m2", "", "m2"}) {
        Engine::profileValueMaps.strings["last_mission"] = name;
        world.restartState();
        g_gameState->loadProfile();
        EXPECT_EQ(g_gameState->getMissionName(), std::string(name) == "m2" ? "m2" : "m1") << name;
    }
    // Setters refuse names with separators or parent references, the backslash form included, and
    // return false; a plain world name is accepted.
    EXPECT_FALSE(g_gameState->setMissionName("..\\m1"));
    EXPECT_FALSE(g_gameState->setWorldName("../winter"));
    EXPECT_TRUE(g_gameState->setWorldName("winter_world"));
}

TEST(GameStateProfile, TutorialsAndVolumesComeFromTheProfile)
{
    cGameStateWorld world;
    g_gameState->loadProfile();
    // With id 30 at position 0, position p holds id 30 - p. Positions 26 to 30 are therefore ids
    // 4, 3, 2, 1 and 0, and "01000" marks only id 3 among them.
    g_gameState->getTutorialManager()->completeTutorial(3, true);
    // Completing an id far past the others must leave the flags checked below as they are.
    g_gameState->getTutorialManager()->completeTutorial(99, true);
    // Id 30 comes first, id 0 last.
    EXPECT_EQ(g_gameState->getString("tutorial_complited", "").substr(26, 5), "01000");
    world.restartState();
    g_gameState->loadProfile();
    EXPECT_TRUE(g_gameState->getTutorialManager()->isTutorialComplete(3));
    // Id 2, next to 3, must not read as complete after the reload.
    EXPECT_FALSE(g_gameState->getTutorialManager()->isTutorialComplete(2));
}
