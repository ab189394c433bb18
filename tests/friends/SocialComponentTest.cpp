// The social user records and the social component: records per kind, finding
// users (the player first, unknown users added once and bounded), the friends'
// update stamp, the forwarding to the delegate and the login test.
#include "support/friends/SocialTestSupport.h"
#include "support/platform/ScopedClock.h"

#include "friends/SocialComponent.h"

#include <gtest/gtest.h>

namespace
{

// A kind and the text its record must hold as both uid and name.
struct sRecordKindCase {
    int32_t kind;
    const char* uidAndName;
};

class SocialUserKindTest : public ::testing::TestWithParam<sRecordKindCase>
{
};

// A record built from the kind alone is named only for the local player: "PLAYER" as both uid and
// name. Every kind leaves email and picture empty.
TEST_P(SocialUserKindTest, OnlyTheLocalPlayerKindIsNamedPlayer)
{
    const sSocialUser user(GetParam().kind);
    EXPECT_EQ(user.kind, GetParam().kind);
    EXPECT_EQ(user.uid, GetParam().uidAndName);
    EXPECT_EQ(user.name, GetParam().uidAndName);
    EXPECT_EQ(user.email, "");
    EXPECT_EQ(user.pictureUrl, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SocialUserKindTest,
                         ::testing::Values(sRecordKindCase{kSocialUserBot, ""},
                                           sRecordKindCase{kSocialUserLocalPlayer, "PLAYER"},
                                           sRecordKindCase{kSocialUserNetwork, ""},
                                           sRecordKindCase{kSocialUserUnknown, ""}));

// Assigning over a bot record takes every field, the kind included, so the copy equals the source.
TEST(SocialUserTest, AFullRecordKeepsItsFieldsAndCopiesByValue)
{
    const sSocialUser user(kSocialUserNetwork, "u1", "Ada", "a@x.org", "https://p/1.png");
    sSocialUser copy(kSocialUserBot);
    copy = user;
    EXPECT_EQ(copy, user);
    EXPECT_EQ(copy.pictureUrl, "https://p/1.png");
    EXPECT_EQ(copy.kind, kSocialUserNetwork);
}

// The player and the friend "Twin" share the uid "same", and the lookup returns the player object
// itself. An unknown uid is appended once as an Unknown record, and a later lookup returns that
// same element.
TEST(FacebookComponentTest, FindUserPrefersThePlayerAndAddsAnUnknownUserOnce)
{
    FacebookComponent component;
    component.setPlayer(sSocialUser(kSocialUserNetwork, "same", "Me", "", ""));
    component.setFriends({sSocialUser(kSocialUserNetwork, "same", "Twin", "", ""),
                          sSocialUser(kSocialUserNetwork, "f1", "Friend", "", "")});

    EXPECT_EQ(&component.findUser("same"), &component.getPlayer());
    EXPECT_EQ(component.findUser("f1").name, "Friend");
    ASSERT_EQ(component.getFriends().size(), 2u);

    const sSocialUser& unknown = component.findUser("stranger");
    EXPECT_EQ(unknown.kind, kSocialUserUnknown);
    EXPECT_EQ(unknown.uid, "stranger");
    ASSERT_EQ(component.getFriends().size(), 3u);
    EXPECT_EQ(&component.findUser("stranger"), &component.getFriends().back());
    EXPECT_EQ(component.getFriends().size(), 3u) << "a second call appends nothing";
}

// Past kMaxUnknownUsers a lookup still returns a record with the asked uid, but the list stops
// growing. Setting a new list, even an empty one, lets unknown users be added again.
TEST(FacebookComponentTest, UnknownUsersStopBeingAddedAtTheLimit)
{
    FacebookComponent component;
    for (size_t i = 0; i < FacebookComponent::kMaxUnknownUsers + 50; ++i) {
        const std::string uid = "u" + std::to_string(i);
        EXPECT_EQ(component.findUser(uid).uid, uid);
    }
    EXPECT_EQ(component.getFriends().size(), FacebookComponent::kMaxUnknownUsers);
    // A fresh list lifts the bound again.
    component.setFriends({});
    component.findUser("late");
    EXPECT_EQ(component.getFriends().size(), 1u);
}

// The stamp is the low 32 bits of the wall clock in ms at setFriends. For (3 << 32) + 1234 that is
// 1234. For 7 << 32 the low bits are 0, which is raised to 1 because 0 means no list yet.
TEST(FacebookComponentTest, TheFriendsStampIsZeroUntilTheFirstListAndThenTheClocksLowBits)
{
    struct sStampCase {
        int64_t wallMs;
        uint32_t stamp;
    };
    for (const sStampCase c : {sStampCase{(int64_t(3) << 32) + 1234, 1234u},
                               sStampCase{int64_t(7) << 32, 1u}, // 0 would read "never"
                               sStampCase{0xFFFFFFFFll, 0xFFFFFFFFu}}) {
        cScopedClock clock(c.wallMs);
        FacebookComponent component;
        EXPECT_EQ(component.getFriendsUpdateTime(), 0u);
        component.findUser("x");
        EXPECT_EQ(component.getFriendsUpdateTime(), 0u) << "findUser is no refresh";
        component.setFriends({sSocialUser(kSocialUserNetwork, "f", "", "", "")});
        EXPECT_EQ(component.getFriendsUpdateTime(), c.stamp) << c.wallMs;
    }
}

// With no delegate, the calls and the update change nothing. The reads give session 0, status 1
// and a likes count of 100000.
TEST(FacebookComponentTest, WithoutADelegateNothingIsForwardedAndTheSessionIsClosed)
{
    FacebookComponent component;
    component.login(3);
    component.requestFriends("me", 4);
    component.update();
    EXPECT_EQ(component.getSessionState(), 0);
    EXPECT_EQ(component.getStatus(), 1);
    EXPECT_EQ(component.getLikesCount(), 100000);
}

// Eight calls reach the delegate in order. Only the id-taking operations pass their ids, and the
// other three carry 0. checkLike's page id arrives as the single uid. sendRequest's two texts
// arrive as two uids. The one update is forwarded once.
TEST(FacebookComponentTest, EachOperationReachesTheDelegateUnchanged)
{
    zdtest::cInstalledSocial social;
    FacebookComponent& component = social.component;
    component.login(11, 0);
    component.requestUserData("me", 12);
    component.requestFriends("p", 13);
    component.requestGameFriends("p", 14);
    component.checkLike("p", "123456789012345");
    component.sendAppRequest("", "hello");
    component.sendRequest("", "help", "ask_for_training_points");
    component.requestUsersData({"a", "b"}, 15);
    component.update();

    const auto& calls = social.delegate.calls;
    ASSERT_EQ(calls.size(), 8u);
    const char* const what[] = {"login", "user",        "friends",     "game_friends",
                                "like",  "app_request", "app_request", "users"};
    const int32_t ids[] = {11, 12, 13, 14, 0, 0, 0, 15};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].what, what[i]) << i;
        EXPECT_EQ(calls[i].operationId, ids[i]) << i;
    }
    EXPECT_EQ(calls[1].uid, "me");
    EXPECT_EQ(calls[4].uids, std::vector<std::string>{"123456789012345"});
    EXPECT_EQ(calls[6].uids, (std::vector<std::string>{"help", "ask_for_training_points"}));
    EXPECT_EQ(calls[7].uids, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(social.delegate.updates, 1);
}

// The free function needs an installed component, session state 2 and a network player. The
// component's own isLoggedIn goes by the player's kind alone, whatever the session.
TEST(FacebookComponentTest, ThePlayerIsLoggedInOnlyWithAnOpenSessionAndASocialRecord)
{
    EXPECT_FALSE(isPlayerLoggedIn()) << "no component";
    struct sLoginCase {
        int32_t session;
        int32_t kind;
        bool loggedIn;
    };
    zdtest::cInstalledSocial social;
    for (const sLoginCase c :
         {sLoginCase{2, kSocialUserNetwork, true}, sLoginCase{1, kSocialUserNetwork, false},
          sLoginCase{0, kSocialUserNetwork, false}, sLoginCase{2, kSocialUserLocalPlayer, false},
          sLoginCase{2, kSocialUserUnknown, false}}) {
        social.delegate.setSessionState(c.session);
        social.component.setPlayer(sSocialUser(c.kind, "u", "", "", ""));
        EXPECT_EQ(social.component.isLoggedIn(), c.kind == kSocialUserNetwork);
        EXPECT_EQ(isPlayerLoggedIn(), c.loggedIn) << c.session << " " << c.kind;
    }
}

} // namespace
