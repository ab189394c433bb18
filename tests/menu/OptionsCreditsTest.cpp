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
#include "menu/Credits.h"
#include "options/Options.h"
#include "sound/Music.h"
#include "sound/SoundManager.h"
#include "support/sound/SoundFixtures.h"
#include "system/GameState.h"
#include "ui/DialogsManager.h"
#include "ui/guiSlider.h"

#include <cmath>

namespace
{

using zdtest::frame::cTraceCapture;
using zdtest::menu::cMenuWorld;
using zdtest::menu::kDt;

class OptionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Engine::createAudioDevice());
        Engine::createMusicSource();
        soundManager = std::make_unique<Engine::cSoundManager>();
        menu.start();
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
        ASSERT_NE(optionsHolder, nullptr);
    }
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

    zdtest::cUseFakeAudio audio;
    std::unique_ptr<Engine::cSoundManager> soundManager;
    cMenuWorld menu;
};

TEST_F(OptionsTest, ASliderMovedTo30SetsTheVolumeAtOnceAndSavesOnlyAfterAChange)
{
    cTraceCapture trace;
    cOptions& options = *optionsHolder;
    g_gameMode = 1;
    showOptionsDialog();
    guiSlider* music = options.getMusicSlider();
    guiSlider* sound = options.getSoundSlider();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    music->setValue(30.0f);
    options.update(kDt);
    EXPECT_NEAR(Engine::getMusicVolume(), 0.3f, 1e-6f);
    EXPECT_NEAR(g_gameState->getFloat("Music", -1.0f), 0.3f, 1e-6f);
    sound->setValue(55.0f);
    options.update(kDt);
    ASSERT_NE(Engine::cSoundManager::instance(), nullptr);
    EXPECT_NEAR(Engine::cSoundManager::instance()->getSoundVolume(), 0.55f, 1e-6f);
    EXPECT_EQ(saves(trace), 0u);
    options.hide();
    EXPECT_EQ(saves(trace), 1u);

    // Shown and hidden again without a change: nothing is written.
    showOptionsDialog();
    options.update(kDt);
    options.hide();
    EXPECT_EQ(saves(trace), 1u);
    // The values reached the profile: a reload keeps them.
    g_gameState->loadProfile();
    options.refreshSliders();
    EXPECT_NEAR(music->getValue(), 30.0f, 1e-3f);
}

struct sModeCase {
    int mode;
    bool battleButtons;
    bool credits;
    bool profilesEnabled;
};

class OptionsButtonsTest : public OptionsTest, public ::testing::WithParamInterface<sModeCase>
{
};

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
                             return "Mode" + std::to_string(testCase.param.mode);
                         });

// A block 300 pixels high at 15 pixels per second.
constexpr const char* kCreditsLayout = R"(<credits>
  <authors tag="authors" speed="15" hotspot="0 0" position="0 0" size="400 300"/>
  <button tag="close" position="900 10" size="40 40"/>
</credits>)";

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
        for (const auto& [id, name] : getAchievementNames())
            achievements.addAchievement(name);
        new Engine::cProfile("Ada");
        g_gameState->loadProfile();
    }
    // Seconds of updates, every step ending with the credits still shown or not.
    void run(cCredits& credits, float seconds)
    {
        const int steps = static_cast<int>(std::lround(seconds / 0.25f));
        for (int i = 0; i < steps; ++i)
            credits.update(0.25f);
    }

    Engine::cAchievementsSystem achievements;
    cMenuWorld menu;
};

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
    setGamePaused(true);
    run(credits, 3.0f);
    EXPECT_FLOAT_EQ(credits.getScrolled(), 0.0f);
    setGamePaused(false);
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
