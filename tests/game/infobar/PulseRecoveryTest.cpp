// The castle health offer: its price, what a purchase heals and costs, when it
// shows, and how it holds the victory at the level's end.
#include "game/infobar/PulseRecovery.h"

#include "support/game/BattleTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "game/castle/Castle.h"
#include "system/GameState.h"
#include "ui/guiButton.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Level the offer queries: it returns the fixture's castle and reports the last-wave flag and the
// time to the last spawn from public fields that each test sets directly.
class cFakeLevel : public iPulseRecoveryLevel
{
  public:
    explicit cFakeLevel(cCastle* castle) : m_castle(castle) {}
    cCastle* getCastle() override { return m_castle; }
    bool isLastWave() override { return lastWave; }
    float getTimeToLastSpawn() override { return timeToLastSpawn; }

    // The defaults keep the near-the-last-spawn condition off; the show test turns it on by
    // setting true and 5.
    bool lastWave = false;
    float timeToLastSpawn = 100.0f;

  private:
    cCastle* m_castle;
};

// Builds the offer's layout with the given attributes on its root and one button whose out image
// sits at 400 300, which is why the victory test expects a home y of 300; the empty caption is
// caption 0, which the price is read from.
std::string layout(const std::string& attributes)
{
    return "<pulse_recovery " + attributes +
           "><button tag='pulse_recovery_btn_stand'><button><out position='400 300' rect='0 0 60 "
           "30'/></button>"
           "<caption/></button></pulse_recovery>";
}

class PulseRecoveryTest : public ::testing::Test
{
  protected:
    // Each test starts with a whole castle, which the expectations treat as health 100, and
    // damages it from there.
    void SetUp() override
    {
        registerGuiWidgets();
        world.start();
        castle.load(500.0f, 300.0f);
    }
    void TearDown() override { world.stop(); }

    // The offer takes ownership of the fake level, and level keeps a raw pointer to it so tests
    // can change it while the offer lives. The parsed document is freed when make returns, so the
    // offer can only read its layout during construction. Passing false hands it nullptr to check
    // the no-file path.
    std::unique_ptr<cPulseRecovery> make(const std::string& attributes, bool withLayout = true)
    {
        auto fake = std::make_unique<cFakeLevel>(&castle);
        level = fake.get();
        auto document = xmltest::parseText(layout(attributes));
        return std::make_unique<cPulseRecovery>(std::move(fake),
                                                withLayout ? document.get() : nullptr);
    }
    // Gives an empty string when there is no button or no first caption, so the no-layout case
    // still compares.
    std::u16string caption(cPulseRecovery& offer)
    {
        guiButton* button = offer.getButton();
        return button != nullptr && button->getCaption(0) != nullptr
                   ? button->getCaption(0)->getText()
                   : u"";
    }
    // A paid purchase is expected to add exactly one save marker to the debug output, and a
    // refused one none.
    int saves() const { return world.debugLinesWith("--- SaveGame ---"); }

    battletest::cBattleWorld world;
    cCastle castle;
    cFakeLevel* level = nullptr;
};

} // namespace

// After 40 damage with coefficient 2 the price is 40 × 2 = 80. Thirty coins buy 15 points (60 to
// 75), and one coin buys nothing and opens the bank. A zero or negative coefficient prices at 40,
// as if it were 1, and 100 coins leave 60.
TEST_F(PulseRecoveryTest, APurchaseHealsAsFarAsTheCoinsGoAndNeverOnCredit)
{
    struct sCase {
        const char* name;
        std::string coefficient;
        int coins;
        const char16_t* price;
        float health;
        int coinsAfter;
        bool bankOpened;
    };
    const sCase cases[] = {
        {"full repair", "2", 100, u"80", 100.0f, 20, false},
        {"what 30 coins buy", "2", 30, u"80", 75.0f, 0, false},
        {"too few for one point", "2", 1, u"80", 60.0f, 1, true},
        {"no coins", "2", 0, u"80", 60.0f, 0, true},
        // A coefficient of 0 or below would divide by zero or pay the player.
        {"zero coefficient", "0", 100, u"40", 100.0f, 60, false},
        {"negative coefficient", "-2", 100, u"40", 100.0f, 60, false},
    };
    for (const sCase& c : cases) {
        // Reloading the castle gives each case the same start of 60 health after the 40 damage.
        castle.load(500.0f, 300.0f);
        castle.takeDamage(40.0f);
        auto offer = make("pulse_recovery_coef='" + c.coefficient + "'");
        std::vector<std::string> pages;
        offer->setBankOpener([&pages](const char* page) { pages.emplace_back(page); });
        EXPECT_GT(offer->getCoefficient(), 0.0f) << c.name;
        g_gameState->setCoins(c.coins);
        // One update writes the price into the caption before it is checked.
        offer->update(0.01f);
        EXPECT_EQ(caption(*offer), c.price) << c.name;
        const int savesBefore = saves();
        offer->buyHealth();
        EXPECT_FLOAT_EQ(castle.getHealth(), c.health) << c.name;
        EXPECT_EQ(g_gameState->getCoins(), c.coinsAfter) << c.name;
        EXPECT_EQ(pages.size(), c.bankOpened ? 1u : 0u) << c.name;
        if (!pages.empty()) {
            EXPECT_EQ(pages.front(), "buy_page");
        }
        EXPECT_EQ(saves() - savesBefore, c.bankOpened ? 0 : 1) << c.name;
    }
}

// The threshold is 30: 100 and 90 stay hidden. The last wave with 5 s to its last spawn meets
// time_end_output_last_wave and shows the offer. Sixty 0.01 s steps pass the 0.5 s move_time, so
// the button becomes visible.
TEST_F(PulseRecoveryTest, ShowsAtTheThresholdOrNearTheLastSpawnAndHidesWhenFull)
{
    auto offer = make("count_health_show_btn='30' time_end_output_last_wave='5' move_time='0.5'");
    offer->update(0.01f);
    EXPECT_FALSE(offer->isShown()) << "a whole castle";
    castle.takeDamage(10.0f);
    offer->update(0.01f);
    EXPECT_FALSE(offer->isShown()) << "90 is above the threshold, the last wave far off";
    level->lastWave = true;
    level->timeToLastSpawn = 5.0f;
    offer->update(0.01f);
    EXPECT_TRUE(offer->isShown());
    EXPECT_FALSE(offer->getButton()->isVisible()) << "the button comes after move_time";
    for (int i = 0; i < 60; ++i)
        offer->update(0.01f);
    EXPECT_TRUE(offer->getButton()->isVisible());

    g_gameState->setCoins(1000);
    // A thousand coins pay for a full repair, which hides the offer.
    offer->buyHealth();
    offer->update(0.01f);
    EXPECT_FALSE(offer->isShown());
    EXPECT_FALSE(offer->getButton()->isVisible());

    level->lastWave = false;
    castle.takeDamage(75.0f);
    offer->update(0.01f);
    EXPECT_TRUE(offer->isShown()) << "25 is at or below the threshold";
}

TEST_F(PulseRecoveryTest, WithoutItsFileTheOfferNeverOpensAtOnce)
{
    auto offer = make("", false);
    EXPECT_EQ(offer->getButton(), nullptr);
    offer->update(0.01f);
    EXPECT_FALSE(offer->isShown());
    offer->onLevelWon();
    EXPECT_TRUE(offer->isEndReady()) << "no end delay, a whole castle";
    offer->draw();
}

// End delay 2 s, leave 0.5 s, 1 s of extra delay after a purchase, and a length_move of 60.
TEST_F(PulseRecoveryTest, VictoryWaitsForTheEndDelayOrAFullCastle)
{
    const std::string timing = "delay_time_before_end_level='2' finish_level_move_time='0.5'"
                               " delay_after_using_btn_in_end_level='1' length_move='60'";
    {
        auto offer = make(timing);
        offer->onLevelWon();
        EXPECT_FALSE(offer->isShown());
        EXPECT_TRUE(offer->isEndReady()) << "a whole castle: victory at once";
    }
    castle.takeDamage(50.0f);
    auto offer = make(timing);
    offer->onLevelWon();
    EXPECT_TRUE(offer->isShown());
    EXPECT_FALSE(offer->isEndReady());
    // The button starts to leave when half a second of the end delay is
    // left, upward at length_move over the rest of the delay's period;
    // victory comes when the end delay has run out.
    const float home = offer->getButton()->getPosition().y;
    EXPECT_FLOAT_EQ(home, 300.0f);
    // After 1.9 s the leave has run 0.4 s, so the button is expected about 16 above home. Each
    // step also checks that its position never becomes non-finite.
    for (int i = 0; i < 190; ++i) {
        offer->update(0.01f);
        EXPECT_TRUE(std::isfinite(offer->getButton()->getPosition().y));
    }
    EXPECT_FALSE(offer->isShown());
    EXPECT_NEAR(offer->getButton()->getPosition().y, home - 0.4f * 40.0f, 0.5f);
    EXPECT_FALSE(offer->isEndReady());
    // Twenty more steps bring the total to 2.1 s, past the 2 s end delay.
    for (int i = 0; i < 20; ++i)
        offer->update(0.01f);
    EXPECT_TRUE(offer->isEndReady()) << "the end delay has run out";
    for (int i = 0; i < 100; ++i)
        offer->update(0.01f);
    EXPECT_FALSE(offer->getButton()->isVisible()) << "the button has left";

    // A purchase at the level's end holds the victory for its extra delay.
    castle.takeDamage(10.0f);
    auto buying = make(timing);
    buying->onLevelWon();
    g_gameState->setCoins(1000);
    buying->buyHealth();
    EXPECT_FALSE(buying->isEndReady());
    // At 101 steps of 0.01 s, just past the 1 s hold after a purchase, the victory comes.
    for (int i = 0; i < 101; ++i)
        buying->update(0.01f);
    EXPECT_TRUE(buying->isEndReady());
}

// An end delay no longer than the leave gives the button no time to move. It must vanish on the
// first update and keep its home position, rather than jump.
TEST_F(PulseRecoveryTest, ALeaveWithNoTimeHidesTheButtonAtOnce)
{
    castle.takeDamage(50.0f);
    auto offer = make("delay_time_before_end_level='0.5' finish_level_move_time='0.5'"
                      " length_move='60'");
    const float home = offer->getButton()->getPosition().y;
    offer->onLevelWon();
    offer->update(0.01f);
    EXPECT_FALSE(offer->isShown());
    EXPECT_FALSE(offer->getButton()->isVisible());
    offer->update(0.01f);
    EXPECT_FLOAT_EQ(offer->getButton()->getPosition().y, home);
}
