// The social login and what follows it, the users-data request and the
// requests to friends, against a component whose delegate only records what it
// is asked; the answers are handed to the operations through their ids, as
// the real delegate does.
#include "friends/SocialLogin.h"
#include "friends/FriendRequests.h"
#include "friends/IdList.h"
#include "friends/MissionScores.h"
#include "friends/PlayerUser.h"
#include "friends/SocialHttpDelegate.h"
#include "friends/SocialLayer.h"
#include "friends/UsersData.h"

#include "support/WaitUntil.h"
#include "support/friends/LoopbackSocialService.h"
#include "support/friends/SocialTestSupport.h"
#include "support/logic/ConstantsStub.h"
#include "support/resource/ResourceTestSupport.h"

#include "Profile.h"
#include "common/AppSettings.h"
#include "net/IHttpTransport.h"
#include "system/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Social::Facebook::cLoginEvent;
using Social::Facebook::cUsersInfoByFuidsEvent;

// Records the success flag of every login event, together with the coins at that moment, or -1
// when there is no game state.
class cLoginEvents : public Social::iSocialListener<cLoginEvent>
{
  public:
    void onEvent(const cLoginEvent& event) override
    {
        results.push_back(event.m_success);
        // The reward is saved before the event goes out.
        coinsAtEvent.push_back(g_gameState != nullptr ? g_gameState->getCoins() : -1);
    }
    std::vector<bool> results;
    std::vector<int> coinsAtEvent;
};

// Keeps each announced user list whole, so tests can check both its order and how many times it
// was announced.
class cUsersEvents : public Social::iSocialListener<cUsersInfoByFuidsEvent>
{
  public:
    void onEvent(const cUsersInfoByFuidsEvent& event) override
    {
        received.push_back(event.m_users);
    }
    std::vector<std::vector<sSocialUser>> received;
};

class SocialLoginTest : public ::testing::Test
{
  protected:
    // The tournament manager's attributes supply the message texts that the friend requests carry.
    // coins_for_login starts at 40. The game state is built before the registry, and TearDown
    // removes them in the reverse order.
    void SetUp() override
    {
        constants.strings["game/profiles"] = "profiles";
        files.writeData("game/tournament_event_manager.xml",
                        "<t invite_message='invite_message' ask_for_help_message='ask_help'"
                        " ask_for_open_mission='ask_open'/>");
        files.start();
        appSettingsMap.clear();
        appSettingsMap["coins_for_login"] = u"40";
        startState();
        createOperationRegistry();
    }
    void TearDown() override
    {
        deleteOperationRegistry();
        stopState();
        files.stop();
        appSettingsMap.clear();
    }
    // ensureProfile runs whichever branch the profile check takes.
    void startState()
    {
        g_gameState = new cGameState();
        if (!g_gameState->checkProfileFile())
            g_gameState->loadProfile();
        g_gameState->ensureProfile();
    }
    void stopState()
    {
        // Deleting the profile singleton too means the next startState reads the profile back from
        // disk.
        delete g_gameState;
        g_gameState = nullptr;
        delete Engine::cProfile::instance();
    }
    // The profile as the disk holds it: the program ends and starts again.
    void reloadProfile()
    {
        stopState();
        startState();
    }

    // The operation registered under the id of the delegate's last call of
    // that kind.
    iOperation* askedBy(const std::string& what)
    {
        // Walks the calls newest first and so finds the operation of the latest call of that kind.
        // It returns null when there is no such call or when that operation has already left the
        // registry.
        for (auto call = social->delegate.calls.rbegin(); call != social->delegate.calls.rend();
             ++call)
            if (call->what == what)
                return getOperationRegistry()->find(call->operationId);
        return nullptr;
    }
    // Returns the first like call, or a static default call when there is none, so callers can
    // read its fields without checking.
    const zdtest::cRecordingSocialDelegate::sCall& askedLike() const
    {
        for (const auto& call : social->delegate.calls)
            if (call.what == "like")
                return call;
        static const zdtest::cRecordingSocialDelegate::sCall none;
        return none;
    }
    int countCalls(const std::string& what) const
    {
        int count = 0;
        for (const auto& call : social->delegate.calls)
            count += call.what == what ? 1 : 0;
        return count;
    }

    resTest::cResourceWorld files;
    profileTest::cConstantsStub constants;
    // Constructed in place for every test. Tests reset it to have no component and emplace it
    // again for a fresh recording delegate.
    std::optional<zdtest::cInstalledSocial> social{std::in_place};
};

const sSocialUser kAda(kSocialUserNetwork, "ada-7", "Ada", "ada@example.org",
                       "https://pictures.example.org/ada.png");

} // namespace

// Empty pieces are dropped but spaces are kept. An empty text or a text of only commas gives an
// empty list.
TEST(IdListTest, PiecesBetweenCommasWithoutEmptyOnes)
{
    const struct {
        std::string text;
        std::vector<std::string> ids;
    } cases[] = {
        {",a,,b,", {"a", "b"}},           {"abc", {"abc"}},          {"", {}}, {",,,", {}},
        {"1,22,333", {"1", "22", "333"}}, {" a , b", {" a ", " b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitIdList(c.text), c.ids) << "'" << c.text << "'";
}

TEST_F(SocialLoginTest, AnAuthorisationEndsAsItsAnswersSay)
{
    enum eAnswer { kNoAnswer, kOk, kFails };
    const struct sCase {
        const char* what;
        bool component;
        bool loggedInBefore;
        eAnswer login;
        eAnswer userData;
        sSocialUser user;
        int32_t status;
        std::vector<bool> events;
    } cases[] = {
        {"no social component",
         false,
         false,
         kNoAnswer,
         kNoAnswer,
         kAda,
         kOperationFailed,
         {false}},
        {"login refused", true, false, kFails, kNoAnswer, kAda, kOperationFailed, {false}},
        {"login done, record refused", true, false, kOk, kFails, kAda, kOperationFailed, {false}},
        {"record without a social id",
         true,
         false,
         kOk,
         kOk,
         sSocialUser(kSocialUserNetwork, "", "Nobody", "", ""),
         kOperationFailed,
         {false}},
        {"record of the wrong kind",
         true,
         false,
         kOk,
         kOk,
         sSocialUser(kSocialUserBot, "b", "", "", ""),
         kOperationFailed,
         {false}},
        {"both done", true, false, kOk, kOk, kAda, kOperationDone, {true}},
        {"logged in already", true, true, kNoAnswer, kNoAnswer, kAda, kOperationDone, {true}},
    };
    // Every case starts from a fresh component, or none, and an empty queue, so no operation or
    // call carries over.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        social.reset();
        clearOperations();
        if (c.component) {
            social.emplace();
            social->setLoggedIn(c.loggedInBefore, "ada-7");
        }
        cLoginEvents events;
        auto* authorization = new Social::Facebook::cAuthorizeOperation();
        // The id is read before the operation is queued, because a finished operation leaves the
        // registry and the test checks that it is gone.
        const int32_t id = authorization->getId();
        int32_t finalStatus = -1;
        // Wraps the real processor and copies the final status first, since the operation itself
        // is gone once the case ends.
        struct cStatusKeeper : iDataProcessor {
            int32_t* out;
            cSaveUserdDataProcessor real;
            explicit cStatusKeeper(int32_t* where) : out(where) {}
            void process(cOperation* operation) override
            {
                *out = operation->getStatus();
                real.process(operation);
            }
        };
        authorization->setDataProcessor(new cStatusKeeper(&finalStatus));
        enqueueOperation(authorization);
        runOperations(0.016f);
        if (c.login != kNoAnswer) {
            ASSERT_NE(nullptr, askedBy("login"));
            // The login answer carries an empty user because the player's record arrives later,
            // through the "me" user-data request.
            askedBy("login")->onLoginReply(c.login == kOk, sSocialUser());
            if (c.login == kOk)
                social->delegate.setSessionState(FacebookDelegate::kSessionOpen);
            runOperations(0.016f);
        }
        if (c.userData != kNoAnswer) {
            ASSERT_NE(nullptr, askedBy("user"));
            EXPECT_EQ("me", social->delegate.calls.back().uid);
            askedBy("user")->onUserDataReply(c.userData == kOk, c.user);
            runOperations(0.016f);
        }
        EXPECT_EQ(c.status, finalStatus);
        EXPECT_EQ(c.events, events.results);
        EXPECT_TRUE(getOperationRegistry()->find(id) == nullptr) << "the operation is gone";
        // Player, login, follow-up and reward effects are checked only when this authorization did
        // the login itself.
        if (c.component && !c.loggedInBefore) {
            const bool done = c.status == kOperationDone;
            EXPECT_EQ(done ? kSocialUserNetwork : kSocialUserLocalPlayer,
                      social->component.getPlayer().kind);
            if (done) {
                EXPECT_EQ(kAda, social->component.getPlayer());
            }
            EXPECT_EQ(done, isPlayerLoggedIn());
            // A login refreshes the friends who play, in the same run, and
            // checks the like of the game's page, also with no page set.
            EXPECT_EQ(done ? 1 : 0, countCalls("game_friends"));
            EXPECT_EQ(done ? 1 : 0, countCalls("like"));
            if (done) {
                EXPECT_EQ("ada-7", askedLike().uid);
                EXPECT_EQ(std::vector<std::string>{""}, askedLike().uids) << "the page id";
            }
            // Bit 1 of rewarded_for_login marks the paid login reward.
            EXPECT_EQ(done ? 1 : 0, g_gameState->getInt("rewarded_for_login", 0) & 1);
        }
        if (c.loggedInBefore) {
            EXPECT_EQ(1, countCalls("login")) << "one login request, as the inner login runs once";
        }
        // Clears the reward mark so the next case starts from an unpaid profile.
        g_gameState->setInt("rewarded_for_login", 0);
    }
    social.reset();
}

TEST_F(SocialLoginTest, TheLoginRewardIsPaidOncePerProfileAndSavedAtOnce)
{
    const struct {
        const char* what;
        std::optional<std::u16string> setting;
        int rewardedBefore;
        int paid;
        // Bit 1 is the login reward mark, and other bits must survive: 6 becomes 7 when paying,
        // and 7 stays 7. A missing, non-numeric or negative setting pays 0 but still sets the
        // mark. For the fresh profile: 100 coins plus 40 gives 140 after the reload, with the mark
        // at 1.
        int rewardedAfter;
    } cases[] = {
        {"fresh profile", u"40", 0, 40, 1},
        {"paid before", u"40", 1, 0, 1},
        {"other bits kept", u"40", 6, 40, 7},
        {"paid before, other bits", u"40", 7, 0, 7},
        {"no coins_for_login", std::nullopt, 0, 0, 1},
        {"coins_for_login not a number", u"lots", 0, 0, 1},
        {"negative coins_for_login", u"-30", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        appSettingsMap.clear();
        if (c.setting)
            appSettingsMap["coins_for_login"] = *c.setting;
        g_gameState->setCoins(100);
        g_gameState->setInt("rewarded_for_login", c.rewardedBefore);
        // Saving first means the reload compares against these starting values and not stale ones.
        g_gameState->SaveGame();
        EXPECT_EQ(c.paid, payLoginReward());
        // Saved at once: a restart finds the coins and the mark.
        reloadProfile();
        EXPECT_EQ(100 + c.paid, g_gameState->getCoins());
        EXPECT_EQ(c.rewardedAfter, g_gameState->getInt("rewarded_for_login", 0));
        // A second login of the same profile pays nothing more.
        EXPECT_EQ(0, payLoginReward());
        EXPECT_EQ(100 + c.paid, g_gameState->getCoins());
    }
}

TEST_F(SocialLoginTest, TwoLoginsOfOneProfilePayOnceAndTheEventSeesTheCoins)
{
    g_gameState->setCoins(10);
    clearMissionScores();
    getMissionScores("m1") = {{sSocialUser(kSocialUserLocalPlayer), 70}};
    cLoginEvents events;
    // Each round clears the logged-in flag and drives a full login through both answers. The first
    // round pays 40 on top of 10, and the second pays nothing, so both events see 50.
    for (int login = 0; login < 2; ++login) {
        social->setLoggedIn(false);
        startAuthorization();
        runOperations(0.016f);
        askedBy("login")->onLoginReply(true, sSocialUser());
        social->delegate.setSessionState(FacebookDelegate::kSessionOpen);
        runOperations(0.016f);
        askedBy("user")->onUserDataReply(true, kAda);
        runOperations(0.016f);
    }
    EXPECT_EQ((std::vector<bool>{true, true}), events.results);
    EXPECT_EQ((std::vector<int>{50, 50}), events.coinsAtEvent);
    EXPECT_EQ(kAda, getPlayerUser());
    // The local player's row of a score table now names the logged-in player.
    ASSERT_EQ(1u, getMissionScores("m1").size());
    EXPECT_EQ(kAda, getMissionScores("m1")[0].user);
    EXPECT_EQ(70, getMissionScores("m1")[0].score);
    clearMissionScores();
}

TEST_F(SocialLoginTest, ASilentLoginRunsOnlyForAnOpenSessionOfAPlayerNotLoggedIn)
{
    const struct {
        // Only an open session of a player who is not logged in starts a login. Closed or opening
        // sessions and logged-in players produce no login call.
        const char* what;
        int32_t session;
        bool loggedIn;
        int logins;
    } cases[] = {
        {"open session, not logged in", FacebookDelegate::kSessionOpen, false, 1},
        {"closed session", FacebookDelegate::kSessionClosed, false, 0},
        {"opening session", FacebookDelegate::kSessionOpening, false, 0},
        {"logged in already", FacebookDelegate::kSessionOpen, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        social.reset();
        clearOperations();
        social.emplace();
        social->setLoggedIn(c.loggedIn);
        social->delegate.setSessionState(c.session);
        startAuthorizationIfSessionOpen();
        runOperations(0.016f);
        EXPECT_EQ(c.logins, countCalls("login"));
    }
    social.reset();
    startAuthorizationIfSessionOpen();
    EXPECT_TRUE(getOperationQueue().empty()) << "no component, nothing queued";
}

TEST_F(SocialLoginTest, AUsersDataReplyKeepsOnlyTheAskedUsersOnce)
{
    cUsersEvents events;
    // The ids are asked in this order. c is never answered, so it simply does not appear in the
    // result.
    requestUsersInfo({"a", "b", "c"});
    runOperations(0.016f);
    ASSERT_EQ(1, countCalls("users"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), social->delegate.calls.back().uids);
    std::vector<sSocialUser> reply;
    // 3000 records that were never asked come first. Only the asked ids are kept, each once at its
    // first appearance and in reply order, so the later "Bea again" is dropped.
    for (int i = 0; i < 3000; ++i)
        reply.emplace_back(kSocialUserNetwork, "stranger" + std::to_string(i), "S", "", "");
    reply.emplace_back(kSocialUserNetwork, "b", "Bea", "", "");
    reply.emplace_back(kSocialUserNetwork, "a", "Al", "", "");
    reply.emplace_back(kSocialUserNetwork, "b", "Bea again", "", "");
    askedBy("users")->onUsersDataReply(true, reply);
    runOperations(0.016f);
    ASSERT_EQ(1u, events.received.size());
    const std::vector<sSocialUser>& users = events.received[0];
    ASSERT_EQ(2u, users.size());
    EXPECT_EQ("Bea", users[0].name);
    EXPECT_EQ("Al", users[1].name);
    EXPECT_TRUE(getOperationQueue().empty());

    // A failed request announces nothing.
    requestUsersInfo({"a"});
    runOperations(0.016f);
    askedBy("users")->onUsersDataReply(false, reply);
    runOperations(0.016f);
    EXPECT_EQ(1u, events.received.size());
    EXPECT_TRUE(getOperationQueue().empty());

    // Too many ids: only the first ones are asked.
    std::vector<std::string> many(
        Social::Facebook::cGetAnyUsersDataOperation::kMaxRequestedUsers + 20, "x");
    requestUsersInfo(many);
    runOperations(0.016f);
    EXPECT_EQ(Social::Facebook::cGetAnyUsersDataOperation::kMaxRequestedUsers,
              social->delegate.calls.back().uids.size());
}

TEST_F(SocialLoginTest, RequestsToFriendsCarryTheirTextsAndData)
{
    // The recording delegate stores an app request's recipients in uid and its message and data in
    // uids. The messages come from the attributes written in SetUp, and a mission request's data
    // is "ask_open_mission_" followed by the mission id.
    const struct {
        const char* what;
        void (*send)();
        std::string recipients;
        std::string message;
        std::string data;
    } cases[] = {
        {"invitation chosen by the network", [] { inviteFriends(""); }, "", "invite_message", ""},
        {"invitation of ticked friends", [] { inviteFriends("u1,u2"); }, "u1,u2", "invite_message",
         ""},
        {"training points", [] { askFriendsForTrainingPoints(); }, "", "ask_help",
         "ask_for_training_points"},
        {"open a mission", [] { askFriendsToOpenMission("m3"); }, "", "ask_open",
         "ask_open_mission_m3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        social->delegate.calls.clear();
        c.send();
        ASSERT_EQ(1u, social->delegate.calls.size());
        const auto& call = social->delegate.calls.back();
        EXPECT_EQ("app_request", call.what);
        EXPECT_EQ(c.recipients, call.uid);
        EXPECT_EQ((std::vector<std::string>{c.message, c.data}), call.uids);
    }
    // Without a component nothing is sent, and nothing breaks.
    social.reset();
    inviteFriends("");
    askFriendsForTrainingPoints();
    askFriendsToOpenMission("m3");
}

TEST_F(SocialLoginTest, ThePlayerRecordIsTheLocalOneUnlessLoggedIn)
{
    social->setLoggedIn(false);
    // Binding a reference lets the test check later that, with no component, getPlayerUser hands
    // back the same local record object and not a new one.
    const sSocialUser& local = getPlayerUser();
    EXPECT_EQ(sSocialUser(kSocialUserLocalPlayer, "PLAYER", "PLAYER", "", ""), local);
    social->setLoggedIn(true, "ada-7");
    EXPECT_EQ("ada-7", getPlayerUser().uid);
    social.reset();
    EXPECT_EQ(&local, &getPlayerUser());
}

TEST_F(SocialLoginTest, ALoginAgainstTheLoopbackServiceMakesThePlayerASocialUser)
{
    zdtest::cLoopbackSocialService service;
    ASSERT_TRUE(service.running());
    service.setPlayer({"p1", "Ada", "ada@example.org", "https://pics.example.org/p1.png"});
    service.addUser({"g1", "Di", "", ""});
    service.setGameFriends({"g1"});
    social.reset();
    // A real delegate and component are installed as locals so the whole login runs over HTTP
    // frame by frame.
    Engine::sHttpTransportOptions options = Engine::defaultHttpTransportOptions();
    options.m_networkCheck = [] { return true; };
    cHttpSocialDelegate delegate(service.base(), options);
    FacebookComponent component(&delegate);
    setFacebookDelegate(&delegate);
    setFacebookComponent(&component);
    g_gameState->setCoins(5);
    cLoginEvents events;

    startAuthorization();
    // Frames as the game runs them, until the friends who play have arrived
    // and the service has seen the like check too: nothing waits for its
    // answer, so only the service tells that it went out.
    EXPECT_TRUE(zdtest::waitUntil([&] {
        updateSocialLayer(0.016f);
        return !events.results.empty() && !component.getFriends().empty() &&
               getOperationQueue().empty() && !delegate.hasPendingRequests() &&
               service.paths().size() >= 4u;
    })) << service.paths().size()
        << " requests seen";
    EXPECT_EQ(std::vector<bool>{true}, events.results);
    EXPECT_EQ(sSocialUser(kSocialUserNetwork, "p1", "Ada", "ada@example.org",
                          "https://pics.example.org/p1.png"),
              component.getPlayer());
    EXPECT_TRUE(isPlayerLoggedIn());
    EXPECT_EQ("p1", getPlayerUser().uid);
    // 5 coins plus the reward of 40 from SetUp's setting.
    EXPECT_EQ(45, g_gameState->getCoins());
    ASSERT_EQ(1u, component.getFriends().size());
    EXPECT_EQ("g1", component.getFriends()[0].uid);
    const std::vector<std::string> paths = service.paths();
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"/login", "/user"}),
              std::vector<std::string>(paths.begin(), paths.begin() + 2));
    // The like check (no page set) and the friends who play go out together.
    std::vector<std::string> after(paths.begin() + 2, paths.begin() + 4);
    // The like check and the friends request go out in either order, so they are sorted before
    // comparing.
    std::sort(after.begin(), after.end());
    EXPECT_EQ((std::vector<std::string>{"/game_friends", "/like"}), after);
    // The globals are cleared before the local component and delegate go out of scope.
    setFacebookComponent(nullptr);
    setFacebookDelegate(nullptr);
}
