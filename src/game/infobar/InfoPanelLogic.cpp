// The info panel's logic; see InfoPanelLogic.h.
#include "game/infobar/InfoPanelLogic.h"

#include "Conversions.h"
#include "Platform.h"
#include "Trace.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "effects/Emitter.h"
#include "friends/MissionScores.h"
#include "friends/SocialComponent.h"
#include "game/EndMission.h"
#include "game/Game.h"
#include "game/castle/Castle.h"
#include "game/infobar/TrackingPerson.h"
#include "game/level/World.h"
#include "shop/OwnShop.h"
#include "system/GameState.h"
#include "ui/AnimatedText.h"
#include "ui/DialogsManager.h"
#include "ui/ParticleEffect.h"
#include "ui/guiButton.h"
#include "ui/guiProgressBar.h"
#include "ui/guiText.h"
#include "xml/XML.h"

#include <cmath>

namespace
{

// Used only in the warning about missing star positions.
constexpr const char* kLayoutName = "game/info_panel.xml";

// The numbers of a text separated by blanks; a text that is not all numbers
// gives what it held up to the first word that is not one.
std::vector<float> parseFloats(const std::u16string& text)
{
    std::vector<float> out;
    size_t at = 0;
    // Each pass skips blanks, takes the word up to the next blank and converts it: "0.5 1 0.2"
    // gives {0.5, 1, 0.2}, and "1 x 2" gives {1}, since the scan stops at "x".
    while (at < text.size()) {
        while (at < text.size() && text[at] == u' ')
            ++at;
        if (at >= text.size())
            break;
        size_t end = text.find(u' ', at);
        if (end == std::u16string::npos)
            end = text.size();
        float value = 0.0f;
        const std::u16string word = text.substr(at, end - at);
        // The probe starts as NaN, and a NaN after the conversion ends the scan, so only the
        // numbers before that word are kept.
        float probe = std::nanf("");
        fromWString(probe, word);
        if (std::isnan(probe))
            break;
        value = probe;
        out.push_back(value);
        at = end;
    }
    return out;
}

bool inTournament()
{
    // Without a game state no battle counts as a tournament battle.
    return g_gameState != nullptr && g_gameState->isTournamentBattle();
}

} // namespace

cInfoPanelLogic::cInfoPanelLogic(const Engine::cXML* layout)
{
    // With no layout every setting keeps its default: no glow colours, zero offsets, no star
    // positions and a heart-beat count of 0.
    if (layout == nullptr)
        return;
    if (const Engine::cXML* glow = childOf(childOf(layout, "stars_and_coins_pulse"), "glow")) {
        // startPulse uses a glow colour only when it holds exactly three numbers; any other count
        // leaves the widget's glow colour as it was.
        m_pulse.textGlowColor = parseFloats(glow->getAttribute("text_glow_color"));
        m_pulse.buttonGlowColor = parseFloats(glow->getAttribute("but_glow_color"));
    }
    fromWString(m_mainOffset, layout->getAttribute("main_offset"));
    fromWString(m_inGameOffset, layout->getAttribute("in_game_offset"));
    if (const Engine::cXML* health = childOf(layout, "health_settings")) {
        if (const Engine::cXML* stars = childOf(health, "stars_positions")) {
            // Positions are kept in child order, and showStarLost reads indices 0, 1 and 2 for the
            // three stars.
            for (const auto& [name, child] : stars->children()) {
                Engine::cVector2 value;
                fromWString(value, child->getAttribute("value"));
                m_starPositions.push_back(value);
            }
        }
        if (const Engine::cXML* beat = childOf(health, "count_health_for_heart_beat"))
            fromWString(m_heartBeatHealth, beat->getAttribute("count"));
    }
    if (m_starPositions.size() < 3)
        Engine::debugPrint("(WW) %s: %zu of the three star positions; a lost star without one "
                           "shows no effect",
                           kLayoutName, m_starPositions.size());
}

cInfoPanelLogic::~cInfoPanelLogic() = default;

void cInfoPanelLogic::setBankOpener(std::function<void(const char* page)> opener)
{
    m_openBank = std::move(opener);
}

void cInfoPanelLogic::attach(cConfigurableGuiUnion* owner, bool fromOwner)
{
    // The base attach comes first because the lookups below read m_owner, and refreshForMode needs
    // the pointers that bind sets.
    cCommandHandler::attach(owner, fromOwner);
    if (m_owner != nullptr)
        if (guiObject* cheats = m_owner->getChild("cheats"))
            setShown(cheats, false);
    bind();
    refreshForMode();
}

void cInfoPanelLogic::bind()
{
    auto find = [this](const char* name) {
        return m_owner != nullptr ? m_owner->getChild(name) : nullptr;
    };
    m_coins = dynamic_cast<cAnimatedText*>(find("coins"));
    m_stars = dynamic_cast<cAnimatedText*>(find("stars"));
    m_gameMoney = dynamic_cast<cAnimatedText*>(find("game_money"));
    m_addStars = find("add_stars");
    m_starsBack = find("stars_back");
    m_addCoins = find("add_coins");
    m_addGameMoney = find("add_game_money");
    m_lives = dynamic_cast<guiText*>(find("lives"));
    m_waves = dynamic_cast<guiText*>(find("waves"));
    m_wavesIcon = find("waves_icon");
    m_levelScore = dynamic_cast<guiProgressBar*>(find("level_score"));
    m_avatar = find("avatar");
    m_bigHeart = find("big_heart");
    m_trackingPerson = dynamic_cast<cTrackingPerson*>(find("tracking_person"));
    m_magicImg = find("magic_img");
    m_coinsBack = find("coins_back");
    m_coinsImg = find("coins_img");
    m_gameMoneyIcon = find("game_money_icon");
    m_options = find("options");
    m_addHealth = find("add_health");
    m_protectedHeart = find("protected_heart");
    m_heartBeat = find("heart_beat");
    m_starDestruction = dynamic_cast<cParticleEffect*>(find("star_destruction"));
    m_emptyStars = find("empty_stars");
    m_shopButton = find("shop_btn");
    // Resetting the cached numbers to -1 makes the next updateLives and setWaveText write their
    // texts into the freshly bound widgets, even for a health of 0.
    m_shownHealth = m_shownMaxHealth = m_shownWave = m_shownWaveTotal = -1;
}

void cInfoPanelLogic::setShown(guiObject* widget, bool shown)
{
    if (widget == nullptr)
        return;
    // Visibility and input go together, so a hidden button cannot take clicks.
    widget->setVisible(shown);
    widget->setEnable(shown);
}

void cInfoPanelLogic::onModeChanged(int mode)
{
    m_mode = mode;
    refreshForMode();
}

void cInfoPanelLogic::applyOffset()
{
    // Only the widgets listed here move; options, add health, heart beat and the others keep their
    // layout positions.
    const Engine::cVector2& offset = m_inBattle ? m_inGameOffset : m_mainOffset;
    guiObject* const widgets[] = {
        m_coins,        m_stars,    m_gameMoney,  m_addStars, m_starsBack,     m_addCoins,
        m_lives,        m_waves,    m_levelScore, m_avatar,   m_bigHeart,      m_trackingPerson,
        m_addGameMoney, m_magicImg, m_coinsBack,  m_coinsImg, m_gameMoneyIcon, m_wavesIcon};
    for (guiObject* widget : widgets)
        if (widget != nullptr)
            widget->setOffset(offset);
}

void cInfoPanelLogic::refreshForMode()
{
    // The reset makes the next updateLives call showStarLost unless getResultLevel returns 1; at
    // level 6, for example, the bar goes to 100 with no star effect, since the star index stays
    // -1.
    m_lastResultLevel = 1;
    // Mode 3 is the battle; every other mode lays the panel out as outside a battle.
    m_inBattle = m_mode == 3;
    // The battle money widgets change only their visible flag, not their enable state.
    if (m_addGameMoney != nullptr)
        m_addGameMoney->setVisible(m_inBattle);
    if (m_gameMoney != nullptr)
        m_gameMoney->setVisible(m_inBattle);
    if (m_gameMoneyIcon != nullptr)
        m_gameMoneyIcon->setVisible(m_inBattle);
    setShown(m_lives, m_inBattle);
    setShown(m_bigHeart, m_inBattle);
    // Tournament battles have no three-star result, so the bar and its empty stars stay hidden
    // there.
    const bool resultBar = m_inBattle && !inTournament();
    setShown(m_levelScore, resultBar);
    setShown(m_emptyStars, resultBar);
    setShown(m_avatar, false);
    applyOffset();
    // This reaches showButtons through handleCommand, but the later showButtons(false) decides:
    // outside the world map the star widgets end hidden in every mode, and on mode 2 they stay
    // shown.
    handleCommand(m_inBattle ? "hide_stars_panel" : "show_stars_panel");
    refreshTrackingRating();
    setShown(m_addHealth, m_inBattle);
    if (!m_inBattle) {
        setShown(m_protectedHeart, false);
        setShown(m_heartBeat, false);
    }
    setShown(m_shopButton, false);
    updateLives();
    showButtons(false);
    setShown(m_addCoins, false);
    // The world map keeps both balances in view.
    const bool balances = isWorldMap();
    for (guiObject* widget : {static_cast<guiObject*>(m_coins), m_coinsBack, m_coinsImg})
        setShown(widget, balances);
}

bool cInfoPanelLogic::isWorldMap() const
{
    return m_mode == 2;
}

void cInfoPanelLogic::showButtons(bool show)
{
    // On the world map the star balance stays whatever dialog comes and goes.
    show = show || isWorldMap();
    setShown(m_addStars, show);
    setShown(m_starsBack, show);
    setShown(m_stars, show);
    setShown(m_magicImg, show);
}

void cInfoPanelLogic::showLives(bool show)
{
    // Only setVisible is touched, so each widget's enable state stays as it was.
    for (guiObject* widget :
         {static_cast<guiObject*>(m_levelScore), static_cast<guiObject*>(m_waves), m_bigHeart,
          static_cast<guiObject*>(m_lives), m_addHealth, m_heartBeat, m_emptyStars, m_wavesIcon})
        if (widget != nullptr)
            widget->setVisible(show);
}

void cInfoPanelLogic::setWaveText(int wave, int total)
{
    const bool tournament = inTournament();
    // The tournament flag is part of the cache, so entering or leaving a tournament rewrites the
    // text even when the numbers are unchanged.
    if (m_waves == nullptr ||
        (wave == m_shownWave && total == m_shownWaveTotal && tournament == m_shownTournament))
        return;
    std::u16string text = toWString(wave);
    if (!tournament)
        text += u"/" + toWString(total);
    m_waves->setText(text);
    m_shownWave = wave;
    m_shownWaveTotal = total;
    m_shownTournament = tournament;
}

void cInfoPanelLogic::startPulse(int kind)
{
    switch (kind) {
    case 2:
        m_pulse.text = m_stars;
        m_pulse.button = dynamic_cast<guiButton*>(m_addStars);
        break;
    case 1:
        m_pulse.text = m_coins;
        m_pulse.button = dynamic_cast<guiButton*>(m_addCoins);
        break;
    default:
        m_pulse.text = m_gameMoney;
        m_pulse.button = dynamic_cast<guiButton*>(m_addGameMoney);
        break;
    }
    // Both timers restart at the full kPulseTime, so a repeated request on the same counter starts
    // its glow over.
    m_pulse.textTime = kPulseTime;
    m_pulse.buttonTime = kPulseTime;
    const std::vector<float>& t = m_pulse.textGlowColor;
    if (t.size() == 3 && m_pulse.text != nullptr)
        m_pulse.text->setGlowColor(t[0], t[1], t[2]);
    const std::vector<float>& b = m_pulse.buttonGlowColor;
    if (b.size() == 3 && m_pulse.button != nullptr)
        m_pulse.button->setGlowColor(b[0], b[1], b[2]);
}

void cInfoPanelLogic::stepPulse(float dt)
{
    if (m_pulse.text != nullptr) {
        m_pulse.textTime -= dt;
        // At 60 frames a second the 1.4 s timer lasts about 84 frames, and on each of them the
        // widget is updated with 4.1 times the frame time. When the timer runs out, the glow goes
        // off and the pointer is cleared, so later frames skip it.
        if (m_pulse.textTime > 0.0f) {
            m_pulse.text->setGlowEnabled(true);
            m_pulse.text->update(kPulseSpeed * dt);
        } else {
            m_pulse.text->setGlowEnabled(false);
            m_pulse.text = nullptr;
        }
    }
    if (m_pulse.button != nullptr) {
        m_pulse.buttonTime -= dt;
        if (m_pulse.buttonTime > 0.0f) {
            m_pulse.button->setGlow(true);
            m_pulse.button->update(kPulseSpeed * dt);
        } else {
            m_pulse.button->setGlow(false);
            m_pulse.button = nullptr;
        }
    }
}

void cInfoPanelLogic::update(float dt)
{
    // With no dialogs manager the options and wave widgets keep their last state. Otherwise they
    // hide while any dialog is visible, and the waves show only in mode 3.
    if (g_dialogsManager != nullptr) {
        const bool dialog = g_dialogsManager->hasVisibleDialog();
        setShown(m_options, !dialog);
        setShown(m_waves, !dialog && m_mode == 3);
        setShown(m_wavesIcon, !dialog && m_mode == 3);
    }
    stepPulse(dt);
    if (g_gameState != nullptr) {
        if (m_coins != nullptr)
            m_coins->setValue(g_gameState->getCoins(), false);
        if (m_stars != nullptr)
            m_stars->setValue(g_gameState->getStars(), false);
        if (m_gameMoney != nullptr)
            m_gameMoney->setValue(g_gameState->getGameMoney(), false);
    }
    updateLives();
    // The chase widget is offered the truncated battle score every frame; setTrackingScore drops
    // repeats.
    if (const cGame* game = cGame::get())
        setTrackingScore(truncateScore(game->getScore()));
}

void cInfoPanelLogic::refreshTrackingRating()
{
    if (m_trackingPerson == nullptr)
        return;
    // Zeroing the cached score lets the next nonzero score reach the widget, and zeroing the
    // traced place makes the trace below report the place again.
    m_trackingScore = 0;
    const bool rated =
        m_inBattle && !inTournament() && isPlayerLoggedIn() && g_gameState != nullptr;
    if (rated)
        m_trackingPerson->setRating(getMissionScores(g_gameState->getMissionName()));
    // The widget shows only when the player has a row in the ratings; a getMyIndex of 1 is traced
    // as place 2.
    setShown(m_trackingPerson, rated && m_trackingPerson->getMyIndex() >= 0);
    m_tracedTrackingPlace = 0;
    traceTrackingPlace();
}

void cInfoPanelLogic::traceTrackingPlace()
{
    if (m_trackingPerson == nullptr || !m_trackingPerson->isVisible() || !Engine::traceEnabled())
        return;
    const int place = m_trackingPerson->getMyIndex() + 1;
    if (place == m_tracedTrackingPlace)
        return;
    m_tracedTrackingPlace = place;
    const sSocialUser* chased = m_trackingPerson->getShownUser();
    Engine::traceEvent("tracking", "place " + std::to_string(place) + " chasing " +
                                       (chased != nullptr ? chased->uid : std::string("-")));
}

void cInfoPanelLogic::setTrackingScore(int score)
{
    // A hidden widget gets no score and the cache is left as it was, so the score is passed on
    // once the widget shows.
    if (m_trackingPerson == nullptr || score == m_trackingScore || !m_trackingPerson->isVisible())
        return;
    m_trackingScore = score;
    m_trackingPerson->updateScore(score);
    traceTrackingPlace();
}

void cInfoPanelLogic::onEvent(const Social::Scores::cMissionScoresEvent& event)
{
    // Score updates outside a battle, or for another mission, are ignored.
    if (m_inBattle && g_gameState != nullptr && event.m_mission == g_gameState->getMissionName())
        refreshTrackingRating();
}

void cInfoPanelLogic::updateLives()
{
    const cGame* game = cGame::get();
    cWorld* world = game != nullptr ? game->getWorld() : nullptr;
    updateLives(world != nullptr ? world->getCastle() : nullptr);
}

void cInfoPanelLogic::updateLives(const cCastle* castle)
{
    if (castle == nullptr)
        return;
    // Negative health shows as 0, as in "0 / 500", while the result level below is taken from the
    // unclamped health.
    const int health = std::max(0, int(castle->getHealth()));
    const int maximum = int(castle->getMaxHealth());
    if (m_lives != nullptr && (health != m_shownHealth || maximum != m_shownMaxHealth)) {
        m_lives->setText(toWString(health) + u" / " + toWString(maximum));
        m_shownHealth = health;
        m_shownMaxHealth = maximum;
    }
    if (m_heartBeat != nullptr)
        setShown(m_heartBeat, m_inBattle && castle->getHealthPercent() <= m_heartBeatHealth);
    // Tournament battles stop here because they have no result bar.
    if (inTournament())
        return;
    // The star effect plays only when the level changes.
    const int level = getResultLevel(int(castle->getHealth()));
    if (level == m_lastResultLevel)
        return;
    showStarLost(level, m_lastResultLevel);
    m_lastResultLevel = level;
}

void cInfoPanelLogic::showStarLost(int level, int previous)
{
    int bar = 0;
    int star = -1;
    // Level 6 fills the bar. Level 5 shows 66 and plays star 1 only when coming from 6; level 4
    // shows 33 and plays star 2 only when coming from 5. Any other level empties the bar and plays
    // star 0. A drop straight from 6 to 4 moves the bar to 33 with no effect.
    switch (level) {
    case 4:
        bar = 33;
        star = previous == 5 ? 2 : -1;
        break;
    case 5:
        bar = 66;
        star = previous == 6 ? 1 : -1;
        break;
    case 6:
        bar = 100;
        break;
    default:
        star = 0;
        break;
    }
    if (m_levelScore != nullptr)
        m_levelScore->setProgress(bar);
    // A layout with fewer than three positions has no point for that star.
    m_lastStarPoint = star >= 0 && size_t(star) < m_starPositions.size()
                          ? m_starPositions[size_t(star)]
                          : Engine::cVector2();
    // A point of (0, 0) plays no effect, whether it comes from a missing position or from a layout
    // that puts a star there.
    if (m_starDestruction == nullptr || (m_lastStarPoint.x == 0.0f && m_lastStarPoint.y == 0.0f))
        return;
    m_starDestruction->setPosition(m_lastStarPoint);
    setShown(m_starDestruction, true);
    // Restarting the emitter replays the effect even when it is already showing.
    if (cEmitter* emitter = m_starDestruction->getEmitter())
        emitter->restart();
}

void cInfoPanelLogic::handleCommand(const std::string& name)
{
    // Without an opener the bank commands do nothing.
    auto bank = [this](const char* page) {
        if (m_openBank)
            m_openBank(page);
    };
    if (name == "add_stars")
        bank("conversion_page");
    else if (name == "add_coins")
        bank("buy_page");
    else if (name == "add_game_money")
        bank("buy_money_page");
    else if (name == "add_health")
        bank("buy_healths_page");
    else if (name == "options") {
        // When ads are enabled, the ad comes before the options dialog.
        if (isAdsEnabled())
            Engine::showAd("Settings");
        showOptionsDialog();
    } else if (name == "hide_stars_panel")
        showButtons(false);
    else if (name == "show_stars_panel")
        showButtons(true);
    else if (name == "show_lives_heart_waves")
        showLives(true);
    else if (name == "hide_lives_heart_waves")
        showLives(false);
    else if (name == "shop_btn")
        openOwnShop();
    else if (name == "hide_options")
        setShown(m_options, false);
    else if (name == "show_options")
        setShown(m_options, true);
}
