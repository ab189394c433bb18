// The game's social delegate against a loopback social service: the login
// opens the session and answers with the player's record, every reply reaches
// the operation registered under its request's id (and nobody once that
// operation is gone), malformed replies are refused with one log line, picture
// addresses other than web ones are dropped; and the social layer's life with
// and without a social server in the settings.
#include "support/WaitUntil.h"
#include "support/friends/LoopbackSocialService.h"
#include "support/friends/SocialSettingsWorld.h"

#include "friends/Operations.h"
#include "friends/SocialComponent.h"
#include "friends/SocialHttpDelegate.h"
#include "friends/SocialLayer.h"
#include "net/IHttpTransport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Keeps every answer it is given; done or failed by the answer.
class cReplyRecorder : public cOperation
{
  public:
    // update never changes the status itself; only take does, so the status always follows the
    // latest answer received.
    int32_t update(float) override { return m_status; }
    // Single-user answers are wrapped in a one-element list, so every kind of answer goes through
    // take and users has one shape.
    void onLoginReply(bool ok, const sSocialUser& user) override { take("login", ok, {user}); }
    void onUserDataReply(bool ok, const sSocialUser& user) override { take("user", ok, {user}); }
    void onFriendsListReceived(bool ok, const std::vector<sSocialUser>& list) override
    {
        take("friends", ok, list);
    }
    void onUsersDataReply(bool ok, const std::vector<sSocialUser>& list) override
    {
        take("users", ok, list);
    }

    std::vector<std::string> answers;
    std::vector<sSocialUser> users;

  private:
    // Each answer appends a label such as "friends ok" or "login failed", replaces users with the
    // received list rather than adding to it, and sets the status. For example, a refused friends
    // reply with an empty list leaves answers as {"friends failed"}, users empty and the status
    // kOperationFailed.
    void take(const char* what, bool ok, const std::vector<sSocialUser>& received)
    {
        answers.push_back(std::string(what) + (ok ? " ok" : " failed"));
        users = received;
        m_status = ok ? kOperationDone : kOperationFailed;
    }
};

// Starts from the default transport options and swaps the network check for one that always
// returns true, so the delegate in these tests behaves as if online.
Engine::sHttpTransportOptions onlineOptions()
{
    Engine::sHttpTransportOptions options = Engine::defaultHttpTransportOptions();
    options.m_networkCheck = [] { return true; };
    return options;
}

class SocialHttpDelegateTest : public ::testing::Test
{
  protected:
    // The registry is made first because replies reach their operations by id through it. The
    // service is seeded with player p1 and three friends: f1 with an http picture, f2 with a file
    // address, and g1 with no picture. Only g1 is also a friend who plays. The delegate is built
    // last and pointed at the service's base.
    void SetUp() override
    {
        createOperationRegistry();
        service.setPlayer({"p1", "Ada", "ada@example.org", "https://pics.example.org/p1.png"});
        service.addUser({"f1", "Bob", "", "http://pics.example.org/f1.png"});
        service.addUser({"f2", "Cy", "", "file:///etc/passwd"});
        service.addUser({"g1", "Di", "", ""});
        service.setFriends({"f1", "f2", "g1"});
        service.setGameFriends({"g1"});
        ASSERT_TRUE(service.running());
        delegate = std::make_unique<cHttpSocialDelegate>(service.base(), onlineOptions());
    }
    // Teardown runs in the reverse order of SetUp, so the delegate is gone before the registry is
    // deleted.
    void TearDown() override
    {
        delegate.reset();
        deleteOperationRegistry();
    }
    // Polls like the frame does until every request is answered.
    bool settled()
    {
        // Returns true at once when nothing is pending. Otherwise it calls update once per poll to
        // deliver finished replies. It returns false if waitUntil gives up while requests are
        // still pending.
        return zdtest::waitUntil([&] {
            if (!delegate->hasPendingRequests())
                return true;
            delegate->update();
            return !delegate->hasPendingRequests();
        });
    }
    // The recorder is a local, so it lives only until this helper returns, after its single "login
    // ok" answer has arrived. Later replies therefore need their own operations.
    void login()
    {
        cReplyRecorder operation;
        delegate->login(operation.getId(), 0);
        ASSERT_TRUE(settled());
        ASSERT_EQ(operation.answers, std::vector<std::string>{"login ok"});
    }

    zdtest::cSocialSettingsWorld world;
    zdtest::cLoopbackSocialService service;
    std::unique_ptr<cHttpSocialDelegate> delegate;
};

TEST_F(SocialHttpDelegateTest, TheLoginOpensTheSessionAndAnswersWithThePlayersRecord)
{
    EXPECT_EQ(delegate->getSessionState(), FacebookDelegate::kSessionClosed);
    cReplyRecorder operation;
    // The bystander is registered but never named in a request, so any answer reaching it would
    // mean a reply went to the wrong id.
    cReplyRecorder bystander;
    delegate->login(operation.getId(), 0);
    EXPECT_EQ(delegate->getSessionState(), FacebookDelegate::kSessionOpening);
    EXPECT_TRUE(operation.answers.empty()) << "answers come only from update";
    ASSERT_TRUE(settled());
    EXPECT_EQ(delegate->getSessionState(), FacebookDelegate::kSessionOpen);
    EXPECT_EQ(operation.getStatus(), kOperationDone);
    ASSERT_EQ(operation.users.size(), 1u);
    EXPECT_EQ(operation.users[0], sSocialUser(kSocialUserNetwork, "p1", "Ada", "ada@example.org",
                                              "https://pics.example.org/p1.png"));
    EXPECT_TRUE(bystander.answers.empty());

    cReplyRecorder me;
    // The uid "me" is sent as given. The reply still names p1, and the recorded form fields show
    // that the session opened by the login travels with the request.
    delegate->requestUserData("me", me.getId(), 0);
    ASSERT_TRUE(settled());
    ASSERT_EQ(me.answers, std::vector<std::string>{"user ok"});
    EXPECT_EQ(me.users[0].uid, "p1");
    EXPECT_EQ(me.users[0].kind, kSocialUserNetwork);
    // fields returns one map of form fields per request the service saw on that path, so a size of
    // one also proves that only one /user request went out.
    const auto fields = service.fields("/user");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].find("session")->second, zdtest::cLoopbackSocialService::kSession);
    EXPECT_EQ(fields[0].find("uid")->second, "me");
}

TEST_F(SocialHttpDelegateTest, FriendsReachTheOperationOfTheirIdWithWebPicturesOnly)
{
    login();
    cReplyRecorder friends;
    cReplyRecorder gameFriends;
    cReplyRecorder users;
    // All three requests are in flight at once, and each answer must reach only the recorder whose
    // id went with its request.
    delegate->requestFriends("p1", friends.getId(), 0);
    delegate->requestGameFriends("p1", gameFriends.getId(), 0);
    delegate->requestUsersData({"f2", "zz"}, users.getId(), 0);
    ASSERT_TRUE(settled());

    ASSERT_EQ(friends.answers, std::vector<std::string>{"friends ok"});
    ASSERT_EQ(friends.users.size(), 3u);
    EXPECT_EQ(friends.users[0].pictureUrl, "http://pics.example.org/f1.png");
    EXPECT_EQ(friends.users[1].uid, "f2");
    EXPECT_EQ(friends.users[1].pictureUrl, "") << "a file address is never kept";
    for (const sSocialUser& user : friends.users)
        EXPECT_EQ(user.kind, kSocialUserNetwork);
    ASSERT_EQ(gameFriends.answers, std::vector<std::string>{"friends ok"});
    ASSERT_EQ(gameFriends.users.size(), 1u);
    EXPECT_EQ(gameFriends.users[0].name, "Di");
    ASSERT_EQ(users.answers, std::vector<std::string>{"users ok"});
    ASSERT_EQ(users.users.size(), 2u);
    // "zz" was never added to the service, yet the users reply still holds two records in the
    // order asked, with zz second.
    EXPECT_EQ(users.users[1].uid, "zz");
}

TEST_F(SocialHttpDelegateTest, RequestsBeforeTheLoginFailWithoutTraffic)
{
    cReplyRecorder friends;
    delegate->requestFriends("p1", friends.getId(), 0);
    // A single update is enough here: before the login, the failure is reported without any
    // request reaching the service.
    delegate->update();
    EXPECT_EQ(friends.answers, std::vector<std::string>{"friends failed"});
    EXPECT_TRUE(service.paths().empty());
}

TEST_F(SocialHttpDelegateTest, AReplyForAnOperationAlreadyGoneReachesNobody)
{
    login();
    // The delayed /friends reply keeps the request pending long enough for its operation to be
    // destroyed first.
    service.setDelay("/friends", 200);
    auto gone = std::make_unique<cReplyRecorder>();
    delegate->requestFriends("p1", gone->getId(), 0);
    const int32_t goneId = gone->getId();
    gone.reset();
    cReplyRecorder next;
    // The new operation must get a fresh id, so the late reply cannot land on it through id reuse.
    EXPECT_NE(next.getId(), goneId);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(next.answers.empty());
    EXPECT_EQ(getOperationRegistry()->find(goneId), nullptr);
}

TEST_F(SocialHttpDelegateTest, TheLikeCheckKeepsTheAnswerAndAnnouncesNothing)
{
    // Counts every like event raised while it exists, so it can show that checkLike answers only
    // through isLiked.
    struct cLikeListener : Social::iSocialListener<Social::Facebook::cLikeEvent> {
        void onEvent(const Social::Facebook::cLikeEvent&) override { ++heard; }
        int heard = 0;
    } listener;
    login();
    delegate->checkLike("p1", "123456789012345", 0, 0);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(delegate->isLiked());
    service.setLiked(true);
    // The same page is checked twice, before and after the service starts reporting a like. The
    // second answer replaces the first.
    delegate->checkLike("p1", "123456789012345", 0, 0);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(delegate->isLiked());
    EXPECT_EQ(listener.heard, 0) << "no like event is ever sent";
    const auto fields = service.fields("/like");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].find("page")->second, "123456789012345");
}

TEST_F(SocialHttpDelegateTest, AnApplicationRequestCarriesItsTexts)
{
    login();
    // An empty recipient is still sent, as an empty "to" field. The message and data texts pass
    // through unchanged.
    delegate->sendAppRequest("", "Help me", "ask_open_mission_forest_2");
    ASSERT_TRUE(settled());
    const auto fields = service.fields("/app_request");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].find("to")->second, "");
    EXPECT_EQ(fields[0].find("message")->second, "Help me");
    EXPECT_EQ(fields[0].find("data")->second, "ask_open_mission_forest_2");
}

// name becomes the suffix of each instantiated test. status and body are what the service returns
// for /friends.
struct sBadReplyCase {
    const char* name;
    int status;
    std::string body;
};

// The leading comma is added only from the second entry on. For count 2 this gives
// {"users":[{"uid":"u0"},{"uid":"u1"}]}, and for 0 it gives {"users":[]}.
std::string manyUsers(size_t count)
{
    std::string body = "{\"users\":[";
    for (size_t i = 0; i < count; ++i)
        body += (i == 0 ? "{\"uid\":\"u" : ",{\"uid\":\"u") + std::to_string(i) + "\"}";
    return body + "]}";
}

// Reuses the whole fixture, including the seeded service and the delegate, and adds only the case
// parameter.
class SocialBadReplyTest : public SocialHttpDelegateTest,
                           public ::testing::WithParamInterface<sBadReplyCase>
{
};

// Whatever the fault, the operation gets exactly one failed answer with no users, and the refusal
// is logged exactly once.
TEST_P(SocialBadReplyTest, AMalformedFriendsReplyFailsWithOneLogLine)
{
    login();
    service.setReply("/friends", GetParam().status, GetParam().body);
    cReplyRecorder friends;
    delegate->requestFriends("p1", friends.getId(), 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(friends.answers, std::vector<std::string>{"friends failed"});
    EXPECT_TRUE(friends.users.empty());
    EXPECT_EQ(world.diagnosticsWith("the reply to /friends is refused"), 1);
}

// A 500 status fails even with a well-formed body, and an errorCode fails even when a users list
// is present. The size cases use a 129-character uid, a 257-character name and one user over
// kMaxSocialUsers. The final lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Replies, SocialBadReplyTest,
    ::testing::Values(
        sBadReplyCase{"NotJson", 200, "users: f1"}, sBadReplyCase{"ArrayRoot", 200, "[]"},
        sBadReplyCase{"Error500", 500, "{\"users\":[]}"},
        sBadReplyCase{"UsersNotAList", 200, "{\"users\":{\"uid\":\"f1\"}}"},
        sBadReplyCase{"UserNotAnObject", 200, "{\"users\":[\"f1\"]}"},
        sBadReplyCase{"NoUid", 200, "{\"users\":[{\"name\":\"x\"}]}"},
        sBadReplyCase{"EmptyUid", 200, "{\"users\":[{\"uid\":\"\"}]}"},
        sBadReplyCase{"NumberUid", 200, "{\"users\":[{\"uid\":7}]}"},
        sBadReplyCase{"LongUid", 200, "{\"users\":[{\"uid\":\"" + std::string(129, 'u') + "\"}]}"},
        sBadReplyCase{"LongName", 200,
                      "{\"users\":[{\"uid\":\"f\",\"name\":\"" + std::string(257, 'n') + "\"}]}"},
        sBadReplyCase{"NameNotText", 200, "{\"users\":[{\"uid\":\"f\",\"name\":null}]}"},
        sBadReplyCase{"TooManyUsers", 200, manyUsers(kMaxSocialUsers + 1)},
        sBadReplyCase{"ErrorCode", 200, "{\"errorCode\":3,\"users\":[]}"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// This is the boundary partner of TooManyUsers: exactly kMaxSocialUsers records are all kept.
TEST_F(SocialHttpDelegateTest, TheMostUsersAReplyMayHoldAreTaken)
{
    login();
    service.setReply("/friends", 200, manyUsers(kMaxSocialUsers));
    cReplyRecorder friends;
    delegate->requestFriends("p1", friends.getId(), 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(friends.answers, std::vector<std::string>{"friends ok"});
    EXPECT_EQ(friends.users.size(), kMaxSocialUsers);
}

TEST_F(SocialHttpDelegateTest, AFailedLoginLeavesTheSessionClosed)
{
    // A login reply whose user has only a uid is refused. The session must fall back to closed
    // rather than stay opening.
    service.setReply("/login", 200, "{\"user\":{\"uid\":\"p1\"}}");
    cReplyRecorder operation;
    delegate->login(operation.getId(), 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(operation.answers, std::vector<std::string>{"login failed"});
    EXPECT_EQ(delegate->getSessionState(), FacebookDelegate::kSessionClosed);
    EXPECT_EQ(world.diagnosticsWith("the reply to /login is refused"), 1);
}

// The settings world's default settings give an empty server address, so starting the layer makes
// only the registry. An update with no delegate or component must still run.
TEST(SocialLayerTest, WithTheShippedSettingsNoDelegateExistsAndNobodyLogsIn)
{
    zdtest::cSocialSettingsWorld world;
    EXPECT_EQ(socialServerAddress(), "");
    startSocialLayer();
    EXPECT_NE(getOperationRegistry(), nullptr);
    EXPECT_EQ(getFacebookDelegate(), nullptr);
    EXPECT_EQ(getFacebookComponent(), nullptr);
    EXPECT_FALSE(isPlayerLoggedIn());
    updateSocialLayer(0.016f);
    stopSocialLayer();
    EXPECT_EQ(getOperationRegistry(), nullptr);
}

TEST(SocialLayerTest, ASocialServerMakesTheComponentAndItsDelegateUntilShutdown)
{
    zdtest::cSocialSettingsWorld world;
    // The two trailing slashes are stripped when the base is built. A component is made only
    // because this address is not empty.
    world.settings().setString("network", "social_server", "http://127.0.0.1:9/social//");
    startSocialLayer();
    ASSERT_NE(getFacebookComponent(), nullptr);
    auto* delegate = dynamic_cast<cHttpSocialDelegate*>(getFacebookDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->getBase(), "http://127.0.0.1:9/social");
    EXPECT_EQ(getFacebookComponent()->getSessionState(), FacebookDelegate::kSessionClosed);
    EXPECT_FALSE(isPlayerLoggedIn());
    EXPECT_EQ(getFacebookComponent()->getPlayer(), sSocialUser(kSocialUserLocalPlayer));

    // An operation left queued at shutdown goes before the registry does.
    enqueueOperation(new cReplyRecorder());
    // Stopping empties the queue before the registry goes, and it also removes the component and
    // the delegate.
    stopSocialLayer();
    EXPECT_TRUE(getOperationQueue().empty());
    EXPECT_EQ(getOperationRegistry(), nullptr);
    EXPECT_EQ(getFacebookComponent(), nullptr);
    EXPECT_EQ(getFacebookDelegate(), nullptr);
}

} // namespace
