// The typed values of a profile and their value file: every type comes back
// from the disk exactly as it was stored, texts of any characters included,
// and hand-edited or foreign entries are read the way the store promises.
#include "support/logic/ProfileTestSupport.h"

#include "Profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace Engine;
using profileTest::cProfileWorld;
using profileTest::valueFile;
using profileTest::valueLine;

namespace
{

// Values chosen where a writer loses data: beyond 6 significant digits, at
// the ends of each range, and texts that need escaping or surrogate pairs.
sProfileValueMaps sampleValues()
{
    sProfileValueMaps v;
    // 16777215 is 2^24 − 1, the largest odd integer a float holds exactly. Both it and 1234567
    // need more digits than a six-digit writer keeps.
    v.floats = {{"a", 1234567.0f},
                {"b", 0.1f},
                {"c", std::numeric_limits<float>::max()},
                {"d", std::numeric_limits<float>::denorm_min()},
                {"e", -3.14159274f},
                {"f", 16777215.0f}};
    v.doubles = {{"a", 0.123456789},
                 {"b", 1234567.0},
                 {"c", std::numeric_limits<double>::max()},
                 {"d", std::numeric_limits<double>::min()},
                 {"e", -2.718281828459045}};
    v.ints = {{"min", std::numeric_limits<int32_t>::min()},
              {"max", std::numeric_limits<int32_t>::max()},
              {"zero", 0}};
    v.uints = {{"max", std::numeric_limits<uint32_t>::max()}, {"one", 1}};
    // Long values stay inside the 32-bit range, the least width a long may have, so the round trip
    // holds on any platform.
    v.longs = {{"min", std::numeric_limits<int32_t>::min()},
               {"max", std::numeric_limits<int32_t>::max()}};
    v.ulongs = {{"max", 4294967295u}, {"zero", 0}};
    v.longLongs = {{"big", -9000000000LL},
                   {"min", std::numeric_limits<int64_t>::min()},
                   {"max", std::numeric_limits<int64_t>::max()}};
    // The packed values carry zero, full and half alpha, so a writer that drops or assumes the
    // alpha byte loses data.
    v.colors = {
        {"red", cColor(0xFFFF0000u)}, {"dim", cColor(0x00001234u)}, {"half", cColor(0x80123456u)}};
    v.bools = {{"yes", true}, {"no", false}};
    v.uint16s = {{"max", 65535}, {"zero", 0}};
    v.vector2s = {{"a", cVector2(1.5f, -2.0f)}, {"b", cVector2(0.1f, 1e-30f)}};
    v.strings = {{"markup", "a<b>&\"c'd"},
                 {"entity", "&lt; stays &lt;"},
                 {"lines", "one\ntwo\tthree\r\nfour"},
                 {"emoji", "Zoë 😀 𝄞"},
                 {"empty", ""},
                 {"key \"quoted\" & <marked>", "value"}};
    // The emoji need surrogate pairs in UTF-16.
    v.wstrings = {{"emoji", u"😀🎮 wide"}, {"markup", u"<&>\"'"}, {"empty", u""}};
    return v;
}

// Comparing whole maps fails on any missing, extra or changed key. The type tag names which map
// failed.
template <typename T>
void expectSame(const tProfileValues<T>& loaded, const tProfileValues<T>& expected,
                const char* type)
{
    EXPECT_EQ(loaded, expected) << type;
}

// All thirteen maps are compared, in the order the file lists them.
void expectAllSame(const sProfileValueMaps& loaded, const sProfileValueMaps& expected)
{
    expectSame(loaded.floats, expected.floats, "Float");
    expectSame(loaded.doubles, expected.doubles, "Double");
    expectSame(loaded.ints, expected.ints, "Int");
    expectSame(loaded.uints, expected.uints, "UInt");
    expectSame(loaded.longs, expected.longs, "Long");
    expectSame(loaded.ulongs, expected.ulongs, "ULong");
    expectSame(loaded.longLongs, expected.longLongs, "LongLong");
    expectSame(loaded.colors, expected.colors, "DXColor");
    expectSame(loaded.bools, expected.bools, "Bool");
    expectSame(loaded.uint16s, expected.uint16s, "UInt16");
    expectSame(loaded.vector2s, expected.vector2s, "Vector2");
    expectSame(loaded.strings, expected.strings, "String");
    expectSame(loaded.wstrings, expected.wstrings, "WString");
}

// Stores the lines as the profile "P"'s value file (ID 1) and loads it; the
// maps hold the values while the object lives.
std::unique_ptr<cProfile> loadValueLines(cProfileWorld& world,
                                         const std::vector<std::string>& lines)
{
    {
        // Creating and closing P first gives it ID 1 and an index entry, so the planted file is
        // read as its value file.
        cProfile profile("P");
    }
    // The file is planted after the close, so that close cannot overwrite it.
    world.plant("00000001.xml", valueFile(lines));
    auto profile = std::make_unique<cProfile>("P");
    // Saving is disabled so that destroying the returned object leaves the planted file as it is.
    profile->setSaveDisabled(true);
    return profile;
}

} // namespace

TEST(ProfileValues, EveryTypeComesBackExactly)
{
    cProfileWorld world;
    // Without the hook, nothing beyond the samples enters the maps, so they can equal the samples
    // exactly.
    cProfile::newProfileHook = nullptr;
    const sProfileValueMaps expected = sampleValues();
    {
        cProfile profile("P");
        profileValueMaps = expected;
        // -0.0f compares equal to 0.0f, so its sign is checked apart with signbit and the key is
        // erased before the map comparison.
        profileValueMaps.floats["negative zero"] = -0.0f;
    }
    EXPECT_TRUE(profileValueMaps.floats.empty());
    cProfile profile("P");
    ASSERT_TRUE(std::signbit(profileValueMaps.floats.at("negative zero")));
    profileValueMaps.floats.erase("negative zero");
    expectAllSame(profileValueMaps, expected);
}

TEST(ProfileValues, FileListsTheMapsInOrderAndKeysByTheirBytes)
{
    cProfileWorld world;
    {
        cProfile profile("P");
        cProfile::clearValues();
        profileValueMaps = sampleValues();
        // In byte order "Zeta" sorts first, because upper-case letters precede lower-case ones. A
        // key also sorts before any longer key that begins with it: a, ab, alpha.
        profileValueMaps.ints = {{"alpha", 1}, {"Zeta", 2}, {"ab", 3}, {"a", 4}};
    }
    const std::string text = world.text("00000001.xml");
    const std::vector<std::string> tags = {"Float",   "Double",   "Int",     "UInt", "Long",
                                           "ULong",   "LongLong", "DXColor", "Bool", "UInt16",
                                           "Vector2", "String",   "WString"};
    // Each type tag must first appear no earlier than the tag before it, which fixes the order of
    // the maps in the file.
    size_t last = 0;
    for (const std::string& tag : tags) {
        const size_t first = text.find("t=\"" + tag + "\"");
        ASSERT_NE(first, std::string::npos) << tag;
        EXPECT_GE(first, last) << tag;
        last = first;
    }
    const size_t zeta = text.find("\"Zeta\"");
    // The whole element is matched, because a bare "a" would be found in many places.
    const size_t a = text.find("<p n=\"a\" v=\"4\" t=\"Int\"");
    const size_t ab = text.find("\"ab\"");
    const size_t alpha = text.find("\"alpha\"");
    EXPECT_LT(zeta, a);
    EXPECT_LT(a, ab);
    EXPECT_LT(ab, alpha);
    // The exact forms a reader of the file sees.
    EXPECT_NE(text.find("v=\"1234567\" t=\"Float\""), std::string::npos);
    // The double is written with all nine digits, not rounded.
    EXPECT_NE(text.find("v=\"0.123456789\" t=\"Double\""), std::string::npos);
    // Colors are written as lower-case hex with a 0x prefix.
    EXPECT_NE(text.find("v=\"0xffff0000\" t=\"DXColor\""), std::string::npos);
    EXPECT_NE(text.find("v=\"1.5 -2\" t=\"Vector2\""), std::string::npos);
    EXPECT_NE(text.find("v=\"-9000000000\" t=\"LongLong\""), std::string::npos);
    EXPECT_NE(text.find("v=\"a&lt;b&gt;&amp;&quot;c&apos;d\""), std::string::npos);
    // The ampersand of the stored "&lt;" is escaped, so it reads back as "&lt;" and not as "<".
    EXPECT_NE(text.find("&amp;lt; stays"), std::string::npos);
}

TEST(ProfileValues, AProfileWithoutValuesStillWritesAWholeFile)
{
    cProfileWorld world;
    cProfile::newProfileHook = nullptr;
    {
        cProfile profile("P");
    }
    const std::string text = world.text("00000001.xml");
    // Even with no values the file has its XML declaration and a props root.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props", 0), 0u) << text;
    EXPECT_EQ(text.find("<p "), std::string::npos);
    {
        cProfile profile("P");
    }
    EXPECT_EQ(cProfileWorld::damagedRuns, 0) << "a file without values is no damaged file";
    // The reopen's close rotated the first file into the backup, and that backup equals the file,
    // so the file was rewritten identically.
    EXPECT_EQ(world.text("00000001.xml.backup"), text);
}

TEST(ProfileValues, EntriesAreReadByTheirTypeTag)
{
    // Each case pairs one value-file line with a check run on the maps once the line is loaded.
    struct sCase {
        std::string line;
        std::function<bool()> holds;
    };
    const auto& v = profileValueMaps;
    // Type tags must match exactly, so "Integer" and "int" are skipped. Numbers take their leading
    // digits ("12px" gives 12, "abc" gives 0), and Bool is true only for a nonzero number. Hex is
    // accepted, and values out of range read as 0. A lone Vector2 number sets x and leaves y at 0.
    // Text is unescaped once, and a newline in an attribute reads as a space. A missing name
    // becomes the key "", and a repeated key keeps the last value.
    const std::vector<sCase> cases = {
        {valueLine("k", "12", "Integer"), [&] { return v.ints.count("k") == 0; }},
        {valueLine("k", "12", "int"), [&] { return v.ints.count("k") == 0; }},
        {valueLine("k", "abc", "Int"), [&] { return v.ints.at("k") == 0; }},
        {valueLine("k", "12px", "Int"), [&] { return v.ints.at("k") == 12; }},
        {valueLine("k", "2", "Bool"), [&] { return v.bools.at("k"); }},
        {valueLine("k", "true", "Bool"), [&] { return !v.bools.at("k"); }},
        {valueLine("k", "0x1F", "ULong"), [&] { return v.ulongs.at("k") == 31; }},
        {valueLine("k", "4294967296", "UInt"), [&] { return v.uints.at("k") == 0; }},
        {valueLine("k", "70000", "UInt16"), [&] { return v.uint16s.at("k") == 0; }},
        {valueLine("k", "0x1234", "DXColor"),
         [&] { return v.colors.at("k").toArgb() == 0x00001234u; }},
        {valueLine("k", "1.5", "Vector2"), [&] { return v.vector2s.at("k") == cVector2(1.5f, 0); }},
        {valueLine("k", "1.23457e+06", "Float"), [&] { return v.floats.at("k") == 1234570.0f; }},
        {valueLine("k", "a &amp;lt; b", "String"), [&] { return v.strings.at("k") == "a &lt; b"; }},
        {valueLine("k", "line\none", "String"), [&] { return v.strings.at("k") == "line one"; }},
        {"<p v=\"7\" t=\"Int\" />", [&] { return v.ints.at("") == 7; }},
        {valueLine("k", "1", "Int") + valueLine("k", "2", "Int"),
         [&] { return v.ints.at("k") == 2; }},
    };
    // A fresh world per case starts each load from an empty store, with the line as P's only
    // entry.
    for (const sCase& entry : cases) {
        cProfileWorld world;
        const auto profile = loadValueLines(world, {entry.line});
        EXPECT_TRUE(entry.holds()) << entry.line;
        EXPECT_EQ(profileValueMaps.ints.at("stars"), 5) << "defaults stay under absent keys";
    }
}

TEST(ProfileValues, ValuesAreTheDefaultsWithTheFileOnTop)
{
    cProfileWorld world;
    // The file holds only last_mission, so every other key keeps its default.
    const auto profile = loadValueLines(world, {valueLine("last_mission", "m9", "String")});
    EXPECT_EQ(profileValueMaps.strings.at("last_mission"), "m9");
    EXPECT_EQ(profileValueMaps.ints.at("stars"), 5);
    // The hook ran once when loadValueLines created P and once when it reloaded P.
    EXPECT_EQ(cProfileWorld::loadedRuns, 2) << "the loaded hook sees the values";
}

TEST(ProfileValues, TwoThousandValuesSurviveSaveAndLoad)
{
    cProfileWorld world;
    sProfileValueMaps expected;
    {
        cProfile profile("P");
        // 2000 keys in each of two maps. i * 7919 reaches 15,830,081, and i / 3.0f gives fractions
        // that need every digit.
        for (int i = 0; i < 2000; ++i) {
            const std::string key = "mission_" + std::to_string(i) + "_score";
            profileValueMaps.ints[key] = i * 7919;
            profileValueMaps.floats[key] = static_cast<float>(i) / 3.0f;
        }
        // The copy is taken before the close, because closing empties the maps.
        expected = profileValueMaps;
    }
    cProfile profile("P");
    expectAllSame(profileValueMaps, expected);
}
