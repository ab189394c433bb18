// The known missions and the names allowed to build file paths.
#include "missionselector/MissionList.h"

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
    EXPECT_EQ(getFirstMissionName(), "m1");
    EXPECT_TRUE(isKnownMission("m2"));
    EXPECT_FALSE(isKnownMission("m3"));
    EXPECT_FALSE(isKnownMission("bad.name"));
    EXPECT_EQ(getMissionLevelType("m1"), "forest");
    EXPECT_EQ(getMissionLevelType("m3"), "");
}

TEST(MissionList, WithoutDescriptionsOnlyPlainNamesPass)
{
    sListScope scope("<d/>");
    EXPECT_TRUE(getAllMissionNames().empty());
    EXPECT_TRUE(isKnownMission("anything_1"));
    EXPECT_FALSE(isKnownMission("../x"));
}
