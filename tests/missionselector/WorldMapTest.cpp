// The world map with the shipped campaign: its buttons, the way from a mission
// button through the briefing into the battle, the saved battle of another
// mission that is given up only when the player confirms, and the gate to the
// second world with its lack-of-stars dialog.
#include "support/BuildPaths.h"
#include "support/friends/SocialTestSupport.h"
#include "support/missionselector/LevelEnemies.h"
#include "support/missionselector/MissionTestSupport.h"

#include "ReportSystem.h"
#include "TextConversions.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "common/gfxAnimation2.h"
#include "effects/BackgroundEffect.h"
#include "effects/Emitter.h"
#include "friends/FriendPlaces.h"
#include "friends/MissionScores.h"
#include "friends/Operations.h"
#include "friends/PlayerUser.h"
#include "game/BattleSave.h"
#include "game/BattleSaveFormat.h"
#include "game/ExplodingManager.h"
#include "help/GameGuide.h"
#include "interfaces/IFile.h"
#include "interfaces/IFileManager.h"
#include "missionselector/Briefing.h"
#include "missionselector/LackStarsDialog.h"
#include "missionselector/MissionButton.h"
#include "missionselector/SelectionManager.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/PageMarkers.h"
#include "ui/PageSlider.h"
#include "ui/ParticleEffect.h"
#include "ui/SimpleDialog.h"
#include "ui/guiButton.h"
#include "ui/guiList.h"
#include "ui/guiManager.h"
#include "ui/guiMultiText.h"
#include "ui/guiScissors.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

using zdtest::frame::cTraceCapture;
using zdtest::menu::kDt;
using zdtest::missions::cMissionWorld;

// Installs its own report system as the global one for as long as the value lives. The member is
// built before the constructor's body runs, so the global pointer never refers to an unbuilt
// object. Tests that need it declare it before their trace capture, so it is torn down after the
// capture, in reverse order of declaration.
struct sWorldMapReports {
    sWorldMapReports() { Engine::g_reportSystem = &system; }
    // The global is cleared before the member is destroyed, so nothing is left pointing at a dead
    // report system once the value goes.
    ~sWorldMapReports() { Engine::g_reportSystem = nullptr; }
    Engine::cReportSystem system;
};

// Each test starts from a fresh mission world with the shipped campaign. The selector pointer is
// borrowed from that world and stays valid only while the world member lives.
class WorldMapTest : public ::testing::Test
{
  protected:
    // The map with its star gates on, as the player state's flag (which
    // nothing in the game sets) turns them on.
    void SetUp() override
    {
        // The world is started before the gates are switched on, and the selector is read only
        // after the start, when the world has one.
        world.start(true);
        cMissionWorld::setGates(true);
        selector = world.selector;
    }
    // Loading the map is stepwise: after startLoading, prepare is called again and again until it
    // reports that the map is ready. Tests that change mission states or the gate keys call
    // unloadResources before entering again, so the buttons and gates are built anew from the new
    // states.
    void enterMap()
    {
        g_gameMode = 2;
        g_selectionManager->startLoading();
        while (!g_selectionManager->prepare()) {
        }
    }
    // One frame as the game runs it: an open dialog takes the frame.
    static void frame()
    {
        // The dialogs' update reports whether an open dialog took the frame. Only when none did
        // does the map update, so a click behind an open dialog never reaches a mission button.
        if (!g_dialogsManager->update(kDt))
            g_selectionManager->update(kDt);
    }
    void click(float x, float y)
    {
        // The menu drives the click through as many frames as it needs, each one run by frame()
        // above.
        world.menu.click(x, y, [] { frame(); });
    }
    void settle()
    {
        // Thirty frames with no input. The tests run this before clicking the buttons of a dialog
        // that has just opened.
        for (int i = 0; i < 30; ++i)
            frame();
    }
    // forest_2 and forest_3 held by a lock that opens for 30 coins or a
    // login, its buttons "buy" at 400,300 and "login" at 400,360; winter_2 by
    // a lock whose dialog lies outside the game's folders.
    void writeLoginAndCoinsLock()
    {
        // The lock's buy button sits at 400,300 and its login button at 400,360, each 140 by 48.
        // The tests click their centres: 470,324 for buy and 470,384 for login. The second entry
        // names a layout that climbs out of the data folders. showLockDialog("winter_2") is
        // expected to refuse it and log the refused path.
        world.menu.world.writeData(
            "game/mission_locks.xml",
            R"(<locks><lock missions="forest_2 forest_3" dialog_path="missionselector/finish_game_dialog.xml">
             <way type="coins" amount="30"/><way type="login"/></lock>
           <bad missions="winter_2" dialog_path="../../secret.xml"><way type="coins" amount="1"/></bad>
           </locks>)");
        // The lock's layout in place of a file the world already lists.
        world.menu.world.writeData("missionselector/finish_game_dialog.xml",
                                   R"(<lock tag="lock_dialog"><button_ex tag="buy"><button>
             <out texture="ui/button_small_green_out.png" rect="0 0 140 48" position="400 300"/>
             </button><caption position="70 37" string="0" localized="0"/></button_ex>
             <button_ex tag="login"><button>
             <out texture="ui/button_small_blue_out.png" rect="0 0 140 48" position="400 360"/>
             </button></button_ex></lock>)");
    }
    // The centre of a mission's button.
    Engine::cVector2 buttonCentre(const std::string& mission)
    {
        const Engine::cVector2 p = selector->getMission(mission).mapPosition;
        // Adds 40 to each axis of the mission's map position, the same 40,40 the effect test below
        // takes as a button's centre. For example, a button placed at 100,200 is clicked at
        // 140,240.
        return {p.x + 40.0f, p.y + 40.0f};
    }
    cMissionButton* button(const std::string& mission)
    {
        // Looks the button up by the mission's button id. If nothing is found, or the object found
        // is not a mission button, dynamic_cast gives nullptr. Some tests below use the result
        // without checking it.
        return dynamic_cast<cMissionButton*>(
            selector->getButtons()->find(selector->getMission(mission).buttonId));
    }
    cTemplateDialog* topDialog()
    {
        const auto& stack = g_dialogsManager->getStack();
        // The back of the dialogs' stack is the dialog shown last. An empty stack gives nullptr,
        // which the tests use to check that nothing opened.
        return stack.empty() ? nullptr : stack.back();
    }
    static void plantSave(const std::string& mission)
    {
        // Sets the save version before writing, then encodes a battle of the given mission at wave
        // 1 and writes it through the encrypted file at the battle save path. An ASSERT in a void
        // helper leaves only the helper, so the calling test goes on; it checks battleSaveExists
        // itself afterwards.
        g_gameState->setInt("save_version", 2);
        sBattleSaveData data;
        data.mission = mission;
        data.wave = 1;
        const std::vector<uint8_t> bytes = encodeBattleSave(data);
        std::unique_ptr<Engine::iFile> save =
            Engine::iFileManager::instance()->openCryptFile(getBattleSavePath(), true);
        ASSERT_NE(save, nullptr);
        // The write takes an int length, so the byte count is cast from size_t.
        save->write(bytes.data(), static_cast<int>(bytes.size()));
        save->close();
    }

    cMissionWorld world;
    cMissionSelector* selector = nullptr;
};

TEST_F(WorldMapTest, TheMapShowsEveryMissionInItsLookWithBackAndShopOnly)
{
    // A state of 5 gives forest_1 the silver frame 3 and opens forest_2 (frame 1). By the star
    // counts used below (6 gives 3 stars, 5 gives 2, 4 gives 1), the gate counts 2 of its 6 stars.
    cMissionWorld::setState("forest_1", 5);
    enterMap();
    // Six missions make up the shipped campaign across the two worlds.
    ASSERT_EQ(selector->getMissions().size(), 6u);
    const struct {
        const char* mission;
        int frame;
    } looks[] = {{"forest_1", 3}, {"forest_2", 1}, {"forest_3", 0}, {"winter_1", 0}};
    for (const auto& row : looks) {
        cMissionButton* shown = button(row.mission);
        ASSERT_NE(shown, nullptr) << row.mission;
        EXPECT_EQ(shown->getPosition(), selector->getMission(row.mission).mapPosition);
        ASSERT_NE(shown->getStateAnimation(), nullptr);
        EXPECT_EQ(shown->getStateAnimation()->getFrameCount(), 5);
        EXPECT_EQ(shown->getStateAnimation()->getFrame(), row.frame) << row.mission;
    }
    // The gate stands before the second world only.
    ASSERT_NE(button("winter_1")->getGate(), nullptr);
    EXPECT_EQ(button("forest_2")->getGate(), nullptr);
    EXPECT_TRUE(button("winter_1")->getGate()->isVisible());
    auto* stars = dynamic_cast<guiText*>(button("winter_1")->getGate()->getChild("count_stars"));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getText(), u"2/6");

    guiManager* buttons = g_selectionManager->getButtons();
    EXPECT_NE(buttons->find(cSelectionManager::kBack), nullptr);
    EXPECT_EQ(buttons->find(cSelectionManager::kCommanders), nullptr);
    EXPECT_EQ(buttons->find(cSelectionManager::kTournament), nullptr);
    // The shop's enabled state is read only after one frame has run. The next test shows that the
    // same frame leaves the shop off when no mission has been won yet.
    frame();
    EXPECT_TRUE(buttons->find(cSelectionManager::kShop)->isEnabled());
}

TEST_F(WorldMapTest, BeforeTheFirstWinTheShopIsOffAndBackLeavesWithoutAnalytics)
{
    sWorldMapReports reports;
    cTraceCapture trace;
    enterMap();
    frame();
    EXPECT_FALSE(g_selectionManager->getButtons()->find(cSelectionManager::kShop)->isEnabled());
    // With no dialog open, the back request is handled by the map in the next frame. It leaves for
    // the mode the test expects and logs no tap_button analytics.
    setBackRequested(true);
    frame();
    EXPECT_EQ(g_gameMode, 1);
    EXPECT_EQ(trace.count("analytics", "tap_button"), 0u);
}

TEST_F(WorldMapTest, AMissionButtonOpensItsBriefingAndStartLeadsIntoTheBattle)
{
    // Winning forest_1 at state 4 opens forest_2 and leaves forest_3 locked. The first click
    // therefore checks the locked case and the second click checks the open one.
    cMissionWorld::setState("forest_1", 4);
    enterMap();
    const Engine::cVector2 at = buttonCentre("forest_3");
    click(at.x, at.y);
    // A locked mission opens nothing but the note saying why.
    EXPECT_FALSE(selector->getBriefing()->isVisible());
    EXPECT_TRUE(button("forest_3")->isSelected());
    ASSERT_NE(dynamic_cast<cSimpleDialog*>(topDialog()), nullptr);
    // The note is removed so that the next click reaches the map and is not taken by the dialog.
    g_dialogsManager->removeAll();

    const Engine::cVector2 second = buttonCentre("forest_2");
    click(second.x, second.y);
    cBriefing* briefing = selector->getBriefing();
    ASSERT_TRUE(briefing->isVisible());
    EXPECT_EQ(g_gameState->getMissionName(), "forest_2");
    EXPECT_EQ(g_gameState->getWorldName(), "dangerousForest");
    // forest_2 sends goblins, archers, wagons and bats: four kinds, the
    // items named after their icons.
    EXPECT_EQ(briefing->getSlider()->getItems().size(), 4u);
    for (const char* name : {"enemy0", "enemy1", "enemy3", "enemy6"})
        EXPECT_TRUE(briefing->hasChild(name)) << name;
    EXPECT_FALSE(briefing->hasChild("enemy2"));
    auto* count = dynamic_cast<guiText*>(
        dynamic_cast<guiUnion*>(briefing->getChild("enemy6"))->getChild("enem_count"));
    ASSERT_NE(count, nullptr);
    // The icon enemy6 pairs with the count at index 6, which is 14.
    EXPECT_EQ(count->getText(), u"14");
    // Four kinds fit one page: no arrows.
    EXPECT_FALSE(briefing->getChild("next_enemy")->isVisible());
    EXPECT_FALSE(briefing->getChild("prev_enemy")->isVisible());

    // Starting from the briefing switches the game mode and sets the start_game_from_briefing
    // flag. The guide test below sets that flag by hand to silence its arrows.
    briefing->start();
    EXPECT_EQ(g_gameMode, 3);
    EXPECT_EQ(g_gameState->getInt("start_game_from_briefing", 0), 1);
}

// The shipped briefing has every widget its code looks for: the unlock and
// open-mission buttons (kept hidden), and the scissors that keep the sliding
// enemy icons inside the parchment, the icons drawn between the clip and its
// release.
TEST_F(WorldMapTest, TheShippedBriefingHasEveryWidgetItsCodeUses)
{
    enterMap();
    const Engine::cVector2 at = buttonCentre("forest_1");
    click(at.x, at.y);
    cBriefing* briefing = selector->getBriefing();
    ASSERT_TRUE(briefing->isVisible());
    for (const char* name :
         {"enemies_caption", "next_enemy", "prev_enemy", "mission_name", "mission_score", "title",
          "description", "empty_friends_help", "bottom_horizontal_line", "friend_list",
          "friend_places", "start", "close", "login", "invite", "unlock_btn", "open_mission_btn",
          "scissors"})
        EXPECT_TRUE(briefing->hasChild(name)) << name;
    // These two buttons exist in the layout but must stay both hidden and disabled.
    for (const char* hidden : {"unlock_btn", "open_mission_btn"}) {
        ASSERT_TRUE(briefing->hasChild(hidden));
        EXPECT_FALSE(briefing->getChild(hidden)->isVisible()) << hidden;
        EXPECT_FALSE(briefing->getChild(hidden)->isEnabled()) << hidden;
    }
    auto* clip = dynamic_cast<cGuiScissors*>(briefing->getChild("scissors"));
    auto* release = dynamic_cast<cGuiScissors*>(briefing->getChild("unclip"));
    ASSERT_NE(clip, nullptr) << "the clip is not a scissors widget";
    ASSERT_NE(release, nullptr);
    const guiObject* icon = briefing->getChild("enemy0");
    ASSERT_NE(icon, nullptr);
    // The icons must be drawn between the clip and its release. The texts are drawn before the
    // clip starts, so the clip cannot cut them.
    EXPECT_LT(clip->getDepth(), icon->getDepth());
    EXPECT_LT(icon->getDepth(), release->getDepth());
    for (const char* text : {"mission_name", "description", "enemies_caption"})
        EXPECT_LT(briefing->getChild(text)->getDepth(), clip->getDepth())
            << text << " would be cut by the icons' clip";
}

TEST_F(WorldMapTest, TheBriefingOffersTheLoginOrTheInvitationOnlyWithASocialService)
{
    cMissionWorld::setState("forest_1", 4);
    enterMap();
    cBriefing* briefing = selector->getBriefing();
    const auto shown = [briefing](const char* name) {
        return briefing->getChild(name)->isVisible() && briefing->getChild(name)->isEnabled();
    };
    // Without an installed social service, the briefing offers neither the login nor the
    // invitation.
    briefing->showMission("forest_2");
    EXPECT_FALSE(shown("login")) << "no social service";
    EXPECT_FALSE(shown("invite"));

    zdtest::cInstalledSocial social;
    // The briefing reads the social state when a mission is shown, so the mission is shown again
    // once the service is installed.
    briefing->showMission("forest_2");
    EXPECT_TRUE(shown("login"));
    EXPECT_FALSE(shown("invite"));
    briefing->onChildClicked("login");
    // Clicking login queues an operation. The call reaches the service's delegate only when the
    // operations run.
    runOperations(kDt);
    ASSERT_FALSE(social.delegate.calls.empty());
    EXPECT_EQ(social.delegate.calls.back().what, "login");
    clearOperations();
    // A failed login changes nothing; a successful one offers the invitation.
    Social::Facebook::cLoginEvent(false).send();
    EXPECT_TRUE(shown("login"));
    social.setLoggedIn(true);
    Social::Facebook::cLoginEvent(true).send();
    EXPECT_FALSE(shown("login"));
    EXPECT_TRUE(shown("invite"));
    briefing->onChildClicked("invite");
    EXPECT_EQ(social.delegate.calls.back().what, "app_request");
    // An empty uid asks the network to let the player choose whom to invite.
    EXPECT_EQ(social.delegate.calls.back().uid, "") << "the network lets the player choose";
}

TEST_F(WorldMapTest, TheBriefingsFriendsTextsTellALeaderFromAPlayerNotLoggedIn)
{
    cMissionWorld::setState("forest_1", 4);
    enterMap();
    cBriefing* briefing = selector->getBriefing();
    enum eSocial { kNoService, kLoggedOut, kLoggedIn, kLoggedInByEvent };
    const struct {
        const char* what;
        eSocial social;
        std::u16string title;
        std::u16string description;
        bool help;
        bool line;
    } cases[] = {
        {"no social service", kNoService, u"", u"", false, false},
        {"not logged in", kLoggedOut, u"friends_places", u"briefing_guest_hint", false, true},
        {"logged in", kLoggedIn, u"briefing_leaders", u"briefing_leader_hint", true, false},
        {"logged in while shown", kLoggedInByEvent, u"briefing_leaders", u"briefing_leader_hint",
         true, false},
    };
    // The shown text of a multi-text, empty when it shows none.
    const auto current = [briefing](const char* name) -> std::u16string {
        auto* texts = dynamic_cast<guiMultiText*>(briefing->getChild(name));
        if (texts == nullptr)
            return u"<no multi-text>";
        guiText* text = texts->getCurrentText();
        return text != nullptr && text->isVisible() ? text->getText() : u"";
    };
    const auto shown = [briefing](const char* name) {
        guiObject* widget = briefing->getChild(name);
        return widget != nullptr && widget->isVisible() && widget->isEnabled();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The optional is rebuilt on each pass and destroyed at its end. A case without a service
        // therefore never sees one left over from an earlier case.
        std::optional<zdtest::cInstalledSocial> social;
        if (c.social != kNoService) {
            social.emplace();
            // Only the plain logged-in case starts logged in. The by-event case starts logged out,
            // then logs in while the briefing is already shown.
            social->setLoggedIn(c.social == kLoggedIn);
        }
        briefing->showMission("forest_2");
        if (c.social == kLoggedInByEvent) {
            social->setLoggedIn(true);
            Social::Facebook::cLoginEvent(true).send();
        }
        EXPECT_EQ(current("title"), c.title);
        EXPECT_EQ(current("description"), c.description);
        EXPECT_EQ(shown("empty_friends_help"), c.help);
        EXPECT_EQ(shown("bottom_horizontal_line"), c.line);
    }
}

TEST_F(WorldMapTest, ASavedBattleOfAnotherMissionIsGivenUpOnlyWhenConfirmed)
{
    cMissionWorld::setState("forest_1", 4);
    // The capture is made before the map is entered, so the replace-saved-game dialog's trace line
    // is caught.
    cTraceCapture trace;
    enterMap();
    plantSave("forest_1");
    ASSERT_TRUE(battleSaveExists());
    const Engine::cVector2 at = buttonCentre("forest_2");
    click(at.x, at.y);
    ASSERT_EQ(trace.count("dialog", "shown replace_saved_game"), 1u) << trace.text();
    EXPECT_FALSE(selector->getBriefing()->isVisible());
    EXPECT_TRUE(battleSaveExists());
    // "cancel" keeps the saved battle and opens nothing.
    auto* dialog = dynamic_cast<cSimpleDialog*>(topDialog());
    ASSERT_NE(dialog, nullptr);
    // Closing the dialog with true is the cancel way. The save must survive it, and the briefing
    // must stay shut.
    dialog->close(true);
    EXPECT_TRUE(battleSaveExists());

    click(at.x, at.y);
    dialog = dynamic_cast<cSimpleDialog*>(topDialog());
    ASSERT_NE(dialog, nullptr);
    // The ok button's position is read before settling. The click then lands 70 to the right of it
    // and 24 below it.
    const Engine::cVector2 ok = dialog->getChild("ok")->getScreenPosition();
    settle();
    click(ok.x + 70.0f, ok.y + 24.0f);
    EXPECT_FALSE(battleSaveExists());
    EXPECT_TRUE(selector->getBriefing()->isVisible());
    EXPECT_EQ(g_gameState->getMissionName(), "forest_2");
}

TEST_F(WorldMapTest, TheGateHoldsTheSecondWorldAndTheLackOfStarsDialogSaysWhy)
{
    // A description and caption with their placeholders, untranslated.
    const std::string layout = fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" +
                                                   cLackStarsToNewLevelDlg::kLayoutPath);
    // If a key has left the shipped layout, find returns npos. replace then throws
    // std::out_of_range, which fails the test instead of letting it run on a layout that was not
    // changed.
    std::string fixture = layout;
    const auto replace = [&fixture](const std::string& from, const std::string& to) {
        fixture.replace(fixture.find(from), from.size(), to);
    };
    replace("string=\"lack_stars_description\"",
            "string=\"Need %d, have %s of %d\" localized=\"0\"");
    replace("string=\"lack_stars_pay\"", "string=\"Pay %d+%d\" localized=\"0\"");
    world.menu.world.writeData(cLackStarsToNewLevelDlg::kLayoutPath, fixture);
    // All of the forest passed with 5 stars of the 6 the gate asks for.
    cMissionWorld::setState("forest_1", 6);
    cMissionWorld::setState("forest_2", 4);
    cMissionWorld::setState("forest_3", 4);
    cTraceCapture trace;
    enterMap();
    // Even with the whole forest passed, the gate keeps winter_1 at state 1.
    EXPECT_EQ(cMissionWorld::state("winter_1"), 1);
    EXPECT_TRUE(selector->isHeldByGate("winter_1"));
    const Engine::cVector2 at = buttonCentre("winter_1");
    click(at.x, at.y);
    auto* dialog = dynamic_cast<cLackStarsToNewLevelDlg*>(topDialog());
    ASSERT_NE(dialog, nullptr) << trace.text();
    EXPECT_FALSE(selector->getBriefing()->isVisible());
    auto* description = dynamic_cast<guiText*>(dialog->getChild("description"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->getText(), u"Need 6, have 5 of 6");
    // One incomplete pack (20 coins) and one locked mission (20 coins).
    EXPECT_EQ(dialog->getGatePrice(), 20);
    EXPECT_EQ(dialog->getMissionsPrice(), 20);
    auto* miss = dynamic_cast<guiButton*>(dialog->getChild("miss"));
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss->getCaption(0)->getText(), u"Pay 20+20");

    // Short of coins: nothing changes.
    g_gameState->setCoins(39);
    // The two prices total 40, so 39 coins buy nothing and leave the coins untouched.
    dialog->payAndOpen();
    EXPECT_EQ(cMissionWorld::state("winter_1"), 1);
    EXPECT_EQ(g_gameState->getCoins(), 39);
    // Enough: the mission is bought, then the gate is paid from what is left.
    g_gameState->setCoins(45);
    // From 45 coins, 20 for the mission and 20 for the gate leave 5.
    dialog->payAndOpen();
    EXPECT_EQ(cMissionWorld::state("winter_1"), 2);
    EXPECT_EQ(g_gameState->getCoins(), 5);
    EXPECT_FALSE(selector->isHeldByGate("winter_1"));

    // Another way through: still shut, but one more star in the forest. On
    // the next visit the gate is open and the button leads to the briefing.
    cMissionWorld::setState("winter_1", 1);
    // Raising forest_2 to 5 brings the stars to 3 + 2 + 1 = 6. The map, rebuilt after unloading,
    // then finds the gate open and winter_1 at state 2 without any payment.
    cMissionWorld::setState("forest_2", 5);
    g_selectionManager->unloadResources();
    enterMap();
    EXPECT_FALSE(selector->isHeldByGate("winter_1"));
    EXPECT_EQ(cMissionWorld::state("winter_1"), 2);
    click(at.x, at.y);
    EXPECT_EQ(dynamic_cast<cLackStarsToNewLevelDlg*>(topDialog()), nullptr) << trace.text();
    EXPECT_TRUE(selector->getBriefing()->isVisible()) << trace.text();
    EXPECT_EQ(g_gameState->getMissionName(), "winter_1");
}

// As the game ships: nothing sets the player state's flag, so no gate stands
// before the second world, and its first mission opens once the forest is
// passed, whatever its stars (3 of the 6 a gate would ask for). A data pack
// whose app settings carry a "star_gates" key changes none of that.
TEST_F(WorldMapTest, WithoutThePlayerStatesFlagNoGateStandsAndThePassedForestOpensTheSecondWorld)
{
    // The same run is made twice, once with the app settings as shipped and once with a star_gates
    // key. The key set on the second pass is left in place, since that pass is the last.
    for (const bool dataTurnsGatesOn : {false, true}) {
        SCOPED_TRACE(dataTurnsGatesOn ? "star_gates=\"1\" in the app settings" : "as shipped");
        if (dataTurnsGatesOn)
            appSettingsMap["star_gates"] = u"1";
        // The fixture switched the gates on, so they are switched off again at the start of each
        // pass.
        cMissionWorld::setGates(false);
        EXPECT_FALSE(areStarGatesActive());
        for (const char* name : {"forest_1", "forest_2", "forest_3"})
            cMissionWorld::setState(name, 4);
        cMissionWorld::setState("winter_1", 1);
        g_gameState->setMissionName("forest_1");
        cTraceCapture trace;
        g_selectionManager->unloadResources();
        enterMap();
        EXPECT_EQ(button("winter_1")->getGate(), nullptr);
        EXPECT_FALSE(selector->isHeldByGate("winter_1"));
        EXPECT_EQ(cMissionWorld::state("winter_1"), 2);
        const Engine::cVector2 at = buttonCentre("winter_1");
        click(at.x, at.y);
        EXPECT_EQ(dynamic_cast<cLackStarsToNewLevelDlg*>(topDialog()), nullptr) << trace.text();
        EXPECT_TRUE(selector->getBriefing()->isVisible()) << trace.text();
        EXPECT_EQ(g_gameState->getMissionName(), "winter_1");
        // Hiding the briefing lets the next pass's click open it afresh, so the visibility check
        // there is not passed by a leftover briefing.
        selector->getBriefing()->hide();
        ASSERT_FALSE(selector->getBriefing()->isVisible());
    }
}

TEST_F(WorldMapTest, TryingAgainPicksTheEarliestMissionWithoutGold)
{
    const struct {
        int forest1, forest2, forest3;
        const char* chosen;
    } table[] = {{6, 4, 5, "forest_2"}, {4, 6, 6, "forest_1"}, {6, 6, 5, "forest_3"}};
    enterMap();
    for (const auto& row : table) {
        cMissionWorld::setState("forest_1", row.forest1);
        cMissionWorld::setState("forest_2", row.forest2);
        cMissionWorld::setState("forest_3", row.forest3);
        cMissionWorld::setState("winter_1", 1);
        // The selector keeps its own copy of the states, so it is refreshed after they are
        // planted.
        selector->refreshMissionStates();
        g_dialogsManager->removeAll();
        // The dialog is made with new and deletes itself on close. removeAll at the top of the
        // next pass closes it.
        auto* dialog = new cLackStarsToNewLevelDlg("winter_1", 0, 6);
        dialog->setDeleteOnClose(true);
        dialog->show();
        dialog->tryAgain();
        EXPECT_EQ(g_gameState->getMissionName(), row.chosen);
        EXPECT_TRUE(selector->getBriefing()->isVisible());
    }
}

TEST(MissionButtonLooks, StatesChooseFrameAndEffect)
{
    const struct {
        int state, frame;
        const char* effect;
    } table[] = {{0, 0, "locked_mission_btn"},
                 {1, 0, "locked_mission_btn"},
                 {2, 1, "opened_mission_btn"},
                 {3, 1, "opened_mission_btn"},
                 {4, 2, "bronse_mission_btn"},
                 {5, 3, "silver_mission_btn"},
                 {6, 4, "gold_mission_btn"},
                 {7, 0, ""},
                 {-1, 0, ""}};
    // Frames and effects come from the state alone. States 0 and 1 look locked, 2 and 3 look open,
    // and 4, 5 and 6 give the bronze, silver and gold frames 2, 3 and 4. The 7 and -1 rows check
    // that states outside that range give frame 0 and no effect.
    for (const auto& row : table) {
        EXPECT_EQ(cMissionButton::frameOfState(row.state), row.frame) << row.state;
        EXPECT_STREQ(cMissionButton::effectOfState(row.state), row.effect) << row.state;
    }
}

TEST_F(WorldMapTest, AGateOpenAtItsFirstShowingHidesAndALaterOpeningPlaysOnce)
{
    // Open when first shown: simply hidden, no opening.
    for (const char* name : {"forest_1", "forest_2", "forest_3"})
        cMissionWorld::setState(name, 5);
    // With the forest at 5, 5 and 5 the stars total 6, so the gate is open when it is first built.
    // It is simply hidden, with no opening to play.
    enterMap();
    cMissionsGate* gate = button("winter_1")->getGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_FALSE(gate->isOpeningPending());

    // Another profile: shut at first, opened while away.
    for (const char* key :
         {"is_first_update_gate_for_winter_1", "is_open_gate_in_prev_time_for_winter_1"})
        g_gameState->setInt(key, 0);
    // forest_2, forest_3 and winter_1 are set to 4 here, then forest_1 is set to 4 and winter_1 is
    // set back to 1. That leaves 3 stars and the second world shut, shown as 3/6.
    for (const char* name : {"forest_2", "forest_3", "winter_1"})
        cMissionWorld::setState(name, 4);
    cMissionWorld::setState("forest_1", 4);
    cMissionWorld::setState("winter_1", 1);
    g_selectionManager->unloadResources();
    enterMap();
    gate = button("winter_1")->getGate();
    EXPECT_TRUE(gate->isVisible());
    EXPECT_EQ(dynamic_cast<guiText*>(gate->getChild("count_stars"))->getText(), u"3/6");

    // 3 + 2 + 1 stars: the gate's 6.
    cMissionWorld::setState("forest_1", 6);
    cMissionWorld::setState("forest_2", 5);
    g_selectionManager->unloadResources();
    enterMap();
    gate = button("winter_1")->getGate();
    // Reaching the gate's 6 stars between visits leaves the opening waiting for the first frame.
    // That frame starts it: the shut picture and the star count are hidden, and the opening
    // picture is shown.
    EXPECT_TRUE(gate->isOpeningPending());
    frame();
    EXPECT_FALSE(gate->isOpeningPending());
    EXPECT_TRUE(gate->isVisible());
    EXPECT_FALSE(gate->getChild("gate")->isVisible());
    EXPECT_FALSE(gate->getChild("count_stars")->isVisible());
    EXPECT_TRUE(gate->getChild("opening_gate")->isVisible());

    // The next visit shows the gate open: hidden, no second opening.
    g_selectionManager->unloadResources();
    enterMap();
    gate = button("winter_1")->getGate();
    // The opening played on the last visit is not played again: the gate is now hidden, as in the
    // first case.
    EXPECT_FALSE(gate->isVisible());
    EXPECT_FALSE(gate->isOpeningPending());
}

TEST_F(WorldMapTest, ALockDialogSellsItsMissionsForCoins)
{
    writeLoginAndCoinsLock();
    cTraceCapture trace;
    cMissionWorld::setState("forest_1", 4);
    // forest_2 at state 0 is locked, so clicking it opens the lock dialog written above instead of
    // a note.
    cMissionWorld::setState("forest_2", 0);
    enterMap();
    const Engine::cVector2 at = buttonCentre("forest_2");
    click(at.x, at.y);
    auto* dialog = dynamic_cast<cSimpleDialog*>(topDialog());
    ASSERT_NE(dialog, nullptr) << trace.text();
    ASSERT_NE(dialog->getChild("buy"), nullptr);
    ASSERT_NE(dialog->getChild("login"), nullptr);
    EXPECT_TRUE(dialog->getChild("buy")->isVisible());
    // No social network: the login way is skipped.
    EXPECT_FALSE(dialog->getChild("login")->isVisible());
    // The buy caption shows the lock's coin amount of 30.
    EXPECT_EQ(dynamic_cast<guiButton*>(dialog->getChild("buy"))->getCaption(0)->getText(), u"30");
    settle();
    g_gameState->setCoins(29);
    click(470.0f, 324.0f);
    EXPECT_EQ(cMissionWorld::state("forest_2"), 0);
    EXPECT_EQ(g_gameState->getCoins(), 29);
    g_gameState->setCoins(35);
    // With 35 coins, buying at 30 leaves 5. It puts forest_2 at state 2 and forest_3 at state 1.
    click(470.0f, 324.0f);
    EXPECT_EQ(cMissionWorld::state("forest_2"), 2);
    EXPECT_EQ(cMissionWorld::state("forest_3"), 1);
    EXPECT_EQ(g_gameState->getCoins(), 5);

    // A lock naming a layout outside the game's folders opens nothing.
    g_dialogsManager->removeAll();
    selector->showLockDialog("winter_2");
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_EQ(trace.count("debug", "dialog path refused: ../../secret.xml"), 1u);
}

TEST_F(WorldMapTest, ALockDialogsLoginOpensItsMissionsWhenTheLoginSucceeds)
{
    writeLoginAndCoinsLock();
    zdtest::cInstalledSocial social;
    cMissionWorld::setState("forest_1", 4);
    cMissionWorld::setState("forest_2", 0);
    enterMap();
    const Engine::cVector2 at = buttonCentre("forest_2");
    click(at.x, at.y);
    auto* dialog = dynamic_cast<cSimpleDialog*>(topDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->getChild("login")->isVisible());
    settle();
    // This is the centre of the login button at 400,360.
    click(470.0f, 384.0f);
    settle();
    EXPECT_EQ(topDialog(), nullptr) << "the dialog closes as the login starts";
    runOperations(kDt);
    ASSERT_FALSE(social.delegate.calls.empty());
    EXPECT_EQ(social.delegate.calls.front().what, "login");
    // The missions are opened by the login's success event, not by the click.
    EXPECT_EQ(cMissionWorld::state("forest_2"), 0) << "nothing opens before the login ends";
    clearOperations();
    // A failed login keeps the missions held; a successful one opens them.
    Social::Facebook::cLoginEvent(false).send();
    EXPECT_EQ(cMissionWorld::state("forest_2"), 0);
    Social::Facebook::cLoginEvent(true).send();
    EXPECT_EQ(cMissionWorld::state("forest_2"), 2);
    EXPECT_EQ(cMissionWorld::state("forest_3"), 1);
}

TEST_F(WorldMapTest, TappingAClosedMissionSaysWhyItDoesNotOpen)
{
    // forest_2 waits for forest_1; forest_3 is locked with no lock shipped.
    cMissionWorld::setState("forest_3", 0);
    enterMap();
    // Only forest_1 has been played, so forest_2 sits at state 1 and waits for it. forest_3 is set
    // to state 0.
    ASSERT_EQ(cMissionWorld::state("forest_2"), 1);
    const struct {
        const char* mission;
        std::u16string text;
    } cases[] = {
        {"forest_2", u"mission_waits"},
        {"forest_3", u"mission_locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        // Each pass clears the previous note and settles first, so the click lands on the map and
        // not on a dialog.
        g_dialogsManager->removeAll();
        settle();
        const Engine::cVector2 at = buttonCentre(c.mission);
        click(at.x, at.y);
        auto* dialog = dynamic_cast<cSimpleDialog*>(topDialog());
        ASSERT_NE(dialog, nullptr);
        auto* message = dynamic_cast<guiText*>(dialog->getChild("message"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getText(), c.text);
        EXPECT_FALSE(selector->getBriefing()->isVisible());
        // A closed mission must not become the current mission.
        EXPECT_NE(g_gameState->getMissionName(), c.mission);
    }
}

// The icons' element names sort otherwise than the counts run (archer and bat
// before goblin): each icon's index pairs it with its count.
TEST_F(WorldMapTest, EveryShippedBriefingShowsTheEnemiesItsWavesSend)
{
    cTraceCapture trace;
    // No map is entered here. The briefing is driven directly by showMission for each shipped
    // mission.
    cBriefing* briefing = selector->getBriefing();
    for (const char* mission : zdtest::missions::kShippedMissions) {
        ASSERT_TRUE(g_gameState->setMissionName(mission)) << mission;
        briefing->showMission(mission);
        const zdtest::missions::tEnemyCounts sent = zdtest::missions::enemiesOfLevel(mission);
        ASSERT_FALSE(sent.empty()) << mission;
        // The counts parsed from the description must equal the counts read from the mission's
        // level file, and the same description must appear in the trace.
        EXPECT_EQ(zdtest::missions::parseBriefingEnemies(briefing->describeEnemies()), sent)
            << mission << ": " << briefing->describeEnemies();
        EXPECT_TRUE(trace.has("briefing", std::string("enemies ") + mission + " " +
                                              briefing->describeEnemies()))
            << trace.text();
        // Each item's count text says what the description says.
        for (guiObject* object : briefing->getSlider()->getItems()) {
            auto* item = dynamic_cast<cEnemiesSliderItem*>(object);
            ASSERT_NE(item, nullptr);
            auto* count = dynamic_cast<guiText*>(item->getChild("enem_count"));
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->getText(), utf8ToWide(std::to_string(item->getCount())))
                << mission << " " << item->getUnit();
        }
    }
    // forest_1: goblins first, then archers, in the order of the counts.
    g_gameState->setMissionName("forest_1");
    briefing->showMission("forest_1");
    // forest_1's description follows the order of the counts (goblins, then archers), not the
    // order of the icons' names.
    EXPECT_EQ(briefing->describeEnemies(), "goblin:24 archer:10");
}

TEST_F(WorldMapTest, BriefingIconsWithoutAFreeIndexAreLeftOut)
{
    cTraceCapture trace;
    std::string layout =
        fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + cBriefing::kLayoutPath);
    // The archer's icon claims the goblin's place; the bat's has none.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"<enemy_archer index=\"1\"",
                                                                       "<enemy_archer index=\"0\""},
                                   {"<enemy_bat index=\"6\"", "<enemy_bat"}}) {
        const size_t at = layout.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        layout.replace(at, from.size(), to);
    }
    // The layout is parsed from the edited buffer and loaded into a briefing built here on the
    // stack, after removeAll has emptied it.
    const Engine::cXML document(layout.data(), layout.size());
    g_gameState->setMissionName("forest_2");
    cBriefing briefing;
    briefing.removeAll();
    briefing.load(&document);
    // Read in name order the archer's icon comes first and takes index 0; the
    // goblin's icon, claiming it too, and the bat's are left out.
    EXPECT_EQ(briefing.describeEnemies(), "archer:22 supply_wagon:5");
    EXPECT_TRUE(trace.has("debug", "icon 'enemy_goblin'")) << trace.text();
    EXPECT_TRUE(trace.has("debug", "icon 'enemy_bat'")) << trace.text();
}

// A logged-in player sees the mission's first three friends and, when further
// down, the own row with its real place; a new table of the mission refills
// the places; without a login there are none.
TEST_F(WorldMapTest, TheBriefingShowsTheFriendsPlacesOfALoggedInPlayer)
{
    cTraceCapture trace;
    zdtest::cInstalledSocial social;
    // The registry is created here and deleted at the end, along with the queued operations and
    // the stored scores, so no later test sees them.
    createOperationRegistry();
    const auto user = [](const char* uid, const char* name) {
        return sSocialUser(kSocialUserNetwork, uid, name, "", "");
    };
    cBriefing* briefing = selector->getBriefing();
    const auto rows = [briefing]() -> std::string {
        const auto* list = dynamic_cast<const guiList*>(briefing->getChild("friend_list"));
        return list != nullptr && list->isVisible() ? describeFriendRows(*list) : "<hidden>";
    };
    g_gameState->setMissionName("forest_2");
    briefing->showMission("forest_2");
    EXPECT_EQ(rows(), "<hidden>");

    social.setLoggedIn(true, "me");
    friendsMissionScores()["forest_2"] = {{user("a", "Ann"), 900},
                                          {user("b", "Bob"), 800},
                                          {user("c", "Cy"), 700},
                                          {user("d", "Dee"), 600},
                                          {getPlayerUser(), 100}};
    // Marking the scores as received lets showMission draw the stored table without asking for a
    // new one.
    missionScoreRequestState("forest_2") = kScoresReceived;
    briefing->showMission("forest_2");
    // The first three places are shown, then the player's own row at its real place 5, marked with
    // a star. The entry at place 4 is not shown.
    EXPECT_EQ(rows(), "1:Ann:900 2:Bob:800 3:Cy:700 5:*Ada:100");
    EXPECT_TRUE(trace.has("briefing", "friends forest_2 1:Ann:900")) << trace.text();
    const auto* places = dynamic_cast<const guiUnion*>(briefing->getChild("friend_places"));
    ASSERT_NE(places, nullptr);
    EXPECT_TRUE(places->isVisible());
    EXPECT_TRUE(places->getChild("fourth")->isVisible());

    social.component.setFriends({user("a", "Ann"), user("b", "Bob")});
    // A new own score of 850 lifts the player to place 2 and moves the next two entries down one
    // place each.
    updateMissionScores("forest_2", {{"me", 850}});
    EXPECT_EQ(rows(), "1:Ann:900 2:*Ada:850 3:Bob:800 4:Cy:700");
    // Another mission's table leaves the places alone.
    updateMissionScores("forest_1", {{"a", 5}});
    // An update for forest_1 leaves forest_2's rows unchanged.
    EXPECT_EQ(rows(), "1:Ann:900 2:*Ada:850 3:Bob:800 4:Cy:700");
    clearOperations();
    deleteOperationRegistry();
    clearMissionScores();
}

TEST_F(WorldMapTest, OnlyKnownPlainMissionNamesNameALevelFile)
{
    cTraceCapture trace;
    EXPECT_EQ(cBriefing::readEnemyCounts("forest_2", "enemies_count"),
              (std::vector<int>{22, 12, 0, 5, 0, 0, 14, 0}));
    // A path that climbs a folder, a name with an extension, an unknown mission and an empty name
    // all give no counts.
    for (const char* name : {"../forest_2", "forest_2.xml", "nowhere_7", ""})
        EXPECT_TRUE(cBriefing::readEnemyCounts(name, "enemies_count").empty()) << name;
    EXPECT_GE(trace.count("debug", "Briefing: mission refused: '../forest_2'"), 1u);
}

TEST_F(WorldMapTest, ADragTurnsTheMapAPageAndTheMapReopensThere)
{
    enterMap();
    // One marker per page under the map.
    ASSERT_NE(selector->getPageMarkers(), nullptr);
    // There are two pages, and the map opens on the first.
    EXPECT_EQ(selector->getPageMarkers()->count, 2);
    EXPECT_EQ(selector->getPageMarkers()->current, 0);
    EXPECT_NE(selector->getBackEffects(), nullptr);
    const float winterX = selector->getMission("winter_1").mapPosition.x;
    // A drag of 500 pixels to the left, frame by frame, then let go.
    world.menu.pointer.press(800, 300);
    // The pointer moves from 800 to 300 in steps of 100, six frames in all. Each frame is framed
    // by the input frame calls, and the pointer is advanced after it.
    for (float x = 800; x >= 300; x -= 100) {
        world.menu.pointer.moveTo(x, 300);
        beginInputFrame();
        frame();
        endInputFrame();
        world.menu.pointer.nextFrame();
    }
    world.menu.pointer.release();
    // Sixty frames after the release let the page finish sliding before it is checked.
    for (int i = 0; i < 60; ++i) {
        beginInputFrame();
        frame();
        endInputFrame();
        world.menu.pointer.nextFrame();
    }
    EXPECT_EQ(selector->getLastPage(), 1);
    EXPECT_EQ(selector->getPageMarkers()->current, 1);
    // A page is the screen's 960 pixels wide, so winter_1's button has moved left by exactly that
    // amount.
    EXPECT_FLOAT_EQ(button("winter_1")->getScreenPosition().x, winterX - 960.0f);

    // Unloading drops the background effects along with the buttons. Entering again must bring the
    // map back on the page it was left on.
    g_selectionManager->unloadResources();
    EXPECT_EQ(selector->getBackEffects(), nullptr);
    enterMap();
    EXPECT_EQ(selector->getLastPage(), 1);
    EXPECT_FLOAT_EQ(button("winter_1")->getScreenPosition().x, winterX - 960.0f);
}

#if defined(ZD_HAVE_EFFECTGEN)
// The map's layout names its ambient effect from the shipped catalogue.
TEST(WorldMapEffects, TheFirefliesOverTheMapComeFromTheShippedEffects)
{
    cMissionWorld world;
    // The built particle files are copied into the world's data before it starts, since this test
    // has no fixture that would do so.
    for (const char* path : {"particles/particles.xml", "particles/world_map_fireflies.blaze",
                             "particles/menu_bitmaps.bin"})
        world.menu.world.writeData(
            path, fileTest::readBytes(std::string(zdtest::binaryDir()) + "/data/" + path));
    world.start(true);
    // These are the same loading steps as enterMap, which this test cannot call.
    g_gameMode = 2;
    g_selectionManager->startLoading();
    while (!g_selectionManager->prepare()) {
    }
    cBackgroundEffect* effects = world.selector->getBackEffects();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->getEffects().count("world_map_fireflies"), 1u);
    // The map is drawn once before the emitter's place is read.
    g_selectionManager->draw();
    // The fireflies' field is centred on the screen: their emission point
    // counts from the emitter's place, so the place is given once only.
    const cEmitter* fireflies = effects->getEffects().at("world_map_fireflies")->getEmitter();
    ASSERT_NE(fireflies, nullptr);
    const Engine::cVector2 emitted = fireflies->getEmitPosition().value_or(Engine::cVector2());
    // Column 3 of the transform holds the emitter's translation. With the emission point added, it
    // must come to 480,300.
    EXPECT_FLOAT_EQ(fireflies->getTransform().at(0, 3) + emitted.x, 480.0f);
    EXPECT_FLOAT_EQ(fireflies->getTransform().at(1, 3) + emitted.y, 300.0f);
}

// Every mission button carries the effect of its mission's state, centred on
// the button like its selection sparks.
TEST(WorldMapEffects, EveryMissionButtonCarriesTheEffectOfItsState)
{
    cMissionWorld world;
    for (const char* path :
         {"particles/particles.xml", "particles/locked_mission_btn.blaze",
          "particles/opened_mission_btn.blaze", "particles/bronse_mission_btn.blaze",
          "particles/silver_mission_btn.blaze", "particles/gold_mission_btn.blaze"})
        world.menu.world.writeData(
            path, fileTest::readBytes(std::string(zdtest::binaryDir()) + "/data/" + path));
    world.start(true);
    // forest_1 at 6 is gold and forest_2 at 4 is bronze. That win opens forest_3, while winter_1
    // stays locked.
    cMissionWorld::setState("forest_1", 6);
    cMissionWorld::setState("forest_2", 4);
    g_gameMode = 2;
    g_selectionManager->startLoading();
    while (!g_selectionManager->prepare()) {
    }
    g_selectionManager->draw();
    const struct {
        const char* mission;
        const char* effect;
    } looks[] = {{"forest_1", "gold_mission_btn"},
                 {"forest_2", "bronse_mission_btn"},
                 {"forest_3", "opened_mission_btn"},
                 {"winter_1", "locked_mission_btn"}};
    for (const auto& row : looks) {
        SCOPED_TRACE(row.mission);
        cMissionSelector* selector = world.selector;
        auto* button = dynamic_cast<cMissionButton*>(
            selector->getButtons()->find(selector->getMission(row.mission).buttonId));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getStateEffect(), nullptr);
        const cEmitter* emitter = button->getStateEffect()->getEmitter();
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->getName(), row.effect);
        // The effect's translation must equal the button's position plus its offset plus 40,40.
        const Engine::cVector2 centre =
            button->getPosition() + button->getOffset() + Engine::cVector2(40.0f, 40.0f);
        EXPECT_FLOAT_EQ(emitter->getTransform().at(0, 3), centre.x);
        EXPECT_FLOAT_EQ(emitter->getTransform().at(1, 3), centre.y);
    }
}

// The second world's "effects_postfix" picks its variant of an effect, where
// the catalogue has one; the first world keeps the plain effect.
TEST(WorldMapEffects, TheWorldOfTheCurrentMissionChoosesItsVariantOfAnEffect)
{
    cMissionWorld world;
    for (const char* path :
         {"particles/particles.xml", "particles/explosion.blaze", "particles/explosion_snow.blaze"})
        world.menu.world.writeData(
            path, fileTest::readBytes(std::string(zdtest::binaryDir()) + "/data/" + path));
    world.start(true);
    ASSERT_NE(g_explodingManager, nullptr);
    const uint32_t plain = g_explodingManager->getParticleId("explosion");
    const uint32_t snow = g_explodingManager->getParticleId("explosion_snow");
    // A zero id would mean the snow variant was not loaded, and the comparisons below would then
    // prove nothing.
    ASSERT_NE(snow, 0u);
    // A fresh player is in the first world.
    EXPECT_EQ(g_explodingManager->getParticleId("explosion"), plain);
    // The current mission's world counts before the stored world name.
    const struct {
        const char* mission;
        const char* world;
        bool snowy;
    } cases[] = {{"winter_1", "dangerousForest", true},
                 {"forest_2", "winter_world", false},
                 {"winter_2", "winter_world", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(g_gameState->setMissionName(c.mission));
        ASSERT_TRUE(g_gameState->setWorldName(c.world));
        // The mission's own world decides the variant even against a contrary stored world name.
        // winter_1 with a forest name gets snow, and forest_2 with a winter name does not.
        EXPECT_EQ(g_explodingManager->getParticleId("explosion"), c.snowy ? snow : plain)
            << c.mission << " " << c.world;
    }
    // A world without a variant of this effect keeps the plain one.
    EXPECT_NE(g_explodingManager->getParticleId("hit_tower"), 0u);
}
#endif

TEST_F(WorldMapTest, ContinuingPicksTheLastMissionUntilWonThenItsSuccessor)
{
    cMissionWorld::setState("forest_1", 4);
    enterMap();
    const struct {
        const char* last;
        int lastState;
        const char* chosen;
    } table[] = {{"forest_2", 2, "forest_2"}, {"forest_1", 4, "forest_2"}, {"winter_3", 5, ""}};
    for (const auto& row : table) {
        g_dialogsManager->removeAll();
        g_gameState->setMissionName("forest_1");
        g_gameState->setString("last_played_mission", row.last);
        cMissionWorld::setState(row.last, row.lastState);
        // The planted state reaches the selector only after a refresh.
        selector->refreshMissionStates();
        selector->continueToNextMission();
        // A row with an empty chosen name expects the briefing to stay shut, and its mission name
        // is not checked.
        EXPECT_EQ(selector->getBriefing()->isVisible(), *row.chosen != 0) << row.last;
        if (*row.chosen != 0) {
            EXPECT_EQ(g_gameState->getMissionName(), row.chosen) << row.last;
        }
    }
}

TEST_F(WorldMapTest, UntilABriefingStartsABattleTheGuidePointsAtTheFurthestOpenMission)
{
    const struct {
        std::map<std::string, int> states;
        const char* pointed;
    } table[] = {
        {{}, "forest_1"},
        {{{"forest_1", 6}}, "forest_2"},
        {{{"forest_1", 4}, {"forest_2", 5}}, "forest_3"},
        // Three stars do not open the gate: the arrow stays in the forest.
        {{{"forest_1", 4}, {"forest_2", 4}, {"forest_3", 4}}, "forest_3"},
        {{{"forest_1", 6}, {"forest_2", 6}, {"forest_3", 4}}, "winter_1"},
    };
    ASSERT_NE(getGameGuide(), nullptr);
    const auto pointedMissions = [this] {
        std::vector<std::string> pointed;
        for (const auto& [name, info] : selector->getMissions())
            if (button(name)->hasTutorialArrow())
                pointed.push_back(name);
        return pointed;
    };
    for (const auto& row : table) {
        for (const auto& [name, info] : selector->getMissions())
            cMissionWorld::setState(name, 1);
        for (const auto& [mission, state] : row.states)
            cMissionWorld::setState(mission, state);
        enterMap();
        EXPECT_EQ(pointedMissions(), std::vector<std::string>{row.pointed}) << row.pointed;
        EXPECT_EQ(getGameGuide()->getHint(), cMissionButton::kTutorialArrowHint);
        ASSERT_NE(getGameGuide()->getArrow().getShownArrow(), nullptr) << row.pointed;
        // The arrow followed a button, so it must go away together with the unloaded buttons.
        g_selectionManager->unloadResources();
        // The buttons are gone, and the arrow that followed one with them.
        EXPECT_EQ(getGameGuide()->getArrow().getShownArrow(), nullptr) << row.pointed;
    }
    // Once a battle has been started from a briefing, no button carries the arrow any more.
    g_gameState->setInt("start_game_from_briefing", 1);
    enterMap();
    EXPECT_TRUE(pointedMissions().empty());
}

TEST_F(WorldMapTest, AfterABattleTheMapOffersTheWaitingRewardsOnce)
{
    // Nothing waits, and the shop is not shipped with these data: nothing
    // opens, and the offer is not made again on the next entry.
    selector->setUncollectedAchievementsRequest(true);
    enterMap();
    EXPECT_FALSE(selector->hasUncollectedAchievementsRequest());
    EXPECT_EQ(topDialog(), nullptr);
}

} // namespace
