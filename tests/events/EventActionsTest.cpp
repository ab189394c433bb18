// The message centre's row handlers of the free-money offers, driven like a
// row would drive them: refresh, commands and per-frame visibility.
#include "events/EventsTestSupport.h"

#include "events/EventActions.h"
#include "events/MessageEvents.h"
#include "support/platform/ScopedEnv.h"
#include "system/GameState.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

namespace
{

using eventsTest::cEventsWorld;

class EventActionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.start();
        registerGuiWidgets();
        // The row has the two images the handler toggles, check_box and get, and the amount text
        // it writes; the text's own string "free" stays when there is no reward to show.
        layout = widgetTest::parseXml(
            R"(<row><image tag="check_box" texture="fonts/block.png" rect="0 0 8 8"/>
                 <image tag="get" texture="fonts/block.png" rect="0 0 8 8"/>
                 <text tag="amount" font="fonts/block.fnt" texture="fonts/block.png"
                       string="free"/></row>)");
        row.load(layout.get());
        // The page that writes the mail "opens" with a program that exists.
        env.set("ZIRUDORAVE_OPEN_URL", "true");
    }
    // Binds the offer's handler to the row; the row owns it.
    cActionForEvent* bind(const std::string& offer)
    {
        // Only free-money events are bound; an unknown name or another kind of event gives null,
        // as does an offer without a handler.
        auto* event = dynamic_cast<cFreeMoneyEventInfo*>(world.store->findByUniqueName(offer));
        cActionForEvent* action = event != nullptr ? event->createAction() : nullptr;
        if (action != nullptr)
            action->attach(&row, false);
        return action;
    }
    bool shown(const char* child) { return row.getChild(child)->isVisible(); }
    std::u16string amount() { return dynamic_cast<guiText*>(row.getChild("amount"))->getText(); }

    cEventsWorld world;
    std::unique_ptr<Engine::cXML> layout;
    cConfigurableGuiUnion row{1, nullptr};
    cScopedEnv env;
};

TEST_F(EventActionsTest, TellAFriendPaysOnceAfterItsPageOpened)
{
    cActionForEvent* action = bind("tellafriend");
    ASSERT_NE(action, nullptr);
    // Binding alone has written the reward of 5 into the amount text.
    EXPECT_EQ(amount(), u"\u00A9 5");
    // Before completion, an update shows get and hides check_box.
    action->update(0.016f);
    EXPECT_TRUE(shown("get"));
    EXPECT_FALSE(shown("check_box"));

    const int stars = g_gameState->getStars();
    // Only the "get" command pays; "amount" changes nothing.
    action->handleCommand("amount");
    EXPECT_EQ(g_gameState->getStars(), stars);
    action->handleCommand("get");
    EXPECT_EQ(g_gameState->getStars(), stars + 5);
    // One frame lets the store settle the completion; the next update then shows check_box and
    // hides both get and the amount.
    world.frames(1);
    action->update(0.016f);
    EXPECT_TRUE(shown("check_box"));
    EXPECT_FALSE(shown("get"));
    EXPECT_FALSE(shown("amount"));
    // A second get pays nothing: the offer pays once.
    action->handleCommand("get");
    EXPECT_EQ(g_gameState->getStars(), stars + 5);
}

TEST_F(EventActionsTest, NothingOpenedPaysNothing)
{
    // The opener path leads to no program, so the page fails to open: no coins are paid and the
    // offer stays undone, until the working opener lets the same command pay 20.
    env.set("ZIRUDORAVE_OPEN_URL", "/nonexistent/opener");
    cActionForEvent* action = bind("subscribe");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(amount(), u"\u00AE 20");
    const int coins = g_gameState->getCoins();
    action->handleCommand("get");
    EXPECT_EQ(g_gameState->getCoins(), coins);
    EXPECT_FALSE(world.store->findByUniqueName("subscribe")->isDone());

    env.set("ZIRUDORAVE_OPEN_URL", "true");
    action->handleCommand("get");
    EXPECT_EQ(g_gameState->getCoins(), coins + 20);
}

TEST_F(EventActionsTest, OffersWithoutRewardOrHandler)
{
    cActionForEvent* action = bind("sponsorpay");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(amount(), u"free") << "reward type \"Stars\" is no reward type";
    // With no reward type it recognises, get neither pays nor completes the offer.
    action->handleCommand("get");
    EXPECT_FALSE(world.store->findByUniqueName("sponsorpay")->isDone());

    cFreeMoneyEventInfo unknown("tapjoy");
    // An offer name with no handler kind gives no action.
    EXPECT_EQ(unknown.createAction(), nullptr);

    // A handler whose event disappeared shows the row as done.
    const uint32_t id = world.store->findByUniqueName("sponsorpay")->getId();
    // Once the event is removed and a frame has passed, the handler has no event; it then reports
    // done and shows check_box.
    world.store->postChange(world.store->findById(id), kEventRemoved);
    world.frames(1);
    action->update(0.016f);
    EXPECT_TRUE(action->isEventDone());
    EXPECT_TRUE(shown("check_box"));
}

TEST_F(EventActionsTest, RateMeWithoutAPageNeitherCompletesNorPays)
{
    cRatemeEventInfo rateMe;
    const int stars = g_gameState->getStars();
    // Completing without a page to open neither marks the event done nor pays stars.
    rateMe.complete(true);
    EXPECT_FALSE(rateMe.isDone());
    EXPECT_EQ(g_gameState->getStars(), stars);
}

} // namespace
