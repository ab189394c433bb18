// The tournament manager against the loopback tournament service through the
// game's network registry: made only after a login and only with the setting
// "tournament_server", it fetches the tournament info (id, castle health, award
// tables from the service), asks for friends' scores after a friends refresh,
// pages and neighbours of the general rating and sends the best score; replies
// about another tournament or about users not asked for are ignored, and a
// silent service leaves the game going: each request fails once and the poll
// waits for its period.
#include "support/ContentFolders.h"
#include "support/WaitUntil.h"
#include "support/friends/ScoreTestWorld.h"
#include "support/tournament/LoopbackTournamentService.h"

#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "friends/HttpNetworkService.h"
#include "net/IHttpTransport.h"
#include "tournament/HttpTournamentComponent.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentSetup.h"
#include "xml/XML.h"

namespace
{

using zdtest::tournament::cLoopbackTournamentService;

// Running tournament 7 with health 175, a first page of 3 entries, one neighbour on each side, and
// one award of each kind. The finished block names tournament 6 with friends place 1 and general
// place 4; the expectations in the tests below are derived from these values.
const char* const kRunningSeven = R"({"tournament_id":7,"running":true,"seconds_left":3600,
    "castle_health":175,"page":{"first":0,"count":3},"neighbours":{"above":1,"below":1},
    "poll_seconds":60,"running_poll_seconds":120,
    "friends_awards":[{"first":0,"last":0,"coins":100,"stars":3}],
    "place_awards":[{"place":0,"coins":500,"stars":10}],
    "percent_awards":[{"from":0,"to":50,"coins":20,"stars":1}],
    "finished":{"tournament_id":6,"friends_place":1,"general_place":4}})";

// Records every rating page, neighbours page, upload result and friends-scores list it hears, in
// arrival order, so the tests can check what reached listeners.
struct sRatingsHeard : Social::iSocialListener<cGeneralRatingPageEvent>,
                       Social::iSocialListener<cGeneralRetingPlayerNeighborsEvent>,
                       Social::iSocialListener<cTournamentScoreUploaded>,
                       iTournametFriendsScoresListener {
    void onEvent(const cGeneralRatingPageEvent& event) override { pages.push_back(event.m_page); }
    void onEvent(const cGeneralRetingPlayerNeighborsEvent& event) override
    {
        neighbours.push_back(event.m_page);
    }
    void onEvent(const cTournamentScoreUploaded& event) override
    {
        uploads.push_back(event.m_success);
    }
    void onFriendsScores(const tFriendsScores& scores) override { friends.push_back(scores); }

    std::vector<sRatingPage> pages;
    std::vector<sRatingPage> neighbours;
    std::vector<bool> uploads;
    std::vector<tFriendsScores> friends;
};

// Lists the entries' user ids in page order, so a whole page can be compared at once.
std::vector<std::string> pageUids(const sRatingPage& page)
{
    std::vector<std::string> uids;
    for (const sRatingEntry& entry : page.entries)
        uids.push_back(entry.uid);
    return uids;
}

class TournamentServiceTest : public scoresTest::cScoresWorld
{
  protected:
    void SetUp() override
    {
        cScoresWorld::SetUp();
        ASSERT_TRUE(service.running());
        // Opening the tournaments at mission 0 means they are open without any mission played.
        appSettingsMap.insert_or_assign("mission_to_open_tournamnet", std::u16string(1, u'0'));
        g_gameMode = kGameModeMainMenu;
    }
    // The manager goes first, then the network service, the hand-built registry and the global
    // instance. No later test then finds a registry from this one.
    void TearDown() override
    {
        deleteTournamentManager();
        deleteNetworkService();
        registry.reset();
        iNetworkService::setInstance(nullptr);
        appSettingsMap.clear();
        g_gameMode = kGameModeNone;
        cScoresWorld::TearDown();
    }
    // The game's registry on the loopback service.
    void startRegistry()
    {
        // The trailing slash is added here; the silent-service test passes the base without one.
        settings->setString("network", "tournament_server", service.base() + "/");
        createNetworkServiceIfConfigured();
        ASSERT_NE(iNetworkService::instance(), nullptr);
    }
    // Looked up afresh on each call, because the registry can be torn down between calls. Gives
    // null when there is no registry or its tournament component is not the HTTP one.
    cHttpTournamentComponent* component() const
    {
        iNetworkService* registryNow = iNetworkService::instance();
        return registryNow == nullptr ? nullptr
                                      : dynamic_cast<cHttpTournamentComponent*>(
                                            registryNow->getComponent(tournamentServiceKey));
    }
    // Frames until every open tournament request has completed.
    bool settle()
    {
        // Frames are pumped only while requests are open, advancing the registry and the game's
        // operations by one 16 ms frame each time.
        zdtest::waitUntil([&] {
            if (component() != nullptr && component()->openRequests() > 0) {
                iNetworkService::instance()->update();
                runOperations(0.016f);
            }
            return component() == nullptr || component()->openRequests() == 0;
        });
        // True only if the component still exists and nothing is open; a registry that vanished
        // counts as not settled.
        return component() != nullptr && component()->openRequests() == 0;
    }
    // Logged in, the manager made and the running tournament 7 fetched.
    cTournamentManager& startTournament()
    {
        service.setInfo(kRunningSeven);
        startRegistry();
        logIn("me");
        // The first update makes the manager after the login, and the second sends the info
        // request, as the next test checks step by step.
        updateTournaments(0.016f);
        updateTournaments(0.016f);
        EXPECT_TRUE(settle());
        return *getTournamentManager();
    }

    cLoopbackTournamentService service;
    std::unique_ptr<cHttpNetworkService> registry;
};

} // namespace

// With no tournament server configured, fifty seconds of frames after a login make no manager, no
// registry and no request.
TEST_F(TournamentServiceTest, WithTheShippedSettingsThereIsNoManagerAndNoTraffic)
{
    logIn("me");
    createNetworkServiceIfConfigured();
    for (int frame = 0; frame < 50; ++frame)
        updateTournaments(1.0f);
    EXPECT_EQ(getTournamentManager(), nullptr);
    EXPECT_EQ(iNetworkService::instance(), nullptr);
    EXPECT_TRUE(service.requests().empty());
    // The shipped settings name no tournament service.
    const std::string shipped = contentTest::readText(contentTest::shipped / "sys/settings.xml");
    Engine::cXML settingsFile(shipped.data(), shipped.size());
    Engine::cXML* network = nullptr;
    ASSERT_TRUE(settingsFile.getChild("network", network));
    // The shipped network section has the tournament_server attribute, but it is empty.
    EXPECT_EQ(network->getAttributes().count("tournament_server"), 1u);
    EXPECT_TRUE(network->getAttribute("tournament_server").empty());
}

TEST_F(TournamentServiceTest, TheManagerComesAfterTheLoginAndTakesTheTournamentInfo)
{
    service.setInfo(kRunningSeven);
    startRegistry();
    // Only the tournament's components: no backup client without its server.
    EXPECT_EQ(iNetworkService::instance()->getComponent(profileBackupServiceKey), nullptr);
    // Before any login, frames neither make the manager nor reach the service.
    for (int frame = 0; frame < 5; ++frame)
        updateTournaments(0.016f);
    EXPECT_EQ(getTournamentManager(), nullptr);
    EXPECT_TRUE(service.requests().empty());

    logIn("me");
    updateTournaments(0.016f);
    ASSERT_NE(getTournamentManager(), nullptr);
    updateTournaments(0.016f);
    ASSERT_TRUE(settle());
    cTournamentManager& manager = *getTournamentManager();
    // Exactly one info request was made, carrying the logged-in user's id.
    ASSERT_EQ(service.count("/tournament_info"), 1);
    EXPECT_EQ(service.requests().front().fields.at("user_id"), "me");
    EXPECT_EQ(manager.getTournamentId(), 7);
    EXPECT_TRUE(manager.isTournamentRunning());
    EXPECT_EQ(manager.getCastleHealth(), 175);
    EXPECT_EQ(manager.getFriendsPlaceAward(0), (sTournamentAward{100, 3}));
    EXPECT_EQ(manager.getGeneralPlaceAward(0, 10), (sTournamentAward{500, 10}));
    // Place 4 of 10 falls inside the 0–50 percent band and earns its 20 coins and 1 star; place 6
    // of 10 is outside every band and earns nothing.
    EXPECT_EQ(manager.getGeneralPlaceAward(4, 10), (sTournamentAward{20, 1}));
    EXPECT_EQ(manager.getGeneralPlaceAward(6, 10), sTournamentAward{});
    EXPECT_NEAR(manager.getSecondsLeft(), 3600.0f, 1.0f);
    EXPECT_EQ(g_gameState->getInt("is_need_open_new_tournament_dlg", 0), 1);
    // The previous tournament's id and general place come from the finished block.
    EXPECT_EQ(cTournamentManager::getPrevTournamentId(), 6);
    EXPECT_EQ(cTournamentManager::getPrevGeneralPlace(), 4);
    EXPECT_EQ(g_gameState->getInt("is_need_tournament_friends_award_give", 0), 1);
}

TEST_F(TournamentServiceTest, RatingsFriendsScoresAndTheBestScoreTravelBothWays)
{
    cTournamentManager& manager = startTournament();
    // Tournament 7 ranks z 900, b 70, me 55, a 40 and c 10. The 3-entry page therefore gives z, b,
    // me out of 5 in total, and me's neighbours are b above and a below, with me at place 2.
    for (const auto& [uid, score] :
         std::map<std::string, int32_t>{{"a", 40}, {"b", 70}, {"z", 900}, {"me", 55}, {"c", 10}})
        service.setScore(7, uid, score);
    // Tournament 6 holds only the player, so the neighbours request about it returns just me.
    service.setScore(6, "me", 5);
    sRatingsHeard heard;
    manager.addFriendsScoresListener(&heard);

    manager.requestGeneralRatingPage(0);
    manager.requestPlayerNeighbours(0);
    manager.requestPlayerNeighboursIn(0, 0, 6);
    ASSERT_TRUE(settle());
    ASSERT_EQ(heard.pages.size(), 1u);
    EXPECT_EQ(pageUids(heard.pages[0]), (std::vector<std::string>{"z", "b", "me"}));
    EXPECT_EQ(heard.pages[0].total, 5u);
    ASSERT_EQ(heard.neighbours.size(), 2u);
    // The two answers may come in either order.
    if (heard.neighbours[0].tournamentId != 7)
        std::swap(heard.neighbours[0], heard.neighbours[1]);
    EXPECT_EQ(pageUids(heard.neighbours[0]), (std::vector<std::string>{"b", "me", "a"}));
    EXPECT_EQ(heard.neighbours[0].entries[1].place, 2);
    EXPECT_EQ(heard.neighbours[1].tournamentId, 6);
    EXPECT_EQ(pageUids(heard.neighbours[1]), std::vector<std::string>{"me"});

    // Friends' scores: the friends refresh first, then the friends and the player.
    manager.requestFriendsScores(0);
    runOperations(0.016f);
    const std::vector<int32_t> asked = requests("game_friends");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(answerFriends(asked[0], true,
                              {scoresTest::networkUser("a"), scoresTest::networkUser("b")}));
    runOperations(0.016f);
    ASSERT_TRUE(settle());
    ASSERT_EQ(heard.friends.size(), 1u);
    EXPECT_EQ(heard.friends[0], (tFriendsScores{{"a", 40}, {"b", 70}, {"me", 55}}));
    EXPECT_EQ(service.requests().back().fields.at("user_ids"), "a b me");
    EXPECT_FALSE(manager.isFinishedTournamentRequest());

    // The submitted 300 becomes the service's best for the player, and one successful upload is
    // reported.
    manager.submitTournamentScore(300);
    ASSERT_TRUE(settle());
    EXPECT_EQ(service.bestScore(7, "me"), 300);
    EXPECT_EQ(heard.uploads, std::vector<bool>{true});
    manager.removeFriendsScoresListener(&heard);
}

TEST_F(TournamentServiceTest, RepliesAboutAnotherTournamentOrUnaskedUsersAreIgnored)
{
    cTournamentManager& manager = startTournament();
    sRatingsHeard heard;
    manager.addFriendsScoresListener(&heard);
    const std::string otherPage =
        R"({"tournament_id":8,"total":1,"entries":[{"user_id":"me","score":5,"place":0}]})";
    // Every reply below names tournament 8 while the manager is on 7. No pages or neighbours reach
    // the listener, and the score upload is reported as failed.
    service.setReply("/rating_page", otherPage);
    service.setReply("/neighbours", otherPage);
    service.setReply("/score", R"({"tournament_id":8,"best":5})");
    manager.requestGeneralRatingPage(0);
    manager.requestPlayerNeighbours(0);
    manager.submitTournamentScore(5);
    manager.sendFriendsScoresRequest("a me", 0);
    ASSERT_TRUE(settle());
    // The intruder was not asked for, so only a and me reach the listener.
    service.setReply("/friends_scores", R"({"tournament_id":7,"scores":[
        {"user_id":"a","score":1},{"user_id":"intruder","score":99},{"user_id":"me","score":3}]})");
    manager.sendFriendsScoresRequest("a me", 0);
    ASSERT_TRUE(settle());
    // This reply is about tournament 6, so the listener hears nothing, leaving two friends lists
    // in all.
    service.setReply("/friends_scores", R"({"tournament_id":6,"scores":[]})");
    manager.sendFriendsScoresRequest("a me", 0);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(heard.pages.empty());
    EXPECT_TRUE(heard.neighbours.empty());
    EXPECT_EQ(heard.uploads, std::vector<bool>{false});
    // The first request got the normal answer (no scores known), the second
    // lost its intruder, the third was about another tournament.
    ASSERT_EQ(heard.friends.size(), 2u);
    EXPECT_EQ(heard.friends[1], (tFriendsScores{{"a", 1}, {"me", 3}}));

    // A refused tournament info changes nothing.
    service.setInfo(R"({"tournament_id":9,"running":true,"seconds_left":10,"castle_health":-1})");
    manager.requestTournamentInfo();
    ASSERT_TRUE(settle());
    EXPECT_EQ(manager.getTournamentId(), 7);
    EXPECT_EQ(manager.getCastleHealth(), 175);
    manager.removeFriendsScoresListener(&heard);
}

TEST_F(TournamentServiceTest, ASilentServiceFailsEachRequestOnceAndThePollWaits)
{
    service.setSilent(true);
    settings->setString("network", "tournament_server", service.base());
    Engine::sHttpTransportOptions options = Engine::defaultHttpTransportOptions();
    options.m_totalTimeoutMs = 300;
    // The registry is built by hand with a 300 ms total timeout, so each silent request fails
    // quickly.
    registry = std::make_unique<cHttpNetworkService>("", options);
    registerTournamentComponents(*registry);
    iNetworkService::setInstance(registry.get());
    logIn("me");
    updateTournaments(0.016f);
    updateTournaments(0.016f);
    ASSERT_NE(getTournamentManager(), nullptr);
    cTournamentManager& manager = *getTournamentManager();
    sRatingsHeard heard;
    manager.submitTournamentScore(50);
    // The tournament info asked at once, and the score.
    EXPECT_EQ(component()->openRequests(), 2u);
    ASSERT_TRUE(settle());
    // After the timeouts, neither the component nor the registry holds any request.
    EXPECT_FALSE(registry->hasPendingRequests());
    // The info never arrived, so the manager still has no tournament.
    EXPECT_EQ(manager.getTournamentId(), -1);
    EXPECT_EQ(heard.uploads, std::vector<bool>{false});
    // The game goes on: the best score is kept, and the poll waits for its
    // period before it asks again.
    EXPECT_EQ(g_gameState->getInt("max_tournament_scores", 0), 50);
    // Ten seconds of frames send nothing new. The frame lasting kFirstPollSeconds then sends
    // exactly one info request.
    for (int frame = 0; frame < 10; ++frame)
        updateTournaments(1.0f);
    EXPECT_EQ(component()->openRequests(), 0u);
    updateTournaments(cTournamentManager::kFirstPollSeconds);
    EXPECT_EQ(component()->openRequests(), 1u);
    ASSERT_TRUE(settle());
    // The service never saw more than the two info requests.
    EXPECT_LE(service.count("/tournament_info"), 2);
}

// A friends refresh whose answer arrives after the manager is deleted must not make any tournament
// request.
TEST_F(TournamentServiceTest, AFriendsRefreshEndingAfterTheManagerWentReachesNobody)
{
    cTournamentManager& manager = startTournament();
    manager.requestFriendsScores(1);
    runOperations(0.016f);
    const std::vector<int32_t> asked = requests("game_friends");
    ASSERT_EQ(asked.size(), 1u);
    // The number of requests the service had seen so far; the last line checks that it did not
    // grow.
    const int before = static_cast<int>(service.requests().size());
    deleteTournamentManager();
    EXPECT_EQ(getTournamentManager(), nullptr);
    ASSERT_TRUE(answerFriends(asked[0], true, {scoresTest::networkUser("a")}));
    runOperations(0.016f);
    EXPECT_TRUE(settle());
    EXPECT_EQ(static_cast<int>(service.requests().size()), before);
}
