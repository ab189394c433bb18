// The result dialog's rating tabs: the friends' tab rebuilds its rows from each
// friends' scores answer (best first, ties by user id, awards of the place
// only where the place earns one); the general tab keeps a page of the
// running tournament, cuts a page without the player to its top rows and asks
// for the player's neighbours, merges them (a first neighbour dropped and a
// gap marked when the player is not the last, repeats of the page shown once)
// and shows the rows once the users' records arrive. Answers about another
// tournament are ignored; without a login the tabs are hidden until a login
// succeeds; without the manager or the social component they stay empty.
#include "support/tournament/RatingRowsText.h"
#include "support/tournament/TournamentDialogWorld.h"

#include "friends/UsersData.h"
#include "tournament/FriendTournamentTab.h"
#include "tournament/GeneralTournamentTab.h"
#include "tournament/ResultTournamentDialog.h"
#include "tournament/TournamentTabs.h"
#include "ui/guiList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using zdtest::tournament::cTournamentDialogWorld;
using zdtest::tournament::describeRatingRows;

// Rating entries "uid" with scores falling from 1000 and places from first.
std::deque<sRatingEntry> tabsEntries(const std::vector<std::string>& uids, int32_t first)
{
    // The place is first plus the index, and the score is 1000 - 10 * place. For example, first 40
    // gives x 600 at 40, me 590 at 41 and y 580 at 42, which the rows show one-based as
    // 42:*Ada:590.
    std::deque<sRatingEntry> entries;
    for (const std::string& uid : uids) {
        const int32_t place = first + static_cast<int32_t>(entries.size());
        entries.push_back({1000 - 10 * place, uid, place});
    }
    return entries;
}

sRatingPage tabsPage(int32_t tournamentId, const std::vector<std::string>& uids, int32_t first,
                     uint32_t total)
{
    sRatingPage page;
    page.tournamentId = tournamentId;
    page.total = total;
    page.entries = tabsEntries(uids, first);
    return page;
}

// The uids run from prefix0 to prefix(count-1), for example p0 to p9.
std::vector<std::string> tabsUids(const char* prefix, int count)
{
    std::vector<std::string> uids;
    for (int i = 0; i < count; ++i)
        uids.push_back(prefix + std::to_string(i));
    return uids;
}

class TournamentTabsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.start();
        world.runTournament(7);
    }
    // Queued social operations are cleared so none leaks into the next test.
    void TearDown() override { clearOperations(); }

    // Closes every dialog and deletes it, as the next frame would.
    static void closeDialogs()
    {
        // removeAll only marks the dialogs, and the zero-length update deletes them.
        getDialogsManager()->removeAll();
        getDialogsManager()->update(0.0f);
    }
    // Null when the top dialog is not a result dialog; the tab helpers below pass that null on.
    cResultTournamentDialog* open()
    {
        EXPECT_TRUE(showResultTournamentDialog(100));
        return dynamic_cast<cResultTournamentDialog*>(world.topDialog());
    }
    static cTournamentTabs* tabsOf(cResultTournamentDialog* dialog)
    {
        return dialog == nullptr
                   ? nullptr
                   : dynamic_cast<cTournamentTabs*>(dialog->getChild("tournament_tabs_union"));
    }
    cGeneralTournamentTab* openGeneral()
    {
        cTournamentTabs* tabs = tabsOf(open());
        return tabs == nullptr
                   ? nullptr
                   : dynamic_cast<cGeneralTournamentTab*>(tabs->getChild("global_rating_tab"));
    }
    cFriendTournamentTab* openFriends()
    {
        cTournamentTabs* tabs = tabsOf(open());
        return tabs == nullptr
                   ? nullptr
                   : dynamic_cast<cFriendTournamentTab*>(tabs->getChild("friends_rating_tab"));
    }
    static guiList* listOf(guiUnion* tab)
    {
        return tab == nullptr ? nullptr : dynamic_cast<guiList*>(tab->getChild("friend_list"));
    }
    // rfind at position 0 is a prefix test, so only calls starting with "neighbours " count.
    int neighbourRequests() const
    {
        return static_cast<int>(std::count_if(
            world.requests.calls.begin(), world.requests.calls.end(),
            [](const std::string& call) { return call.rfind("neighbours ", 0) == 0; }));
    }
    // The user ids of the last users request queued, joined by blanks; "-" for none.
    static std::string usersAsked()
    {
        // When several users operations are queued, the last one's uids win, because asked is
        // cleared at each one.
        std::string asked = "-";
        for (const auto& operation : getOperationQueue())
            if (auto* users =
                    dynamic_cast<Social::Facebook::cGetAnyUsersDataOperation*>(operation.get())) {
                asked.clear();
                for (const std::string& uid : users->getUids())
                    asked += (asked.empty() ? "" : " ") + uid;
            }
        return asked;
    }
    // The social network's answer: a record for every uid asked, but those left out.
    static void answerUsers(const std::vector<std::string>& leftOut = {})
    {
        // Records are built for the uids of all queued users operations, with "me" named Ada and
        // every other uid named by itself. The queue is cleared before the event is sent, so the
        // answered operations are not found again.
        std::vector<sSocialUser> users;
        for (const auto& operation : getOperationQueue())
            if (auto* asked =
                    dynamic_cast<Social::Facebook::cGetAnyUsersDataOperation*>(operation.get()))
                for (const std::string& uid : asked->getUids())
                    if (std::find(leftOut.begin(), leftOut.end(), uid) == leftOut.end())
                        users.emplace_back(kSocialUserNetwork, uid, uid == "me" ? "Ada" : uid, "",
                                           "");
        clearOperations();
        Social::Facebook::cUsersInfoByFuidsEvent(users).send();
    }

    cTournamentDialogWorld world;
};

} // namespace

TEST_F(TournamentTabsTest, TheGeneralTabMergesThePageAndTheNeighbours)
{
    struct sCase {
        const char* what;
        sRatingPage page;
        // No neighbours answer when empty.
        std::vector<std::string> neighbours;
        // The zero-based place of the first neighbour; its row is shown one place higher.
        int32_t firstNeighbourPlace;
        int neighbourRequests;
        std::string usersAsked;
        std::vector<std::string> usersLeftOut;
        bool gap;
        std::string rows;
    };
    const std::vector<std::string> ten = tabsUids("p", 10);
    // The awards per place (place 0 300c+5s, place 1 200c+4s, place 2 20c+1s) come from the
    // tournament the world runs. A place without an award shows only the score.
    const sCase cases[] = {
        {"a page of ten without the player, neighbours [x, player, y]",
         tabsPage(7, ten, 0, 60),
         {"x", "me", "y"},
         40,
         1,
         "p0 p1 p2 me y",
         {},
         true,
         "1:p0:1000+300c+5s 2:p1:990+200c+4s 3:p2:980+20c+1s | 42:*Ada:590 43:y:580 |"},
        {"a page of three without the player: no neighbours",
         tabsPage(7, {"a", "b", "c"}, 0, 3),
         {},
         0,
         0,
         "a b c",
         {},
         false,
         "1:a:1000+300c+5s 2:b:990+200c+4s 3:c:980"},
        {"neighbours repeating the page, the player last",
         tabsPage(7, ten, 0, 100),
         {"p1", "p2", "me"},
         1,
         1,
         "p0 p1 p2 me",
         {},
         false,
         "1:p0:1000+300c+5s 2:p1:990+200c+4s 3:p2:980+20c+1s | 4:*Ada:970+20c+1s"},
        {"the player on the page: the page alone",
         tabsPage(7, {"a", "me", "c", "d", "e"}, 0, 5),
         {},
         0,
         0,
         "a me c d e",
         {},
         false,
         "1:a:1000+300c+5s 2:*Ada:990+200c+4s 3:c:980+20c+1s 4:d:970 5:e:960"},
        {"a user whose record did not come back is not shown",
         tabsPage(7, {"a", "me", "c"}, 0, 3),
         {},
         0,
         0,
         "a me c",
         {"c"},
         false,
         "1:a:1000+300c+5s 2:*Ada:990+200c+4s"},
        {"neighbours whose records did not come back leave no lone separators",
         tabsPage(7, ten, 0, 60),
         {"x", "me", "y"},
         40,
         1,
         "p0 p1 p2 me y",
         {"me", "y"},
         true,
         "1:p0:1000+300c+5s 2:p1:990+200c+4s 3:p2:980+20c+1s"},
        {"a page and neighbours of another tournament",
         tabsPage(6, ten, 0, 60),
         {"x", "me", "y"},
         40,
         0,
         "-",
         {},
         false,
         ""},
    };
    // Each case opens a fresh dialog. The operations queued by opening are cleared so usersAsked
    // sees only what the answers cause, and the list stays hidden until rows exist.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        closeDialogs();
        clearOperations();
        world.requests.calls.clear();
        cGeneralTournamentTab* tab = openGeneral();
        ASSERT_NE(tab, nullptr);
        ASSERT_NE(listOf(tab), nullptr);
        EXPECT_FALSE(listOf(tab)->isVisible());
        clearOperations();
        cGeneralRatingPageEvent(c.page).send();
        if (!c.neighbours.empty())
            cGeneralRetingPlayerNeighborsEvent(
                tabsPage(c.page.tournamentId, c.neighbours, c.firstNeighbourPlace, c.page.total))
                .send();
        EXPECT_EQ(neighbourRequests(), c.neighbourRequests);
        EXPECT_EQ(usersAsked(), c.usersAsked);
        EXPECT_EQ(tab->hasGap(), c.gap);
        // A users answer is sent only when one was asked for.
        if (c.usersAsked != "-")
            answerUsers(c.usersLeftOut);
        EXPECT_EQ(describeRatingRows(listOf(tab)), c.rows);
        // Visibility and enablement follow exactly whether any row is shown.
        EXPECT_EQ(listOf(tab)->isVisible(), !c.rows.empty());
        EXPECT_EQ(listOf(tab)->isEnabled(), !c.rows.empty());
    }
}

TEST_F(TournamentTabsTest, EachGeneralAnswerRebuildsTheRowsWithoutRepeats)
{
    cGeneralTournamentTab* tab = openGeneral();
    ASSERT_NE(tab, nullptr);
    clearOperations();
    const std::vector<std::string> ten = tabsUids("p", 10);
    cGeneralRatingPageEvent(tabsPage(7, ten, 0, 60)).send();
    cGeneralRetingPlayerNeighborsEvent(tabsPage(7, {"x", "me", "y"}, 40, 60)).send();
    answerUsers();
    ASSERT_EQ(describeRatingRows(listOf(tab)),
              "1:p0:1000+300c+5s 2:p1:990+200c+4s 3:p2:980+20c+1s | 42:*Ada:590 43:y:580 |");

    // The player climbs onto the page: the old neighbours go, the player shows once.
    cGeneralRatingPageEvent(tabsPage(7, {"p0", "me", "p1", "p2"}, 0, 60)).send();
    EXPECT_EQ(usersAsked(), "p0 me p1 p2");
    answerUsers();
    EXPECT_EQ(describeRatingRows(listOf(tab)),
              "1:p0:1000+300c+5s 2:*Ada:990+200c+4s 3:p1:980+20c+1s 4:p2:970+20c+1s");

    // A page or neighbours longer than they can be are cut.
    std::vector<std::string> long_ = tabsUids("q", 150);
    // The player heads the page so it is not cut to its top rows as a page without the player is,
    // which leaves the row limit as the only cut.
    long_[0] = "me";
    cGeneralRatingPageEvent(tabsPage(7, long_, 0, 500)).send();
    EXPECT_EQ(tab->getPage().entries.size(), cGeneralTournamentTab::kMaxPageRows);
    answerUsers();
    EXPECT_EQ(listOf(tab)->getItems().size(), cGeneralTournamentTab::kMaxPageRows);
    // Three hundred neighbours starting at place 200 must be cut to at most the neighbour limit.
    cGeneralRetingPlayerNeighborsEvent(tabsPage(7, tabsUids("n", 300), 200, 500)).send();
    EXPECT_LE(tab->getNeighbours().entries.size(), cGeneralTournamentTab::kMaxNeighbourRows);
}

TEST_F(TournamentTabsTest, TheFriendsTabShowsTheRatingWithTheAwardsOfEachPlace)
{
    sTournamentInfo info;
    info.tournamentId = 7;
    info.running = true;
    info.secondsLeft = 600.0f;
    // Only friends' place 0 earns an award: 100 coins and 3 stars.
    info.awards.friendsPlaces = {{0, 0, 100, 3}};
    world.manager->applyTournamentInfo(info);
    world.player->social.component.setFriends(
        {sSocialUser(kSocialUserNetwork, "a", "Anna", "", ""),
         sSocialUser(kSocialUserNetwork, "b", "Boris", "", ""),
         sSocialUser(kSocialUserNetwork, "c", "Cleo", "", ""),
         sSocialUser(kSocialUserNetwork, "d", "Dan", "", "")});
    cFriendTournamentTab* tab = openFriends();
    ASSERT_NE(tab, nullptr);
    // The tab listens to friends' scores from the moment it opens until its dialog is deleted.
    EXPECT_TRUE(world.manager->hasFriendsScoresListener(tab));
    EXPECT_EQ(describeRatingRows(listOf(tab)), "");
    struct sStep {
        const char* what;
        tFriendsScores scores;
        std::string rows;
    };
    // Ties are broken by user id: b before me at 70 and c before d at 50. Only the first row
    // carries the award.
    const sStep steps[] = {
        {"five, ties by user id",
         {{"d", 50}, {"b", 70}, {"me", 70}, {"a", 90}, {"c", 50}},
         "1:Anna:90+100c+3s 2:Boris:70 3:*Ada:70 4:Cleo:50 5:Dan:50"},
        {"the next answer replaces the rows",
         {{"me", 10}, {"c", 20}},
         "1:Cleo:20+100c+3s 2:*Ada:10"},
        {"an empty answer empties the list", {}, ""},
    };
    for (const sStep& s : steps) {
        SCOPED_TRACE(s.what);
        world.manager->deliverFriendsScores(s.scores);
        EXPECT_EQ(describeRatingRows(listOf(tab)), s.rows);
    }
    closeDialogs();
    EXPECT_FALSE(world.manager->hasFriendsScoresListener(tab));
}

TEST_F(TournamentTabsTest, TheTabsAskForBothRatingsAndFollowTheLogin)
{
    // Logged in: both ratings asked for at once, the friends' page selected.
    world.requests.calls.clear();
    cTournamentTabs* tabs = tabsOf(open());
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isVisible());
    // "page 0 0 0" is the recorded form of the general rating's page request.
    EXPECT_NE(std::find(world.requests.calls.begin(), world.requests.calls.end(), "page 0 0 0"),
              world.requests.calls.end());
    auto* friendsPage = dynamic_cast<guiUnion*>(tabs->getChild("friends_rating_tab"));
    auto* globalPage = dynamic_cast<guiUnion*>(tabs->getChild("global_rating_tab"));
    ASSERT_NE(friendsPage, nullptr);
    ASSERT_NE(globalPage, nullptr);
    EXPECT_TRUE(friendsPage->isVisible());
    EXPECT_FALSE(globalPage->isVisible());

    // Logged out: hidden; a failed login changes nothing, a successful one
    // shows the tabs and asks again.
    closeDialogs();
    world.player->setLoggedIn(false);
    world.requests.calls.clear();
    tabs = tabsOf(open());
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->isVisible());
    EXPECT_FALSE(tabs->isEnabled());
    struct sLogin {
        bool success;
        bool shown;
        bool asked;
    };
    // A failed login keeps the tabs hidden and asks nothing. A successful one shows them and sends
    // the page request again.
    for (const sLogin login : {sLogin{false, false, false}, sLogin{true, true, true}}) {
        SCOPED_TRACE(login.success);
        world.requests.calls.clear();
        Social::Facebook::cLoginEvent(login.success).send();
        EXPECT_EQ(tabs->isVisible(), login.shown);
        EXPECT_EQ(tabs->isEnabled(), login.shown);
        EXPECT_EQ(std::find(world.requests.calls.begin(), world.requests.calls.end(),
                            "page 0 0 0") != world.requests.calls.end(),
                  login.asked);
    }
}

TEST_F(TournamentTabsTest, ATabButtonSelectsItsPage)
{
    cResultTournamentDialog* dialog = open();
    cTournamentTabs* tabs = tabsOf(dialog);
    ASSERT_NE(tabs, nullptr);
    auto* friendsPage = dynamic_cast<guiUnion*>(tabs->getChild("friends_rating_tab"));
    auto* globalPage = dynamic_cast<guiUnion*>(tabs->getChild("global_rating_tab"));
    ASSERT_NE(globalPage, nullptr);
    const auto update = [dialog] { dialog->update(zdtest::menu::kDt); };
    struct sClick {
        float x;
        bool global;
    };
    // The world tab's button, then the friends' (screen points of the layout).
    for (const sClick click : {sClick{756.0f, true}, sClick{564.0f, false}}) {
        SCOPED_TRACE(click.x);
        world.menu.click(click.x, 156.0f, update);
        EXPECT_EQ(globalPage->isVisible(), click.global);
        EXPECT_EQ(friendsPage->isVisible(), !click.global);
    }
    // Clicking a tab button leaves the same dialog on top.
    EXPECT_EQ(world.topDialog(), dialog);
}

TEST_F(TournamentTabsTest, WithoutTheManagerOrTheSocialLayerTheTabsStayEmpty)
{
    struct sCase {
        const char* what;
        bool manager;
        bool social;
    };
    for (const sCase c :
         {sCase{"no manager", false, true}, sCase{"no social layer", true, false}}) {
        SCOPED_TRACE(c.what);
        world.requests.calls.clear();
        clearOperations();
        // The dialog needs the manager to open; it goes once the tabs are built.
        cResultTournamentDialog* dialog = open();
        cTournamentTabs* tabs = tabsOf(dialog);
        ASSERT_NE(tabs, nullptr);
        auto* general = dynamic_cast<cGeneralTournamentTab*>(tabs->getChild("global_rating_tab"));
        auto* friends = dynamic_cast<cFriendTournamentTab*>(tabs->getChild("friends_rating_tab"));
        ASSERT_NE(general, nullptr);
        ASSERT_NE(friends, nullptr);
        // The social player or the manager is removed only after the dialog and its tabs exist, so
        // the answers that follow find them gone.
        if (!c.social)
            world.player.reset();
        if (!c.manager)
            world.manager.reset();
        world.requests.calls.clear();
        clearOperations();
        cGeneralRatingPageEvent(tabsPage(7, tabsUids("p", 10), 0, 60)).send();
        cGeneralRetingPlayerNeighborsEvent(tabsPage(7, {"x", "me", "y"}, 40, 60)).send();
        if (c.manager)
            world.manager->deliverFriendsScores({{"me", 10}, {"a", 20}});
        // No tournament request and no users request follow, and answering with nothing queued
        // leaves both lists empty.
        EXPECT_TRUE(world.requests.calls.empty());
        EXPECT_EQ(usersAsked(), "-");
        answerUsers();
        EXPECT_EQ(describeRatingRows(listOf(general)), "");
        EXPECT_EQ(describeRatingRows(listOf(friends)), "");
        closeDialogs();
        // The manager and the logged-in player are rebuilt so the next case opens the dialog as
        // SetUp left it.
        if (!c.manager) {
            world.manager = std::make_unique<cTournamentManager>(&world.requests, &world.login);
            world.runTournament(7);
        }
        if (!c.social)
            world.player = std::make_unique<zdtest::tournament::cLoggedInPlayer>("me");
    }
}
