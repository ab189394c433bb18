// The options dialog (volumes applied while the sliders move, saved on hiding
// only after a change, buttons by game mode) and the credits (scrolling, the
// end of the block, the share seen, a block of no height).
#include "support/BuildPaths.h"
#include "support/menu/MenuTestSupport.h"

#include "AchievementsSystem.h"
#include "AudioSystem/AudioDevice.h"
#include "Profile.h"
#include "common/GameModes.h"
#include "common/GlobalAccessors.h"
#include "events/AchievementNames.h"
#include "events/Notification.h"
#include "friends/SocialComponent.h"
#include "game/Game.h"
#include "game/infobar/InfoPanel.h"
#include "menu/Credits.h"
#include "menu/Profiles.h"
#include "options/Options.h"
#include "sound/Music.h"
#include "sound/SoundManager.h"
#include "support/sound/SoundFixtures.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/FacebookButton.h"
#include "ui/MailButton.h"
#include "ui/guiSlider.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

using zdtest::frame::cTraceCapture;
using zdtest::menu::cMenuWorld;
using zdtest::menu::kDt;

// Each test gets a fake audio device, a music source and a sound manager, the exit and restart
// confirmation layouts copied from the source data folder, a started menu world and a loaded
// profile "Ada"; TearDown undoes these steps in the opposite order.
class OptionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // ASSERT_TRUE in SetUp ends the test at once when no audio device can be made, so no test
        // runs against missing audio.
        ASSERT_TRUE(Engine::createAudioDevice());
        Engine::createMusicSource();
        // The sound manager is created before menu.start() and reset only after menu.stop(), so it
        // exists for the whole life of the menu.
        soundManager = std::make_unique<Engine::cSoundManager>();
        // Both confirmation layouts are copied so that confirmExit and confirmRestart in the
        // battle test have real layouts to build their questions from.
        for (const char* path : {cGame::kExitConfirmationPath, cGame::kRestartConfirmationPath})
            menu.world.writeData(
                path, fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path));
        menu.start();
        // The pointer is not kept; later code reaches the profile through cProfile::instance() and
        // deletes it through the same accessor.
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
        // Every test dereferences optionsHolder without checking it again, so the fixture stops
        // here if starting the menu did not set it.
        ASSERT_NE(optionsHolder, nullptr);
    }
    // The tests take the number of captured "--- SaveGame ---" debug lines as the number of saves
    // made since the capture began.
    size_t saves(const cTraceCapture& trace) const
    {
        return trace.count("debug", "--- SaveGame ---");
    }
    void TearDown() override
    {
        menu.stop();
        soundManager.reset();
        Engine::destroyMusicSource();
        Engine::destroyAudioDevice();
    }

    // Members are built in declaration order and destroyed in reverse, so the fake audio is in
    // place before the sound manager and menu exist and is removed after both.
    zdtest::cUseFakeAudio audio;
    std::unique_ptr<Engine::cSoundManager> soundManager;
    cMenuWorld menu;
};

// Slider values run from 0 to 100 and volumes from 0 to 1: 30 becomes 0.3 and 55 becomes 0.55.
// Both take effect on the next update(), while the save waits for hide().
TEST_F(OptionsTest, ASliderMovedTo30SetsTheVolumeAtOnceAndSavesOnlyAfterAChange)
{
    cTraceCapture trace;
    cOptions& options = *optionsHolder;
    // Mode 1 is the mode that the button cases below show with credits and an enabled profiles
    // button.
    g_gameMode = 1;
    showOptionsDialog();
    guiSlider* music = options.getMusicSlider();
    guiSlider* sound = options.getSoundSlider();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    music->setValue(30.0f);
    options.update(kDt);
    EXPECT_NEAR(Engine::getMusicVolume(), 0.3f, 1e-6f);
    // The game state holds the new value before anything is saved; the saves check that follows
    // shows the write to disk is still pending.
    EXPECT_NEAR(g_gameState->getFloat("Music", -1.0f), 0.3f, 1e-6f);
    sound->setValue(55.0f);
    options.update(kDt);
    ASSERT_NE(Engine::cSoundManager::instance(), nullptr);
    EXPECT_NEAR(Engine::cSoundManager::instance()->getSoundVolume(), 0.55f, 1e-6f);
    EXPECT_EQ(saves(trace), 0u);
    // Hiding after a change writes exactly one save.
    options.hide();
    EXPECT_EQ(saves(trace), 1u);

    // Shown and hidden again without a change: nothing is written.
    showOptionsDialog();
    options.update(kDt);
    options.hide();
    EXPECT_EQ(saves(trace), 1u);
    // The values reached the profile: a reload keeps them.
    g_gameState->loadProfile();
    EXPECT_NEAR(music->getValue(), 30.0f, 1e-3f);
}

// Each profile keeps its own volumes: a switch brings them to the sliders, so
// opening the options does not write the previous profile's into it.
TEST_F(OptionsTest, AProfileSwitchBringsThatProfilesVolumesToTheSliders)
{
    cOptions& options = *optionsHolder;
    g_gameMode = 1;
    // Opens the dialog, moves both sliders and closes it, which is the same path that saved the
    // volumes in the previous test.
    const auto setVolumes = [&](float music, float sound) {
        showOptionsDialog();
        options.getMusicSlider()->setValue(music);
        options.getSoundSlider()->setValue(sound);
        options.update(kDt);
        options.hide();
    };
    setVolumes(30.0f, 20.0f);
    // The old profile is deleted before Bob is created, so only one cProfile instance exists at a
    // time.
    delete Engine::cProfile::instance();
    new Engine::cProfile("Bob");
    g_gameState->loadProfile();
    setVolumes(90.0f, 80.0f);

    struct sCase {
        const char* profile;
        float music;
        float sound;
    };
    // Ada should come back with 30 and 20, and Bob with 90 and 80.
    for (const sCase& c : {sCase{"Ada", 30.0f, 20.0f}, sCase{"Bob", 90.0f, 80.0f}}) {
        switchProfile(c.profile);
        ASSERT_EQ(Engine::cProfile::instance()->getName(), c.profile);
        EXPECT_NEAR(options.getMusicSlider()->getValue(), c.music, 1e-3f) << c.profile;
        EXPECT_NEAR(options.getSoundSlider()->getValue(), c.sound, 1e-3f) << c.profile;
        // Opened and closed untouched: the profile keeps its own values.
        showOptionsDialog();
        options.update(kDt);
        options.hide();
        // The stored value is the slider value divided by 100, for example Bob's 90 is stored as
        // 0.9.
        EXPECT_NEAR(g_gameState->getFloat("Music", -1.0f), c.music / 100.0f, 1e-5f) << c.profile;
        EXPECT_NEAR(g_gameState->getFloat("Sound", -1.0f), c.sound / 100.0f, 1e-5f) << c.profile;
        EXPECT_NEAR(Engine::getMusicVolume(), c.music / 100.0f, 1e-5f) << c.profile;
    }
}

// Closing the options in a battle gives the info panel back, except while
// the battle asks whether to leave or restart: the question keeps the input.
TEST_F(OptionsTest, InABattleThePanelStaysOffWhileTheBattleAsksItsQuestion)
{
    cOptions& options = *optionsHolder;
    ASSERT_NE(g_game, nullptr);
    ASSERT_NE(infoPanelHolder, nullptr);
    g_gameMode = 3;
    struct sCase {
        const char* what;
        void (cGame::*ask)();
        bool panel;
    };
    // Once asked, the question stays open: the case without one comes first.
    for (const sCase& c :
         {sCase{"no question", nullptr, true}, sCase{"exit question", &cGame::confirmExit, false},
          sCase{"restart question", &cGame::confirmRestart, false}}) {
        showOptionsDialog();
        EXPECT_FALSE(infoPanelHolder->isEnabled()) << c.what;
        if (c.ask != nullptr) {
            (g_game->*c.ask)();
            ASSERT_NE(g_game->getConfirmation(), nullptr) << c.what;
        }
        options.hide();
        // Visible and enabled follow the same rule: both come back only when no question is open.
        EXPECT_EQ(infoPanelHolder->isVisible(), c.panel) << c.what;
        EXPECT_EQ(infoPanelHolder->isEnabled(), c.panel) << c.what;
    }
    // Sets the global mode back to 1, the value the other tests use.
    g_gameMode = 1;
}

// The options layout's own elements: the mail button, and the Facebook button
// only while a social component exists; the Twitter element makes nothing.
TEST_F(OptionsTest, TheDialogMakesTheElementsOnlyItsLayoutKnows)
{
    cOptions& options = *optionsHolder;
    // One button body, reused for each element of the layout.
    const std::string button = R"(<button><out texture="ui/a.png" rect="0 0 40 40"
        position="100 100"/></button>)";
    const std::string text = "<options><mail_btn>" + button +
                             R"(<message message_file="support" url="https://example.org/mail"/>
                             </mail_btn><facebook_login>)" +
                             button + "</facebook_login><twitter_login>" + button +
                             "</twitter_login><slider tag=\"music\">" + button +
                             "</slider></options>";
    const Engine::cXML layout(text.c_str(), text.size());
    FacebookComponent social;
    // The same layout is loaded twice, first without a social component and then with one, so only
    // the Facebook check changes.
    for (const bool withSocial : {false, true}) {
        setFacebookComponent(withSocial ? &social : nullptr);
        options.load(&layout);
        const auto* mail = dynamic_cast<const cMailButton*>(options.getChild("mail_btn"));
        ASSERT_NE(mail, nullptr) << withSocial;
        EXPECT_EQ(mail->getMessageFile(), "support");
        EXPECT_EQ(mail->getUrl(), "https://example.org/mail");
        EXPECT_EQ(dynamic_cast<cFacebookButton*>(options.getChild("facebook_login")) != nullptr,
                  withSocial);
        // The twitter_login element leaves no child behind in either pass.
        EXPECT_EQ(options.getChild("twitter_login"), nullptr);
        ASSERT_NE(options.getMusicSlider(), nullptr);
        // 100 is the top of the slider range, and the loaded slider keeps it.
        options.getMusicSlider()->setValue(100.0f);
        EXPECT_FLOAT_EQ(options.getMusicSlider()->getValue(), 100.0f);
    }
    // Clears the social component before the reload, so the options are rebuilt without the local
    // FacebookComponent that is about to go out of scope.
    setFacebookComponent(nullptr);
    options.reload();
}

// One row per game mode: whether the battle buttons show, whether credits and the profiles button
// show, and whether the profiles button is enabled.
struct sModeCase {
    int mode;
    bool battleButtons;
    bool credits;
    bool profilesEnabled;
};

class OptionsButtonsTest : public OptionsTest, public ::testing::WithParamInterface<sModeCase>
{
};

// The battle buttons are visible and enabled only in mode 3, credits and btn_restart are visible
// only outside it, btn_restart is enabled only in mode 1, and support, shop and tell_a_friend are
// hidden in every mode.
TEST_P(OptionsButtonsTest, TheButtonsFitWhereTheDialogWasOpened)
{
    cOptions& options = *optionsHolder;
    options.refreshButtons(GetParam().mode);
    EXPECT_EQ(options.isInBattle(), GetParam().mode == 3);
    for (const char* name : {"btn_continue", "world_map", "restart_mission"}) {
        EXPECT_EQ(options.getChild(name)->isVisible(), GetParam().battleButtons) << name;
        EXPECT_EQ(options.getChild(name)->isEnabled(), GetParam().battleButtons) << name;
    }
    EXPECT_EQ(options.getChild("btn_credits")->isVisible(), GetParam().credits);
    EXPECT_EQ(options.getChild("btn_restart")->isVisible(), GetParam().credits);
    EXPECT_EQ(options.getChild("btn_restart")->isEnabled(), GetParam().profilesEnabled);
    for (const char* name : {"btn_support", "shop", "tell_a_friend"})
        EXPECT_FALSE(options.getChild(name)->isVisible()) << name;
}

INSTANTIATE_TEST_SUITE_P(Modes, OptionsButtonsTest,
                         ::testing::Values(sModeCase{1, false, true, true},
                                           sModeCase{2, false, true, false},
                                           sModeCase{3, true, false, false}),
                         [](const auto& testCase) {
                             // Test names become Mode1, Mode2 and Mode3.
                             return "Mode" + std::to_string(testCase.param.mode);
                         });

// A block 300 pixels high at 15 pixels per second.
constexpr const char* kCreditsLayout = R"(<credits>
  <authors tag="authors" speed="15" hotspot="0 0" position="0 0" size="400 300"/>
  <button tag="close" position="900 10" size="40 40"/>
</credits>)";

// start() writes the credits layout and the achievement data, starts the menu, registers every
// achievement name and loads profile "Ada"; tests must call it before building a cCredits.
class CreditsTest : public ::testing::Test
{
  protected:
    void start(const std::string& layout)
    {
        menu.world.writeData(cCredits::kLayoutPath, layout);
        // The achievement events the credits complete.
        for (const char* path : {"game/achievements.xml", "game/default_events.xml"})
            menu.world.writeData(
                path, fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path));
        menu.start();
        // Registering each name is what lets the credits record progress for "ThatsUs".
        for (const auto& [id, name] : getAchievementNames())
            achievements.addAchievement(name);
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
    }
    // Seconds of updates, every step ending with the credits still shown or not.
    void run(cCredits& credits, float seconds)
    {
        // Works in fixed 0.25 s steps: 5 s gives 20 steps, 3 s gives 12 and 20.25 s gives 81.
        const int steps = static_cast<int>(std::lround(seconds / 0.25f));
        for (int i = 0; i < steps; ++i)
            credits.update(0.25f);
    }

    // Declared before the menu, so the achievements system is built first and outlives the menu
    // world.
    Engine::cAchievementsSystem achievements;
    cMenuWorld menu;
};

// Scrolling at 15 px/s for 5 s moves 75 px, and 75 of the 300 px block is 25 percent. Hiding
// reports that share and puts the block back at 0.
TEST_F(CreditsTest, ClosingAfterFiveSecondsReportsAQuarterSeen)
{
    start(kCreditsLayout);
    cCredits credits;
    credits.show();
    ASSERT_EQ(credits.getHeight(), 300);
    EXPECT_FLOAT_EQ(credits.getSpeed(), 15.0f);
    run(credits, 5.0f);
    EXPECT_FLOAT_EQ(credits.getScrolled(), 75.0f);
    EXPECT_FLOAT_EQ(credits.getAuthors()->getPosition().y, -75.0f);
    credits.hide();
    EXPECT_EQ(credits.getReportedProgress(), 25);
    EXPECT_EQ(getAchievementProgress(getAchievementId("ThatsUs")), 25);
    EXPECT_FLOAT_EQ(credits.getScrolled(), 0.0f);
    EXPECT_FLOAT_EQ(credits.getAuthors()->getPosition().y, 0.0f);
}

TEST_F(CreditsTest, TheCreditsCloseThemselvesAtTheEndAndStandStillWhilePaused)
{
    start(kCreditsLayout);
    cCredits credits;
    credits.show();
    // While the game is paused, 12 steps move nothing.
    setGamePaused(true);
    run(credits, 3.0f);
    EXPECT_FLOAT_EQ(credits.getScrolled(), 0.0f);
    setGamePaused(false);
    // 20.25 s at 15 px/s gives 303.75 px, just past the 300 px end.
    run(credits, 20.25f);
    EXPECT_GT(credits.getScrolled(), 300.0f);
    EXPECT_TRUE(g_dialogsManager->contains(&credits));
    // The disappear effect runs, then the dialog is hidden.
    for (int i = 0; i < 20; ++i)
        g_dialogsManager->update(0.25f);
    EXPECT_FALSE(g_dialogsManager->contains(&credits));
    EXPECT_GE(credits.getReportedProgress(), 100);
    // The completion comes with its pop-up.
    g_gameState->getNotification()->update(kDt);
    EXPECT_EQ(getAchievementProgress(getAchievementId("ThatsUs")), 100);
}

// With a height of 0 no share is reported: the reported progress stays at -1.
TEST_F(CreditsTest, ABlockOfNoHeightEndsAtOnceWithoutAShare)
{
    start(R"(<credits><authors tag="authors" size="400 0"/></credits>)");
    cCredits credits;
    credits.show();
    credits.update(kDt);
    credits.hide();
    EXPECT_EQ(credits.getReportedProgress(), -1);
}

} // namespace
