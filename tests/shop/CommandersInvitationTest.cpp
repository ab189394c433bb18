// The commanders' invitation view (hiring bots for coins or free during the
// commanders lesson, the friends list of a logged-in player without the
// friends who are commanders already, ticking and inviting, logging in, a
// failing social service asked again only after growing pauses), the avatars
// of the commander screens by the user's kind, and the specialisation dialog
// (locked choices naming their mission, "ok" only after a choice, the
// commander's new skills saved).
#include "CommandersShopTestSupport.h"
#include "support/WaitUntil.h"
#include "support/friends/LoopbackSocialService.h"

#include "TextConversions.h"
#include "common/gfxWebSprite.h"
#include "friends/RetryPause.h"
#include "friends/SocialHttpDelegate.h"
#include "friends/SocialLayer.h"
#include "friends/SocialLogin.h"
#include "graphics/WebTexture.h"
#include "help/TutorialManager.h"
#include "net/IHttpTransport.h"
#include "shop/CommandersButton.h"
#include "shop/CommandersShop.h"
#include "shop/InvitationView.h"
#include "shop/SpecialisationDialog.h"
#include "ui/guiButton.h"
#include "ui/guiImage.h"
#include "ui/guiList.h"
#include "ui/guiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Commanders;
using zdtest::commanders::cCommandersWorld;
using zdtest::commanders::cFakeSocial;
using zdtest::commanders::sReports;
using zdtest::frame::cTraceCapture;

namespace
{

// Builds a social-network friend whose name is the non-ASCII prefix plus the id. The rows' name
// check then covers the conversion into the widget's UTF-16 text.
sSocialUser friendUser(const std::string& id)
{
    sSocialUser user;
    user.kind = kSocialUserNetwork;
    user.uid = id;
    user.name = "Пётр " + id;
    return user;
}

// The social layer against a loopback social service, logged in as "p1".
class cServiceLogin
{
  public:
    // Creates an operation registry only when none exists, and records that in m_ownRegistry so
    // the destructor deletes only a registry it made.
    cServiceLogin()
    {
        if (getOperationRegistry() == nullptr) {
            createOperationRegistry();
            m_ownRegistry = true;
        }
        // The loopback service plays the player "p1" with two friends, f1 and f2. Neither is a
        // commander, so both later become invitation rows.
        service.setPlayer({"p1", "Ada", "", ""});
        service.addUser({"f1", "Bob", "", ""});
        service.addUser({"f2", "Cy", "", ""});
        service.setFriends({"f1", "f2"});
        Engine::sHttpTransportOptions options = Engine::defaultHttpTransportOptions();
        // The network check always reports the network as present, so requests go to the loopback
        // service.
        options.m_networkCheck = [] { return true; };
        delegate = std::make_unique<cHttpSocialDelegate>(service.base(), options);
        component = std::make_unique<FacebookComponent>(delegate.get());
        // The delegate and component are registered globally before startAuthorization; the social
        // layer reaches them only through these setters.
        setFacebookDelegate(delegate.get());
        setFacebookComponent(component.get());
        startAuthorization();
        // Pumps the social layer until the player is logged in and no operation is queued. The
        // constructor therefore returns with the login's requests finished.
        EXPECT_TRUE(zdtest::waitUntil([] {
            updateSocialLayer(zdtest::menu::kDt);
            return isPlayerLoggedIn() && getOperationQueue().empty();
        })) << "the login never ended";
    }
    // Clears queued operations first, then unregisters the globals before destroying the objects
    // they point to, the reverse of construction.
    ~cServiceLogin()
    {
        clearOperations();
        setFacebookComponent(nullptr);
        setFacebookDelegate(nullptr);
        component.reset();
        delegate.reset();
        if (m_ownRegistry)
            deleteOperationRegistry();
    }
    cServiceLogin(const cServiceLogin&) = delete;
    cServiceLogin& operator=(const cServiceLogin&) = delete;

    // One frame of dt seconds after which every request sent has its answer:
    // the quickest a service can answer.
    void frame(float dt)
    {
        // Dialogs are updated first so the view can queue its requests in this frame; the social
        // layer then sends them.
        g_dialogsManager->update(dt);
        updateSocialLayer(dt);
        // While requests are pending, the social layer is pumped with dt 0. Waiting for answers
        // then adds no simulated time, so retry pauses are measured only by the dt of frames.
        EXPECT_TRUE(zdtest::waitUntil([&] {
            if (!delegate->hasPendingRequests())
                return true;
            updateSocialLayer(0.0f);
            return !delegate->hasPendingRequests();
        })) << "a request was never answered";
    }
    // Counts every "/friends" path the service recorded, whatever its reply was.
    int friendsRequests() const
    {
        const std::vector<std::string> paths = service.paths();
        return int(std::count(paths.begin(), paths.end(), "/friends"));
    }

    zdtest::cLoopbackSocialService service;
    std::unique_ptr<cHttpSocialDelegate> delegate;
    std::unique_ptr<FacebookComponent> component;

  private:
    bool m_ownRegistry = false;
};

class CommandersInvitationTest : public ::testing::Test
{
  protected:
    // world.start runs before each test, so every test begins with a fresh commanders world.
    void SetUp() override { world.start(); }
    void TearDown() override
    {
        // One frame follows removeAll so the removal of the open dialogs is processed within this
        // test.
        g_dialogsManager->removeAll();
        cCommandersWorld::frame();
    }

    // The view deletes itself on close. The returned pointer is valid only while the view stays
    // open. The bank opener records the requested page instead of opening anything.
    cInviteView* openView()
    {
        auto* view = new cInviteView(world.storage.get());
        view->setDeleteOnClose(true);
        view->setBankOpener([this](const char* page) { bankPages.push_back(page); });
        view->show();
        cCommandersWorld::settle();
        return view;
    }
    cChooseSpecializationDialog* openChoice(const tCommanderPtr& commander)
    {
        // The completion callback only counts calls, so a test can tell whether ok or close
        // reported completion and how often.
        auto* dialog = new cChooseSpecializationDialog(
            commander, [this] { ++completions; }, world.storage.get());
        dialog->setDeleteOnClose(true);
        dialog->show();
        cCommandersWorld::settle();
        return dialog;
    }
    // Requires the widget to be both visible and enabled. A missing widget counts as not shown.
    static bool shown(guiUnion* owner, const char* name)
    {
        guiObject* widget = owner->getChild(name);
        return widget != nullptr && widget->isVisible() && widget->isEnabled();
    }
    // The uids of the friends list's rows, in list order.
    static std::vector<std::string> rows(cInviteView* view)
    {
        std::vector<std::string> ids;
        for (guiObject* item : dynamic_cast<guiList*>(view->getChild("friends"))->getItems())
            ids.push_back(dynamic_cast<cCandidate*>(item)->getUser().uid);
        return ids;
    }
    static cCandidate* row(cInviteView* view, size_t index)
    {
        return dynamic_cast<cCandidate*>(
            dynamic_cast<guiList*>(view->getChild("friends"))->getItems()[index]);
    }
    // Marks the invitation lesson complete, so hiring a bot costs coins as outside the lesson.
    static void completeLesson()
    {
        getTutorialManager()->completeTutorial(cInviteView::kTutorial, false);
    }

    cCommandersWorld world;
    std::vector<std::string> bankPages;
    int completions = 0;
};

} // namespace

TEST_F(CommandersInvitationTest, HiringABotTakesItsPriceAddsItAndOffersTheSpecialisation)
{
    sReports reports;
    completeLesson();
    // 120 coins cover the first bot's price of 100 and leave 20. That is short of the second bot's
    // 250.
    g_gameState->setCoins(120);
    cInviteView* view = openView();
    auto* buy = dynamic_cast<guiButton*>(view->getChild("buy_btn"));
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(shown(view, "buy_btn"));
    EXPECT_TRUE(shown(view, "bot_avatar"));
    EXPECT_EQ(buy->getCaption(0)->getText(), u"100");

    cTraceCapture trace;
    world.click(buy);
    EXPECT_EQ(g_gameState->getCoins(), 20);
    ASSERT_EQ(world.storage->countBots(), 1);
    const tCommanderPtr bot = world.storage->getCommanders().back();
    EXPECT_EQ(bot->getUser().uid, "bot_1");
    // Exactly one save during the click, and the profile then holds the new commander under
    // commander_0.
    EXPECT_EQ(trace.count("debug", "--- SaveGame ---"), 1u);
    EXPECT_EQ(g_gameState->getInt("commanders_count", 0), 1);
    EXPECT_EQ(makeCommanderFromText(g_gameState->getString("commander_0", ""))->getUser().uid,
              "bot_1");
    EXPECT_TRUE(trace.has("analytics", "buy_bot bot_number=1"));
    // The specialisation dialog is checked after settle, once dialog changes from the click have
    // been processed.
    cCommandersWorld::settle();
    auto* choice = dynamic_cast<cChooseSpecializationDialog*>(cCommandersWorld::topDialog());
    ASSERT_NE(choice, nullptr) << "the new commander's specialisation is asked for";

    // The second bot costs 250: too much, so the bank is asked for instead.
    g_dialogsManager->removeAll();
    cCommandersWorld::frame();
    view = openView();
    EXPECT_EQ(dynamic_cast<guiButton*>(view->getChild("buy_btn"))->getCaption(0)->getText(),
              u"250");
    world.click(view->getChild("buy_btn"));
    // 20 coins are short of 250. The bank's "buy_page" is requested, and coins, bots and the top
    // dialog all stay as they were.
    EXPECT_EQ(bankPages, (std::vector<std::string>{"buy_page"}));
    EXPECT_EQ(world.storage->countBots(), 1);
    EXPECT_EQ(g_gameState->getCoins(), 20);
    EXPECT_EQ(cCommandersWorld::topDialog(), view);
}

// The lesson is left incomplete here, and 0 coins would buy nothing outside it. Yet the bot is
// hired for free, no bank page opens, and the lesson ends.
TEST_F(CommandersInvitationTest, DuringTheCommandersLessonTheFirstBotIsFreeAndEndsTheLesson)
{
    g_gameState->setCoins(0);
    ASSERT_NE(getTutorialManager()->getTutorial(cInviteView::kTutorial), nullptr);
    cInviteView* view = openView();
    world.click(view->getChild("buy_btn"));
    EXPECT_EQ(world.storage->countBots(), 1);
    EXPECT_EQ(g_gameState->getCoins(), 0);
    EXPECT_TRUE(bankPages.empty());
    EXPECT_TRUE(getTutorialManager()->isTutorialComplete(cInviteView::kTutorial));
}

TEST_F(CommandersInvitationTest, WhenEveryBotIsHiredTheHireControlsGo)
{
    completeLesson();
    // Every bot user becomes a commander, so no next bot is left to offer.
    for (const sSocialUser& bot : world.storage->getBotUsers())
        world.storage->addCommander(bot);
    cInviteView* view = openView();
    EXPECT_FALSE(shown(view, "buy_btn"));
    EXPECT_FALSE(shown(view, "bot_avatar"));
    // hireBot called directly adds no bot once every bot is hired.
    view->hireBot();
    EXPECT_EQ(world.storage->countBots(), 3);
}

TEST_F(CommandersInvitationTest, LoggedOutOffersTheLoginAndRefreshesOnceLoggedIn)
{
    // cFakeSocial starts logged out, so only the login button is offered.
    cFakeSocial social;
    cInviteView* view = openView();
    EXPECT_TRUE(shown(view, "login_btn"));
    for (const char* name : {"invite_btn", "select_all", "friends", "list_tile"})
        EXPECT_FALSE(shown(view, name)) << name;

    world.click(view->getChild("login_btn"));
    social.finishLogin();
    EXPECT_EQ(social.logins(), 1);
    // Two frames after the login finishes are enough for the view to switch to its friends
    // controls. The wait animation stays until the friends request is answered.
    cCommandersWorld::frame();
    cCommandersWorld::frame();
    EXPECT_FALSE(shown(view, "login_btn"));
    for (const char* name : {"invite_btn", "select_all", "friends", "list_tile"})
        EXPECT_TRUE(shown(view, name)) << name;
    EXPECT_TRUE(shown(view, "wait_anim"));
    EXPECT_GE(social.requests(), 1);
}

TEST_F(CommandersInvitationTest, FriendsWhoAreNotCommandersGetRowsToTickAndInvite)
{
    cFakeSocial social;
    social.setLoggedIn(true);
    social.friends = {friendUser("u1"), friendUser("u2"), friendUser("u3")};
    // u2 is already a commander, so only u1 and u3 may get rows.
    world.addCommander("u2", kArcher, 0);
    cInviteView* view = openView();
    EXPECT_TRUE(shown(view, "wait_anim"));
    EXPECT_FALSE(view->isListShown());

    // A failed request is asked again only after its pause of frame time.
    cCommandersWorld::frame();
    const int asked = social.requests();
    ASSERT_GE(asked, 1);
    social.answerFriends(false);
    cCommandersWorld::frame();
    // This loop stops at the first waited value of at least kFirstSeconds − 1. That much time, in
    // half-second steps, passes without a new request.
    for (float waited = 0.0f; waited < cRetryPause::kFirstSeconds - 1.0f; waited += 0.5f)
        g_dialogsManager->update(0.5f);
    EXPECT_EQ(social.requests(), asked);
    EXPECT_TRUE(shown(view, "wait_anim"));
    // Four more half-seconds add 2 s, taking the total past kFirstSeconds, so exactly one new
    // request is sent.
    for (int i = 0; i < 4; ++i)
        g_dialogsManager->update(0.5f);
    EXPECT_EQ(social.requests(), asked + 1);
    EXPECT_FALSE(view->isListShown());

    // The successful answer needs two frames to turn into rows.
    social.answerFriends(true);
    cCommandersWorld::frame();
    cCommandersWorld::frame();
    ASSERT_TRUE(view->isListShown());
    EXPECT_FALSE(shown(view, "wait_anim"));
    EXPECT_EQ(rows(view), (std::vector<std::string>{"u1", "u3"}));
    auto* name = dynamic_cast<guiText*>(row(view, 0)->getChild("name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), u"Пётр u1");

    // Nobody ticked: an empty invitation.
    world.click(view->getChild("invite_btn"));
    ASSERT_EQ(social.invites().size(), 1u);
    EXPECT_EQ(social.invites()[0], "");
    // One ticked by hand.
    world.click(row(view, 1)->getChild("checkbox"));
    EXPECT_TRUE(row(view, 1)->isTicked());
    view->sendInvites();
    EXPECT_EQ(social.invites().back(), "u3");
    // "select all" ticks every row, and unticks them again.
    world.click(view->getChild("select_all"));
    EXPECT_TRUE(row(view, 0)->isTicked());
    // Ticked ids are joined with commas in row order, e.g. "u1,u3".
    view->sendInvites();
    EXPECT_EQ(social.invites().back(), "u1,u3");
    // A second "select all" with every row ticked unticks them all.
    world.click(view->getChild("select_all"));
    EXPECT_FALSE(row(view, 0)->isTicked());
    EXPECT_FALSE(row(view, 1)->isTicked());
}

TEST_F(CommandersInvitationTest, AFailingSocialServiceIsAskedAgainOnlyAfterGrowingPauses)
{
    cServiceLogin login;
    ASSERT_TRUE(login.service.running());
    ASSERT_TRUE(isPlayerLoggedIn());
    // Every "/friends" request gets a 500 reply until clearReply.
    login.service.setReply("/friends", 500, "{\"error\":\"down\"}");
    cInviteView* view = openView();

    // 200 s of quarter-second frames: asked at once, then after 30 s and
    // after 60 s more; the next pause (120 s) has not ended.
    for (int i = 0; i < 800; ++i)
        login.frame(0.25f);
    EXPECT_EQ(login.friendsRequests(), 3);
    EXPECT_FALSE(view->isListShown());
    EXPECT_TRUE(shown(view, "wait_anim"));

    // The service recovers: the list comes with the next request.
    login.service.clearReply("/friends");
    // Up to 120 more frames (30 s) reach 230 s, which covers the request due at 210 s. That
    // request succeeds, so four requests are counted in all.
    for (int i = 0; i < 120 && !view->isListShown(); ++i)
        login.frame(0.25f);
    EXPECT_EQ(login.friendsRequests(), 4);
    ASSERT_TRUE(view->isListShown());
    EXPECT_EQ(rows(view), (std::vector<std::string>{"f1", "f2"}));
}

TEST_F(CommandersInvitationTest, EveryAvatarShowsThePictureOfItsUsersKind)
{
    completeLesson();
    // Hiring bot_1 here makes bot_2 the next bot the view offers.
    world.storage->addCommander(world.storage->getNextBot());
    world.addCommander("u2", kArcher, 0);
    cFakeSocial social;
    social.setLoggedIn(true);
    sSocialUser withPicture = friendUser("u1");
    withPicture.pictureUrl = "https://pics.example.org/u1.png";
    social.friends = {withPicture};

    auto* shop = new cCommandersShop(world.storage.get());
    shop->setDeleteOnClose(true);
    shop->show();
    cCommandersWorld::settle();
    // operator[] on a missing uid yields nullptr, and the null checks in the loop then fail that
    // case.
    std::map<std::string, guiObject*> listed;
    for (guiObject* item : dynamic_cast<guiList*>(shop->getChild("commanders_list"))->getItems())
        if (auto* button = dynamic_cast<cCommanderButton*>(item))
            listed[button->getCommander()->getUser().uid] =
                button->getDataUnion()->getChild("avatar");
    cInviteView* view = openView();
    cCommandersWorld::frame();
    social.answerFriends(true);
    cCommandersWorld::frame();
    cCommandersWorld::frame();
    ASSERT_EQ(rows(view), std::vector<std::string>{"u1"});

    const struct {
        const char* what;
        guiObject* avatar;
        std::string picture;
        int size;
        bool web;
        std::string fetched;
    } cases[] = {
        {"hired bot in the list", listed["bot_1"], "ui/avatar_bot_1.png", 80, false, ""},
        {"friend in the list", listed["u2"], "ui/avatar_player.png", 80, true, ""},
        {"next bot to hire", view->getChild("bot_avatar"), "ui/avatar_bot_2.png", 80, false, ""},
        {"friend to invite", row(view, 0)->getChild("avatar"), "ui/avatar_player.png", 48, true,
         "https://pics.example.org/u1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* image = dynamic_cast<guiImage*>(c.avatar);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->getSprite(), nullptr);
        EXPECT_EQ(image->getSprite()->getPictureName(), c.picture);
        EXPECT_EQ(image->getSprite()->drawnWidth(), c.size);
        EXPECT_EQ(image->getSprite()->drawnHeight(), c.size);
        auto* web = dynamic_cast<gfxWebSprite*>(image->getSprite());
        EXPECT_EQ(web != nullptr, c.web);
        const Engine::cWebTexture* pending = web != nullptr ? web->pendingTexture() : nullptr;
        EXPECT_EQ(pending != nullptr ? pending->getUrl() : std::string(), c.fetched);
    }
}

TEST_F(CommandersInvitationTest, LockedSpecialisationsNameTheirMissionAndOkWaitsForAChoice)
{
    // The main mission reached is 3. Mages (3) and ballistas (2) are open; flames (4) stay locked.
    // Archers have no setting here and are open.
    appSettingsMap["mission_to_open_mages"] = u"3";
    appSettingsMap["mission_to_open_flames"] = u"4";
    appSettingsMap["mission_to_open_balistas"] = u"2";
    g_gameState->setInt("main_mission_opened", 3);
    const tCommanderPtr commander = world.addCommander("a", kNoSpecialization, 0);
    cChooseSpecializationDialog* dialog = openChoice(commander);

    const struct {
        const char* button;
        bool open;
        std::u16string caption;
    } rows[] = {{"archer_spec", true, u"Archer"},
                {"mage_spec", true, u"Mage"},
                {"flame_spec", false, u"Opens after mission 4"},
                {"balista_spec", true, u"Ballista"}};
    for (const auto& row : rows) {
        auto* button = dynamic_cast<guiButton*>(dialog->getChild(row.button));
        ASSERT_NE(button, nullptr) << row.button;
        EXPECT_EQ(button->isEnabled(), row.open) << row.button;
        EXPECT_EQ(button->getCaption(0)->getText(), row.caption) << row.button;
    }
    EXPECT_FALSE(dialog->getChild("ok")->isEnabled());
    EXPECT_FALSE(dialog->getChild("selection")->isVisible());

    // A press on the locked button changes nothing; "ok" stays disabled.
    world.click(dialog->getChild("flame_spec"));
    world.click(dialog->getChild("ok"));
    EXPECT_EQ(dialog->getChosenSpecialization(), int(kNoSpecialization));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(cCommandersWorld::topDialog(), dialog);

    world.click(dialog->getChild("mage_spec"));
    EXPECT_EQ(dialog->getChosenSpecialization(), int(kMage));
    EXPECT_TRUE(dialog->getChild("ok")->isEnabled());
    EXPECT_TRUE(dialog->getChild("selection")->isVisible());
    // The selection frame moves onto the chosen button's position.
    EXPECT_EQ(dialog->getChild("selection")->getPosition(),
              dialog->getChild("mage_spec")->getPosition());

    cTraceCapture trace;
    // ok applies the choice. The commander gets level 1 of damage, not slowing; completion is
    // reported once, and the commander is saved under commander_0.
    world.click(dialog->getChild("ok"));
    EXPECT_EQ(commander->getSpecialization(), int(kMage));
    EXPECT_EQ(commander->getSkillLevels()[kSkillDamage], 1);
    EXPECT_EQ(commander->getSkillLevels()[kSkillSlowing], 0);
    EXPECT_EQ(completions, 1);
    EXPECT_GE(trace.count("debug", "--- SaveGame ---"), 1u);
    EXPECT_EQ(makeCommanderFromText(g_gameState->getString("commander_0", ""))->getSpecialization(),
              int(kMage));
}

TEST_F(CommandersInvitationTest, CloseLeavesTheCommanderAsItWasAndStillCompletes)
{
    const tCommanderPtr commander = world.addCommander("a", kNoSpecialization, 0);
    cChooseSpecializationDialog* dialog = openChoice(commander);
    // The archer is chosen but not confirmed. Close drops the choice, yet still reports completion
    // once and closes the dialog.
    world.click(dialog->getChild("archer_spec"));
    world.click(dialog->getChild("close"));
    cCommandersWorld::settle();
    EXPECT_EQ(commander->getSpecialization(), int(kNoSpecialization));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cCommandersWorld::topDialog(), nullptr);
}

TEST_F(CommandersInvitationTest, ChoosingDuringTheLessonEndsTheLesson)
{
    ASSERT_NE(getTutorialManager()->getTutorial(cChooseSpecializationDialog::kTutorial), nullptr);
    const tCommanderPtr commander = world.addCommander("a", kNoSpecialization, 0);
    cChooseSpecializationDialog* dialog = openChoice(commander);
    // The lesson ends on the choice itself, without pressing ok.
    world.click(dialog->getChild("archer_spec"));
    EXPECT_TRUE(getTutorialManager()->isTutorialComplete(cChooseSpecializationDialog::kTutorial));
}
