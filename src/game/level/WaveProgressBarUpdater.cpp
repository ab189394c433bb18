// The wave progress bar: its fill animation, the walk timer of the current
// wave's last enemy that starts the next wave, and the kill count.
#include "game/level/WaveProgressBarUpdater.h"

#include "Conversions.h"
#include "common/AppSettings.h"
#include "events/AchievementRules.h"
#include "game/level/World.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/guiProgressBar.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{

constexpr const char* configurationFile = "game/wave_progress_bar_updater.xml";
// "count_press_on_next_wave_button": early calls the player has made.
constexpr int invokePressesKey = 54;

} // namespace

cWaveProgressBarUpdater::cWaveProgressBarUpdater(guiProgressBar* bar, cWorld* world,
                                                 iWaveProgressListener* listener)
    : m_bar(bar), m_world(world), m_listener(listener)
{
    if (m_bar != nullptr)
        m_bar->setProgress(0);
    readConfiguration();
}

void cWaveProgressBarUpdater::readConfiguration()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    Engine::cXML* root = resources != nullptr ? resources->getXML(configurationFile) : nullptr;
    if (root == nullptr)
        return;
    const Engine::cXML* glow = nullptr;
    if (root->getChild("glow_invoke", glow) && glow != nullptr) {
        std::string missions;
        // "missions" holds mission names separated by whitespace; isGlowMission matches them
        // exactly.
        fromWString(missions, glow->getAttribute("missions"));
        std::istringstream words(missions);
        std::vector<std::string> list;
        for (std::string word; words >> word;)
            list.push_back(word);
        unsigned count = 0;
        // An absent "count_waves" leaves 0, so the listed-mission glow applies only while the wave
        // index is 0.
        if (!glow->getAttribute("count_waves").empty())
            fromWString(count, glow->getAttribute("count_waves"));
        configure(std::move(list), count);
    }
    // The document is released once it has been read.
    Engine::releaseXml(root);
}

void cWaveProgressBarUpdater::configure(std::vector<std::string> missions, unsigned countWaves)
{
    m_missions = std::move(missions);
    m_countWaves = countWaves;
}

void cWaveProgressBarUpdater::onWaveStart(int n)
{
    // A new wave ends any call-early hint and button glow left from the previous one.
    hideInvokeHint();
    m_waveIndex = n;
    // Armed here; update starts the walk timer once the world has spawned the wave's last enemy.
    m_walkTimerArmed = true;
    m_walkTimer.m_remaining = 0.0f;
    if (m_world == nullptr)
        return;
    const int percent = getProgress();
    // On every wave after the first, a bar that is not full is filled to 100 in about a second:
    // from 60, each percent takes 1/40 = 0.025 s.
    if (m_bar != nullptr && percent < 100 && !m_firstWave) {
        m_filling = true;
        m_fillStep = 1.0f / static_cast<float>(100 - percent);
    }
    // The previous wave's kills count towards the tournament's before they
    // are reset; the rules ignore them outside a tournament battle.
    addTournamentKills(static_cast<int>(std::min(m_killed, 2e9f)));
    // Enemies not killed in the last wave carry over: a total of 20, 15 killed and a new wave of
    // 12 give 17.
    m_total =
        std::max(0.0f, m_total - m_killed) + static_cast<float>(m_world->getWaveEnemyCount(n));
    m_killed = 0.0f;
    // Without a fill the bar starts the wave empty; a fill empties it when it completes.
    if (!m_filling && m_bar != nullptr)
        m_bar->setProgress(0);
    m_firstWave = false;
    checkTournamentWaveAchievements(n);
}

void cWaveProgressBarUpdater::showWaveText()
{
    if (m_listener != nullptr && m_world != nullptr)
        m_listener->setWaveText(m_waveIndex + 1, m_world->getWavesCount());
}

void cWaveProgressBarUpdater::stepFill(float dt)
{
    if (!m_filling || m_bar == nullptr)
        return;
    m_fillTime += dt;
    if (m_fillTime < m_fillStep)
        return;
    // Several percent may be due in one long step: with a step of 0.025 and 0.06 s accumulated, k
    // is 2 and 0.01 s carries over.
    const float k = std::floor(m_fillTime / m_fillStep);
    m_fillTime -= k * m_fillStep;
    const int percent = static_cast<int>(std::min(100.0f, static_cast<float>(getProgress()) + k));
    m_bar->setProgress(percent);
    // A completed fill shows the new wave's text and empties the bar for the walk timer.
    if (percent >= 100) {
        m_filling = false;
        showWaveText();
        m_bar->setProgress(0);
        m_fillTime = 0.0f;
    }
}

void cWaveProgressBarUpdater::update(float dt)
{
    stepFill(dt);
    // Read before the timer's update, so the step that runs the timer out still fills the bar and
    // starts the next wave.
    const bool walking = m_walkTimer.m_remaining > 0.0f;
    m_walkTimer.update(dt);
    if (m_bar != nullptr && !m_filling && walking && m_walkTimer.m_period > 0.0f) {
        // A step that runs the timer out counts as the full bar, however long
        // the step: the next wave must not be missed.
        const float remaining = std::max(0.0f, m_walkTimer.m_remaining);
        // The elapsed share of the walk, rounded up: a period of 10 with 2.5 left gives 75.
        const int p = static_cast<int>(
            std::ceil((m_walkTimer.m_period - remaining) / m_walkTimer.m_period * 100.0f));
        const bool lastWave = m_world != nullptr && m_world->isLastWave();
        // On the last wave the bar is left alone and no further wave is started.
        if (!lastWave)
            m_bar->setProgress(p);
        if (p >= 100 && m_listener != nullptr && m_world != nullptr && !lastWave) {
            // Zeroed so the next wave starts only once; the second argument tells the listener
            // whether every counted enemy was killed.
            m_walkTimer.m_remaining = 0.0f;
            const int next = m_waveIndex + 1;
            m_listener->startWave(next, getKillPercent() == 100.0f);
            showWaveText();
        }
    }
    // Fires once per wave: after the last spawn, with no walk running, the period becomes the last
    // enemy's walk time.
    if (m_world != nullptr && m_walkTimerArmed && m_world->getTimeToLastSpawn() <= 0.0f &&
        m_walkTimer.m_remaining <= 0.0f) {
        m_walkTimer.m_period = m_world->getLastEnemyWalkTime();
        m_walkTimer.m_remaining = m_walkTimer.m_period;
        m_walkTimerArmed = false;
    }
}

void cWaveProgressBarUpdater::onEnemyKilled()
{
    m_killed += 1.0f;
    // Goes on only when spawning is over, the world allows an early call, and exactly every
    // counted enemy is dead.
    if (m_world == nullptr || m_world->getTimeToLastSpawn() > 0.0f || !m_world->invokeNextWave() ||
        m_total == 0.0f || m_killed / m_total * 100.0f != 100.0f || g_gameState == nullptr)
        return;
    const int presses = g_gameState->getInt(getStateKey(invokePressesKey), 0);
    const float limit = getAppSettingFloat("invoke_wave_tuttorial_time", 5.0f);
    // The hint or glow appears only when more than the limit's seconds of walk remain, 5 by
    // default.
    if (limit >= m_walkTimer.m_remaining || m_listener == nullptr)
        return;
    // A player who has never called early gets the hint; later, the player gets the glow instead.
    if (presses == 0) {
        m_listener->showInvokeHint();
        return;
    }
    // The glow is given in a listed mission up to wave count_waves, and to anyone who has called
    // early fewer than three times.
    const bool listed = isGlowMission(g_gameState->getMissionName()) &&
                        m_countWaves >= static_cast<unsigned>(std::max(0, m_waveIndex));
    if (listed || presses < 3)
        m_listener->setInvokeButtonGlow(true);
}

float cWaveProgressBarUpdater::getKillPercent() const
{
    // Returns 0 rather than dividing by zero before any enemy is counted.
    return m_total == 0.0f ? 0.0f : m_killed / m_total * 100.0f;
}

int cWaveProgressBarUpdater::getProgress() const
{
    return m_bar != nullptr ? m_bar->getProgress() : 0;
}

bool cWaveProgressBarUpdater::isWaveSpawnDone() const
{
    return m_world != nullptr && m_world->getTimeToLastSpawn() <= 0.0f;
}

bool cWaveProgressBarUpdater::isGlowMission(const std::string& mission) const
{
    return std::find(m_missions.begin(), m_missions.end(), mission) != m_missions.end();
}

void cWaveProgressBarUpdater::hideInvokeHint()
{
    if (m_listener == nullptr)
        return;
    m_listener->hideInvokeHint();
    // Hiding the hint also stops the glow that onEnemyKilled may have turned on.
    m_listener->setInvokeButtonGlow(false);
}
