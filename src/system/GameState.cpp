// The player state's construction, its typed values over the profile store's
// maps, its flags and its queries. Currencies, profile handling and difficulty
// live in GameStateCurrency.cpp, GameStateProfile.cpp and
// GameStateDifficulty.cpp.
#include "system/GameState.h"

#include "Platform.h"
#include "Profile.h"
#include "common/AppSettings.h"
#include "common/GlobalAccessors.h"
#include "events/Notification.h"
#include "help/TutorialManager.h"
#include "missionselector/MissionList.h"
#include "options/DefectiveProfileDlg.h"
#include "system/GameStateKeys.h"

#include <climits>
#include <cstdint>

// Null until the player state is built; the free functions at the end of this file check it before
// use.
cGameState* g_gameState = nullptr;

namespace
{

// A mask per currency, drawn from the clock and the object's address rather
// than the game's random sequence, so masking never shifts the draws that
// replays depend on.
uint32_t mixBits(uint64_t x)
{
    // Shifts, xors and multiplies scatter every bit of x across the word, and the low 32 bits of
    // the result become the mask.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>(x ^ (x >> 31));
}

} // namespace

// The mission starts at the first mission, so getMissionName never returns an empty name before a
// profile is loaded.
cGameState::cGameState() : m_missionName(getFirstMissionName())
{
    // The clock time is xor-ed with the object's address, so two states built in the same
    // millisecond still get different masks.
    const uint64_t seed = static_cast<uint64_t>(Engine::getTimeMs()) ^
                          static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this));
    // Each slot's mask gets its own seed (seed + i). writeMasked(i, 0) must follow it: the masked
    // array starts at 0, and reading it unwritten would return the mask itself rather than 0.
    for (size_t i = 0; i < m_currencyMasks.size(); ++i) {
        m_currencyMasks[i] = mixBits(seed + i);
        writeMasked(static_cast<int>(i), 0);
    }
    m_notification = std::make_unique<cNotification>();
    // Needs the currencies already set. Without game/complexity.xml both fixed records become
    // neutral.
    loadComplexity();
    m_tutorialManager = std::make_unique<cTutorialManager>();
    // The profile store calls these from now on; the destructor takes them back.
    Engine::cProfile::newProfileHook = onNewProfileCreated;
    Engine::cProfile::damagedProfileHook = onProfileDamaged;
}

cGameState::~cGameState()
{
    // A hook is cleared only while it is still this object's, so one that was set after
    // construction stays registered.
    if (Engine::cProfile::newProfileHook == onNewProfileCreated)
        Engine::cProfile::newProfileHook = nullptr;
    if (Engine::cProfile::damagedProfileHook == onProfileDamaged)
        Engine::cProfile::damagedProfileHook = nullptr;
    closeDefectiveProfileDlg();
}

// A null key (an id outside the key registry) reads as absent and writes
// nothing.
int cGameState::getInt(const char* key, int defaultValue) const
{
    if (key == nullptr)
        return defaultValue;
    const auto& values = Engine::profileValueMaps.ints;
    // find, not operator[], so reading an absent key never adds an entry to the shared map.
    const auto found = values.find(key);
    return found != values.end() ? found->second : defaultValue;
}

void cGameState::setInt(const char* key, int value)
{
    if (key != nullptr)
        Engine::profileValueMaps.ints[key] = value;
}

void cGameState::addInt(const char* key, int delta)
{
    // An absent key counts as 0. With the stored value at INT_MAX - 1 and delta 5, the sum is held
    // at INT_MAX instead of wrapping.
    setInt(key, addClampedToInt(getInt(key, 0), delta));
}

float cGameState::getFloat(const char* key, float defaultValue) const
{
    if (key == nullptr)
        return defaultValue;
    const auto& values = Engine::profileValueMaps.floats;
    const auto found = values.find(key);
    return found != values.end() ? found->second : defaultValue;
}

void cGameState::setFloat(const char* key, float value)
{
    if (key != nullptr)
        Engine::profileValueMaps.floats[key] = value;
}

std::string cGameState::getString(const char* key, const std::string& defaultValue) const
{
    if (key == nullptr)
        return defaultValue;
    const auto& values = Engine::profileValueMaps.strings;
    const auto found = values.find(key);
    return found != values.end() ? found->second : defaultValue;
}

void cGameState::setString(const char* key, const std::string& value)
{
    if (key != nullptr)
        Engine::profileValueMaps.strings[key] = value;
}

void cGameState::setLong(const char* key, std::int32_t value)
{
    if (key != nullptr)
        Engine::profileValueMaps.longs[key] = value;
}

std::string cGameState::getUrl(const char*) const
{
    // The key is ignored.
    return {};
}

void cGameState::setPaused(bool paused)
{
    m_paused = paused;
    // Forwarded on every call, even when the flag does not change.
    onBattlePaused(paused);
}

bool cGameState::setMissionName(const std::string& mission)
{
    // A refused name leaves the current mission unchanged.
    if (!isKnownMission(mission)) {
        Engine::debugPrintString("(WW) Unknown mission name refused: '" + mission + "'");
        return false;
    }
    m_missionName = mission;
    return true;
}

bool cGameState::setWorldName(const std::string& world)
{
    if (!isPlainName(world)) {
        Engine::debugPrintString("(WW) World name refused: '" + world + "'");
        return false;
    }
    m_worldName = world;
    return true;
}

bool cGameState::isUnlocked(const char* settingName) const
{
    // A null or unset setting locks the feature.
    if (settingName == nullptr || !hasAppSetting(settingName))
        return false;
    // Example: with the setting at 5, the feature unlocks when main_mission_opened reaches 5; at 4
    // it stays locked.
    const int needed = getAppSettingInt(settingName, INT_MAX);
    return getInt(getStateKey(kMainMissionOpened), 0) >= needed;
}

std::vector<std::string> cGameState::getAskOpenMissionList(const std::string& mission) const
{
    // The lists are stored under the ask-open key formatted with the mission; an unlisted mission
    // gets an empty list.
    const auto found = m_missionHelpLists.find(formatStateKeyString(kAskOpenMission, mission));
    return found != m_missionHelpLists.end() ? found->second : std::vector<std::string>();
}

bool isFirstGameSession()
{
    // The setting is read once, at the first call; later changes are not seen.
    static const int missions = getAppSettingInt("first_game_session_missions", 0);
    if (g_gameState == nullptr)
        return true;
    // Example: with the setting at 3, a profile that finished 2 missions is still in its first
    // session. Without a player state, every session counts as the first.
    return g_gameState->getInt(getStateKey(kFinishMissionsCount), 0) < missions;
}

std::string getCurrentMissionName()
{
    return g_gameState != nullptr ? g_gameState->getMissionName() : getFirstMissionName();
}
