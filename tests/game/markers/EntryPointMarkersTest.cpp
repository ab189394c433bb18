// The view border and its crossing points, entry rows (slots, refills,
// relayouts, countdowns) and the markers' wave bar, flight and pending
// removals, on the small test battle.
#include "support/game/BattleTestSupport.h"

#include "common/gfxRenderer.h"
#include "game/level/World.h"
#include "game/markers/EntryPointMarkerExt.h"
#include "game/markers/EntryPointMarkers.h"
#include "game/markers/TypeMarker.h"
#include "game/markers/ViewBorder.h"
#include "game/path/SplinePath.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{

TEST(ViewBorder, CrossingPointsOnEveryEdge)
{
    struct sCase {
        const char* what;
        sViewState view;
        Engine::cVector2 start;
        eBorderEdge edge;
        Engine::cVector2 point;
    };
    const sViewState plain{1.0f, {0.0f, 0.0f}, {960.0f, 640.0f}};
    const sViewState zoomed{2.0f, {100.0f, 50.0f}, {960.0f, 640.0f}};
    const sCase cases[] = {
        {"left", plain, {-100.0f, 320.0f}, kLeftEdge, {10.0f, 320.0f}},
        {"right", plain, {1100.0f, 320.0f}, kRightEdge, {950.0f, 320.0f}},
        {"top", plain, {480.0f, -50.0f}, kTopEdge, {480.0f, 10.0f}},
        {"bottom", plain, {480.0f, 700.0f}, kBottomEdge, {480.0f, 630.0f}},
        // Inside the view: pushed out along its line from the centre.
        {"inside", plain, {480.0f, 100.0f}, kTopEdge, {480.0f, 10.0f}},
        // Across a corner the top edge is tested first.
        {"corner",
         plain,
         {-100.0f, -100.0f},
         kTopEdge,
         {-100.0f + 110.0f * 580.0f / 420.0f, 10.0f}},
        // Insets shrink with the zoom; the view starts at the camera offset.
        {"zoomed", zoomed, {0.0f, 210.0f}, kLeftEdge, {105.0f, 210.0f}},
    };
    const tBorderInsets insets{10.0f, 10.0f, 10.0f, 10.0f};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        const sBorderCrossing crossing = findBorderCrossing(c.start, c.view, insets);
        EXPECT_EQ(crossing.edge, c.edge);
        EXPECT_NEAR(crossing.point.x, c.point.x, 0.01f);
        EXPECT_NEAR(crossing.point.y, c.point.y, 0.01f);
    }
    // The centre itself has no way out.
    EXPECT_EQ(findBorderCrossing({480.0f, 320.0f}, plain, insets).edge, kNoEdge);
}

TEST(ViewBorder, InsetsReadFromTheirAttribute)
{
    const char* text = "<m borders='1 2.5 3 4' short='7' junk='x 1'/>";
    Engine::cXML node(text, std::strlen(text));
    EXPECT_EQ(readBorderInsets(&node, "borders"), (tBorderInsets{1.0f, 2.5f, 3.0f, 4.0f}));
    EXPECT_EQ(readBorderInsets(&node, "short"), (tBorderInsets{7.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(readBorderInsets(&node, "junk"), (tBorderInsets{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(readBorderInsets(&node, "absent"), (tBorderInsets{0.0f, 0.0f, 0.0f, 0.0f}));
}

// The layout: 18 icons in each list (bigger sizes for the boss icons), two
// markers a row, a border 10 pixels in.
std::string layoutText(int maxDisplayed, const std::string& indent = "1 1")
{
    auto list = [](const std::string& extra) {
        std::string text;
        for (int i = 0; i < 18; ++i) {
            const std::string name = (i < 10 ? "i0" : "i") + std::to_string(i);
            text += "<" + name + " position='" + std::to_string(i) + " 0'" + extra + "/>";
        }
        return text;
    };
    return "<m delay_time='0' appearing_time='0.5' assignment_time='0.5' markers_delta='40 10'"
           " flying_markers_delta='30 30' borders='10 10 10 10' max_displayed_count='" +
           std::to_string(maxDisplayed) +
           "' begin_offset_x='0' pointer_borders='10 10 10 10' shift_time='0.3' speed='2'"
           " delay_before_alpha='1' alpha_markers='0.5'>"
           "<icons>" +
           list("") + "</icons><flying_icons>" + list("") +
           "</flying_icons><entry_icons indent_coefficients='" + indent + "'>" +
           list(" big_size='20 20' small_size='10 10' warning_delta='2'") +
           "</entry_icons><pointer/></m>";
}

sSpawnEntry group(uint8_t unit, float start, bool boss = false)
{
    sSpawnEntry entry;
    entry.nextSpawnTime = start;
    entry.factorHealth = 1.0f;
    entry.unitId = unit;
    entry.bossPending = boss ? 1 : 0;
    return entry;
}

// The test battle's level with a 960 x 640 view at zoom 1; its one path
// starts at the left of the field.
class EntryRows : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_width = g_screenWidth;
        m_height = g_screenHeight;
        g_screenWidth = 960;
        g_screenHeight = 640;
        world.start();
        level = world.game->getWorld();
        ASSERT_NE(level, nullptr);
        battleCameraHolder->setScale(1.0f);
        battleCameraHolder->setOffset({0.0f, 0.0f});
        ASSERT_TRUE(level->findPath(0)->getPoint(0.0f, start));
        ASSERT_LT(start.x, 10.0f) << "the path must come in through the left edge";
    }
    void TearDown() override
    {
        world.stop();
        g_screenWidth = m_width;
        g_screenHeight = m_height;
    }
    void useLayout(const std::string& text)
    {
        layout = std::make_unique<Engine::cXML>(text.c_str(), text.size());
        Engine::cXML* icons = nullptr;
        ASSERT_TRUE(layout->getChild("entry_icons", icons));
        Engine::cXML* child = nullptr;
        for (unsigned i = 0; icons->getChildAt(i, child); ++i)
            entryIcons[i] = child;
    }
    std::unique_ptr<cEntryPointMarkerExt> makeRow(const std::vector<sSpawnEntry>& groups,
                                                  unsigned maxDisplayed)
    {
        return std::make_unique<cEntryPointMarkerExt>(
            groups, entryIcons, 0, level, battleCameraHolder.get(),
            tBorderInsets{10.0f, 10.0f, 10.0f, 10.0f}, maxDisplayed, layout.get());
    }
    // Where the line from the start to the view centre meets x = 10.
    Engine::cVector2 leftCrossing() const
    {
        const float t = (10.0f - start.x) / (480.0f - start.x);
        return {10.0f, start.y + t * (320.0f - start.y)};
    }

    battletest::cBattleWorld world;
    cWorld* level = nullptr;
    Engine::cVector2 start;
    std::unique_ptr<Engine::cXML> layout;
    tMarkerDescriptions entryIcons;

  private:
    int32_t m_width = 0;
    int32_t m_height = 0;
};

TEST_F(EntryRows, SlotsSpreadAlongTheCrossedEdge)
{
    // Three markers of size 20 in a column on the left edge: -10, 10, 30
    // from the crossing (the extent counts all but the last slot).
    useLayout(layoutText(3));
    auto row = makeRow({group(0, 0.0f), group(1, 0.0f), group(2, 0.0f)}, 3);
    ASSERT_EQ(row->getTypeMarkers().size(), 3u);
    const Engine::cVector2 x = leftCrossing();
    const float expected[] = {-10.0f, 10.0f, 30.0f};
    for (size_t n = 0; n < 3; ++n) {
        const Engine::cVector2 slot = row->markerPosition(n);
        EXPECT_NEAR(slot.x, x.x, 0.01f) << n;
        EXPECT_NEAR(slot.y, x.y + expected[n], 0.01f) << n;
        const Engine::cVector2* placed =
            std::next(row->getTypeMarkers().begin(), n)->get()->getSprite()->getPosition();
        EXPECT_NEAR(placed->y, slot.y, 0.01f) << "new markers start on their slot";
    }
    // The pointer sits on the pointer border, turned towards the start.
    row->placePointer();
    ASSERT_TRUE(row->hasPointer());
    EXPECT_EQ(row->getPointer()->getPosition()->x, std::ceil(x.x));
    EXPECT_NEAR(row->getPointerAngle(), std::atan2(start.y - 320.0f, start.x - 480.0f), 1e-5f);
}

TEST_F(EntryRows, FullRowQueuesTheRestAndRefillsWhenAGroupHasSpawned)
{
    useLayout(layoutText(2));
    auto row = makeRow({group(0, 1.0f), group(1, 2.0f), group(2, 3.0f)}, 2);
    ASSERT_EQ(row->getTypeMarkers().size(), 2u);
    EXPECT_EQ(row->getQueuedCount(), 1u);

    EXPECT_FALSE(row->removeTypeMarker(0, 2.0f)) << "the start time names the group";
    EXPECT_TRUE(row->removeTypeMarker(0, 1.0f));
    ASSERT_EQ(row->getTypeMarkers().size(), 2u);
    EXPECT_EQ(row->getTypeMarkers().front()->getUnitId(), 1);
    EXPECT_EQ(row->getTypeMarkers().back()->getUnitId(), 2);
    EXPECT_EQ(row->getQueuedCount(), 0u);
    // The survivor slides up to slot 0 within the shift time.
    for (int i = 0; i < 30; ++i)
        row->update(1.0f / 60.0f);
    const Engine::cVector2 slot = row->markerPosition(0);
    EXPECT_NEAR(row->getTypeMarkers().front()->getSprite()->getPosition()->y, slot.y, 0.01f);

    EXPECT_TRUE(row->removeTypeMarker(1, 2.0f));
    EXPECT_TRUE(row->hasPointer());
    EXPECT_TRUE(row->removeTypeMarker(2, 3.0f));
    EXPECT_FALSE(row->hasPointer()) << "an empty row drops its pointer";
}

TEST_F(EntryRows, BossesUseTheirOwnIconsAndMissingIconsStopTheFilling)
{
    // Only the first ten entry icons exist: a boss of unit 0 has icon 9, a
    // boss of unit 1 (icon 10) has none, and the groups behind it wait.
    std::string text = layoutText(5);
    for (int i = 10; i < 18; ++i) {
        const std::string name = "<i" + std::to_string(i) + " ";
        const size_t entries = text.find("<entry_icons");
        const size_t at = text.find(name, entries);
        text.erase(at, text.find("/>", at) + 2 - at);
    }
    useLayout(text);
    ASSERT_EQ(entryIcons.size(), 10u);
    auto row = makeRow({group(0, 1.0f, true), group(1, 2.0f, true), group(2, 3.0f)}, 5);
    EXPECT_EQ(row->getTypeMarkers().size(), 1u);
    EXPECT_EQ(row->getQueuedCount(), 2u);
}

TEST_F(EntryRows, MarkersShrinkWhileFarGrowNearTheStartAndStandStillInPause)
{
    useLayout(layoutText(2));
    g_gameState->setPaused(false);
    auto row = makeRow({group(0, 3.0f)}, 2);
    const auto& marker = row->getTypeMarkers().front();
    EXPECT_EQ(marker->getSize().x, 20.0f) << "big when made";
    row->update(0.1f);
    EXPECT_EQ(marker->getSize().x, 10.0f) << "3 s away with a 2 s warning: small";

    g_gameState->setPaused(true);
    const float countdown = marker->getCountdown();
    for (int i = 0; i < 120; ++i)
        row->update(1.0f / 60.0f);
    EXPECT_EQ(marker->getCountdown(), countdown);
    g_gameState->setPaused(false);

    for (int i = 0; i < 60 && marker->getSize().x != 20.0f; ++i)
        row->update(1.0f / 60.0f);
    EXPECT_EQ(marker->getSize().x, 20.0f);
    EXPECT_LE(marker->getCountdown(), 2.0f);
    EXPECT_EQ(marker->getSprite()->getAlpha(), 1.0f);
    // Faded after the delay without a growing marker.
    for (int i = 0; i < 90; ++i)
        row->update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(marker->getSprite()->getAlpha(), 0.5f);
    EXPECT_NEAR(marker->getSprite()->m_scale.x, 1.0f, 0.01f);
}

TEST_F(EntryRows, ScrollingEveryFrameLeaksNoTweensOrSprites)
{
    useLayout(layoutText(2));
    auto row = makeRow({group(0, 0.0f), group(1, 0.0f)}, 2);
    const auto sprite = row->getTypeMarkers().front()->getSprite();
    const long held = sprite.use_count();
    for (int i = 0; i < 200; ++i) {
        battleCameraHolder->setOffset({static_cast<float>(i), static_cast<float>(i % 7)});
        battleCameraHolder->setScale(1.0f + static_cast<float>(i % 5) * 0.1f);
        row->update(1.0f / 60.0f);
        // One slide per shown marker, never more.
        ASSERT_LE(row->getTweenRunner()->getOwnedCount(), 2u);
        ASSERT_LE(sprite.use_count(), held + 1);
    }
    // The camera stops: the rows slide home and the slides delete themselves.
    for (int i = 0; i < 60; ++i)
        row->update(1.0f / 60.0f);
    EXPECT_EQ(row->getTweenRunner()->getOwnedCount(), 0u);
    EXPECT_EQ(sprite.use_count(), held);
    const Engine::cVector2 slot = row->markerPosition(0);
    EXPECT_NEAR(sprite->getPosition()->x, slot.x, 0.01f);
    EXPECT_NEAR(sprite->getPosition()->y, slot.y, 0.01f);
}

TEST_F(EntryRows, RevertedPathsTakeNewMarkersAtTheFront)
{
    std::string text =
        battletest::levelText(battletest::waveText(battletest::groupText("goblin", 1)));
    const std::string path = "<p id='0'>";
    text.replace(text.find(path), path.size(), "<p id='0' revert_markers='1'>");
    world.files.writeData("game/worlds/m1.xml", text);
    ASSERT_TRUE(level->loadLevel("m1"));
    ASSERT_TRUE(level->isPathMarkersReverted(0));
    useLayout(layoutText(3));
    auto row = makeRow({group(0, 1.0f), group(1, 2.0f), group(2, 3.0f)}, 3);
    ASSERT_EQ(row->getTypeMarkers().size(), 3u);
    EXPECT_EQ(row->getTypeMarkers().front()->getUnitId(), 2);
    EXPECT_EQ(row->getTypeMarkers().back()->getUnitId(), 0);
}

// The markers over the test battle's mission m2, whose one wave holds every
// unit once, all on path 0.
class EntryMarkers : public EntryRows
{
  protected:
    void startWave()
    {
        ASSERT_TRUE(level->loadLevel("m2"));
        level->startWave(0);
    }
};

TEST_F(EntryMarkers, WaveBarFlightAndRowsFollowEachOther)
{
    useLayout(layoutText(2));
    startWave();
    cEntryPointMarkers markers(level, battleCameraHolder.get(), layout.get(), 100.0f);
    markers.onWaveStart();
    // Nine units, boss unit 8 (the test unit "boss" is no boss group): nine
    // icons 40 apart around the bar's centre, 10 under the progress bar.
    ASSERT_EQ(markers.getWaveBar().size(), 9u);
    const auto& first = markers.getWaveBar().front()->getSprite();
    EXPECT_FLOAT_EQ(first->getPosition()->x, 0.0f - 4.0f * 40.0f);
    EXPECT_FLOAT_EQ(first->getPosition()->y, 110.0f);
    const Engine::cVector2 barStart = *first->getPosition();

    // The bar has slid in: the flight starts from the bar's icons.
    for (int i = 0; i < 31; ++i)
        markers.update(1.0f / 60.0f);
    ASSERT_EQ(markers.getFlying().size(), 1u);
    const auto& flying = markers.getFlying().front().second;
    EXPECT_EQ(flying.size(), 2u) << "no more icons than a row shows";
    EXPECT_TRUE(markers.getEntries().empty());
    // The slide and the wait have the same length; the last slide step may
    // still be short of its end.
    EXPECT_NEAR(flying.front()->getSprite()->getPosition()->x, barStart.x + 480.0f, 0.5f)
        << "unit 0 flies from the first icon of the slid bar";
    // A group finishes while the icons fly: its removal waits for the rows.
    markers.onGroupSpawned(0, 0, 0.0f);
    EXPECT_EQ(markers.getPendingCount(), 1u);

    for (int i = 0; i < 31; ++i)
        markers.update(1.0f / 60.0f);
    EXPECT_TRUE(markers.getFlying().empty());
    ASSERT_EQ(markers.getEntries().size(), 1u);
    const auto& row = markers.getEntries().front();
    EXPECT_EQ(markers.getPendingCount(), 0u);
    ASSERT_EQ(row->getTypeMarkers().size(), 2u);
    EXPECT_NE(row->getTypeMarkers().front()->getUnitId(), 0) << "unit 0 has spawned";
    // Removal of a group still queued behind the full row waits.
    markers.onGroupSpawned(0, 8, 0.0f);
    EXPECT_EQ(markers.getPendingCount(), 1u);
}

TEST_F(EntryMarkers, FlightTargetsSpreadAroundTheCrossing)
{
    useLayout(layoutText(3));
    startWave();
    cEntryPointMarkers markers(level, battleCameraHolder.get(), layout.get(), 0.0f);
    const Engine::cVector2 x = leftCrossing();
    const float expected[] = {-30.0f, 0.0f, 30.0f};
    for (unsigned i = 0; i < 3; ++i) {
        const Engine::cVector2 target = markers.flyingTargetPosition(0, i, 3);
        EXPECT_NEAR(target.x, x.x, 0.01f);
        EXPECT_NEAR(target.y, x.y + expected[i], 0.01f);
    }
    EXPECT_EQ(markers.flyingTargetPosition(7, 0, 1).x, 0.0f) << "no such path";
}

} // namespace
