// Waves: loading their groups, the spawn clock, the early-call factor and the
// questions the battle asks about them.
#include "game/level/Waves.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/AppSettings.h"
#include "game/path/SplinePath.h"
#include "interfaces/IStringManager.h"
#include "math/Random.h"
#include "system/GameState.h"
#include "xml/XML.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Unit ids at or above this count are not recorded in the per-wave unit table that
// computeLastEnemy fills, so hasUnit answers false for them.
constexpr uint8_t unitIdCount = 9;

// A group of this unit counts three times in a wave's enemy count (the troop
// carrier, whose troops are killed too).
constexpr uint8_t tripleCountUnit = 1;

// The string manager is asked only when one exists and the text is not empty; otherwise the text
// comes back unchanged, so a missing attribute stays an empty string.
std::u16string translated(const std::u16string& text)
{
    Engine::iStringManager* strings = Engine::iStringManager::instance();
    return strings != nullptr && !text.empty() ? strings->translate(text) : text;
}

// An absent or empty attribute leaves value as it was, so each field's initializer in sWaveGroup
// or sWaveFactors acts as its default.
template <typename T> void readAttribute(const Engine::cXML& element, const char* name, T& value)
{
    const std::u16string& text = element.getAttribute(name);
    if (!text.empty())
        fromWString(value, text);
}

} // namespace

// The host is kept but not owned; with a null host, load skips every group and update spawns
// nothing.
cWave::cWave(iWaveHost* host) : m_host(host) {}

// Appends one sWaveGroup per child of "enemies" to the groups already held. Outside tournament
// battles, the health, hit power, attack speed and move speed factors are multiplied by the
// world's auto-balance record and the fixed record, and health also by m_healthFactor, so
// setHealthFactor must come before this call.
void cWave::load(const Engine::cXML& element, const std::string& where)
{
    auto skip = [&](const std::string& group, const std::string& why) {
        Engine::debugPrintString("(WW) " + (where.empty() ? std::string("wave") : where) +
                                 ", group '" + group + "': " + why + "; the group is skipped.");
    };
    const Engine::cXML* enemies = nullptr;
    if (!element.getChild("enemies", enemies) || enemies == nullptr)
        return;
    // Worked out once per wave; tournament battles keep the level file's factors as read.
    const bool scaled = g_gameState != nullptr && !g_gameState->isTournamentBattle();
    for (const auto& [childName, child] : enemies->children()) {
        sWaveGroup group;
        std::string unitName;
        fromWString(unitName, child->getAttribute("enemy_id"));
        if (m_host == nullptr)
            continue;
        if (!m_host->findUnit(unitName, group.unitId, group.unitSpeed)) {
            skip(childName, "unknown enemy_id '" + unitName + "'");
            continue;
        }
        Engine::cColor color(0xFFFFFFFFu);
        readAttribute(*child, "color", color);
        group.color = color.getArgb();
        readAttribute(*child, "path_id", group.pathId);
        readAttribute(*child, "boss", group.bossPending);
        // Only the low byte of the boss value goes into the factors; bossPending keeps the full
        // value until update clears it at the group's first spawn.
        group.factors.boss = static_cast<int8_t>(group.bossPending & 0xFFu);
        readAttribute(*child, "start_time", group.startTime);
        // The first spawn is due at the group's start time.
        group.nextSpawnTime = group.startTime;
        readAttribute(*child, "count", group.count);
        // A group of no enemies would spawn nothing and has no label to draw.
        if (group.count == 0) {
            skip(childName, "count 0");
            continue;
        }
        group.countLeft = group.count;
        readAttribute(*child, "delta_time", group.deltaTime);
        group.title = translated(child->getAttribute("title"));
        group.name = translated(child->getAttribute("name"));
        // Lies in [0, count) because count 0 was skipped above; update labels the enemy spawned
        // when countLeft drops to this value. With count 5 and labelIndex 2, that is the third
        // enemy.
        group.labelIndex = static_cast<uint32_t>(Engine::randomRaw()) % group.count;
        sWaveFactors& f = group.factors;
        readAttribute(*child, "factor_money", f.factorMoney);
        // Uses the file's factor_money before any scaling. Groups of 10 x 1.5 and 4 x 0.5 sum to
        // 17.
        m_moneyWeight += static_cast<float>(group.count) * f.factorMoney;
        readAttribute(*child, "factor_speed_move", f.factorSpeedMove);
        readAttribute(*child, "factor_speed_attack", f.factorSpeedAttack);
        readAttribute(*child, "factor_score", f.factorScore);
        readAttribute(*child, "factor_hit_power", f.factorHitPower);
        readAttribute(*child, "factor_health", f.factorHealth);
        readAttribute(*child, "factor_perk", f.factorPerk);
        if (scaled) {
            const sComplexityRecord& balance =
                g_gameState->getAutoBalance(g_gameState->getWorldName());
            const sComplexityRecord& chosen = g_gameState->getFixedRecord();
            f.factorHealth *= balance.factorHealth * m_healthFactor * chosen.factorHealth;
            f.factorHitPower *= balance.factorHitPower * chosen.factorHitPower;
            f.factorSpeedAttack *= balance.factorSpeedAttack * chosen.factorSpeedAttack;
            f.factorSpeedMove *= balance.factorSpeedMove * chosen.factorSpeedMove;
        }
        m_groups.push_back(std::move(group));
    }
    // Also resets each group's spawn time and count, and the wave clock.
    if (!m_groups.empty())
        computeLastEnemy();
}

// A group's last enemy arrives at t plus (path samples minus track delta) divided by speed. Start
// 2, count 5 and delta 1.5 give t = 8; 600 samples, track delta 40 and speed 70 then give arrival
// 16. The group with the latest arrival supplies the path, the last spawn time and the speed
// (times the coefficient) that the progress bar uses.
void cWave::computeLastEnemy()
{
    m_elapsed = 0.0f;
    m_lastSpawnTime = 0.0f;
    if (m_host == nullptr)
        return;
    // A coefficient of 0 is taken as 1, so the stored last-enemy speed is not zeroed by the
    // setting.
    float s = getAppSettingFloat("speed_coefficient_for_last_enemy", 1.0f);
    if (s == 0.0f)
        s = 1.0f;
    // best starts at 0, so when no group has a path and a positive speed, the last spawn time
    // stays 0. cWaves::startWave then applies no early-call factor.
    float best = 0.0f;
    for (sWaveGroup& group : m_groups) {
        group.nextSpawnTime = group.startTime;
        group.countLeft = group.count;
        const float t = group.startTime + static_cast<float>(group.count - 1) * group.deltaTime;
        const cPath* path = m_host->findPath(static_cast<int>(group.pathId));
        const float speed = group.unitSpeed * group.factors.factorSpeedMove;
        // A unit that does not move never arrives; it takes no part in the estimate.
        if (path == nullptr || !(speed > 0.0f))
            continue;
        const float trackDelta = m_host->getTrackDelta(group.unitId);
        const float arrival = t + (static_cast<float>(path->getSampleCount()) - trackDelta) / speed;
        if (arrival > best) {
            best = arrival;
            m_lastPathId = static_cast<int32_t>(group.pathId);
            m_lastSpawnTime = t;
            m_lastEnemySpeed = speed * s;
        }
    }
    // Rebuilt on every call from the current groups.
    m_unitInWave.fill(0);
    for (const sWaveGroup& group : m_groups)
        if (group.unitId < unitIdCount)
            m_unitInWave[group.unitId] = 1;
}

// Each group spawns at most one enemy per call, even when dt spans several intervals; a backlog is
// worked off over the following calls. The returned done is true once no group has enemies left,
// and m_spawning then drops to false, so cWaves::update stops calling this wave.
bool cWave::update(float dt)
{
    // The clock advances before the running check, so time passes even while no battle runs; a
    // false return leaves m_spawning as it was.
    m_elapsed += dt;
    if (m_host == nullptr || !m_host->isBattleRunning())
        return false;
    bool done = true;
    bool left = false;
    for (sWaveGroup& group : m_groups) {
        if (group.countLeft == 0)
            continue;
        done = false;
        if (m_elapsed < group.nextSpawnTime) {
            left = true;
            continue;
        }
        // Fires once per group, just before its first spawn.
        if (group.bossPending != 0) {
            m_host->onBossSpawn();
            group.bossPending = 0;
        }
        // The schedule and the count advance even when the host creates no enemy, so a failed
        // spawn is not retried.
        cEnemyBase* enemy = m_host->spawnEnemy(group);
        group.nextSpawnTime += group.deltaTime;
        group.countLeft -= 1;
        if (enemy != nullptr && group.countLeft == group.labelIndex &&
            (!group.title.empty() || !group.name.empty()))
            m_host->addNameLabel(enemy, group.title, group.name);
        // Called once per group, on its final spawn; a group that still has enemies keeps the wave
        // spawning.
        if (group.countLeft == 0)
            m_host->onGroupSpawned(group.pathId, group.unitId, group.startTime);
        else
            left = true;
    }
    m_spawning = left;
    return done;
}

// Multiplies each group's factorScore rather than setting it, so repeated calls compound, while
// m_scoreFactor keeps only the last value.
void cWave::setScoreFactor(float f)
{
    m_scoreFactor = f;
    for (sWaveGroup& group : m_groups)
        group.factors.factorScore *= f;
}

// The first nonzero type is kept and forwarded once; a type of 0 is forwarded but leaves the wave
// open for a later type.
void cWave::markFactorAdjusted(int type)
{
    if (m_factorAdjustment != 0)
        return;
    m_factorAdjustment = type;
    if (g_gameState != nullptr)
        g_gameState->adjustWaveFactor(type);
}

// Replaces the entry of each path the wave uses and leaves other keys untouched. Within a path,
// entries are ordered by next spawn time, and equal times put the higher health factor first.
// stable_sort keeps file order when both values are equal. The current spawn times are used, so
// the schedule moves as the groups spawn.
void cWave::getSpawnSchedule(tSpawnSchedule& schedule) const
{
    std::vector<uint32_t> pathIds;
    for (const sWaveGroup& group : m_groups)
        if (std::find(pathIds.begin(), pathIds.end(), group.pathId) == pathIds.end())
            pathIds.push_back(group.pathId);
    for (const uint32_t pathId : pathIds) {
        std::vector<const sWaveGroup*> groups;
        for (const sWaveGroup& group : m_groups)
            if (group.pathId == pathId)
                groups.push_back(&group);
        std::stable_sort(groups.begin(), groups.end(),
                         [](const sWaveGroup* a, const sWaveGroup* b) {
                             if (a->nextSpawnTime != b->nextSpawnTime)
                                 return a->nextSpawnTime < b->nextSpawnTime;
                             return a->factors.factorHealth > b->factors.factorHealth;
                         });
        std::vector<sSpawnEntry>& entries = schedule[pathId];
        entries.clear();
        for (const sWaveGroup* group : groups)
            entries.push_back({group->nextSpawnTime, group->factors.factorHealth,
                               m_host != nullptr ? m_host->getUnitKind(group->unitId) : uint8_t{0},
                               group->unitId, group->bossPending});
    }
}

// Truncated toward zero.
int cWave::getMoneyWeight() const
{
    return static_cast<int>(m_moneyWeight);
}

// Returns a copy of the first matching group; the default has unitId 255 and count 0.
sWaveGroup cWave::findGroup(uint8_t unitId) const
{
    for (const sWaveGroup& group : m_groups)
        if (group.unitId == unitId)
            return group;
    return {};
}

int cWave::getEnemyCount() const
{
    // Counts come from the level file; the sum is held to the int range.
    int64_t count = 0;
    for (const sWaveGroup& group : m_groups)
        count += (group.unitId == tripleCountUnit ? 3 : 1) * static_cast<int64_t>(group.countLeft);
    return static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

// Null waves are dropped, so every stored pointer is non-null for the loops below.
void cWaves::addWave(std::unique_ptr<cWave> wave)
{
    if (wave)
        m_waves.push_back(std::move(wave));
}

// For n other than 0, the outgoing current wave's progress p is the percentage of its last spawn
// time that has elapsed, capped at 100. Below 100, the new wave's score factors are multiplied by
// (bonus + 1) x (2 - p/100). With bonus 0.2 and p 40 this is 1.2 x 1.6 = 1.92. Wave 0, or a full
// p, gives 1.
void cWaves::startWave(int n)
{
    if (m_waves.empty())
        return;
    float f = 1.0f;
    if (n != 0) {
        if (const cWave* w = getCurrentWave(); w != nullptr && w->getLastSpawnTime() > 0.0f) {
            const float p = std::min(100.0f, w->getElapsed() * 100.0f / w->getLastSpawnTime());
            if (p < 100.0f) {
                const float v = m_host != nullptr ? m_host->getNewWaveBonus() : 0.0f;
                f = (v + 1.0f) * (2.0f - p / 100.0f);
            }
        }
    }
    const auto count = static_cast<int>(m_waves.size());
    // The modulo is kept non-negative: with 5 waves, n = 7 gives 2 and n = -1 gives 4.
    m_current = static_cast<uint32_t>(((n % count) + count) % count);
    cWave& wave = *m_waves[m_current];
    // start only raises the spawning flag; the wave's clock and group counters keep their present
    // values.
    wave.start();
    wave.setScoreFactor(f);
}

// Every spawning wave advances, not only the current one, so earlier waves keep spawning after an
// early call.
void cWaves::update(float dt)
{
    if (m_current >= m_waves.size())
        return;
    for (const std::unique_ptr<cWave>& wave : m_waves)
        if (wave->isSpawning())
            wave->update(dt);
}

cWave* cWaves::getWave(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_waves.size())
        return nullptr;
    return m_waves[static_cast<size_t>(index)].get();
}

// True also when there are no waves.
bool cWaves::noWaveSpawning() const
{
    return std::none_of(m_waves.begin(), m_waves.end(),
                        [](const std::unique_ptr<cWave>& w) { return w->isSpawning(); });
}

// 0 while the current wave is the last; otherwise its money weight times the coefficient,
// truncated. Weight 17 and coefficient 1.5 give 25.
int cWaves::getInvokeMoney() const
{
    if (static_cast<size_t>(m_current) + 1 >= m_waves.size())
        return 0;
    const float c = getAppSettingFloat("invoke_next_wave_money_coeficient", 1.0f);
    return static_cast<int>(static_cast<float>(m_waves[m_current]->getMoneyWeight()) * c);
}

// Scans from the end, so with several waves spawning, the highest index wins.
int cWaves::lastSpawningIndex() const
{
    for (int i = static_cast<int>(m_waves.size()) - 1; i >= 0; --i)
        if (m_waves[static_cast<size_t>(i)]->isSpawning())
            return i;
    return -1;
}

sWaveGroup cWaves::getActiveGroupForUnit(uint8_t unitId) const
{
    const int last = lastSpawningIndex();
    return last >= 0 ? m_waves[static_cast<size_t>(last)]->findGroup(unitId) : sWaveGroup{};
}

// The wave after the last spawning one; a default group when no wave spawns or that wave is the
// last.
sWaveGroup cWaves::getNextWaveGroupForUnit(uint8_t unitId) const
{
    const int last = lastSpawningIndex();
    const cWave* next = last >= 0 ? getWave(last + 1) : nullptr;
    return next != nullptr ? next->findGroup(unitId) : sWaveGroup{};
}

bool cWaves::isUnitInSpawningWave(uint8_t unitId) const
{
    const int last = lastSpawningIndex();
    return last >= 0 && m_waves[static_cast<size_t>(last)]->hasUnit(unitId);
}

// Only the current wave's groups fill the schedule; nothing happens when the current index names
// no wave.
void cWaves::getSpawnSchedule(tSpawnSchedule& schedule) const
{
    if (const cWave* wave = getCurrentWave())
        wave->getSpawnSchedule(schedule);
}
