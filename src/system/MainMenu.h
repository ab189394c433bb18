// The main menu, the scene of mode 1: background, logo and a column of
// buttons (play, options, profiles, achievements, credits, exit). Play starts
// the first battle on a profile's very first play, offers a saved battle, or
// opens the world map. While no profile exists the profile creation dialog
// stays open over the menu. On its first visit of a run the menu measures how
// fast the machine draws (unless the settings already hold a level).
//
// One object lives from the staged creation to the shutdown; each entry into
// mode 1 loads its screen (mainmenu/mainmenu.xml) and leaving it unloads it.
#pragma once

#include "common/ResourceLoader.h"
#include "menu/ServerMessages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class iHttpTransport;
}
class cAchievements;
class cBackgroundEffect;
class cCreateProfile;
class cMoregames;
class cStarsDialog;
class cTournamentChangeRating;
class gfxFont;
class gfxSprite;
class guiImage;
class guiManager;

class cMainMenu : public cResourceLoader
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/mainmenu.xml";
    static constexpr const char* kResumeDialogPath = "game/resume_saved_game_confirmation.xml";

    enum eButtonId : int {
        kCredits = 1,
        kOptions = 2,
        kPlay = 3,
        kSubscribe = 4,
        kProfiles = 5,
        kAchievements = 6,
        kExit = 7,
        kGift = 8,
        kMessageCenter = 9,
        kMoreGames = 10,
        kPresentFriend = 11,
        kTournament = 12,
    };

    // The clock the performance measurement reads, in ticks of `frequency` per
    // second; the default is the monotonic clock in nanoseconds.
    using tPerformanceCounter = int64_t (*)();
    static void setPerformanceCounter(tPerformanceCounter counter, int64_t frequency);

    cMainMenu();
    ~cMainMenu() override;

    void startLoading() override;
    void unloadResources() override;
    // Builds the screen; false while the precache is unfinished.
    virtual bool prepare();
    // Always 0: Play and the resume dialog switch modes themselves.
    virtual int update(float dt);
    virtual void draw();

    void setButtonsVisible(bool visible);
    // The profile button shows the current profile's name.
    void updateProfileButtonCaption();
    // Makes a profile under the default name when none can be loaded.
    void ensureDefaultProfile();
    // The tournament button's action: with a tournament manager and the
    // tournaments open to the player, the world map's tournament entry;
    // otherwise the hint bubble says they are not open, pointing at widget 12
    // when the screen has one.
    void openTournament();
    static constexpr int kTournamentHint = 19;

    // The analytics name of a button id; empty outside 1 to 12.
    static const char* getButtonName(int id);

    // The message server's reply: a gift dialog and the gifts credited.
    void onServerMessage(const std::vector<uint8_t>& body);

    guiManager* getWidgets() const { return m_widgets.get(); }
    Engine::iHttpTransport* getTransport() const { return m_transport.get(); }
    cStarsDialog* getGiftDialog() const { return m_giftDialog.get(); }
    cCreateProfile* getCreateProfile() const { return m_createProfile.get(); }
    cAchievements* getAchievements() const { return m_achievements.get(); }
    cMoregames* getMoreGames() const { return m_moreGames.get(); }
    cBackgroundEffect* getBackEffects() const { return m_backEffects.get(); }
    const std::u16string& getDefaultProfileName() const { return m_defaultProfileName; }
    int getFrameCounter() const { return m_frameCounter; }
    // The rating watcher of this visit: made at the first preparation of the
    // run at which a tournament manager exists, deleted by the unload.
    cTournamentChangeRating* getRatingWatcher() const { return m_ratingWatcher.get(); }

    // Set when the measurement changed the stored performance level.
    bool m_performanceChanged = false;

  private:
    void onButton(int id);
    void play();
    void openAchievements();
    void measurePerformance();
    // The tournament button is there only while a tournament manager is:
    // without the service no tournament ever opens.
    void refreshTournamentButton();

    std::unique_ptr<guiImage> m_background;
    // Particles behind the buttons and over them.
    std::unique_ptr<cBackgroundEffect> m_backEffects;
    std::unique_ptr<cBackgroundEffect> m_topEffects;
    std::unique_ptr<guiManager, void (*)(guiManager*)> m_widgets;
    std::unique_ptr<gfxSprite> m_logo;
    std::unique_ptr<gfxSprite> m_logoText;
    std::unique_ptr<gfxFont> m_logoText2;
    std::unique_ptr<cCreateProfile> m_createProfile;
    std::unique_ptr<cAchievements> m_achievements;
    // Rebuilt at every preparation, shown by the more-games button.
    std::unique_ptr<cMoregames> m_moreGames;
    std::unique_ptr<Engine::iHttpTransport> m_transport;
    std::unique_ptr<cStarsDialog> m_giftDialog;
    std::vector<sGiftToken> m_pendingGift;
    std::unique_ptr<cTournamentChangeRating> m_ratingWatcher;
    // Set at the first preparation at which a tournament manager exists; the
    // menu lives for the whole run, so the watcher is made once per run.
    bool m_ratingWatcherMade = false;
    std::u16string m_defaultProfileName = u"Player";
    bool m_hasLayout = false;
    // False while the tournament dialogs hide the buttons.
    bool m_buttonsShown = true;
    int m_frameCounter = 0;
    int64_t m_measurementStart = 0;
    int64_t m_measurementEnd = 0;
    int64_t m_counterFrequency = 0;
};
