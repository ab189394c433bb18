// The bars over enemies and towers: states by percent, the heartbeat, and
// where the bars land on the screen.
#include "game/healthbar/HealthBar.h"

#include "support/common/RendererTestSupport.h"
#include "support/game/EnemyTestSupport.h"
#include "support/ui/guiWidgetsTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

// Bars 32 wide: back, then fore; the heart 16 x 14 about its centre.
const char* const kBars =
    "<healthbar>"
    "<enemy><bar_back rect='0 0 32 5'/><bar_fore rect='0 0 32 5'/></enemy>"
    "<tower health_delta='0 -40'><bar_back rect='0 0 32 5'/><bar_fore rect='0 0 32 5'/>"
    "<icon_upgrade rect='0 0 14 14'/></tower>"
    "<experience experience_delta='0 -30'><bar_back rect='0 0 32 5'/>"
    "<bar_fore rect='0 0 32 5'/></experience>"
    "<experience_max experience_delta='0 -20'><bar_back rect='0 0 40 5'/>"
    "<bar_fore rect='0 0 40 5'/></experience_max>"
    "<fire_speed delta='0.5 8'><bar_back rect='0 0 32 5'/><bar_fore rect='0 0 32 5'/>"
    "</fire_speed>"
    "<heartbeat rect='0 0 16 14' hotspot='8 7' time_betwean_beating_when_bad='3'"
    " beat_time='0.5' max_scale='2'/>"
    "</healthbar>";

// Members are built in declaration order, so the document is parsed before the bars read it. Each
// test gets fresh bars over the same layout.
class HealthBarTest : public ::testing::Test
{
  protected:
    rendererTest::cRendererFixture renderer{200};
    std::unique_ptr<Engine::cXML> document = xmltest::parseText(kBars);
    cHealthBar bars{document.get()};
};

// The horizontal extent of a captured quad, used to check how much of a bar is filled.
float width(const widgetTest::sDrawnQuad& q)
{
    return q.x1 - q.x0;
}

} // namespace

TEST(HealthBarStates, TowerStateColourAndHeartByPercent)
{
    struct sCase {
        int percent;
        cHealthBar::eHealthState state;
        uint32_t colour;
        bool heart;
    };
    // The cases cover 100 and above as whole, 71 to 99 as slightly hurt and still green, 32 to 70
    // as orange, 1 to 31 as red, and 0 or below as dead.
    const sCase cases[] = {
        {100, cHealthBar::kWhole, 0xFF00FF00u, false},
        {120, cHealthBar::kWhole, 0xFF00FF00u, false},
        {99, cHealthBar::kSlightlyHurt, 0xFF00FF00u, true},
        {71, cHealthBar::kSlightlyHurt, 0xFF00FF00u, true},
        {70, cHealthBar::kHalfHurt, 0xFFFF7D32u, true},
        {32, cHealthBar::kHalfHurt, 0xFFFF7D32u, true},
        // Between the two ranges: red, and the heart beats like the badly hurt.
        {31, cHealthBar::kBadlyHurt, 0xFFFF0000u, true},
        {30, cHealthBar::kBadlyHurt, 0xFFFF0000u, true},
        {1, cHealthBar::kBadlyHurt, 0xFFFF0000u, true},
        {0, cHealthBar::kDead, 0xFFFF0000u, false},
        {-5, cHealthBar::kDead, 0xFFFF0000u, false},
    };
    sHeartbeat heart;
    for (const sCase& c : cases) {
        const cHealthBar::eHealthState state = cHealthBar::towerHealthState(c.percent);
        EXPECT_EQ(state, c.state) << c.percent;
        EXPECT_EQ(cHealthBar::towerBarColor(state), c.colour) << c.percent;
        // The heart scale is 0 where no heart is drawn and at least 1 otherwise, so a positive
        // value tells whether the heart shows.
        EXPECT_EQ(heart.scaleAt(state, 0.01f) > 0.0f, c.heart) << c.percent;
    }
}

TEST(HealthBarStates, PercentIsTheCeilingAndAZeroMaximumShowsNoBar)
{
    struct sCase {
        float health;
        float maxHealth;
        int percent;
    };
    // The percent is the ceiling of 100 × health / maximum: 99.2 of 100 rounds up to 100 and
    // counts as whole, and 0.1 gives 1. Negative health is not clamped. A maximum of 0 or below
    // reports 100, the whole state, so no bar is drawn.
    const sCase cases[] = {
        {99.2f, 100.0f, 100}, {99.0f, 100.0f, 99}, {0.1f, 100.0f, 1},   {50.0f, 200.0f, 25},
        {-3.0f, 100.0f, -3},  {10.0f, 0.0f, 100},  {10.0f, -1.0f, 100}, {0.0f, 0.0f, 100},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(cHealthBar::healthPercent(c.health, c.maxHealth), c.percent)
            << c.health << " / " << c.maxHealth;
}

TEST(HealthBarStates, HeartBeatsContinuouslyOrOnceAfterEachPause)
{
    sHeartbeat heart;
    heart.pause = 3.0f;
    heart.beatTime = 0.5f;
    heart.maxScale = 2.0f;
    // Badly hurt: a beat every 0.5 s, largest in its middle.
    EXPECT_NEAR(heart.scaleAt(cHealthBar::kBadlyHurt, 0.25f), 2.0f, 1e-5f);
    EXPECT_NEAR(heart.scaleAt(cHealthBar::kBadlyHurt, 10.25f), 2.0f, 1e-4f);
    EXPECT_NEAR(heart.scaleAt(cHealthBar::kBadlyHurt, 0.0f), 1.0f, 1e-5f);
    // Half hurt: still through the pause, then one beat.
    EXPECT_FLOAT_EQ(heart.scaleAt(cHealthBar::kHalfHurt, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(heart.scaleAt(cHealthBar::kHalfHurt, 2.9f), 1.0f);
    // The half-hurt cycle is the 3 s pause plus one 0.5 s beat. 3.25 s is the middle of the first
    // beat, and 3.5 s later is the middle of the next.
    EXPECT_NEAR(heart.scaleAt(cHealthBar::kHalfHurt, 3.25f), 2.0f, 1e-5f);
    EXPECT_NEAR(heart.scaleAt(cHealthBar::kHalfHurt, 3.5f + 3.25f), 2.0f, 1e-4f);
    // Slightly hurt shows the heart but never beats it.
    EXPECT_FLOAT_EQ(heart.scaleAt(cHealthBar::kSlightlyHurt, 3.25f), 1.0f);
    // A beat time of 0 would divide by zero: the heart stands still.
    heart.beatTime = 0.0f;
    for (int state : {cHealthBar::kBadlyHurt, cHealthBar::kHalfHurt}) {
        const float scale = heart.scaleAt(state, 1.0f);
        EXPECT_FALSE(std::isnan(scale));
        EXPECT_FLOAT_EQ(scale, 1.0f);
    }
}

TEST_F(HealthBarTest, BarIsCentredOnItsPointAndFillsFromTheLeft)
{
    struct sCase {
        float fraction;
        float foreWidth;
    };
    // The fraction is clamped to 0..1 before scaling the 32-pixel fore. 0.5 gives 16, -0.5 gives
    // nothing, and 1.5 stops at the full 32.
    const sCase cases[] = {{0.5f, 16.0f}, {1.0f, 32.0f}, {-0.5f, 0.0f}, {1.5f, 32.0f}};
    for (const sCase& c : cases) {
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        bars.drawFireSpeed({100.2f, 50.3f}, c.fraction);
        const auto quads = capture.quads();
        // An empty fore has no quad to draw.
        ASSERT_EQ(quads.size(), c.foreWidth > 0.0f ? 2u : 1u) << c.fraction;
        // ceil(100.2 + 0.5 - 16) and ceil(50.3 + 8).
        EXPECT_FLOAT_EQ(quads[0].x0, 85.0f);
        EXPECT_FLOAT_EQ(quads[0].y0, 59.0f);
        EXPECT_FLOAT_EQ(width(quads[0]), 32.0f);
        if (quads.size() == 2) {
            EXPECT_FLOAT_EQ(quads[1].x0, 85.0f);
            EXPECT_FLOAT_EQ(width(quads[1]), c.foreWidth) << c.fraction;
        }
    }
}

TEST_F(HealthBarTest, EnemyBarShowsOnlyOnceAWholePercentIsLost)
{
    enemytest::cUnitsFixture units;
    cEnemiesManager manager(nullptr);
    struct sCase {
        float damage;
        size_t quads;
        float foreWidth;
    };
    // The walker has 100 health; the drawn width is the cropped width truncated.
    const sCase cases[] = {{0.0f, 0, 0}, {0.8f, 0, 0}, {1.0f, 2, 31.0f}, {50.0f, 2, 16.0f}};
    for (const sCase& c : cases) {
        // A fresh enemy for each case keeps damage from one case out of the next.
        std::unique_ptr<cEnemyBase> enemy = manager.createEnemy(enemytest::kWalker, 0xFFFFFFFF);
        ASSERT_NE(enemy, nullptr);
        if (c.damage > 0.0f)
            enemy->damage(c.damage, 3, nullptr);
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        bars.drawEnemy(enemy.get());
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), c.quads) << c.damage;
        if (c.quads == 2) {
            EXPECT_NEAR(width(quads[1]), c.foreWidth, 0.01f) << c.damage;
        }
    }
    widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
    // A null enemy is accepted and draws nothing.
    bars.drawEnemy(nullptr);
    EXPECT_TRUE(capture.quads().empty());
}

TEST_F(HealthBarTest, TowerBarsFollowHealthRepairAndExperience)
{
    sTowerBars tower;
    tower.position = {200.0f, 300.0f};
    tower.lowerThreshold = 100.0f;
    tower.upperThreshold = 300.0f;
    // Experience 150 between thresholds 100 and 300 is (150 − 100) / 200 = 0.25 of the bar, 8 of
    // 32 pixels. The bar sits at 300 − 30 = 270 from its experience delta.
    tower.experience = 150.0f;
    {
        // Whole, nothing to repair: only the experience bar, a quarter full.
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        bars.drawTower(tower, true);
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_FLOAT_EQ(quads[0].y0, 270.0f);
        EXPECT_FLOAT_EQ(width(quads[1]), 8.0f);
    }
    {
        // Half hurt with a repair price: orange bar, the heart, no experience.
        tower.healthPercent = 50;
        tower.repairCost = 10;
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        // The false flag leaves out the experience bar. The health bar sits at 300 − 40 = 260,
        // half of 32 is filled, and the 16-wide heart is drawn from its hotspot at 200 − 8 = 192.
        bars.drawTower(tower, false);
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_FLOAT_EQ(quads[0].y0, 260.0f);
        EXPECT_EQ(quads[1].color, 0xFFFF7D32u);
        EXPECT_FLOAT_EQ(width(quads[1]), 16.0f);
        EXPECT_FLOAT_EQ(width(quads[2]), 16.0f) << "the heart between beats";
        EXPECT_FLOAT_EQ(quads[2].x0, 192.0f);
    }
    {
        // Hurt but free to repair: no bar, still the heart. Experience past the
        // upper threshold fills the bar; ready for upgrade shows the mark.
        tower.repairCost = 0;
        tower.experience = 1000.0f;
        tower.readyForUpgrade = true;
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        // Without a repair price the health bar is skipped. The quads come as upgrade mark, heart,
        // experience back, and a fore clamped to 32 for experience far past the upper threshold.
        bars.drawTower(tower, true);
        const auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 4u);
        EXPECT_FLOAT_EQ(width(quads[0]), 14.0f) << "upgrade mark";
        EXPECT_FLOAT_EQ(width(quads[3]), 32.0f);
    }
    {
        // Fully upgraded: the full-experience bar whatever the experience;
        // equal thresholds never divide by zero.
        tower.healthPercent = 100;
        tower.readyForUpgrade = false;
        tower.experience = 0.0f;
        tower.fullyUpgraded = true;
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        // The full-experience bar is the 40-wide one placed by its own delta at 300 − 20 = 280.
        bars.drawTower(tower, true);
        auto quads = capture.quads();
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_FLOAT_EQ(width(quads[1]), 40.0f);
        EXPECT_FLOAT_EQ(quads[0].y0, 280.0f);
        tower.fullyUpgraded = false;
        tower.upperThreshold = tower.lowerThreshold;
        bars.drawTower(tower, true);
        // The capture still holds the first draw's two quads, so the second draw's back and fore
        // are the third and fourth. With equal thresholds the fore comes out full.
        quads = capture.quads();
        ASSERT_EQ(quads.size(), 4u);
        EXPECT_FLOAT_EQ(width(quads[3]), 32.0f);
    }
}

TEST_F(HealthBarTest, TheReloadBarHangsBelowTowersThatShowIt)
{
    sTowerBars tower;
    tower.position = {200.0f, 300.0f};
    tower.reloadFraction = 0.5f;
    {
        widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
        bars.drawTower(tower, false);
        // A fraction alone draws nothing; the tower must also set the reload flag.
        EXPECT_TRUE(capture.quads().empty()) << "a tower without the reload flag";
    }
    tower.showReload = true;
    tower.reloadFraction = 0.25f;
    widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
    bars.drawTower(tower, false);
    const auto quads = capture.quads();
    ASSERT_EQ(quads.size(), 2u);
    // "delta" 0.5 8 is added before the ceiling: the bar starts at 185.
    EXPECT_FLOAT_EQ(quads[0].x0, 185.0f);
    EXPECT_FLOAT_EQ(quads[0].y0, 308.0f);
    // A quarter of the 32-pixel fore is 8. The bar's top is ceil(300 + 8) = 308.
    EXPECT_FLOAT_EQ(width(quads[1]), 8.0f);
}

TEST_F(HealthBarTest, MissingDocumentOrElementsDrawNothing)
{
    cHealthBar empty(nullptr);
    auto partial = xmltest::parseText("<healthbar><enemy><bar_back rect='0 0 8 2'/></enemy>"
                                      "</healthbar>");
    cHealthBar onlyBack(partial.get());
    sTowerBars tower;
    tower.healthPercent = 20;
    tower.repairCost = 5;
    widgetTest::cDrawCapture capture(*renderer.renderer, renderer.recorder());
    // One capture spans both bars: a missing document and a layout holding only an enemy back each
    // draw nothing for a hurt, repairable tower or for the fire-speed bar.
    for (cHealthBar* b : {&empty, &onlyBack}) {
        b->drawTower(tower, true);
        b->drawFireSpeed({}, 0.5f);
    }
    EXPECT_TRUE(capture.quads().empty());
}
