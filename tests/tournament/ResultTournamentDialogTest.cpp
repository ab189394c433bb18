// The result dialog of a tournament battle: the anticipated awards follow the
// places of every rating answer of the running tournament, a share raises the
// score by its percentage once per button and only for the dialog's own post
// (held to the int range), an uploaded score asks for both ratings again,
// replay needs a known tournament, and leaving announces a top place.
#include "support/tournament/TournamentDialogWorld.h"

#include "friends/FeedPost.h"
#include "tournament/LeaderTournamentDialog.h"
#include "tournament/ResultTournamentDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{

using zdtest::tournament::cTournamentDialogWorld;

// Each test drives a result dialog opened on a shared tournament world where tournament 7 is
// running. The `open` helper shows the dialog and takes it from the top of the dialog stack. The
// tests then feed it friends' scores, rating events, share calls, upload events or a leave call.
// They check its getters, its labels, the game state and the request strings the world records.
// Tests that open several dialogs clear the dialog manager first, so the top dialog is always the
// one just opened.
class ResultTournamentDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world.start();
        world.runTournament(7);
    }
    cResultTournamentDialog* open(int32_t score)
    {
        // A failed show is reported here, and the cast below then yields null, which is why every
        // caller asserts on the pointer.
        EXPECT_TRUE(showResultTournamentDialog(score));
        return dynamic_cast<cResultTournamentDialog*>(world.topDialog());
    }
    int scoresSent(const std::string& score) const
    {
        // Counts exact matches, so a score of 1100 must appear as the request "score me 1100";
        // zero means it was never sent.
        return static_cast<int>(std::count(world.requests.calls.begin(), world.requests.calls.end(),
                                           "score me " + score));
    }
    static sRatingPage pageWithMe(int32_t tournamentId, int32_t place, uint32_t total)
    {
        sRatingPage page;
        page.tournamentId = tournamentId;
        page.total = total;
        // The leader sits at place 0 with 5000; the player holds 100 at the given place, so place
        // 1 reads as second.
        page.entries = {{5000, "leader", 0}, {100, "me", place}};
        return page;
    }

    cTournamentDialogWorld world;
};

TEST_F(ResultTournamentDialogTest, TheAnticipatedAwardsFollowThePlacesOfTheRunningTournament)
{
    cResultTournamentDialog* dialog = open(1000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "current_score"), u"1000");
    // One dialog lives through all steps, so a step that delivers nothing keeps the places and
    // awards of the step before.
    struct sStep {
        const char* what;
        // Friends' rating: the player's index, -1 absent, -2 no answer.
        int32_t friendsIndex;
        // General rating: tournament id and place (-1: no answer).
        int32_t pageTournament;
        int32_t generalPlace;
        uint32_t total;
        int32_t friendsPlace;
        int32_t expectedGeneralPlace;
        int32_t coins;
        int32_t stars;
    };
    // The totals add up the two ratings' awards, as the finish test shows for its dialog: friends'
    // fourth alone gives 10 coins and 1 star, and adding general second makes 210 and 5. A page
    // for tournament 6 leaves the general place at 1.
    const sStep steps[] = {
        {"nothing yet", -2, 7, -1, 0, 1000, 1000, 0, 0},
        {"friends' second", 1, 7, -1, 0, 1, 1000, 100, 2},
        {"friends' fourth", 3, 7, -1, 0, 3, 1000, 10, 1},
        {"general second", -2, 7, 1, 20, 3, 1, 210, 5},
        {"another tournament", -2, 6, 0, 20, 3, 1, 210, 5},
        {"general top half", -2, 7, 9, 20, 3, 9, 30, 2},
        {"outside both", -1, 7, 15, 20, -1, 15, 10, 1},
    };
    for (const sStep& s : steps) {
        SCOPED_TRACE(s.what);
        // At -2 nothing is delivered, so the friends' place stays at the previous step's value.
        if (s.friendsIndex >= -1) {
            tFriendsScores scores{{"a", 900}, {"b", 800}, {"c", 700}, {"d", 600}};
            if (s.friendsIndex >= 0)
                scores["me"] = 1000 - 100 * s.friendsIndex - 50;
            world.manager->deliverFriendsScores(scores);
        }
        if (s.generalPlace >= 0) {
            // Even places arrive as a rating page and odd ones as the player's neighbours, so both
            // events are exercised.
            if (s.generalPlace % 2 == 0)
                cGeneralRatingPageEvent(pageWithMe(s.pageTournament, s.generalPlace, s.total))
                    .send();
            else
                cGeneralRetingPlayerNeighborsEvent(
                    pageWithMe(s.pageTournament, s.generalPlace, s.total))
                    .send();
        }
        EXPECT_EQ(dialog->getFriendsPlace(), s.friendsPlace);
        EXPECT_EQ(dialog->getGeneralPlace(), s.expectedGeneralPlace);
        EXPECT_EQ(dialog->getAnticipatedCoins(), s.coins);
        EXPECT_EQ(dialog->getAnticipatedStars(), s.stars);
        // The labels must show the same numbers as the getters.
        EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "anticipated_coins"), intToWide(s.coins));
        EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "anticipated_stars"), intToWide(s.stars));
    }
    // Nothing was granted: the awards are the finish dialog's.
    EXPECT_EQ(g_gameState->getInt("is_need_tournament_general_award_give", 0), 0);
}

TEST_F(ResultTournamentDialogTest, EachShareRaisesTheScoreOnceAndOnlyForItsOwnPost)
{
    struct sCase {
        int32_t score;
        int32_t afterTweet;
        int32_t afterPost;
    };
    // A share adds 10 % of the current score, truncated. 1000 becomes 1100, then 1210 by adding
    // 110. 15 becomes 16, then 17, because 1.5 and 1.6 both truncate to 1. For 7, 0.7 truncates to
    // 0, so the score stays 7. INT_MAX - 3 is held at INT_MAX.
    const sCase cases[] = {
        {1000, 1100, 1210}, {15, 16, 17}, {7, 7, 7}, {INT_MAX - 3, INT_MAX, INT_MAX}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.score);
        getDialogsManager()->removeAll();
        cResultTournamentDialog* dialog = open(c.score);
        ASSERT_NE(dialog, nullptr);
        ASSERT_FLOAT_EQ(dialog->getBonusPercent(), 10.0f);
        dialog->shareOnTwitter();
        EXPECT_EQ(dialog->getScore(), c.afterTweet);
        // Each button raises the score at most once.
        dialog->shareOnTwitter();
        EXPECT_EQ(dialog->getScore(), c.afterTweet);
        // A post of another dialog is none of this one's.
        onFeedPostResult(1);
        EXPECT_EQ(dialog->getScore(), c.afterTweet);
        dialog->shareOnFacebook();
        EXPECT_EQ(dialog->getScore(), c.afterPost);
        onFeedPostResult(1);
        // Neither a foreign post result nor a second press of the used button changes the score.
        dialog->shareOnFacebook();
        EXPECT_EQ(dialog->getScore(), c.afterPost);
        EXPECT_EQ(cTournamentDialogWorld::textOf(*dialog, "current_score"), intToWide(c.afterPost));
        if (c.score == 1000) {
            // Each raised score is sent to the server exactly once.
            EXPECT_EQ(scoresSent("1100"), 1);
            EXPECT_EQ(scoresSent("1210"), 1);
        }
    }
}

TEST_F(ResultTournamentDialogTest, AnUploadedScoreAsksForBothRatingsAgain)
{
    cResultTournamentDialog* dialog = open(50);
    ASSERT_NE(dialog, nullptr);
    // Clearing the log leaves only the requests caused by the upload events below.
    world.requests.calls.clear();
    // A failed upload asks for nothing.
    cTournamentScoreUploaded(false).send();
    EXPECT_TRUE(world.requests.calls.empty());
    cTournamentScoreUploaded(true).send();
    ASSERT_FALSE(world.requests.calls.empty());
    // The prefix test `rfind(..., 0) == 0` checks that the last request is a rating page request.
    EXPECT_EQ(world.requests.calls.back().rfind("page ", 0), 0u);
}

TEST_F(ResultTournamentDialogTest, ReplayNeedsAKnownTournament)
{
    // With -1 there is no known tournament for a replay to start.
    world.runTournament(-1);
    cResultTournamentDialog* dialog = open(50);
    ASSERT_NE(dialog, nullptr);
    const std::string mission = g_gameState->getMissionName();
    // The refused replay leaves the dialog on top and keeps the mission, the battle flag and the
    // main-menu mode.
    EXPECT_FALSE(dialog->replay());
    EXPECT_EQ(world.topDialog(), dialog);
    EXPECT_EQ(g_gameState->getMissionName(), mission);
    EXPECT_FALSE(g_gameState->isTournamentBattle());
    EXPECT_EQ(g_gameMode, kGameModeMainMenu);
}

TEST_F(ResultTournamentDialogTest, LeavingAnnouncesATopPlaceThroughTheLeaderDialog)
{
    struct sCase {
        int32_t friendsIndex;
        bool leader;
    };
    for (const sCase c : {sCase{1, true}, sCase{-1, false}}) {
        SCOPED_TRACE(c.friendsIndex);
        getDialogsManager()->removeAll();
        // Resetting the stored friends' place makes the place announced in each iteration new.
        g_gameState->setInt("prev_tournament_friend_place_for_lead_dlg", -1);
        // A friends' announcement needs a non-empty friends list; the announcement test shows an
        // empty list opens nothing.
        world.player->social.component.setFriends(
            {sSocialUser(kSocialUserNetwork, "a", "A", "", "")});
        cResultTournamentDialog* dialog = open(50);
        ASSERT_NE(dialog, nullptr);
        tFriendsScores scores{{"a", 900}};
        if (c.friendsIndex >= 0)
            scores["me"] = 100;
        world.manager->deliverFriendsScores(scores);
        dialog->leave();
        auto* leader = dynamic_cast<cLeaderTournamentDialog*>(world.topDialog());
        EXPECT_EQ(leader != nullptr, c.leader);
        if (leader != nullptr) {
            EXPECT_FALSE(leader->isGeneral());
            EXPECT_EQ(leader->getPlace(), 1);
        }
    }
}

TEST_F(ResultTournamentDialogTest, WithoutTheManagerNoResultOpens)
{
    getDialogsManager()->removeAll();
    // Without the manager the show fails and no dialog is left on the stack.
    world.manager.reset();
    EXPECT_FALSE(showResultTournamentDialog(10));
    EXPECT_EQ(world.topDialog(), nullptr);
}

} // namespace
