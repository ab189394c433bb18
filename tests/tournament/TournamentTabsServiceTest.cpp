// The result dialog's two rating tabs against the loopback tournament service:
// the friends' tab shows the friends who play with their scores and awards,
// the world tab the top of the general rating and, below a gap, the player's
// neighbours, with the names the social network sends.
#include "support/WaitUntil.h"
#include "support/tournament/LoopbackTournamentService.h"
#include "support/tournament/RatingRowsText.h"
#include "support/tournament/TournamentDialogWorld.h"

#include "friends/HttpNetworkService.h"
#include "friends/Operations.h"
#include "tournament/FriendTournamentTab.h"
#include "tournament/GeneralTournamentTab.h"
#include "tournament/HttpTournamentComponent.h"
#include "tournament/ResultTournamentDialog.h"
#include "tournament/TournamentTabs.h"
#include "ui/guiList.h"

#include <gtest/gtest.h>

namespace
{

using zdtest::tournament::cLoopbackTournamentService;
using zdtest::tournament::cTournamentDialogWorld;
using zdtest::tournament::describeRatingRows;

// Tournament 7 is running with a page from place 0 of 10 rows and one neighbour above and below
// the player. The friends' award for place 0 alone gives 100 coins and 3 stars, and the place
// award for place 0 gives 500 coins and 10 stars.
const char* const kServedTournament = R"({"tournament_id":7,"running":true,"seconds_left":3600,
    "castle_health":100,"page":{"first":0,"count":10},"neighbours":{"above":1,"below":1},
    "poll_seconds":600,"running_poll_seconds":600,
    "friends_awards":[{"first":0,"last":0,"coins":100,"stars":3}],
    "place_awards":[{"place":0,"coins":500,"stars":10}],
    "percent_awards":[]})";

class TournamentTabsServiceTest : public ::testing::Test
{
  protected:
    // The loopback service must be up before its base URL becomes the tournament server setting.
    // The HTTP registry is then installed as the network service, and the world's manager is
    // rebuilt on its tournament and login components, so the tab requests go over HTTP to the
    // loopback.
    void SetUp() override
    {
        ASSERT_TRUE(service.running());
        world.start();
        Engine::iSettings::instance()->setString("network", "tournament_server",
                                                 service.base() + "/");
        registry = std::make_unique<cHttpNetworkService>("");
        registerTournamentComponents(*registry);
        iNetworkService::setInstance(registry.get());
        component =
            dynamic_cast<cHttpTournamentComponent*>(registry->getComponent(tournamentServiceKey));
        auto* login =
            dynamic_cast<iTournamentLogin*>(registry->getComponent(tournamentLoginServiceKey));
        ASSERT_NE(component, nullptr);
        ASSERT_NE(login, nullptr);
        world.manager.reset();
        world.manager = std::make_unique<cTournamentManager>(component, login);
    }
    // Dialogs are removed and deleted by one update before the manager goes. Operations are
    // cleared before the network service is unset, and the global instance is unset before the
    // registry is destroyed, so no global pointer outlives the registry.
    void TearDown() override
    {
        getDialogsManager()->removeAll();
        getDialogsManager()->update(0.0f);
        world.manager.reset();
        clearOperations();
        iNetworkService::setInstance(nullptr);
        registry.reset();
    }
    // Frames until every open tournament request has completed.
    bool settle()
    {
        // Each frame polls the registry and runs queued operations for one 16 ms step until no
        // tournament request is open. The extra run afterwards lets the handlers of the last
        // replies act. The result is false when waitUntil gives up.
        const bool settled = zdtest::waitUntil([&] {
            registry->update();
            runOperations(0.016f);
            return component->openRequests() == 0;
        });
        runOperations(0.016f);
        return settled;
    }
    // The social network's answer to every open request of that kind
    // ("game_friends" or "users"), each user named "Name <uid>".
    void answerSocial(const std::string& what, const std::vector<std::string>& friends = {})
    {
        // Each recorded call of the asked kind whose operation is still registered gets an answer:
        // for "users" the call's own uids, for "game_friends" the given list. The uid "me" is
        // named Ada.
        for (const auto& call : world.player->social.delegate.calls) {
            if (call.what != what)
                continue;
            iOperation* operation = getOperationRegistry()->find(call.operationId);
            if (operation == nullptr)
                continue;
            std::vector<sSocialUser> users;
            for (const std::string& uid : what == "users" ? call.uids : friends)
                users.emplace_back(kSocialUserNetwork, uid, uid == "me" ? "Ada" : "Name " + uid, "",
                                   "");
            if (what == "users")
                operation->onUsersDataReply(true, users);
            else
                operation->onFriendsListReceived(true, users);
        }
        // The answered calls are dropped so a later answer does not reply to them again.
        world.player->social.delegate.calls.clear();
        runOperations(0.016f);
    }

    cTournamentDialogWorld world;
    cLoopbackTournamentService service;
    std::unique_ptr<cHttpNetworkService> registry;
    cHttpTournamentComponent* component = nullptr;
};

} // namespace

TEST_F(TournamentTabsServiceTest, TheResultDialogsTabsAreFilledFromTheService)
{
    service.setInfo(kServedTournament);
    world.manager->requestTournamentInfo();
    ASSERT_TRUE(settle());
    ASSERT_EQ(world.manager->getTournamentId(), 7);
    // Twelve players above the player, one below; two of them friends.
    for (int i = 0; i < 12; ++i)
        service.setScore(7, "p" + std::to_string(10 + i), 2000 - 10 * i);
    service.setScore(7, "me", 500);
    service.setScore(7, "z", 100);
    service.setScore(7, "x", 400);
    service.setScore(6, "me", 9000);

    ASSERT_TRUE(showResultTournamentDialog(500));
    auto* dialog = dynamic_cast<cResultTournamentDialog*>(cTournamentDialogWorld::topDialog());
    ASSERT_NE(dialog, nullptr);
    auto* tabs = dynamic_cast<cTournamentTabs*>(dialog->getChild("tournament_tabs_union"));
    ASSERT_NE(tabs, nullptr);
    auto* friends = dynamic_cast<cFriendTournamentTab*>(tabs->getChild("friends_rating_tab"));
    auto* general = dynamic_cast<cGeneralTournamentTab*>(tabs->getChild("global_rating_tab"));
    ASSERT_NE(friends, nullptr);
    ASSERT_NE(general, nullptr);

    // The friends' refresh, then their scores; the page, then the neighbours.
    runOperations(0.016f);
    // Two settles are needed because each ends as soon as no request is open, and the neighbours
    // request goes out only after the page reply has been handled.
    answerSocial("game_friends", {"p15", "z"});
    ASSERT_TRUE(settle());
    ASSERT_TRUE(settle());
    // Exactly one neighbours request reaches the service.
    EXPECT_EQ(service.count("/neighbours"), 1);
    // The users' records are asked for only after both rating answers, so they are answered last.
    answerSocial("users");

    // p15 is the fifth of the twelve, so 2000 - 50 = 1950, and it takes the friends' award as
    // first. Ada is starred as the player.
    EXPECT_EQ(describeRatingRows(dynamic_cast<guiList*>(friends->getChild("friend_list"))),
              "1:Name p15:1950+100c+3s 2:*Ada:500 3:Name z:100");
    // The page lacks the player, so it is cut to its top three rows. The neighbours are p21 at
    // place 12, the player and x. p21 is dropped and a gap is marked because the player is not
    // last, which puts the player at shown place 13, below the twelve players above.
    EXPECT_EQ(
        describeRatingRows(dynamic_cast<guiList*>(general->getChild("friend_list"))),
        "1:Name p10:2000+500c+10s 2:Name p11:1990 3:Name p12:1980 | 13:*Ada:500 14:Name x:400 |");
    EXPECT_TRUE(general->hasGap());
}
