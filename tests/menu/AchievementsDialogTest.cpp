// The achievements views: a row filled from its event at each stage (open with
// progress, complete with a reward waiting, collected, without a reward), the
// list following the store, the uncollected-rewards dialog taking all
// rewards one flight at a time before it opens the shop, and that dialog as
// shipped showing its scroll bar, clear of its close button, when more
// rewards wait than its list shows.
#include "events/EventsTestSupport.h"
#include "support/ContentFolders.h"
#include "support/ui/guiWidgetsTestSupport.h"

#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/Notification.h"
#include "menu/Achievements.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/RadialProgressBar.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "ui/guiSlider.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

namespace
{

using eventsTest::cEventsWorld;

// Seconds per simulated frame, passed to every update and frame step below.
constexpr float kFrameDt = 0.02f;
// Attribute fragments that every widget in these layouts shares: one font, or one 8 by 8 picture.
const char* const kFont = R"(font="fonts/block.fnt" texture="fonts/block.png")";
const char* const kPicture = R"(texture="fonts/block.png" rect="0 0 8 8")";

// The button's out and disabled pictures let it report both its enabled and its disabled state,
// which the "get" checks rely on.
std::string button(const std::string& tag)
{
    return "<button_ex tag=\"" + tag + "\"><button><out " + kPicture + " position=\"0 0\"/>" +
           "<disabled " + kPicture + " position=\"0 0\"/></button></button_ex>";
}

// Every part of a row; "amount" only where asked.
std::string row(bool withAmount)
{
    // Each tag a row handler looks up: the three state icons, the check box, the radial progress,
    // the four texts and the "get" button.
    std::string parts = std::string("<image tag=\"complited_icon\" ") + kPicture + "/>" +
                        "<image tag=\"not_complited\" " + kPicture + "/>" +
                        "<image tag=\"not_complited_with_progress\" " + kPicture + "/>" +
                        "<image tag=\"check_box\" " + kPicture + "/>" +
                        "<radial_progress tag=\"radial_progress\" increase=\"1\" " + kPicture +
                        "/>" + "<text tag=\"title\" " + kFont + "/><text tag=\"description\" " +
                        kFont + "/><text tag=\"percent_text\" " + kFont + "/><text tag=\"score\" " +
                        kFont + "/>" + button("get");
    if (withAmount)
        parts += std::string("<text tag=\"amount\" ") + kFont + "/>";
    return parts;
}

// MoneyCant2 gets its own row without "amount"; every other achievement falls back to the default
// entry, whose rows carry "amount" both in the menu and in the uncollected list.
std::string notifications()
{
    return std::string(R"(<n idle_time="1" speed="0,600" start="0,-100" target="0,20"><items>
        <i name="MoneyCant2"><menu_notifications>)") +
           row(false) + R"(</menu_notifications></i>
        <default><pop_up/><menu_notifications>)" +
           row(true) + "</menu_notifications><uncollected_achievements>" + row(true) +
           "</uncollected_achievements></default></items></n>";
}

const char* const kSlider = R"(<slider><button vertical="1" length="300" min="0" max="1">
    <out texture="fonts/block.png" rect="0 0 8 8"/></button></slider>)";

// A 400 by 400 list with 50-unit items, plus a button placed outside it.
const std::string kAchievementsLayout = std::string(R"(<a><list position="0 0" extents="400 400"
    item_offset="50" vertical="1">)") + kSlider +
                                        R"(</list><btnright><button><out texture="fonts/block.png"
    rect="0 0 8 8" position="900 0"/></button></btnright></a>)";

// flying_time 0.1 is five frames of kFrameDt, so flights taken one at a time finish well within
// the 100-frame loop of the take-all test.
std::string uncollectedLayout()
{
    return std::string(R"(<u tag="uncollected"><list tag="list" position="0 0" extents="400 400"
        item_offset="50" vertical="1">)") +
           kSlider + R"(</list><text tag="total_text" )" + kFont +
           R"(/><text tag="coins_total_text" )" + kFont + "/>" + button("close") +
           button("continue") + button("take_all_btn") + button("achievements") +
           R"(<star_effect flying_time="0.1">
        <start_position position="0 0"/><finish_position position="100 0"/></star_effect></u>)";
}

class AchievementsDialogTest : public ::testing::Test
{
  protected:
    // The layouts are stored before the world starts, and the widgets are registered after it,
    // before any dialog is built from them.
    void SetUp() override
    {
        world.setData("common/notifications.xml", notifications());
        world.setData("mainmenu/achievements_dialog.xml", kAchievementsLayout);
        world.setData("mainmenu/uncollectedachievements.xml", uncollectedLayout());
        world.start();
        registerGuiWidgets();
    }

    cAchievementEventInfo* event(const std::string& name)
    {
        // Null when no event has that name or when it is not an achievement event.
        return dynamic_cast<cAchievementEventInfo*>(world.store->findByUniqueName(name));
    }
    void setProgress(const std::string& name, float percent)
    {
        g_gameState->getNotification()->setAchievementProgress(getAchievementId(name), percent);
        // Sets the progress, then runs one frame so the change reaches listeners such as open
        // dialogs and their rows.
        world.frames(1);
    }
    // The row of the list showing that achievement.
    cConfigurableGuiUnion* rowOf(const cAchievements& dialog, const std::string& name)
    {
        const int id = getAchievementId(name);
        for (cConfigurableGuiUnion* row : dialog.getRows()) {
            auto* handler = dynamic_cast<cAchievementCommandHandler*>(row->getCommandHandler());
            if (handler != nullptr && handler->getAchievementId() == id)
                return row;
        }
        return nullptr;
    }
    static bool shown(const cConfigurableGuiUnion& row, const char* child)
    {
        // A missing child counts as not shown, just like a hidden one.
        const guiObject* widget = row.getChild(child);
        return widget != nullptr && widget->isVisible();
    }
    static std::u16string text(const cConfigurableGuiUnion& row, const char* child)
    {
        auto* widget = dynamic_cast<guiText*>(row.getChild(child));
        return widget != nullptr ? widget->getText() : u"<none>";
    }

    cEventsWorld world;
    // Dialogs opened by openShopOrUncollectedAchievements are read back from this manager's stack.
    cDialogsManager manager{sDialogAppearTiming{}};
};

TEST_F(AchievementsDialogTest, ARowShowsProgressThenTheRewardToCollectThenItsCheckBox)
{
    // 40 %: progress shown (the catalogue says so), "get" visible but off;
    // no collected check box.
    setProgress("MoneyCant", 40.0f);
    cAchievements dialog;
    ASSERT_NE(dialog.getList(), nullptr);
    EXPECT_EQ(dialog.getRows().size(), dialog.getList()->getItems().size());
    cConfigurableGuiUnion* money = rowOf(dialog, "MoneyCant");
    ASSERT_NE(money, nullptr);
    // The handler's update refreshes the row's children before they are checked.
    money->getCommandHandler()->update(kFrameDt);
    EXPECT_FALSE(shown(*money, "check_box"));
    // "amount" pairs a currency sign with the reward, while "score" shows only the number.
    EXPECT_EQ(text(*money, "amount"), u"\u00AE 50");
    EXPECT_EQ(text(*money, "score"), u"50");
    EXPECT_TRUE(shown(*money, "get"));
    EXPECT_FALSE(money->getChild("get")->isEnabled());
    auto* radial = dynamic_cast<cRadialProgressBar*>(money->getChild("radial_progress"));
    ASSERT_NE(radial, nullptr);
    EXPECT_TRUE(radial->isVisible());
    // 40 percent gives a fill of 0.4.
    EXPECT_FLOAT_EQ(radial->getFill(), 0.4f);
    EXPECT_EQ(text(*money, "percent_text"), u"40");
    EXPECT_TRUE(shown(*money, "percent_text"));
    EXPECT_TRUE(shown(*money, "not_complited_with_progress"));
    EXPECT_FALSE(shown(*money, "not_complited"));
    EXPECT_FALSE(shown(*money, "complited_icon"));

    // Complete with the reward waiting.
    setProgress("MoneyCant", 100.0f);
    EXPECT_TRUE(shown(*money, "get"));
    EXPECT_TRUE(money->getChild("get")->isEnabled());
    EXPECT_TRUE(shown(*money, "complited_icon"));
    EXPECT_FALSE(shown(*money, "percent_text"));
    EXPECT_FALSE(radial->isVisible());

    // "get" pays once; the check box shows at the next frame, "get" goes at the refresh.
    const int coins = g_gameState->getCoins();
    money->getCommandHandler()->handleCommand("get");
    // The second "get" must not pay again: coins rise by 50, not by 100.
    money->getCommandHandler()->handleCommand("get");
    // The order matters: the frame delivers the change, the dialog's update refreshes its list and
    // the handler's update refreshes the row.
    world.frames(1);
    dialog.update(kFrameDt);
    money->getCommandHandler()->update(kFrameDt);
    EXPECT_EQ(g_gameState->getCoins(), coins + 50);
    EXPECT_TRUE(event("MoneyCant")->isDone());
    EXPECT_TRUE(shown(*money, "check_box"));
    EXPECT_FALSE(shown(*money, "get"));
}

TEST_F(AchievementsDialogTest, GetIsHiddenWithoutAmountTextOrWithoutReward)
{
    cAchievements dialog;
    // MoneyCant2 has its own row without "amount" and no reward at all.
    cConfigurableGuiUnion* own = rowOf(dialog, "MoneyCant2");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getChild("amount"), nullptr);
    EXPECT_FALSE(shown(*own, "get"));
    // With no reward, "get" stays hidden even once the achievement is complete.
    setProgress("MoneyCant2", 100.0f);
    EXPECT_FALSE(shown(*own, "get"));
    // A star reward reads with the star sign.
    cConfigurableGuiUnion* stars = rowOf(dialog, "MoneyCant3");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(text(*stars, "amount"), u"\u00A9 3");
}

TEST_F(AchievementsDialogTest, TheListFollowsTheStoreAndItsButtonCloses)
{
    // Kept in a unique_ptr so it can be destroyed in the middle of the test.
    auto dialog = std::make_unique<cAchievements>();
    const size_t rows = dialog->getRows().size();
    EXPECT_GT(rows, 10u);
    cAchievementEventInfo* money = event("MoneyCant");
    ASSERT_NE(money, nullptr);
    // A removal posted to the store reaches the dialog in the next frame, which drops the row from
    // both its rows and its list.
    world.store->postChange(money, kEventRemoved);
    world.frames(1);
    EXPECT_EQ(dialog->getRows().size(), rows - 1);
    EXPECT_EQ(rowOf(*dialog, "MoneyCant"), nullptr);
    EXPECT_EQ(dialog->getList()->getItems().size(), rows - 1);
    dialog->show(true);
    // With a back request pending, the shown dialog's update is expected to return true.
    setBackRequested(true);
    EXPECT_TRUE(dialog->update(kFrameDt));
    setBackRequested(false);
    // Gone, it no longer listens.
    dialog.reset();
    // A progress change after destruction must not reach the destroyed dialog.
    setProgress("MoneyCant3", 50.0f);
}

TEST_F(AchievementsDialogTest, TakeAllCollectsOneRewardPerFlightThenTheDialogCloses)
{
    // The rewards are 50 coins, 3 stars and 10 coins, matching the totals checked below.
    for (const char* name : {"MoneyCant", "MoneyCant3", "first_blood"})
        setProgress(name, 100.0f);
    openShopOrUncollectedAchievements(true);
    ASSERT_EQ(manager.getStack().size(), 1u);
    auto* dialog = dynamic_cast<cUncollectedAchievements*>(manager.getStack().front());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getList()->getItems().size(), 3u);
    // getTotal adds every amount whatever its currency, 50 + 3 + 10 = 63.
    EXPECT_EQ(dialog->getTotal(), 50 + 3 + 10);
    // Never one number for two currencies: the stars and the coins apart.
    dialog->update(kFrameDt);
    EXPECT_EQ(dialog->getStarsTotal(), 3);
    EXPECT_EQ(dialog->getCoinsTotal(), 60);
    const auto shownText = [dialog](const char* name) {
        auto* text = dynamic_cast<guiText*>(dialog->getChild(name));
        return text != nullptr && text->isVisible() ? text->getText() : u"<hidden>";
    };
    EXPECT_EQ(shownText("total_text"), u"3");
    EXPECT_EQ(shownText("coins_total_text"), u"60");

    const int coins = g_gameState->getCoins();
    const int stars = g_gameState->getStars();
    // Take-all starts the flights; from then on the close and achievements clicks must neither
    // close the dialog nor open another one.
    dialog->onChildClicked("take_all_btn");
    ASSERT_TRUE(dialog->isTakingAll());
    // Clicks while the flights run are ignored.
    dialog->onChildClicked("close");
    dialog->onChildClicked("achievements");
    EXPECT_EQ(dialog->getAchievementsDialog(), nullptr);

    int collected = 0;
    int lastTotal = dialog->getTotal();
    // Stops once the stack is empty; a total change seen while the dialog is still open counts as
    // one collection step.
    for (int frame = 0; frame < 100 && !manager.getStack().empty(); ++frame) {
        manager.update(kFrameDt);
        world.frames(1, kFrameDt);
        if (!manager.getStack().empty() && dialog->getTotal() != lastTotal) {
            ++collected;
            lastTotal = dialog->getTotal();
        }
    }
    EXPECT_TRUE(manager.getStack().empty());
    // At least two steps show the rewards leave one at a time; the last one can fall on the frame
    // the dialog closes and go uncounted.
    EXPECT_GE(collected, 2);
    EXPECT_EQ(g_gameState->getCoins(), coins + 60);
    EXPECT_EQ(g_gameState->getStars(), stars + 3);
    for (const char* name : {"MoneyCant", "MoneyCant3", "first_blood"})
        EXPECT_TRUE(event(name)->isDone()) << name;
}

TEST_F(AchievementsDialogTest, WithNothingWaitingOnlyTheShopMayOpen)
{
    // MoneyCant2 has no reward, so nothing waits to be collected.
    setProgress("MoneyCant2", 100.0f);
    openShopOrUncollectedAchievements(false);
    EXPECT_TRUE(manager.getStack().empty());
    // The shop is not shipped with these data: nothing opens either.
    openShopOrUncollectedAchievements(true);
    EXPECT_TRUE(manager.getStack().empty());
}

// The shipped rewards dialog, its rows laid out as above.
class ShippedRewardsListTest : public AchievementsDialogTest
{
  protected:
    struct sBox {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    // Replaces the base SetUp: only the notifications and the shipped rewards layout are stored,
    // so the test layouts above are not used.
    void SetUp() override
    {
        world.setData("common/notifications.xml", notifications());
        world.setData(
            cUncollectedAchievements::kLayoutPath,
            contentTest::readText(contentTest::shipped / cUncollectedAchievements::kLayoutPath));
        world.start();
        registerGuiWidgets();
    }

    // Where the sprite was last drawn.
    static sBox drawnBox(const gfxSprite* sprite)
    {
        if (sprite == nullptr)
            return {};
        const gfxQuad& quad = sprite->quad();
        return {quad.v[0].x, quad.v[0].y, quad.v[3].x, quad.v[3].y};
    }
    static bool overlap(const sBox& a, const sBox& b)
    {
        // Strict comparisons, so boxes that only touch do not count as overlapping.
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    static bool inside(const sBox& inner, const sBox& outer)
    {
        return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
               inner.bottom <= outer.bottom;
    }
    static std::string describe(const sBox& box)
    {
        return std::to_string(int(box.left)) + "," + std::to_string(int(box.top)) + " - " +
               std::to_string(int(box.right)) + "," + std::to_string(int(box.bottom));
    }
};

TEST_F(ShippedRewardsListTest, TheStarsFlightIsTheDialogsOwnAndNoUnknownWidget)
{
    // The trace collects the log written while the dialog is built.
    widgetTest::cTrace trace;
    setProgress("MoneyCant", 100.0f);
    openShopOrUncollectedAchievements(false);
    ASSERT_EQ(manager.getStack().size(), 1u);
    EXPECT_EQ(trace.text().find("Layout element 'star_effect' is unknown."), std::string::npos)
        << trace.text();
    // The stars flight is handled by the dialog itself, so no child carries that name.
    EXPECT_EQ(manager.getStack().front()->getChild("star_effect"), nullptr);
}

TEST_F(ShippedRewardsListTest, MoreRewardsThanTheListShowsBringItsScrollBarClearOfTheClose)
{
    // Three rows fill the list: no bar. A fourth waits below its edge: the
    // knob shows, at the top and at the bottom of its track inside the panel
    // and beside the rows' window, never under the close button.
    const char* const rewards[] = {"MoneyCant", "MoneyCant3", "first_blood", "great_mage"};
    // The first pass closes its dialog without collecting, so those three rewards are still
    // waiting in the second pass alongside the fourth.
    for (const size_t waiting : {3u, 4u}) {
        SCOPED_TRACE(std::to_string(waiting) + " rewards waiting");
        for (size_t i = 0; i < waiting; ++i)
            setProgress(rewards[i], 100.0f);
        openShopOrUncollectedAchievements(false);
        ASSERT_EQ(manager.getStack().size(), 1u);
        auto* dialog = dynamic_cast<cUncollectedAchievements*>(manager.getStack().front());
        ASSERT_NE(dialog, nullptr);
        // Sixty updates, 1.2 s at kFrameDt, run before anything is measured.
        for (int frame = 0; frame < 60; ++frame)
            manager.update(kFrameDt);
        guiList* list = dialog->getList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItems().size(), waiting);
        guiSlider* slider = list->getSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->isVisible(), waiting > 3);
        EXPECT_EQ(list->controlsVisible(), waiting > 3);
        if (waiting <= 3) {
            // Closing and one more update empty the stack, so the next pass's size check finds
            // only the new dialog.
            dialog->close(true);
            manager.update(kFrameDt);
            continue;
        }

        auto* close = dynamic_cast<guiButton*>(dialog->getChild("close"));
        auto* panel = dynamic_cast<guiImage*>(dialog->getChild("panel"));
        ASSERT_NE(close, nullptr);
        ASSERT_NE(panel, nullptr);
        // The knob is checked at both ends of its track.
        for (const float value : {slider->getMin(), slider->getMax()}) {
            slider->setValue(value);
            // Drawing brings the sprites' quads to their current positions before they are read.
            dialog->draw();
            const sBox knob = drawnBox(slider->getCurrentSprite());
            const sBox closeBox = drawnBox(close->getCurrentSprite());
            const sBox panelBox = drawnBox(panel->getSprite());
            const Engine::cRect& window = list->getClipRect();
            SCOPED_TRACE("knob " + describe(knob) + " at " + std::to_string(value));
            EXPECT_GT(knob.right - knob.left, 0.0f);
            EXPECT_GT(closeBox.right - closeBox.left, 0.0f);
            EXPECT_FALSE(overlap(knob, closeBox)) << "close " << describe(closeBox);
            EXPECT_TRUE(inside(knob, panelBox)) << "panel " << describe(panelBox);
            // The knob must stay vertically within the list's clip rect, the window the rows are
            // drawn in.
            EXPECT_GE(knob.top, window.minY);
            EXPECT_LE(knob.bottom, window.maxY);
        }
    }
}

} // namespace
