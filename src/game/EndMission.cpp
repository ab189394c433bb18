// The end of a mission: its grading (see EndMission.h) and cGame::onGameOver,
// which plays the result sound, clears the field, keeps the best score, pays
// the stars and the gold bonus, advances the mission's state and the counters
// that open further content, reports the result, opens the result dialog and
// saves the player state.
#include "game/EndMission.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "Trace.h"
#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "common/GameObjects.h"
#include "common/GlobalAccessors.h"
#include "events/AchievementNames.h"
#include "events/AchievementRules.h"
#include "events/Analytics.h"
#include "friends/MissionScores.h"
#include "game/BattleSave.h"
#include "game/Game.h"
#include "game/bullets/BulletsManager.h"
#include "game/castle/Castle.h"
#include "game/infobar/MissionOver.h"
#include "game/level/World.h"
#include "game/towers/TowerBase.h"
#include "game/towers/TowersManager.h"
#include "game/units/EnemiesManager.h"
#include "help/GameGuide.h"
#include "help/TutorialManager.h"
#include "interfaces/IEngine.h"
#include "menu/ProfileBackup.h"
#include "missionselector/WorldTypes.h"
#include "shop/ActionsManager.h"
#include "system/GameSoundManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "tournament/ResultTournamentDialog.h"
#include "tournament/TournamentManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

int gradeMission(bool victory, float castleHealth)
{
    const int percent =
        std::isfinite(castleHealth) ? static_cast<int>(std::clamp(castleHealth, 0.0f, 100.0f)) : 0;
    int level = getResultLevel(percent);
    if (victory)
        level = std::max(level, static_cast<int>(kMissionWon));
    return level;
}

sMissionOutcome settleMission(bool victory, float castleHealth, int previousState,
                              int previousStars, const std::function<int(int)>& finishMoney)
{
    sMissionOutcome outcome;
    outcome.resultLevel = gradeMission(victory, castleHealth);
    const int level = outcome.resultLevel;
    if (level != kMissionNeverWon) {
        const int percent = std::isfinite(castleHealth)
                                ? static_cast<int>(std::clamp(castleHealth, 0.0f, 100.0f))
                                : 0;
        outcome.finishMoney = std::max(0, finishMoney(std::max(percent, 1)));
    }
    const int paid = std::max(previousStars, 0);
    outcome.starsReward = paid < outcome.finishMoney ? outcome.finishMoney - paid : 0;
    outcome.newStars = paid + outcome.starsReward;

    outcome.adjustsComplexity = previousState < kMissionWon;
    outcome.countsFinishedMission = previousState == kMissionNeverWon && victory;
    if (level == kMissionGold && previousState != kMissionGold) {
        outcome.paysGoldCoins = true;
        outcome.resultEvent = "level_gold_result";
    } else if ((level == kMissionWon || level == kMissionWonWell) && previousState < kMissionGold) {
        outcome.resultEvent = "level_not_gold_result";
    } else if (previousState < kMissionWon && level < kMissionWon) {
        outcome.resultEvent = "level_fail_result";
    }
    outcome.newState = std::max(previousState, level);
    outcome.countsWorldWin = previousState < level && victory && previousState < kMissionWon;
    return outcome;
}

int truncateScore(float score)
{
    if (!std::isfinite(score) || score <= 0.0f)
        return 0;
    if (score >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(score);
}

namespace
{

void reportWithLevel(const char* event, const std::string& mission)
{
    if (Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams(event, "level", mission.c_str(), nullptr);
}

// "count_launch_tournament": the tournament battles the player has started.
constexpr int kCountLaunchTournament = 80;

// The analytics event of a finished tournament battle that reached that many
// waves.
void reportTournamentGame(int waves)
{
    if (Engine::g_reportSystem == nullptr || g_gameState == nullptr)
        return;
    const cGameState& state = *g_gameState;
    const std::string wave = std::to_string(waves);
    const std::string launches =
        std::to_string(state.getInt(getStateKey(kCountLaunchTournament), 0));
    const std::string finished = std::to_string(state.getInt(getStateKey(kFinishMissionsCount), 0));
    // The analytics service knows "count " and "type " with their blanks.
    Engine::g_reportSystem->logEventWithParams(
        "complete_tournament_game", "wave", wave.c_str(), "count ", launches.c_str(), "type ",
        state.getMissionName().c_str(), "levels", finished.c_str(), nullptr);
}

} // namespace

void cGame::onGameOver(bool victory)
{
    if (m_over)
        return;
    m_over = true;
    m_resultShown = false;
    Engine::traceEvent("battle", victory ? "victory" : "defeat");
    Engine::debugPrint(" --- The mission ends in %s.", victory ? "victory" : "defeat");
    if (g_gameState == nullptr)
        return;
    cGameState& state = *g_gameState;
    const std::string mission = state.getMissionName();
    const bool tournament = state.isTournamentBattle();

    if (victory) {
        // Every tower built in this battle, also those sold or lost since; a
        // battle won without any tower was not won with archers.
        sMissionAchievementCheck(m_towers && m_towers->hasBuiltTowers() &&
                                 m_towers->isOnlyFirstType())
            .run();
        completeAchievementById(getAchievementId("first_blood"));
    }
    if (g_gameSoundManager != nullptr)
        g_gameSoundManager->play(victory ? "mission_completed" : "game_over", false);
    if (isFirstGameSession() && Engine::g_reportSystem != nullptr)
        Engine::g_reportSystem->logEventWithParams(
            "level_result", "level_result", victory ? "mission_completed" : "game_over", nullptr);
    playMusic(nullptr);
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->releaseTutorials();
    if (g_gameGuide != nullptr)
        g_gameGuide->close();
    if (m_towers && m_world)
        m_towers->removeTowersAt(m_world->getCellPositions());

    // The best score; a fraction of a point does not count.
    const int score = truncateScore(m_score);
    const std::string scoreKey = tournament ? getStateKey(kTournamentScoreForSend)
                                            : formatStateKeyString(kMissionScore, mission);
    const bool betterScore = score > state.getInt(scoreKey.c_str(), 0);
    if (betterScore)
        state.setInt(scoreKey.c_str(), score);

    state.setFastSpeed(false);
    updateButtons();
    runBackup(false);
    if (m_bullets)
        m_bullets->clear();
    if (m_enemies)
        m_enemies->clear();
    if (m_world)
        m_world->setGameOverTint(!victory);
    // Every friends' table is asked afresh at its next showing.
    resetScoreStatuses();

    if (tournament) {
        // Only once the result is saved: see below.
        retireBattleSave(state.SaveGame());
        // Without the service there is nothing to hand the score to and no
        // places to show.
        if (cTournamentManager* tournaments = getTournamentManager()) {
            if (m_world) {
                // The waves reached: the current wave's number.
                const int waves = m_world->getCurrentWaveIndex() + 1;
                checkTournamentResultAchievements(waves);
                reportTournamentGame(waves);
            }
            // The service keeps the best score (the manager saves the
            // profile), and the result dialog shows the places it would earn.
            tournaments->submitTournamentScore(score);
            m_resultShown = showResultTournamentDialog(score);
        }
        return;
    }

    const cCastle* castle = m_world ? m_world->getCastle() : nullptr;
    const float health = castle != nullptr ? castle->getHealth() : 0.0f;
    const std::string stateKey = formatStateKeyString(kMissionState, mission);
    const std::string starsKey = formatStateKeyString(kMissionStars, mission);
    const int previousState = state.getInt(stateKey.c_str(), kMissionNeverWon);
    const int previousStars = state.getInt(starsKey.c_str(), 0);
    const cWorld* world = m_world.get();
    const sMissionOutcome outcome =
        settleMission(victory, health, previousState, previousStars,
                      [world](int percent) { return world ? world->getFinishMoney(percent) : 0; });

    if (outcome.adjustsComplexity)
        state.adjustComplexity(victory);
    state.saveWaveFactors();
    if (outcome.countsFinishedMission)
        state.addInt(getStateKey(kFinishMissionsCount), 1);

    setWhereisContext(3, outcome.resultLevel);
    // The best score, just stored, to the score server through the friends'
    // score layer (a logged-in player only).
    sendMissionScore();
    if (outcome.resultLevel == kMissionGold)
        reportWithLevel("gold_level_without_coins_help", mission);
    m_resultShown = showMissionOver(victory, mission, previousState, outcome.resultLevel, score);
    if (outcome.paysGoldCoins)
        state.setCoins(addClampedToInt(state.getCoins(), getAppSettingInt("coins_for_gold_level")));
    if (outcome.resultEvent != nullptr)
        reportWithLevel(outcome.resultEvent, mission);
    if (outcome.newState != previousState)
        state.setInt(stateKey.c_str(), outcome.newState);
    if (outcome.countsWorldWin)
        state.addInt(formatStateKeyString(45, getCurrentWorldType().name).c_str(), 1);
    state.setInt(starsKey.c_str(), outcome.newStars);
    state.setStars(addClampedToInt(state.getStars(), outcome.starsReward));
    state.SaveGame();
    // The end of a mission can start or stop a promotion.
    driveActions();
    // Only once the result is saved: a save deleted before could lose both
    // the battle and its result to a crash in between, or to a quit while
    // the disk is full; such a save goes at the first later save that lands.
    retireBattleSave(!state.hasUnsavedProgress());
    Engine::iEngine* engine = Engine::iEngine::instance();
    if (betterScore && !isFirstGameSession() && engine != nullptr && engine->isNetworkAvailable())
        runProfileBackup();
    if (victory)
        checkMissionAchievements();
}
