// The share buttons of the three tournament dialogs through their one helper:
// each dialog's tweet carries its own text, both shares are reported under the
// dialog's own analytics names, and each button pays once.
#include "support/logic/RecordedReports.h"
#include "support/tournament/TournamentDialogWorld.h"

#include "ReportSystem.h"
#include "friends/FeedPost.h"
#include "interfaces/IStringManager.h"
#include "net/UrlEncoding.h"
#include "tournament/FinishTournamentDialog.h"
#include "tournament/LeaderTournamentDialog.h"
#include "tournament/ResultTournamentDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using zdtest::tournament::cTournamentDialogWorld;

// The three share texts as the game ships them in English.
class cShareTexts final : public Engine::iStringManager
{
  public:
    std::u16string translate(const std::u16string& text) override
    {
        if (text == u"tournament_finish_post")
            return u"I took place %number% in the Zirudorave tournament!";
        if (text == u"tournament_result_post")
            return u"I scored %number% points in the Zirudorave tournament!";
        if (text == u"tournament_leader_general_post")
            return u"I am number %number% in the world rating of the Zirudorave tournament "
                   u"with %number% points!";
        return text;
    }
    bool isDumpEnabled() const override { return false; }
    void setDumpEnabled(bool) override {}
};

// One row per dialog: how to open it, its two share actions, the text its tweet must carry, the
// two report lines it must emit and how to read what a share paid.
struct sDialogShares {
    // The dialog's name serves only as the SCOPED_TRACE label, so a failure names the row it came
    // from.
    const char* dialog;
    // Opens the dialog; its feed and tweet buttons then share.
    std::function<void(cTournamentDialogWorld&)> open;
    std::function<void()> shareOnFeed;
    std::function<void()> tweet;
    // The tweet's text (the feed page shows the game's own description).
    const char* tweetText;
    // Both report lines are compared verbatim with the recorded lines, event name then its
    // "where=" argument, so every character of each name is part of what is checked.
    const char* feedReport;
    const char* tweetReport;
    // What a share pays: the player's coins, or the result's score.
    std::function<int()> paid;
};

class TournamentShareTest : public ::testing::Test
{
  protected:
    // The world is started and tournament 7 run before the report system is installed; from then
    // on every report reaches the recorded delegate as one line.
    void SetUp() override
    {
        world.start();
        world.runTournament(7);
        // The global report system points at this fixture's member, so TearDown must clear it
        // before the member is destroyed.
        Engine::g_reportSystem = &reports;
        reports.addDelegate("recorded", &recorded);
    }
    void TearDown() override
    {
        world.stop();
        Engine::g_reportSystem = nullptr;
    }

    cTournamentDialogWorld world;
    Engine::cReportSystem reports;
    zdtest::cRecordedReports recorded;
};

// Null when the top dialog is absent or of another type, so a wrong dialog fails at the call
// rather than sharing from the wrong one.
template <typename tDialog> tDialog* top()
{
    return dynamic_cast<tDialog*>(cTournamentDialogWorld::topDialog());
}

} // namespace

TEST_F(TournamentShareTest, EachDialogSharesItsOwnTextUnderItsOwnNamesAndPaysOncePerButton)
{
    // The finish and leader dialogs pay their shares in coins, while the result dialog's payment
    // shows in its own score.
    const sDialogShares dialogs[] = {
        {"finish",
         [](cTournamentDialogWorld&) {
             // The previous tournament is 6 with its award still to give, so the finish dialog
             // opens about tournament 6.
             g_gameState->setInt("prev_tournament_id", 6);
             g_gameState->setInt("is_need_tournament_general_award_give", 1);
             ASSERT_TRUE(showFinishTournamentDialog());
             // The neighbours answer for tournament 6 puts the player at the zero-based place 3 of
             // 100, which the tweet shows as "place 4".
             sRatingPage page;
             page.tournamentId = 6;
             page.total = 100;
             page.entries = {{800, "me", 3}};
             cGeneralRetingPlayerNeighborsEvent(page).send();
         },
         [] { top<cFinishTournamentDialog>()->shareOnFacebook(); },
         [] { top<cFinishTournamentDialog>()->shareOnTwitter(); },
         "I took place 4 in the Zirudorave tournament!",
         "tap_post_facebook_result_mission where=result_tournament",
         "tap_post_twitter_result_mission where=finish_tournament",
         [] { return g_gameState->getCoins(); }},
        {"result", [](cTournamentDialogWorld&) { ASSERT_TRUE(showResultTournamentDialog(1234)); },
         [] { top<cResultTournamentDialog>()->shareOnFacebook(); },
         [] { top<cResultTournamentDialog>()->shareOnTwitter(); },
         "I scored 1234 points in the Zirudorave tournament!",
         "tap_post_facebook_result_mission where=result_tournament",
         "tap_post_twitter_result_mission where=result_tournament",
         [] { return top<cResultTournamentDialog>()->getScore(); }},
        {"leader",
         [](cTournamentDialogWorld&) {
             // The best score stored here, 777, is the number of points the leader dialog's tweet
             // must show.
             g_gameState->setInt("max_tournament_scores", 777);
             ASSERT_TRUE(showLeaderTournamentDialog(1000, 0));
         },
         [] { top<cLeaderTournamentDialog>()->shareOnFacebook(); },
         [] { top<cLeaderTournamentDialog>()->shareOnTwitter(); },
         "I am number 1 in the world rating of the Zirudorave tournament with 777 points!",
         "tap_post_facebook_result_mission where=leader_tournament",
         "tap_post_twitter_result_mission where=lider_tournament",
         [] { return g_gameState->getCoins(); }},
    };
    cShareTexts texts;
    // Each row starts from an empty dialog stack, so the dialog opened is the top one that the
    // share lambdas reach through top().
    for (const sDialogShares& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        getDialogsManager()->removeAll();
        d.open(world);
        auto* dialog = cTournamentDialogWorld::topDialog();
        ASSERT_NE(dialog, nullptr);
        // Reports and opened URLs are cleared after the dialog opens, so only what the shares
        // themselves cause is counted.
        recorded.lines.clear();
        world.opened.clear();
        const int before = d.paid();

        // Another dialog's post is not this one's: reported by none, paid by none.
        onFeedPostResult(1);
        EXPECT_TRUE(recorded.lines.empty());
        EXPECT_EQ(d.paid(), before);

        // One tweet opens exactly one URL, and that URL contains the expected text URL-encoded,
        // since a tweet's text travels in the link.
        d.tweet();
        ASSERT_EQ(world.opened.size(), 1u);
        EXPECT_NE(world.opened[0].find(Engine::urlEncode(d.tweetText)), std::string::npos)
            << world.opened[0];
        // The button is disabled once its share is done.
        EXPECT_FALSE(cTournamentDialogWorld::isEnabled(*dialog, "twitter_btn"));
        const int afterTweet = d.paid();
        EXPECT_GT(afterTweet, before);
        d.shareOnFeed();
        EXPECT_FALSE(cTournamentDialogWorld::isEnabled(*dialog, "face_book_btn"));
        EXPECT_GT(d.paid(), afterTweet);
        // The tweet ran first, so its report comes first.
        EXPECT_EQ(recorded.lines, (std::vector<std::string>{d.tweetReport, d.feedReport}));

        // A second share of each is reported but pays nothing more.
        const int paid = d.paid();
        d.tweet();
        d.shareOnFeed();
        EXPECT_EQ(d.paid(), paid);
        EXPECT_EQ(recorded.lines.size(), 4u);
    }
}
