// The battle's chase widget: which friend it shows as the battle score rises,
// its bar against the player's best, its place in the shipped info panel and
// its score updates without allocations once the pictures are made.
#include "game/infobar/TrackingPerson.h"

#include "support/AllocationCounter.h"
#include "support/ContentFolders.h"
#include "support/friends/SocialTestSupport.h"
#include "support/game/BattleTestSupport.h"
#include "support/resource/ResourceTestSupport.h"

#include "TextConversions.h"
#include "friends/MissionScores.h"
#include "friends/Operations.h"
#include "friends/PlayerUser.h"
#include "game/Game.h"
#include "game/infobar/InfoPanel.h"
#include "system/GameState.h"
#include "ui/guiProgressBar.h"
#include "ui/guiText.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

sSocialUser chasedFriend(const std::string& uid)
{
    return sSocialUser(kSocialUserNetwork, uid, "Friend " + uid, "", "");
}

class TrackingPersonTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        registerGuiWidgets();
        for (const char* file : {cInfoPanel::kFileName, "game/bots_and_player.xml"})
            world.files.writeData(file, contentTest::readText(contentTest::shipped / file));
        world.start();
        resTest::useRealTextures(*world.files.resources);
        social.setLoggedIn(true, "me");
        createOperationRegistry();
        missionScoreRequestState("m1") = kScoresReceived;
        panel = std::make_unique<cInfoPanel>();
    }
    void TearDown() override
    {
        panel.reset();
        clearOperations();
        deleteOperationRegistry();
        clearMissionScores();
        world.stop();
    }

    cTrackingPerson* person() const
    {
        return dynamic_cast<cTrackingPerson*>(panel->getChild("tracking_person"));
    }
    // The uid whose picture is on show, "" for the layout's own.
    static std::string shown(const cTrackingPerson& widget)
    {
        const sSocialUser* user = widget.getShownUser();
        return user != nullptr ? user->uid : "";
    }
    static std::string scoreText(cTrackingPerson& widget)
    {
        auto* text = dynamic_cast<guiText*>(widget.getChild("player_score"));
        return text != nullptr ? wideToUtf8(text->getText()) : "<none>";
    }
    static int bar(cTrackingPerson& widget)
    {
        auto* progress = dynamic_cast<guiProgressBar*>(widget.getChild("progress"));
        return progress != nullptr ? progress->getProgress() : -1;
    }

    battletest::cBattleWorld world;
    zdtest::cInstalledSocial social;
    std::unique_ptr<cInfoPanel> panel;
};

struct sChaseStep {
    int score;
    std::string shown; // uid of the picture
    int myIndex;
    int progress;
    std::string text;
};

struct sChase {
    const char* name;
    std::vector<std::pair<std::string, int>> friends; // besides the player
    int myBest;
    std::string firstShown;
    std::vector<sChaseStep> steps;
};

} // namespace

// The player climbs the table as the score passes friends: the picture is
// always the friend just above (the player's own at the top), the bar the
// score against the best, 100 once the best is beaten; a score equal to the
// stored best changes nothing, an equal score with a friend keeps the friend
// with the smaller uid above.
TEST_F(TrackingPersonTest, ThePictureClimbsAsTheScorePassesFriends)
{
    const std::vector<sChase> chases = {
        {"three rows",
         {{"a", 500}, {"b", 100}},
         300,
         "a",
         {{200, "a", 1, 66, "200"},
          {300, "a", 1, 66, "200"},
          {450, "a", 1, 100, "450"},
          {600, "me", 0, 100, "600"}}},
        {"several friends",
         {{"a", 900}, {"b", 700}, {"c", 50}},
         100,
         "b",
         {{50, "b", 2, 50, "50"},
          {700, "b", 2, 100, "700"},
          {701, "a", 1, 100, "701"},
          {950, "me", 0, 100, "950"},
          {10, "me", 0, 1, "10"}}},
        {"the player leads", {{"a", 100}}, 400, "me", {{100, "me", 0, 25, "100"}}},
        {"no best yet", {{"a", 100}}, 0, "a", {{-5, "a", 1, 0, "-5"}, {150, "me", 0, 100, "150"}}},
    };
    cTrackingPerson* widget = person();
    ASSERT_NE(widget, nullptr);
    for (const sChase& chase : chases) {
        SCOPED_TRACE(chase.name);
        tUserScoreRows rows;
        for (const auto& [uid, score] : chase.friends)
            rows.push_back({chasedFriend(uid), score});
        rows.push_back({getPlayerUser(), chase.myBest});
        widget->setRating(rows);
        EXPECT_EQ(shown(*widget), chase.firstShown);
        EXPECT_EQ(scoreText(*widget), "0");
        for (const sChaseStep& step : chase.steps) {
            SCOPED_TRACE(step.score);
            widget->updateScore(step.score);
            EXPECT_EQ(shown(*widget), step.shown);
            EXPECT_EQ(widget->getMyIndex(), step.myIndex);
            EXPECT_EQ(bar(*widget), step.progress);
            EXPECT_EQ(scoreText(*widget), step.text);
        }
    }
}

// A table without the player: nothing shown changes and scores are ignored.
TEST_F(TrackingPersonTest, ATableWithoutThePlayerIsIgnored)
{
    cTrackingPerson* widget = person();
    ASSERT_NE(widget, nullptr);
    widget->setRating({{chasedFriend("a"), 500}, {getPlayerUser(), 10}});
    ASSERT_EQ(shown(*widget), "a");
    widget->setRating({{chasedFriend("b"), 500}});
    EXPECT_EQ(widget->getMyIndex(), -1);
    widget->updateScore(900);
    EXPECT_EQ(shown(*widget), "a");
    EXPECT_EQ(bar(*widget), 0);
}

// In the shipped panel the widget shows only in a logged-in player's ordinary
// battle whose table holds the player, and follows the battle score.
TEST_F(TrackingPersonTest, ThePanelShowsTheChaseOnlyToALoggedInPlayerInBattle)
{
    friendsMissionScores()["m1"] = {{chasedFriend("a"), 500}, {getPlayerUser(), 300}};
    cInfoPanelLogic& logic = *panel->getLogic();
    cTrackingPerson* widget = person();
    ASSERT_NE(widget, nullptr);
    logic.onModeChanged(2);
    EXPECT_FALSE(widget->isVisible());
    logic.onModeChanged(3);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(shown(*widget), "a");

    world.game->setScore(650.0f);
    logic.update(0.016f);
    EXPECT_EQ(shown(*widget), "me");
    EXPECT_EQ(scoreText(*widget), "650");

    g_gameState->setTournamentBattle(true);
    logic.refreshForMode();
    EXPECT_FALSE(widget->isVisible());
    g_gameState->setTournamentBattle(false);

    social.setLoggedIn(false);
    logic.refreshForMode();
    EXPECT_FALSE(widget->isVisible());
    logic.update(0.016f);
}

// Once every friend's picture has been made, following the score up the whole
// table allocates nothing.
TEST_F(TrackingPersonTest, ScoreUpdatesAllocateNothingOnceThePicturesAreMade)
{
    cTrackingPerson* widget = person();
    ASSERT_NE(widget, nullptr);
    const tUserScoreRows rows = {{chasedFriend("a"), 9000},
                                 {chasedFriend("b"), 6000},
                                 {chasedFriend("c"), 3000},
                                 {getPlayerUser(), 1000}};
    widget->setRating(rows);
    for (int score = 1; score <= 9600; score += 7)
        widget->updateScore(score);
    widget->setRating(rows);
    zdtest::cAllocationCounter counter;
    for (int score = 1; score <= 9600; score += 7)
        widget->updateScore(score);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(shown(*widget), "me");
}
