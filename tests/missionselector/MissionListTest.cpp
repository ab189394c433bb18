// The known missions and the names allowed to build file paths.
#include "missionselector/MissionList.h"

#include "common/AppSettings.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

struct sListScope {
    explicit sListScope(const char* text)
    {
        Engine::cXML root(text, std::strlen(text));
        loadMissionList(&root);
    }
    ~sListScope() { loadMissionList(nullptr); }
};

} // namespace

TEST(MissionList, PlainNames)
{
    const std::pair<const char*, bool> table[] = {
        {"forest_1", true}, {"M2", true},     {"", false},    {"..", false},       {"a/b", false},
        {"a\\b", false},    {"a.xml", false}, {"a b", false}, {"\xc3\xa9", false}, {"a%s", false},
    };
    for (const auto& [name, plain] : table)
        EXPECT_EQ(isPlainName(name), plain) << name;
    EXPECT_TRUE(isPlainName(std::string(64, 'a')));
    EXPECT_FALSE(isPlainName(std::string(65, 'a')));
}

TEST(MissionList, KnownMissionsAndTheFirstOne)
{
    sListScope scope("<d><missions><m1 level_type=\"forest\"/><bad.name/><m2/></missions></d>");
    EXPECT_EQ(getAllMissionNames(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_TRUE(isKnownMission("m2"));
    EXPECT_FALSE(isKnownMission("m3"));
    EXPECT_FALSE(isKnownMission("bad.name"));
    EXPECT_EQ(getMissionLevelType("m1"), "forest");
    EXPECT_EQ(getMissionLevelType("m3"), "");
}

TEST(MissionList, TheFirstMissionIsTheAppSettingReadOnce)
{
    const std::map<std::string, std::u16string> settings = appSettingsMap;
    struct sCase {
        const char16_t* setting;
        const char* first;
    };
    // No fallback to the first listed mission, and a name the list lacks is
    // the setting's all the same; only a name unfit for a path is refused.
    const sCase cases[] = {{u"m2", "m2"}, {nullptr, ""}, {u"m9", "m9"}, {u"../m1", ""}};
    for (const sCase& c : cases) {
        if (c.setting != nullptr)
            appSettingsMap.insert_or_assign("first_mission_name", std::u16string(c.setting));
        else
            appSettingsMap.erase("first_mission_name");
        sListScope again("<d><missions><m1/><m2/></missions></d>");
        EXPECT_EQ(getFirstMissionName(), c.first) << c.first;
        // Read once: a later change of the setting has no effect.
        appSettingsMap.insert_or_assign("first_mission_name", std::u16string(u"m1"));
        EXPECT_EQ(getFirstMissionName(), c.first) << c.first;
    }
    appSettingsMap = settings;
}

TEST(MissionList, WithoutDescriptionsOnlyPlainNamesPass)
{
    sListScope scope("<d/>");
    EXPECT_TRUE(getAllMissionNames().empty());
    EXPECT_TRUE(isKnownMission("anything_1"));
    EXPECT_FALSE(isKnownMission("../x"));
}
