// The price button (price text, money check, hint point), the progress bar
// (cut, edge, clamping, the required image) and the radial bar's fan.
#include "support/ui/guiWidgetsTestSupport.h"

#include "Profile.h"
#include "common/gfxFont.h"
#include "system/GameState.h"
#include "ui/ParticleEffect.h"
#include "ui/PriceButton.h"
#include "ui/RadialProgressBar.h"
#include "ui/guiImage.h"
#include "ui/guiProgressBar.h"
#include "ui/guiUnion.h"
#include "ui/guiWidgetFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace widgetTest;

namespace
{

int g_money = 0;
int money()
{
    return g_money;
}

// The button's out rect sits at 100 50 and is 40 by 20; the price text puts "$" before the number
// and "!" after it, which gives the expected texts such as "$250!".
const char* kPriceLayout = R"(<root><buy>
  <button><out position="100 50" rect="0 0 40 20"/></button>
  <price font="fonts/block.fnt" texture="fonts/block.png" localized="0" align="1"
         string_before="$" string_after="!"/>
</buy></root>)";

// The "bar" node has a progress image 200 wide at x 10 and an edge image. The "broken" node has
// only the edge and so lacks the required progress image.
const char* kBarLayout = R"(<root><bar>
  <image tag="progress" position="10 0" rect="0 0 200 10" sprite_size="200 10"/>
  <image tag="edge" position="0 3" rect="0 0 4 4"/>
</bar><broken><image tag="edge" rect="0 0 4 4"/></broken></root>)";

class ProgressAndPriceTest : public ::testing::Test
{
  protected:
    // The money source is replaced by money(), so each test sets the balance through g_money
    // instead of needing a game state.
    ProgressAndPriceTest()
    {
        m_world.start();
        guiImage::registerElements();
        cPriceButton::setMoneySource(&money);
    }
    // Resetting to nullptr makes later tests fall back to the player state's money, as the third
    // test relies on.
    ~ProgressAndPriceTest() override { cPriceButton::setMoneySource(nullptr); }

    cWidgetWorld m_world;
};

} // namespace

TEST_F(ProgressAndPriceTest, PriceShowsItsTextAndNeverANegativeNumber)
{
    const auto layout = parseXml(kPriceLayout);
    cPriceButton button(1, layout.get(), "buy");
    ASSERT_NE(button.getPriceFont(), nullptr);
    button.setPrice(250);
    EXPECT_EQ(button.getPriceFont()->getText(), u"$250!");
    // Negative and zero prices are both stored as 0 and shown as "$0!".
    for (const int price : {-5, 0}) {
        button.setPrice(price);
        EXPECT_EQ(button.getPrice(), 0);
        EXPECT_EQ(button.getPriceFont()->getText(), u"$0!");
    }
    // The hint starts at (-1, -1), so a pass proves that getHintPosition wrote it.
    Engine::cVector2 hint(-1, -1);
    button.setOffset(Engine::cVector2(5, 5));
    button.getHintPosition(hint);
    // 125 = 100 position + 5 offset + 20, half the 40 width; 55 = 50 + 5, so the hint sits at the
    // top middle of the offset button.
    EXPECT_EQ(hint, Engine::cVector2(125, 55));
}

TEST_F(ProgressAndPriceTest, MoneyCheckEnablesTheButtonOnlyWhenTheMoneyCovers)
{
    const auto layout = parseXml(kPriceLayout);
    cPriceButton button(1, layout.get(), "buy");
    button.setPrice(100);
    // The enabled state is checked again on each draw, so draw follows every change of g_money. At
    // 99, below the price of 100, the button is disabled; at exactly 100 it is enabled.
    button.setMoneyCheck(1);
    g_money = 99;
    button.draw();
    EXPECT_FALSE(button.isEnabled());
    g_money = 100;
    button.draw();
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(ProgressAndPriceTest, WithoutAReplacementTheMoneyIsThePlayerStatesInBattleMoney)
{
    cPriceButton::setMoneySource(nullptr);
    const auto layout = parseXml(kPriceLayout);
    cPriceButton button(1, layout.get(), "buy");
    button.setPrice(100);
    button.setMoneyCheck(1);
    button.draw();
    EXPECT_FALSE(button.isEnabled()) << "no player state: no money";

    // The test makes and deletes the global game state itself. It then clears the profile values
    // so later tests start without them.
    g_gameState = new cGameState();
    g_gameState->setGameMoney(150);
    button.draw();
    EXPECT_TRUE(button.isEnabled());
    g_gameState->setGameMoney(99);
    button.draw();
    EXPECT_FALSE(button.isEnabled());
    delete g_gameState;
    g_gameState = nullptr;
    Engine::cProfile::clearValues();
}

TEST_F(ProgressAndPriceTest, ProgressCutsTheImageMovesTheEdgeAndClamps)
{
    const auto layout = parseXml(kBarLayout);
    guiProgressBar bar(1, layout.get(), "bar");
    ASSERT_TRUE(bar.isValid());
    // The full width is the 200 of the progress image's rect.
    EXPECT_EQ(bar.getFullWidth(), 200);
    auto* image = dynamic_cast<guiImage*>(bar.getChild("progress"));
    sSpriteRect rect;
    // Each case holds the percent passed in, the value stored after clamping to 0..100, and the
    // expected sprite width, which is 200 * stored / 100.
    struct sCase {
        int percent;
        int stored;
        float width;
    };
    // 150 clamps to 100 and gives 200; -20 clamps to 0 and gives 0; 25 gives 50.
    for (const sCase& c : {sCase{50, 50, 100.0f}, sCase{150, 100, 200.0f}, sCase{-20, 0, 0.0f},
                           sCase{25, 25, 50.0f}}) {
        SCOPED_TRACE(c.percent);
        bar.setProgress(c.percent);
        EXPECT_EQ(bar.getProgress(), c.stored);
        image->getSprite()->getRect(rect);
        EXPECT_EQ(rect.width, c.width);
        // The edge follows the right end of the cut image, at the sprite's x plus the cut width.
        EXPECT_EQ(bar.getChild("edge")->getPosition().x,
                  image->getSprite()->getPosition()->x + c.width);
    }
}

// A particle effect over the bar is masked to the filled part: its mask is cut
// with the image.
TEST_F(ProgressAndPriceTest, TheEffectsMaskIsCutWithTheImage)
{
    cParticleEffect::registerElements();
    const auto layout = parseXml(R"(<bar>
      <image tag="progress" position="10 0" rect="0 0 200 10" sprite_size="200 10"/>
      <particle_effect tag="effect" name="sparks"><mask rect="0 0 200 10"/></particle_effect>
    </bar>)");
    // Here the parsed root is the bar node itself, and no name is passed.
    guiProgressBar bar(1, layout.get(), nullptr);
    ASSERT_TRUE(bar.isValid());
    auto* effect = dynamic_cast<cParticleEffect*>(bar.getChild("effect"));
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->getMask(), nullptr);
    sSpriteRect rect;
    // The mask is cut by the same ratio as the image: 30% of 200 gives 60.
    for (const auto& [percent, width] : {std::pair{30, 60.0f}, {100, 200.0f}, {0, 0.0f}}) {
        SCOPED_TRACE(percent);
        bar.setProgress(percent);
        effect->getMask()->getRect(rect);
        EXPECT_EQ(rect.width, width);
    }
    // Unregistering keeps the particle effect out of the factory for other tests.
    guiWidgetFactory::unregisterWidget("particle_effect");
}

TEST_F(ProgressAndPriceTest, ABarWithoutItsImageFailsToLoadWithoutACrash)
{
    guiProgressBar::registerElements();
    const auto layout = parseXml(kBarLayout);
    // Without its progress image the bar is invalid, yet setProgress on it must still return
    // normally.
    guiProgressBar broken(1, layout.get(), "broken");
    EXPECT_FALSE(broken.isValid());
    broken.setProgress(50);
    // A progress element holding only an edge fails to load, so the container keeps no child named
    // "p".
    const auto screen = parseXml(R"(<s><progress tag="p"><image tag="edge" rect="0 0 4 4"/>
        </progress></s>)");
    guiUnion container(1);
    container.load(screen.get());
    EXPECT_EQ(container.getChild("p"), nullptr);
    guiWidgetFactory::unregisterWidget("progress");
}

TEST(RadialProgressBarTest, FanFollowsFillDirectionAndCoefficient)
{
    const auto node = parseXml(
        R"(<r position="100 100" rect="0 0 40 40" clockwise="1" increase="1" corners="8"/>)");
    cRadialProgressBar bar(1, node.get());
    // The position is the pie's centre and the rect gives a radius of 20. An empty pie has 2
    // vertices, a full one with 8 corners has 10, and a quarter has 4.
    EXPECT_EQ(bar.getVertices().size(), 2u) << "an empty pie draws nothing";
    bar.setProgress(1.0f);
    EXPECT_EQ(bar.getVertices().size(), 10u);
    // A quarter from straight up, clockwise: up, then the upper right quarter.
    bar.setProgress(0.25f);
    const auto& v = bar.getVertices();
    ASSERT_EQ(v.size(), 4u);
    // Straight up from the centre (100, 100) is (100, 80); a quarter turn clockwise ends at (120,
    // 100).
    EXPECT_NEAR(v[1].x, 100.0f, 1e-3f);
    EXPECT_NEAR(v[1].y, 80.0f, 1e-3f);
    EXPECT_NEAR(v.back().x, 120.0f, 1e-3f);
    EXPECT_NEAR(v.back().y, 100.0f, 1e-3f);
    EXPECT_EQ(v[0].color, 0xFF00FF00u);

    // Without increase the bar empties as progress grows: progress 0 gives fill 1, and progress 1
    // gives the 2-vertex empty pie.
    const auto decreasing = parseXml(R"(<r rect="0 0 40 40"/>)");
    cRadialProgressBar full(2, decreasing.get());
    full.setProgress(0.0f);
    EXPECT_EQ(full.getFill(), 1.0f);
    full.setProgress(1.0f);
    EXPECT_EQ(full.getVertices().size(), 2u);

    // A coefficient of 2 turns 0.75 into 1.5, which is clamped to a fill of 1.
    const auto doubled = parseXml(R"(<r rect="0 0 40 40" increase="1" progress_coeficient="2"/>)");
    cRadialProgressBar clamped(3, doubled.get());
    clamped.setProgress(0.75f);
    EXPECT_EQ(clamped.getFill(), 1.0f);

    // With 0 corners, half a pie still draws one step of 3 vertices.
    const auto noCorners = parseXml(R"(<r rect="0 0 40 40" increase="1" corners="0"/>)");
    cRadialProgressBar oneStep(4, noCorners.get());
    oneStep.setProgress(0.5f);
    EXPECT_EQ(oneStep.getVertices().size(), 3u);
}
