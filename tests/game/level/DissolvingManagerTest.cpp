// The pool of fading ground marks.
#include "game/level/DissolvingManager.h"

#include "support/ui/guiWidgetsTestSupport.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Keeps the parsed description in one object, so each test can hand the pool a pointer to root and
// keep it alive for as long as the pool is used.
struct sDescription {
    explicit sDescription(const char* text) : root(text, std::strlen(text)) {}
    Engine::cXML root;
};

// Two mark kinds with room for two marks: "step" fades over 0.5 s and "track" over 2 s.
constexpr const char* twoKinds = "<dissolvings max_count=\"2\">"
                                 "<step timeout=\"0.5\"/><track timeout=\"2\"/>"
                                 "</dissolvings>";

} // namespace

TEST(DissolvingManager, PoolHoldsAtMostMaxCountMarks)
{
    struct sCase {
        const char* text;
        unsigned maxCount;
    };
    // max_count given as 2, then absent, then unreadable; the last two both fall back to 10.
    const sCase cases[] = {
        {twoKinds, 2},
        {"<dissolvings><step timeout=\"1\"/></dissolvings>", 10},
        {"<dissolvings max_count=\"many\"><step timeout=\"1\"/></dissolvings>", 10},
    };
    for (const sCase& c : cases) {
        sDescription d(c.text);
        cDissolvingManager pool(&d.root);
        EXPECT_EQ(pool.getMaxCount(), c.maxCount) << c.text;
        // Adds three more marks than the pool holds, e.g. 5 for max_count 2, so the active count
        // shows that the surplus is not kept.
        for (unsigned i = 0; i < c.maxCount + 3; ++i)
            pool.add({float(i), 0.0f}, 0.0f, "step");
        EXPECT_EQ(pool.getActiveCount(), c.maxCount) << c.text;
        // Only the asked-for "step" is loaded, though twoKinds describes two kinds: a kind loads
        // when it is first used.
        EXPECT_EQ(pool.getKindCount(), 1u);
    }
}

TEST(DissolvingManager, UnknownKindAddsNothingAndIsAskedAgain)
{
    sDescription d(twoKinds);
    cDissolvingManager pool(&d.root);
    pool.add({}, 0.0f, "hoof");
    EXPECT_EQ(pool.getActiveCount(), 0u);
    EXPECT_EQ(pool.getKindCount(), 0u);
    pool.add({}, 0.0f, "track");
    EXPECT_EQ(pool.getKindCount(), 1u);

    cDissolvingManager withoutFile(nullptr);
    withoutFile.add({}, 0.0f, "step");
    EXPECT_EQ(withoutFile.getActiveCount(), 0u);
    EXPECT_EQ(withoutFile.getMaxCount(), 10u);
}

// A unit's misspelt track_name costs its enemies their marks: the first ask
// for it says so, naming the file; later asks stay quiet.
TEST(DissolvingManager, AnUnknownKindIsReportedOnceNamingTheFile)
{
    widgetTest::cTrace trace;
    sDescription d(twoKinds);
    cDissolvingManager pool(&d.root);
    // clearAll between rounds does not make a name be reported again, and the known "step" is
    // never reported.
    for (int i = 0; i < 3; ++i) {
        pool.add({}, 0.0f, "footprnt");
        pool.add({}, 0.0f, "hoof");
        pool.add({}, 0.0f, "step");
        pool.clearAll();
    }
    EXPECT_EQ(trace.count("debug", "(WW) game/dissolvings.xml has no mark 'footprnt'"), 1u);
    EXPECT_EQ(trace.count("debug", "(WW) game/dissolvings.xml has no mark 'hoof'"), 1u);
    EXPECT_EQ(trace.count("debug", "has no mark"), 2u);

    // Without a description the missing file was told of, not every name.
    cDissolvingManager withoutFile(nullptr);
    withoutFile.add({}, 0.0f, "step");
    EXPECT_EQ(trace.count("debug", "has no mark"), 2u);
}

TEST(DissolvingManager, MarksFadeOverTheirTimeout)
{
    sDescription d(twoKinds);
    cDissolvingManager pool(&d.root);
    pool.add({}, 0.0f, "step");
    pool.add({}, 0.0f, "track");
    // Alpha falls linearly with age: the step gives 1 - 0.25/0.5 = 0.5 and the track gives 1 -
    // 0.25/2 = 0.875.
    pool.update(0.25f);
    ASSERT_EQ(pool.getActiveCount(), 2u);
    EXPECT_FLOAT_EQ(pool.getAlpha(0), 0.5f);
    EXPECT_FLOAT_EQ(pool.getAlpha(1), 0.875f);
    // A paused battle does not advance the pool: a step of 0 changes nothing.
    pool.update(0.0f);
    EXPECT_FLOAT_EQ(pool.getAlpha(0), 0.5f);
    // The step's age now equals its 0.5 s timeout, so it is removed; the track, at 1 - 0.5/2 =
    // 0.75, moves to index 0.
    pool.update(0.25f);
    ASSERT_EQ(pool.getActiveCount(), 1u) << "the 0.5 s mark is gone after 0.5 s";
    EXPECT_FLOAT_EQ(pool.getAlpha(0), 0.75f);
    pool.clearAll();
    EXPECT_EQ(pool.getActiveCount(), 0u);
    EXPECT_EQ(pool.getKindCount(), 2u) << "kinds stay loaded";
}

TEST(DissolvingManager, MarksExpiringTogetherAllGoInOneUpdate)
{
    sDescription d("<dissolvings max_count=\"5\"><step timeout=\"0.5\"/>"
                   "<track timeout=\"3\"/></dissolvings>");
    cDissolvingManager pool(&d.root);
    pool.add({}, 0.0f, "step");
    pool.add({}, 0.0f, "step");
    pool.add({}, 0.0f, "track");
    pool.add({}, 0.0f, "step");
    // At 0.6 s the three steps, at indices 0, 1 and 3, have passed their 0.5 s timeout and all go
    // at once; the remaining track has alpha 1 - 0.6/3 = 0.8.
    pool.update(0.6f);
    ASSERT_EQ(pool.getActiveCount(), 1u);
    EXPECT_NEAR(pool.getAlpha(0), 0.8f, 1e-5f);
}
