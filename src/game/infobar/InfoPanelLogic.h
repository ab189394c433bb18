// The command handler of the info panel: it binds the panel's widgets by name,
// lays them out for the mode (mission selection or battle), keeps the
// counters, the castle's health text, the three-star result bar and the wave
// text current, makes a counter and its add button glow on request, and
// answers the panel's buttons. On the world map the player's two balances
// stay in view, the stars and the coins, each in its box beside its own icon;
// the battle money's coin shows only with the battle money.
//
// Texts are written only when their number changes, so a frame of a running
// battle formats nothing unless something moved.
#pragma once

#include "Math.h"
#include "friends/SocialEvents.h"
#include "ui/guiConfigurableUnion.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cAnimatedText;
class cCastle;
class cParticleEffect;
class guiButton;
class guiObject;
class guiProgressBar;
class guiText;
class cTrackingPerson;

// A counter and its add button glowing for a while.
struct sInfoPanelPulse {
    float textTime = 0.0f;
    cAnimatedText* text = nullptr;
    float buttonTime = 0.0f;
    guiButton* button = nullptr;
    std::vector<float> textGlowColor;
    std::vector<float> buttonGlowColor;
};

class cInfoPanelLogic : public cCommandHandler,
                        public Social::iSocialListener<Social::Scores::cMissionScoresEvent>
{
  public:
    static constexpr float kPulseTime = 1.4f;
    // Pulsing widgets advance this much faster than the frame.
    static constexpr float kPulseSpeed = 4.1f;

    // Reads the settings of the panel's layout document (null: the defaults).
    explicit cInfoPanelLogic(const Engine::cXML* layout = nullptr);
    ~cInfoPanelLogic() override;

    void update(float dt) override;
    void handleCommand(const std::string& childName) override;
    void attach(cConfigurableGuiUnion* owner, bool fromOwner) override;

    // Called before the battle mode is entered.
    virtual void prepareForBattle() {}
    // After every mode change: lays the panel out for the mode.
    virtual void onModeChanged(int mode);
    virtual void reloadResources() {}

    void refreshForMode();
    // "add_stars", "stars_back", "stars" and "magic_img".
    void showButtons(bool show);
    // Only the visible flags of the battle's health, waves and result widgets.
    void showLives(bool show);
    // The mission selection, where the balances always show.
    bool isWorldMap() const;
    // "3/10", or "3" alone in a tournament battle.
    void setWaveText(int wave, int total);
    // 2: stars, 1: coins, anything else: the battle money.
    void startPulse(int kind);
    // The castle's health text, the heart beat and the result bar, from the
    // running battle's castle.
    void updateLives();
    void updateLives(const cCastle* castle);

    // The chase widget of a battle: outside tournament battles, while the player
    // is logged in, it gets the current mission's friends' scores and shows
    // when the player has a row in them; otherwise it stays hidden.
    void refreshTrackingRating();
    // The running battle score, handed to the chase widget when it changed.
    void setTrackingScore(int score);
    // Traced runs hear the player's place in the chase and the friend chased
    // ("place 2 chasing f1"; at the top the player's own uid) when they change.
    void traceTrackingPlace();
    void onEvent(const Social::Scores::cMissionScoresEvent& event) override;

    // Opens the bank on a page; unset while there is no bank.
    void setBankOpener(std::function<void(const char* page)> opener);

    int getMode() const { return m_mode; }
    bool isInBattle() const { return m_inBattle; }
    int getLastResultLevel() const { return m_lastResultLevel; }
    const std::vector<Engine::cVector2>& getStarPositions() const { return m_starPositions; }
    const sInfoPanelPulse& getPulse() const { return m_pulse; }
    // The point where the last lost star's effect played, (0, 0) for none.
    const Engine::cVector2& getLastStarPoint() const { return m_lastStarPoint; }

  private:
    void bind();
    void applyOffset();
    void setShown(guiObject* widget, bool shown);
    void stepPulse(float dt);
    void showStarLost(int level, int previous);

    int m_mode = -1;
    int m_heartBeatHealth = 0;
    std::vector<Engine::cVector2> m_starPositions;
    bool m_inBattle = false;
    Engine::cVector2 m_inGameOffset;
    Engine::cVector2 m_mainOffset;
    sInfoPanelPulse m_pulse;
    int m_lastResultLevel = 1;
    Engine::cVector2 m_lastStarPoint;
    std::function<void(const char* page)> m_openBank;

    // The texts last written, so that unchanged numbers are not formatted again.
    int m_shownHealth = -1;
    int m_shownMaxHealth = -1;
    int m_shownWave = -1;
    int m_shownWaveTotal = -1;
    bool m_shownTournament = false;

    cAnimatedText* m_coins = nullptr;
    cAnimatedText* m_stars = nullptr;
    cAnimatedText* m_gameMoney = nullptr;
    guiObject* m_addStars = nullptr;
    guiObject* m_starsBack = nullptr;
    guiObject* m_addCoins = nullptr;
    guiObject* m_addGameMoney = nullptr;
    guiText* m_lives = nullptr;
    guiText* m_waves = nullptr;
    // The wave counter's icon, shown and hidden with the counter.
    guiObject* m_wavesIcon = nullptr;
    guiProgressBar* m_levelScore = nullptr;
    guiObject* m_avatar = nullptr;
    guiObject* m_bigHeart = nullptr;
    cTrackingPerson* m_trackingPerson = nullptr;
    int m_trackingScore = 0;
    int m_tracedTrackingPlace = 0;
    guiObject* m_magicImg = nullptr;
    guiObject* m_coinsBack = nullptr;
    guiObject* m_coinsImg = nullptr;
    guiObject* m_gameMoneyIcon = nullptr;
    guiObject* m_options = nullptr;
    guiObject* m_addHealth = nullptr;
    guiObject* m_protectedHeart = nullptr;
    guiObject* m_heartBeat = nullptr;
    cParticleEffect* m_starDestruction = nullptr;
    guiObject* m_emptyStars = nullptr;
    guiObject* m_shopButton = nullptr;
};
