// The profile files as they lie on disk, byte for byte: the index and the
// value file keep their fixed line layout (attribute order, no indentation, a
// blank before ">" and "/>", no line feed after the last line), and files in
// the indented layout of earlier versions still load and are rewritten in the
// fixed one.
#include "support/logic/ProfileTestSupport.h"

#include "Profile.h"

#include <gtest/gtest.h>

using namespace Engine;
using profileTest::cProfileWorld;
using profileTest::viewIndex;

namespace
{

// Every expected file starts with this declaration, line feed included; everything after it is
// compared byte for byte.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

} // namespace

TEST(ProfileLayout, IndexFollowsItsTemplate)
{
    cProfileWorld world;
    // Each name is new, so each construction gives it the next ID in turn: b gets 1, Zed 2, the
    // escaped name 3 and ab 4, which leaves NextID at 5.
    for (const char* name : {"b", "Zed", "a\"&<'>", "ab"})
        cProfile profile(name);
    {
        cProfile profile("b");
        // Switching back to b makes it CurrentUser. With saving off, leaving this scope writes
        // nothing more.
        profile.setSaveDisabled(true);
        // Entries are sorted by name in byte order, so "Zed" comes before the lowercase names, not
        // in ID order. All five special characters of the third name are written as entities.
        EXPECT_EQ(world.text("profiles.xml"),
                  declaration + "<Profiles NextID=\"5\" CurrentUser=\"b\" NowPlaying=\"1\" >\n" +
                      "<Profile Name=\"Zed\" ID=\"2\" />\n" +
                      "<Profile Name=\"a&quot;&amp;&lt;&apos;&gt;\" ID=\"3\" />\n" +
                      "<Profile Name=\"ab\" ID=\"4\" />\n" + "<Profile Name=\"b\" ID=\"1\" />\n" +
                      "</Profiles>");
    }
    cProfile escaped("a\"&<'>");
    // The ID prints as eight zero-padded digits. Finding ID 3 under the raw name shows the
    // entities are decoded on reading.
    EXPECT_EQ(escaped.getCurrentProfileId(), "00000003") << "an escaped name reads back";
}

TEST(ProfileLayout, ValueFileFollowsItsTemplate)
{
    cProfileWorld world;
    {
        cProfile profile("P");
        // Clearing first empties the maps, so the save writes the empty file; otherwise the
        // new-profile defaults would be written.
        cProfile::clearValues();
        ASSERT_TRUE(profile.save());
        EXPECT_EQ(world.text("00000001.xml"), declaration + "<props>\n</props>")
            << "a profile without values is three lines";
        // These values are saved when the profile leaves the scope below, not by an explicit save.
        profileValueMaps.floats["Zeta"] = 0.1f;
        profileValueMaps.floats["alpha"] = 1.5f;
        profileValueMaps.ints["a"] = -3;
        profileValueMaps.ints["ab"] = 7;
        profileValueMaps.bools["on"] = true;
        profileValueMaps.colors["red"] = cColor(0xFFFF0000u);
        profileValueMaps.vector2s["v"] = cVector2(1.5f, -2.0f);
        profileValueMaps.strings["s"] = "a&<\"b";
        profileValueMaps.wstrings["w"] = u"tab\there";
    }
    // Lines are grouped by type in a fixed order: floats, ints, colors, bools, vector2s, strings,
    // wstrings. Within a group, names sort in byte order, so "Zeta" precedes "alpha". A color is
    // lowercase hex with 0x, a bool is 1, a vector2 is two numbers with a blank between, and a tab
    // becomes &#9;.
    EXPECT_EQ(world.text("00000001.xml"),
              declaration + "<props>\n" + "<p n=\"Zeta\" v=\"0.1\" t=\"Float\" />\n" +
                  "<p n=\"alpha\" v=\"1.5\" t=\"Float\" />\n" +
                  "<p n=\"a\" v=\"-3\" t=\"Int\" />\n" + "<p n=\"ab\" v=\"7\" t=\"Int\" />\n" +
                  "<p n=\"red\" v=\"0xffff0000\" t=\"DXColor\" />\n" +
                  "<p n=\"on\" v=\"1\" t=\"Bool\" />\n" +
                  "<p n=\"v\" v=\"1.5 -2\" t=\"Vector2\" />\n" +
                  "<p n=\"s\" v=\"a&amp;&lt;&quot;b\" t=\"String\" />\n" +
                  "<p n=\"w\" v=\"tab&#9;here\" t=\"WString\" />\n" + "</props>");
    cProfile again("P");
    again.setSaveDisabled(true);
    // Loading undoes every escape, so each value reads back exactly as it was set.
    EXPECT_EQ(profileValueMaps.strings.at("s"), "a&<\"b");
    EXPECT_EQ(profileValueMaps.wstrings.at("w"), u"tab\there");
    EXPECT_EQ(profileValueMaps.colors.at("red").toArgb(), 0xFFFF0000u);
}

TEST(ProfileLayout, FilesOfTheEarlierIndentedLayoutLoadAndAreRewritten)
{
    cProfileWorld world;
    // The earlier layout has another attribute order, indentation, no blank before "/>" and a
    // final line feed; loading must accept all of these.
    world.plant("profiles.xml", declaration +
                                    "<Profiles CurrentUser=\"Ann\" NextID=\"3\" NowPlaying=\"0\">\n"
                                    "    <Profile ID=\"1\" Name=\"Ann\"/>\n"
                                    "    <Profile ID=\"2\" Name=\"B&amp;o\"/>\n"
                                    "</Profiles>\n");
    // Here the name sits as an attribute of props, and the string holds a line feed written as
    // &#10;.
    world.plant("00000001.xml", declaration + "<props name=\"Ann\">\n"
                                              "    <p n=\"motto\" t=\"String\" v=\"a&#10;b\"/>\n"
                                              "    <p n=\"stars\" t=\"Int\" v=\"40\"/>\n"
                                              "</props>\n");
    {
        cProfile profile("Ann");
        // The &amp; in B's stored name comes back as a plain & in the header map.
        EXPECT_EQ(profile.getHeaders(), (std::map<std::string, uint32_t>{{"Ann", 1}, {"B&o", 2}}));
        EXPECT_EQ(profileValueMaps.ints.at("stars"), 40);
        EXPECT_EQ(profileValueMaps.strings.at("motto"), "a\nb");
    }
    // The new-profile defaults (stars and last_mission) lie under the file's values.
    EXPECT_EQ(world.text("00000001.xml"),
              declaration + "<props>\n" + "<p n=\"stars\" v=\"40\" t=\"Int\" />\n" +
                  "<p n=\"last_mission\" v=\"m1\" t=\"String\" />\n" +
                  "<p n=\"motto\" v=\"a&#10;b\" t=\"String\" />\n" + "</props>");
    EXPECT_EQ(viewIndex(world.text("profiles.xml")).profiles,
              (std::vector<std::pair<std::string, std::string>>{{"Ann", "1"}, {"B&o", "2"}}));
}

TEST(ProfileLayout, NamesOutliveTheLossOfTheIndexAndItsBackup)
{
    cProfileWorld world;
    {
        cProfile profile("Ann & Bo");
        profileValueMaps.ints["stars"] = 12;
    }
    world.erase("profiles.xml");
    world.erase("profiles.xml.backup");
    world.restart();
    cProfile other("Cy");
    EXPECT_EQ(other.getHeaders(), (std::map<std::string, uint32_t>{{"Ann & Bo", 1}, {"Cy", 2}}));
}

TEST(ProfileLayout, DamagedIndexIsKeptAsideBeforeItIsReplaced)
{
    cProfileWorld world;
    {
        cProfile profile("A");
    }
    const std::string damaged = world.text("profiles.xml").substr(0, 60);
    world.plant("profiles.xml", damaged);
    {
        cProfile profile("A");
        profile.setSaveDisabled(true);
    }
    EXPECT_EQ(world.text("profiles.xml1.7"), damaged);
    EXPECT_TRUE(viewIndex(world.text("profiles.xml")).parsed);
    // The first damaged version is the one kept.
    world.plant("profiles.xml", "<Profiles");
    cProfile again("A");
    again.setSaveDisabled(true);
    EXPECT_EQ(world.text("profiles.xml1.7"), damaged);
}
