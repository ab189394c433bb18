// The achievements system over the profile store: every listed achievement
// gets a value in a new profile, reads never create values, writes without a
// profile are dropped, and other delegates see every write.
#include "support/logic/ProfileTestSupport.h"

#include "AchievementsSystem.h"
#include "Profile.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Records what it is told.
class cRecordingDelegate : public Engine::cAchievementsDelegate
{
  public:
    // Keeps the last value for each name, so a test can compare the whole map after several
    // writes.
    void setProgress(const std::string& name, int value) override { values[name] = value; }
    void namedHookFirst(const std::string&) override {}
    void namedHookSecond(const std::string&) override {}
    // Answers -1 for a name never set, as the system does for an unknown achievement.
    int getProgress(const std::string& name) override
    {
        const auto found = values.find(name);
        return found != values.end() ? found->second : -1;
    }
    // Counts calls, so a test can check that broadcastHookFirst reaches this delegate exactly
    // once.
    void hookFirst() override { ++firstHooks; }
    void hookSecond() override {}
    std::map<std::string, int> values;
    int firstHooks = 0;
};

class AchievementsSystemTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The system installs its own hook where the profile world put a counter.
        Engine::cProfile::loadedProfileHook = nullptr;
        system = std::make_unique<Engine::cAchievementsSystem>();
        for (const char* name : {"Duel", "Duel1", "great_mage"})
            system->addAchievement(name);
    }
    // Deletes the profile that the tests create with new and never free, before the system goes.
    void TearDown() override
    {
        delete Engine::cProfile::instance();
        system.reset();
    }

    profileTest::cProfileWorld files;
    std::unique_ptr<Engine::cAchievementsSystem> system;
};

TEST_F(AchievementsSystemTest, ANewProfileHoldsAZeroForEveryListedAchievement)
{
    // Without a profile, reads give -1, and the write just after this one is lost.
    EXPECT_EQ(system->getProgress("Duel"), -1) << "no profile yet";
    system->setProgress("Duel", 40);
    // Loading a profile writes a zero for each of the three listed names.
    auto* profile = new Engine::cProfile("Ada");
    EXPECT_EQ(system->getProgress("Duel"), 0) << "the write before the profile was dropped";
    EXPECT_EQ(system->getProgress("great_mage"), 0);
    EXPECT_EQ(system->getProgress("Unlisted"), -1);
    EXPECT_EQ(Engine::profileValueMaps.uints.count("Unlisted"), 0u) << "asking creates nothing";

    system->setProgress("Duel1", 100);
    // An unlisted name is not read back, yet a write to one still lands in the profile, as the
    // saved v="7" shows.
    system->setProgress("Unlisted", 7);
    ASSERT_TRUE(profile->save());
    const std::string file = files.text(profile->getCurrentProfileId() + ".xml");
    EXPECT_NE(file.find(R"(n="Duel" v="0" t="UInt")"), std::string::npos);
    EXPECT_NE(file.find(R"(n="Duel1" v="100" t="UInt")"), std::string::npos);
    EXPECT_NE(file.find(R"(n="Unlisted" v="7" t="UInt")"), std::string::npos);

    // 4294967295 does not fit in an int, so the read reports -1 rather than a wrapped number.
    Engine::profileValueMaps.uints["great_mage"] = 4294967295u;
    EXPECT_EQ(system->getProgress("great_mage"), -1);
}

TEST_F(AchievementsSystemTest, OtherDelegatesReceiveWritesAndTheSynchronisedValues)
{
    cRecordingDelegate platform;
    // The same recorder is added under a plain key and under the profile's own key.
    system->addDelegate("platform", &platform);
    system->addDelegate(Engine::profileAchievementsDelegateKey, &platform);
    new Engine::cProfile("Ada");
    // Loading the profile pushed a zero for each listed name to the recorder.
    EXPECT_EQ(platform.values,
              (std::map<std::string, int>{{"Duel", 0}, {"Duel1", 0}, {"great_mage", 0}}));
    system->setProgress("Duel", 60);
    EXPECT_EQ(platform.values["Duel"], 60);
    EXPECT_EQ(system->getProgress("Duel"), 60) << "read from the profile";
    system->broadcastHookFirst();
    EXPECT_EQ(platform.firstHooks, 1);
}

TEST_F(AchievementsSystemTest, ANameListFromXml)
{
    const char* withItems = R"(<a><items><i name="x"/><i name="y"/><i/></items></a>)";
    const Engine::cXML list(withItems, std::strlen(withItems));
    // Three items, the last without a name, give the names x, y and an empty one, in document
    // order.
    system->loadList(&list);
    EXPECT_EQ(system->getAchievements(), (std::vector<std::string>{"x", "y", ""}));
    // A null document keeps the list; a document without items empties it.
    system->loadList(nullptr);
    EXPECT_EQ(system->getAchievements().size(), 3u);
    const char* without = "<a/>";
    const Engine::cXML empty(without, std::strlen(without));
    system->loadList(&empty);
    EXPECT_TRUE(system->getAchievements().empty());
}

} // namespace
