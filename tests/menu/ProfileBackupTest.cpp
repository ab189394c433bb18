// The profile backup's label, score and sending: the description in each of its
// three forms, the local-time text, the total of the mission scores, and what
// reaches a backup client registered with the network registry (nothing
// without one, nothing offline, nothing when a profile file is missing).
#include "support/menu/MenuTestSupport.h"
#include "support/ui/NetworkEngine.h"

#include "Profile.h"
#include "friends/NetworkService.h"
#include "friends/ProfileBackupClient.h"
#include "friends/SavedProfile.h"
#include "menu/ProfileBackup.h"
#include "missionselector/MissionList.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/DialogsManager.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace
{

using zdtest::menu::cMenuWorld;

// Two missions of the same world, each with a display name and a number; the description uses
// these as "name number ".
const char* const kDescriptions = R"(<descriptions>
  <missions>
    <forest_1 level_type="dangerousForest" name="Forest edge" number="3"/>
    <forest_2 level_type="dangerousForest" name="Old mill" number="4"/>
  </missions>
</descriptions>)";

// One captured call of saveProfile: the label, the score and the names of the files it was given.
struct sSentBackup {
    std::u16string name;
    int32_t score = 0;
    std::vector<std::string> files;
};

class cRecordingBackupClient : public cProfileBackupClient
{
  public:
    void saveProfile(const std::u16string& humanName, int32_t score,
                     const diz::iSavedProfile& profile) override
    {
        sSentBackup backup{humanName, score, {}};
        // Reads the file list through cSavedProfile, so this client works only with profiles of
        // that concrete type.
        for (const auto& file : static_cast<const diz::cSavedProfile&>(profile).getFiles())
            backup.files.push_back(file->getName());
        sent.push_back(backup);
    }
    std::vector<sSentBackup> sent;
};

// Returns the same component whatever name is asked for, and records each name, so a test can
// check both the lookup and what happens when nothing is registered.
class cOneComponentService : public iNetworkService
{
  public:
    iNetworkComponent* getComponent(const std::string& name) override
    {
        asked.push_back(name);
        return component;
    }
    void sendRequest(const std::string&, int32_t, tRequestCompletion, void*,
                     tRequestParams) override
    {
    }
    iNetworkComponent* component = nullptr;
    std::vector<std::string> asked;
};

class ProfileBackupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        menu.world.writeData("game/briefing/mission_descriptions.xml", kDescriptions);
        menu.start();
        loadMissionList(nullptr);
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
    }
    void TearDown() override
    {
        // Unregisters the service because the tests register one that lives on their stack and is
        // destroyed when they end.
        iNetworkService::setInstance(nullptr);
        loadMissionList(nullptr);
        menu.stop();
    }

    cMenuWorld menu;
};

// The description ends in a time text of 24 characters and a line feed.
std::u16string withoutTime(const std::u16string& description)
{
    // 24 characters of time text plus the line feed is 25. A shorter string fails the expectations
    // and is returned unchanged.
    EXPECT_GE(description.size(), 25u);
    EXPECT_EQ(description.back(), u'\n');
    return description.size() < 25 ? description : description.substr(0, description.size() - 25);
}

TEST(ProfileBackupTime, TheCLibraryTextOfTheNearestSecondWithItsLineFeed)
{
    const char* oldZone = std::getenv("TZ");
    const std::string kept = oldZone != nullptr ? oldZone : "";
    // Sets TZ to UTC and calls tzset() so the local-time text is the same on every machine; the
    // old value is put back afterwards.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(backupTimeText(0), u"Thu Jan  1 00:00:00 1970\n");
    // The expectations treat the argument as ten-millionths of a second, rounded to the nearest
    // second: 1.4999999 s shows as 1, while 1.5 s shows as 2.
    EXPECT_EQ(backupTimeText(14999999), u"Thu Jan  1 00:00:01 1970\n");
    EXPECT_EQ(backupTimeText(15000000), u"Thu Jan  1 00:00:02 1970\n");
    // 2026-12-12 23:30:00 UTC
    EXPECT_EQ(backupTimeText(17971182000000000), u"Sat Dec 12 23:30:00 2026\n");
    if (oldZone != nullptr)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ProfileBackupTest, TheDescriptionNamesTheLastDescribedMissionOrSaysNoneWasPlayed)
{
    const char* key = getStateKey(kLastPlayedMission);
    // Three forms: no last mission, a described mission, and an undescribed mission that leaves
    // only the time.
    EXPECT_EQ(withoutTime(buildBackupDescription()), u"no missions played ");
    g_gameState->setString(key, "forest_1");
    EXPECT_EQ(withoutTime(buildBackupDescription()), u"Forest edge 3 ");
    // A mission the descriptions do not list: the time alone.
    g_gameState->setString(key, "winter_9");
    EXPECT_EQ(withoutTime(buildBackupDescription()), u"");
}

TEST_F(ProfileBackupTest, TheScoreIsTheSumOfTheDescribedMissionsScores)
{
    EXPECT_EQ(getTotalMissionScore(), 0);
    g_gameState->setInt(formatStateKeyString(kMissionScore, "forest_1").c_str(), 120);
    g_gameState->setInt(formatStateKeyString(kMissionScore, "forest_2").c_str(), 30);
    // winter_9 is not in the descriptions, so its 1000 is ignored: 120 + 30 = 150.
    g_gameState->setInt(formatStateKeyString(kMissionScore, "winter_9").c_str(), 1000);
    EXPECT_EQ(getTotalMissionScore(), 150);
    // Near the top of the range the sum stops there instead of wrapping.
    g_gameState->setInt(formatStateKeyString(kMissionScore, "forest_2").c_str(), 2147483600);
    EXPECT_EQ(getTotalMissionScore(), 2147483647);
}

TEST_F(ProfileBackupTest, OnlyARegisteredBackupClientReceivesTheProfileFilesLabelAndScore)
{
    g_gameState->setString(getStateKey(kLastPlayedMission), "forest_2");
    g_gameState->setInt(formatStateKeyString(kMissionScore, "forest_2").c_str(), 77);
    // Saving the profile and the event store first makes sure both files exist for the backup to
    // send.
    g_gameState->SaveGame();
    ASSERT_TRUE(g_eventStorage->save());

    // No registry, then a registry without the component: nothing is sent.
    runProfileBackup();
    cOneComponentService service;
    iNetworkService::setInstance(&service);
    runProfileBackup();
    // The registry is asked for the component exactly once, by its name.
    EXPECT_EQ(service.asked, (std::vector<std::string>{"profileBackupService"}));

    cRecordingBackupClient client;
    service.component = &client;
    runProfileBackup();
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(withoutTime(client.sent[0].name), u"Old mill 4 ");
    EXPECT_EQ(client.sent[0].score, 77);
    // The files come in order: the profile file first, then the event store file.
    EXPECT_EQ(client.sent[0].files,
              (std::vector<std::string>{Engine::cProfile::instance()->getFilePath(),
                                        getEventStorageFileName()}));

    // Offline: the no-Internet dialog instead, and nothing more is sent.
    zdtest::gui::cNetworkEngine engine;
    engine.online = false;
    runProfileBackup();
    EXPECT_EQ(client.sent.size(), 1u);
}

TEST_F(ProfileBackupTest, AMissingProfileFileSendsNothing)
{
    cOneComponentService service;
    cRecordingBackupClient client;
    service.component = &client;
    iNetworkService::setInstance(&service);
    g_gameState->SaveGame();
    // The event store was never written for this profile.
    ASSERT_FALSE(Engine::iFileManager::instance()->exists(getEventStorageFileName()));
    runProfileBackup();
    EXPECT_TRUE(client.sent.empty());

    // Of three paths (the profile file, a missing file and the profile file again), only one entry
    // is kept. It holds the file's bytes, and the copy reports itself invalid.
    const diz::cSavedProfile copy({Engine::cProfile::instance()->getFilePath(), "missing.xml",
                                   Engine::cProfile::instance()->getFilePath()});
    EXPECT_FALSE(copy.isValid());
    ASSERT_EQ(copy.getFiles().size(), 1u);
    EXPECT_FALSE(copy.getFiles()[0]->getData().empty());
}

} // namespace
