// The mission-over dialog: the stars and coins counting up, the banner phase,
// the medal texts and the feed post's reward.
#include "game/infobar/MissionOver.h"
#include "game/infobar/RewardApearing.h"

#include "support/ContentFolders.h"
#include "support/friends/SocialTestSupport.h"
#include "support/game/BattleTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "friends/FriendPlaces.h"
#include "friends/MissionScores.h"
#include "friends/Operations.h"
#include "friends/PlayerUser.h"
#include "game/infobar/InfoPanel.h"
#include "help/TutorialManager.h"
#include "system/GameState.h"
#include "ui/AnimatedText.h"
#include "ui/DialogsManager.h"
#include "ui/guiInput.h"
#include "ui/guiList.h"
#include "ui/guiProgressBar.h"
#include "ui/guiWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// The star-award block, used alone by runStars and inside the dialog layouts. The bar reads 66 for
// two stars and 99 for three.
const char* const kStars =
    "<stars star_apear_time='0.5' pulse_count='2' pulse_time='0.25'>"
    "<image tag='star1' rect='0 0 8 8'/><image tag='star2' rect='0 0 8 8'/>"
    "<image tag='star3' rect='0 0 8 8'/><text tag='coins_text'/>"
    "<text_animated tag='stars_text'/>"
    "<progress tag='mission_score' size='100 10'><image tag='progress' rect='0 0 100 10'/>"
    "</progress></stars>";

// The feed post, the tweet, the login, the invitation and the line under the
// bar that asks for a login.
const char* const kSocialButtons =
    "<button tag='post'><button><out rect='0 0 8 8'/></button></button>"
    "<button tag='twit'><button><out rect='0 0 8 8'/></button></button>"
    "<button tag='login'><button><out rect='0 0 8 8'/></button><caption/></button>"
    "<button tag='invite'><button><out rect='0 0 8 8'/></button><caption/></button>"
    "<union tag='not_logged'><text tag='win'/><text tag='lose'/></union>";

// Each test has a running battle world and an info panel built with no layout. The dialog hides
// that panel when it opens and shows it again on continue.
class MissionOverTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        registerGuiWidgets();
        world.start();
        infoPanelHolder = std::make_unique<cInfoPanel>(nullptr);
    }
    void TearDown() override
    {
        infoPanelHolder.reset();
        world.stop();
    }

    battletest::cBattleWorld world;
};

// What runStars saw: the stars visible as soon as the block was active, the stars that showed up
// later in their order, each new target of the stars counter, and the bar's final percent.
struct sStarRun {
    std::vector<std::string> atOnce;
    std::vector<std::string> appearing;
    std::vector<int> counter;
    int score = 0;
};

// Builds the star block for a previous and a new result, then records its stars and counter at
// 0.05 s a frame until it reports kDone. It checks that it ends there with the coin text hidden.
// The 400-frame cap, 20 s, stops a block that never finishes from looping forever.
sStarRun runStars(int previous, int result)
{
    auto document = xmltest::parseText(kStars);
    cRewardApearing stars(1, document.get(), previous, result);
    stars.setActive(true);
    sStarRun run;
    auto visible = [&stars](const char* name) { return stars.getChild(name)->isVisible(); };
    for (const char* name : {"star1", "star2", "star3"})
        if (visible(name))
            run.atOnce.emplace_back(name);
    auto* text = dynamic_cast<cAnimatedText*>(stars.getChild("stars_text"));
    std::vector<std::string> shown = run.atOnce;
    int lastTarget = text->getTargetValue();
    for (int frame = 0; frame < 400 && stars.getState() != cRewardApearing::kDone; ++frame) {
        stars.update(0.05f);
        for (const char* name : {"star1", "star2", "star3"})
            if (visible(name) && std::find(shown.begin(), shown.end(), name) == shown.end()) {
                shown.emplace_back(name);
                run.appearing.emplace_back(name);
            }
        // Only changes of the target are recorded, so the list holds each new total once.
        if (text->getTargetValue() != lastTarget) {
            lastTarget = text->getTargetValue();
            run.counter.push_back(lastTarget);
        }
    }
    EXPECT_EQ(stars.getState(), cRewardApearing::kDone);
    EXPECT_FALSE(stars.getChild("coins_text")->isVisible());
    run.score = dynamic_cast<guiProgressBar*>(stars.getChild("mission_score"))->getProgress();
    return run;
}

} // namespace

TEST_F(MissionOverTest, StarsAlreadyHeldShowAtOnceAndNewOnesCountUpTheirCoins)
{
    struct sCase {
        int previous;
        int result;
        std::vector<std::string> atOnce;
        std::vector<std::string> appearing;
        std::vector<int> counter;
        int score;
    };
    // money_finish is "1 2 3".
    const sCase cases[] = {
        {2, 6, {}, {"star1", "star2", "star3"}, {1, 3, 6}, 99},
        {5, 6, {"star1", "star2"}, {"star3"}, {3}, 99},
        {6, 4, {"star1", "star2", "star3"}, {}, {}, 99},
        {2, 2, {}, {}, {}, 0},
        {4, 5, {"star1"}, {"star2"}, {2}, 66},
    };
    // Results read 2 for no star and 4, 5, 6 for one, two, three. 2 to 6 brings all three,
    // totalling 1, 3, 6. 5 to 6 shows two at once and adds only the third's 3. 4 to 5 adds the
    // second's 2, and the bar stands at 66. 6 to 4 shows the three held stars at once with a full
    // bar, so the better earlier result stands.
    for (const sCase& c : cases) {
        const sStarRun run = runStars(c.previous, c.result);
        EXPECT_EQ(run.atOnce, c.atOnce) << c.previous << " -> " << c.result;
        EXPECT_EQ(run.appearing, c.appearing) << c.previous << " -> " << c.result;
        EXPECT_EQ(run.counter, c.counter) << c.previous << " -> " << c.result;
        EXPECT_EQ(run.score, c.score) << c.previous << " -> " << c.result;
    }
}

TEST_F(MissionOverTest, MoneyFinishWithFewerThanThreeAmountsCountsTheMissingAsNothing)
{
    struct sCase {
        std::u16string setting;
        std::vector<int> counter;
    };
    // The counter only moves when its total changes: a star worth 0 leaves it.
    const sCase cases[] = {{u"5 7", {5, 12}}, {u"4", {4}}, {u"", {}}, {u"2 x 9", {2, 11}}};
    getAppSetting("money_finish");
    for (const sCase& c : cases) {
        // Each case writes the setting straight into the map and runs 2 to 6, so all three stars
        // appear. "2 x 9" counts as 2, 0, 9: the totals are 2, 2, 11, and the repeated 2 is not
        // recorded.
        appSettingsMap["money_finish"] = c.setting;
        const sStarRun run = runStars(2, 6);
        EXPECT_EQ(run.appearing.size(), 3u);
        EXPECT_EQ(run.counter, c.counter);
        EXPECT_EQ(run.score, 99);
    }
}

TEST_F(MissionOverTest, MedalTextsAreFilledByPlainReplacement)
{
    struct sCase {
        std::u16string message;
        std::u16string mission;
        int score;
        std::u16string filled;
    };
    const sCase cases[] = {
        {u"I won %s with %d points!", u"Forest 3", 1200, u"I won Forest 3 with 1200 points!"},
        {u"%d and %d, %s %s", u"M", 5, u"5 and %d, M %s"},
        {u"No mission here: %s, %d", u"", 7, u"No mission here: %s, 7"},
        {u"%n%x%p %s", u"%d", 9, u"%n%x%p 9"},
        {u"", u"Forest", 1, u""},
    };
    // fillMessage fills only the first %s with the mission and then the first %d with the score.
    // An empty mission leaves %s in place. In the fourth case %s becomes %d first, and that %d
    // then takes the 9, while %n, %x and %p stay as they are.
    for (const sCase& c : cases)
        EXPECT_EQ(cMissionOver::fillMessage(c.message, c.mission, c.score), c.filled);
}

TEST_F(MissionOverTest, BannerFirstThenTheResultAndThePostRewardOncePerResult)
{
    // The post reward is 25 coins.
    appSettingsMap["revard_for_post_about_missions_resuls"] = u"25";
    const std::string layout =
        "<dialog><social_messages><first_medal string='One star on %s: %d'/>"
        "<second_medal string='Two stars on %s: %d'/><third_medal string='Three: %d'/>"
        "</social_messages>"
        "<button tag='continue'><button><out position='100 500' rect='0 0 40 20'/></button>"
        "</button><text_animated tag='score'/>" +
        std::string(kSocialButtons) + kStars + "</dialog>";
    auto document = xmltest::parseText(layout);
    infoPanelHolder->setVisible(true);
    // A win on m1 from result 2 to 5 with score 1234. Result 5 picks second_medal, and only the
    // score is filled into the post text, so %s remains.
    cMissionOver dialog(true, "m1", 2, 5, 1234, document.get());
    EXPECT_FALSE(infoPanelHolder->isVisible());
    EXPECT_TRUE(dialog.isBannerShown());
    EXPECT_EQ(dialog.getPostText(), "Two stars on %s: 1234");
    // While the banner plays, the post, tweet, login and score widgets stay hidden.
    for (const char* hidden : {"post", "twit", "login", "score"})
        EXPECT_FALSE(dialog.getChild(hidden)->isVisible()) << hidden;
    // The banner plays for its 3 s; the dialog answers nothing meanwhile.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(dialog.update(0.05f), 0);
    // 50 frames of 0.05 s make 2.5 s, still inside the banner. 15 more bring it to 3.25 s, past
    // it.
    EXPECT_TRUE(dialog.isBannerShown());
    for (int i = 0; i < 15; ++i)
        dialog.update(0.05f);
    EXPECT_FALSE(dialog.isBannerShown());
    dialog.draw();

    // From 100 coins, two posts pay 25 only once, giving 125.
    g_gameState->setCoins(100);
    dialog.onPost();
    dialog.onPost();
    EXPECT_EQ(g_gameState->getCoins(), 125);
    // The same result again, in a new dialog: no second reward.
    cMissionOver again(true, "m1", 5, 5, 1300, document.get());
    // Same mission and result 5 again: already paid, so the balance stays at 125.
    again.onPost();
    EXPECT_EQ(g_gameState->getCoins(), 125);
    // A better result is a new result.
    cMissionOver better(true, "m1", 5, 6, 1500, document.get());
    // Result 6 takes third_medal, whose text has no %s.
    EXPECT_EQ(better.getPostText(), "Three: 1500");
    better.onPost();
    // Paid again: 125 + 25 = 150.
    EXPECT_EQ(g_gameState->getCoins(), 150);
}

TEST_F(MissionOverTest, ContinueLeavesForTheMissionSelectionAndCompletesItsTutorial)
{
    const std::string layout = "<dialog><button tag='continue'><button>"
                               "<out position='100 500' rect='0 0 40 20'/></button></button>"
                               "<text_animated tag='score'/></dialog>";
    auto document = xmltest::parseText(layout);
    // g_gameMode is global. It is set to 3 for the battle and put back once the dialog's scope has
    // ended.
    const int oldMode = g_gameMode;
    g_gameMode = 3;
    cTutorialManager* tutorials = getTutorialManager();
    ASSERT_NE(tutorials, nullptr);
    // Tutorial 21 must still be open so the test can see continue complete it.
    ASSERT_FALSE(tutorials->isTutorialComplete(21));
    {
        // Built in its own scope so the dialog is gone before the mode is restored.
        cMissionOver dialog(true, "m1", 2, 4, 100, document.get());
        dialog.setActive(true);
        // Clicks during the banner do nothing.
        dialog.onChildClicked("continue");
        EXPECT_EQ(g_gameMode, 3);
        // Up to 70 frames, 3.5 s, until the banner ends, with every answer 0.
        for (int i = 0; i < 70 && dialog.isBannerShown(); ++i)
            EXPECT_EQ(dialog.update(0.05f), 0);
        ASSERT_FALSE(dialog.isBannerShown());
        // After the banner, continue switches to mode 2, shows the info panel again, hides the
        // dialog and marks tutorial 21 done.
        dialog.onChildClicked("continue");
        EXPECT_EQ(g_gameMode, 2);
        EXPECT_TRUE(infoPanelHolder->isVisible());
        EXPECT_FALSE(dialog.isVisible()) << "closed at once";
        EXPECT_TRUE(tutorials->isTutorialComplete(21));
    }
    g_gameMode = oldMode;
}

TEST_F(MissionOverTest, WithoutItsWayToTheMapTheResultIsNotShown)
{
    // No dialogs manager exists yet, so there is nothing to open the dialog in.
    EXPECT_FALSE(showMissionOver(true, "m1", 2, 5, 300)) << "no dialogs manager";
    cDialogsManager dialogs;
    infoPanelHolder->setVisible(true);
    // No layout, so no "continue": the dialog would hold the player on the
    // emptied field for good; the battle leaves by itself instead.
    EXPECT_FALSE(showMissionOver(false, "m1", 2, 2, 0));
    EXPECT_FALSE(dialogs.hasVisibleDialog());
    // The info panel is left as it was.
    EXPECT_TRUE(infoPanelHolder->isVisible());
}

class MissionOverShownTest : public MissionOverTest
{
  protected:
    void SetUp() override
    {
        // The minimal layout is written under the dialog's file name before the base SetUp starts
        // the world, so showMissionOver finds a layout with continue.
        world.files.writeData(cMissionOver::kFileName,
                              "<dialog><button tag='continue'><button>"
                              "<out position='100 500' rect='0 0 40 20'/></button></button>"
                              "<text_animated tag='score'/></dialog>");
        MissionOverTest::SetUp();
    }
};

TEST_F(MissionOverShownTest, TheEndOfAMissionOpensTheResultOverTheBattle)
{
    cDialogsManager dialogs;
    infoPanelHolder->setVisible(true);
    EXPECT_TRUE(showMissionOver(false, "m1", 2, 2, 0));
    EXPECT_TRUE(dialogs.hasVisibleDialog());
    EXPECT_FALSE(infoPanelHolder->isVisible());
}

namespace
{

// The pointer the dialog reads, pressed or not, at one point.
struct sResultPointer {
    // Shared by every tap: down is the press state and at is the position reported.
    static inline bool down = false;
    static inline Engine::cVector2 at;
    // Writes the position only when the caller asks for it, and returns whether the pointer is
    // down.
    static bool read(Engine::cVector2* position)
    {
        if (position != nullptr)
            *position = at;
        return down;
    }
};

// Runs the dialog on the shipped victory and mission-over layouts with real textures and a fake
// pointer. Each star pays 10, so three pay the 30 the counter checks.
class MissionOverShippedTest : public MissionOverTest
{
  protected:
    void SetUp() override
    {
        for (const char* file : {"game/victory_view.xml", "game/mission_over.xml"})
            world.files.writeData(file, contentTest::readText(contentTest::shipped / file));
        MissionOverTest::SetUp();
        // The shipped layouts' fonts and buttons read their pictures as textures.
        resTest::useRealTextures(*world.files.resources);
        appSettingsMap["money_finish"] = u"10 10 10";
        sResultPointer::down = false;
        // The dialog reads the pointer through this source from here on. TearDown clears it before
        // the base teardown.
        setPointerSource(&sResultPointer::read);
    }
    void TearDown() override
    {
        setPointerSource(nullptr);
        MissionOverTest::TearDown();
    }

    // Plays the dialog for the given time at 60 frames a second.
    static void play(cMissionOver& dialog, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            dialog.update(1.0f / 60.0f);
    }
    // A press and, a frame later, its release at that point; the dialog's
    // answer to the release.
    static int tap(cMissionOver& dialog, Engine::cVector2 at)
    {
        // The press frame and the release frame both go through update; only the release frame's
        // answer is returned.
        sResultPointer::at = at;
        sResultPointer::down = true;
        dialog.update(1.0f / 60.0f);
        sResultPointer::down = false;
        return dialog.update(1.0f / 60.0f);
    }
    static std::vector<std::string> shownStars(const cMissionOver& dialog)
    {
        std::vector<std::string> shown;
        // A missing stars union gives an empty list rather than a failed lookup.
        const auto* stars = dynamic_cast<const guiUnion*>(dialog.getChild("stars"));
        for (const char* name : {"star1", "star2", "star3"})
            if (stars != nullptr && stars->getChild(name)->isVisible())
                shown.emplace_back(name);
        return shown;
    }
    static int counter(const cMissionOver& dialog)
    {
        const auto* stars = dynamic_cast<const guiUnion*>(dialog.getChild("stars"));
        const auto* text = stars != nullptr
                               ? dynamic_cast<cAnimatedText*>(stars->getChild("stars_text"))
                               : nullptr;
        // Rounds the animated value up, so a count partway to 30 reads as the next whole number.
        // -1 means there is no counter.
        return text != nullptr ? int(std::ceil(text->getCurrent())) : -1;
    }

    const std::vector<std::string> all = {"star1", "star2", "star3"};
};

} // namespace

// A first gold win with the shipped layouts: 3.7 s after the win the banner
// has played, all three stars are in and the counter stands at the 30 stars
// they pay.
TEST_F(MissionOverShippedTest, TheWholeResultIsInSoonAfterTheWin)
{
    // Built without a document, so the layout comes from the files written in SetUp.
    cMissionOver dialog(true, "forest_1", 2, 6, 900);
    dialog.setActive(true);
    play(dialog, 3.7f);
    EXPECT_FALSE(dialog.isBannerShown());
    EXPECT_EQ(shownStars(dialog), all);
    EXPECT_EQ(counter(dialog), 30);
    EXPECT_FALSE(dialog.isCountingStars());
}

// A tap during the banner skips it; a tap while the stars come in shows them
// all with the final count and clicks nothing, even on "continue"; the next
// tap on "continue" leaves.
TEST_F(MissionOverShippedTest, ATapShowsTheResultAtOnceAndOnlyTheNextOneContinues)
{
    const int oldMode = g_gameMode;
    g_gameMode = 3;
    {
        cMissionOver dialog(true, "forest_1", 2, 6, 900);
        dialog.setActive(true);
        // A point on the shipped layout's continue button.
        const Engine::cVector2 onContinue(530, 442);
        play(dialog, 0.3f);
        ASSERT_TRUE(dialog.isBannerShown());
        // Released during the banner, the tap returns 0 and only ends the banner.
        EXPECT_EQ(tap(dialog, onContinue), 0);
        EXPECT_FALSE(dialog.isBannerShown()) << "the tap skipped the banner";
        play(dialog, 0.1f);
        ASSERT_TRUE(dialog.isCountingStars());
        EXPECT_NE(shownStars(dialog), all);

        // The second tap lands on continue while stars are still coming in. It completes the stars
        // and the counter and must not leave.
        EXPECT_EQ(tap(dialog, onContinue), 0);
        EXPECT_EQ(shownStars(dialog), all);
        EXPECT_EQ(counter(dialog), 30);
        EXPECT_FALSE(dialog.isCountingStars());
        EXPECT_EQ(g_gameMode, 3) << "the hurrying tap did not continue";
        EXPECT_TRUE(dialog.isVisible());

        // Only this third tap continues: the answer is the dialog's id, and the mode goes to 2.
        EXPECT_EQ(tap(dialog, onContinue), dialog.getId());
        EXPECT_EQ(g_gameMode, 2);
    }
    g_gameMode = oldMode;
}

namespace
{

// A friend on the social network with the given id and name and the other two fields empty.
sSocialUser friendOfMissionOver(const std::string& uid, const std::string& name)
{
    return sSocialUser(kSocialUserNetwork, uid, name, "", "");
}

// The friend list's rows as text, each place:name:score, with * on the player's own row. A missing
// or hidden list gives <hidden>.
std::string missionOverFriends(const cMissionOver& dialog)
{
    const auto* list = dynamic_cast<const guiList*>(dialog.getChild("friend_list"));
    return list != nullptr && list->isVisible() ? describeFriendRows(*list) : "<hidden>";
}

} // namespace

// A logged-in winner sees the mission's first friends and, below them, the own
// row raised to this battle's score; a new table of the mission refills the
// rows; a loser, and a player without a login, sees none.
TEST_F(MissionOverShippedTest, ALoggedInWinnerSeesTheFriendsPlaces)
{
    // A logged-in social service as player me, and a received score table for m1 in which the
    // player holds 100.
    zdtest::cInstalledSocial social;
    social.setLoggedIn(true, "me");
    createOperationRegistry();
    friendsMissionScores()["m1"] = {{friendOfMissionOver("a", "Ann"), 900},
                                    {friendOfMissionOver("b", "Bob"), 800},
                                    {friendOfMissionOver("c", "Cy"), 700},
                                    {getPlayerUser(), 100}};
    missionScoreRequestState("m1") = kScoresReceived;
    {
        // Score 650 beats the player's 100 and puts the row fourth, behind 900, 800 and 700. With
        // three slots, the third goes to the player, so the place-3 friend is left out.
        cMissionOver dialog(true, "m1", 2, 4, 650);
        // Three slots: two friends, then the player at the real place 4.
        EXPECT_EQ(missionOverFriends(dialog), "1:Ann:900 2:Bob:800 4:*Ada:650");
        const auto* places = dynamic_cast<const guiUnion*>(dialog.getChild("friend_places"));
        const auto* help = dynamic_cast<const guiUnion*>(dialog.getChild("empty_friends_help"));
        ASSERT_NE(places, nullptr);
        ASSERT_NE(help, nullptr);
        // The third slot is filled, so its place shows and its invite help does not.
        EXPECT_TRUE(places->getChild("third")->isVisible());
        EXPECT_FALSE(help->getChild("third")->isVisible());

        social.component.setFriends({friendOfMissionOver("a", "Ann"),
                                     friendOfMissionOver("b", "Bob"),
                                     friendOfMissionOver("c", "Cy")});
        // The new table raises the player to 750 and third place. Friend b's 50 does not lower the
        // 800 in that row.
        updateMissionScores("m1", {{"me", 750}, {"b", 50}});
        EXPECT_EQ(missionOverFriends(dialog), "1:Ann:900 2:Bob:800 3:*Ada:750");
    }
    {
        // A lost mission hides the list.
        cMissionOver lost(false, "m1", 2, 2, 10);
        EXPECT_EQ(missionOverFriends(lost), "<hidden>");
    }
    social.setLoggedIn(false);
    {
        // After logout the list is hidden too.
        cMissionOver notLogged(true, "m1", 2, 4, 650);
        EXPECT_EQ(missionOverFriends(notLogged), "<hidden>");
    }
    // Operations, the registry and the mission scores are global, so they are cleared for the
    // tests that follow.
    clearOperations();
    deleteOperationRegistry();
    clearMissionScores();
}

// Fewer rows than slots: the free places invite.
TEST_F(MissionOverShippedTest, FreePlacesInviteFriends)
{
    zdtest::cInstalledSocial social;
    social.setLoggedIn(true, "me");
    createOperationRegistry();
    friendsMissionScores()["m1"] = {{getPlayerUser(), 300}};
    missionScoreRequestState("m1") = kScoresReceived;
    {
        // The table's 300 stands above this battle's 200, so the player's row keeps 300. With one
        // row, the first slot shows its place and the second shows the invite help instead.
        cMissionOver dialog(true, "m1", 2, 4, 200);
        EXPECT_EQ(missionOverFriends(dialog), "1:*Ada:300");
        const auto* places = dynamic_cast<const guiUnion*>(dialog.getChild("friend_places"));
        const auto* help = dynamic_cast<const guiUnion*>(dialog.getChild("empty_friends_help"));
        EXPECT_TRUE(places->getChild("first")->isVisible());
        EXPECT_FALSE(help->getChild("first")->isVisible());
        EXPECT_FALSE(places->getChild("second")->isVisible());
        EXPECT_TRUE(help->getChild("second")->isVisible());
    }
    clearOperations();
    deleteOperationRegistry();
    clearMissionScores();
}

TEST_F(MissionOverTest, WithASocialServiceAWonMissionOffersTheLoginThenTheInvitation)
{
    // Login pays 40 coins, which the login caption shows; a post would pay 25.
    appSettingsMap["coins_for_login"] = u"40";
    appSettingsMap["revard_for_post_about_missions_resuls"] = u"25";
    const std::string layout =
        "<dialog><button tag='continue'><button><out position='100 500' rect='0 0 40 20'/>"
        "</button></button><text_animated tag='score'/>" +
        std::string(kSocialButtons) + kStars + "</dialog>";
    auto document = xmltest::parseText(layout);
    const auto shown = [](cMissionOver& dialog, const char* name) {
        return dialog.getChild(name)->isVisible() && dialog.getChild(name)->isEnabled();
    };
    {
        cMissionOver alone(true, "m1", 2, 5, 100, document.get());
        for (const char* name : {"login", "invite", "not_logged", "post", "twit"})
            EXPECT_FALSE(shown(alone, name)) << "no social service: " << name;
    }
    zdtest::cInstalledSocial social;
    // With the service installed but no login, a lost mission shows only the not-logged line.
    cMissionOver lost(false, "m1", 2, 2, 100, document.get());
    EXPECT_FALSE(shown(lost, "login")) << "a lost mission offers no login";
    EXPECT_TRUE(shown(lost, "not_logged"));

    cMissionOver dialog(true, "m1", 2, 5, 100, document.get());
    EXPECT_TRUE(shown(dialog, "login"));
    // The caption is the social_login text followed by the 40-coin amount.
    EXPECT_EQ(dynamic_cast<guiButton*>(dialog.getChild("login"))->getCaption(0)->getText(),
              u"social_login +40 \u00AE");
    EXPECT_TRUE(shown(dialog, "not_logged"));
    // On a win, the line's lose text stays hidden.
    EXPECT_FALSE(
        dynamic_cast<guiUnion*>(dialog.getChild("not_logged"))->getChild("lose")->isVisible());
    // Invite waits for a login.
    EXPECT_FALSE(shown(dialog, "invite"));
    // No share pages set: no post, no tweet.
    EXPECT_FALSE(shown(dialog, "post"));
    EXPECT_FALSE(shown(dialog, "twit"));
    // Clicks do nothing while the banner plays, so it is run out first.
    for (int i = 0; i < 70 && dialog.isBannerShown(); ++i)
        dialog.update(0.05f);
    dialog.onChildClicked("login");
    // Running the queued operations reaches the service, whose delegate records a login call.
    runOperations(0.05f);
    ASSERT_FALSE(social.delegate.calls.empty());
    EXPECT_EQ(social.delegate.calls.back().what, "login");
    clearOperations();
    social.setLoggedIn(true);
    // The login event updates the open dialog: login and the not-logged line go, and invite
    // appears and asks the service for an app request.
    Social::Facebook::cLoginEvent(true).send();
    EXPECT_FALSE(shown(dialog, "login"));
    EXPECT_FALSE(shown(dialog, "not_logged"));
    EXPECT_TRUE(shown(dialog, "invite"));
    dialog.onChildClicked("invite");
    EXPECT_EQ(social.delegate.calls.back().what, "app_request");

    // A post made elsewhere (another dialog's share) pays nothing here.
    g_gameState->setCoins(0);
    // Coins start at 0, so any reward from this event would show.
    Social::Facebook::cPostEvent().send();
    EXPECT_EQ(g_gameState->getCoins(), 0);
}
