// The player state and the profile store: whether a usable profile exists, a
// new profile's starting values, loading, saving, resetting, and the friends
// lists kept as text in the profile.
#include "system/GameState.h"

#include "Platform.h"
#include "Profile.h"
#include "common/AppSettings.h"
#include "common/GameObjects.h"
#include "events/AchievementRules.h"
#include "events/EventStorage.h"
#include "friends/IdList.h"
#include "game/BattleSave.h"
#include "game/castle/CastleUpgradeLevels.h"
#include "game/magic/MagicLevels.h"
#include "game/towers/TowersHierarchy.h"
#include "help/TutorialManager.h"
#include "interfaces/IFileManager.h"
#include "missionselector/MissionList.h"
#include "options/DefectiveProfileDlg.h"
#include "options/Options.h"
#include "sound/Music.h"
#include "sound/SoundManager.h"
#include "system/GameStateKeys.h"
#include "system/ValueLists.h"
#include "ui/ToolTip.h"

#include "TextConversions.h"

#include <algorithm>
#include <cmath>

namespace
{

const char* const defaultProfileName = "user";
// The suffix the profile store gives the damaged value file it sets aside.
const char* const damagedCopySuffix = "1.7";

// Volumes from the profile are brought into 0..1; anything unreadable is the
// default.
float volumeOf(float stored)
{
    if (!std::isfinite(stored))
        return 0.7f;
    return std::clamp(stored, 0.0f, 1.0f);
}

bool profileFileExists(const Engine::cProfile& profile)
{
    const Engine::iFileManager* files = Engine::iFileManager::instance();
    try {
        return files != nullptr && files->exists(profile.getFilePath());
    } catch (const char*) {
        return false;
    }
}

// The profile store sets the damaged value file aside itself; its backup,
// unreadable too, would be replaced by the first save after next, so a copy
// of it is kept beside it (once: a copy already there is the older evidence).
void keepDamagedBackup()
{
    const Engine::cProfile* profile = Engine::cProfile::instance();
    Engine::iFileManager* files = Engine::iFileManager::instance();
    if (profile == nullptr || files == nullptr)
        return;
    try {
        const std::string backup = profile->getFilePath() + ".backup";
        if (files->exists(backup) && !files->exists(backup + damagedCopySuffix))
            files->copyFile(backup, backup + damagedCopySuffix);
    } catch (const char*) {
        Engine::debugPrint("(WW) The damaged profile has no ID; nothing kept aside");
    } catch (const std::string& error) {
        Engine::debugPrintString("(EE) Damaged profile backup not kept: " + error);
    }
}

// The current user the index backup names, when the index itself cannot be
// read and the backup can (damage from outside: the store writes the backup
// before every index); empty otherwise. The profile store reads its entries
// from the same backup when it is built for that name.
std::string currentUserOfBackup(bool* valueFileExists)
{
    if (!Engine::cProfile::backupIndexExists())
        return {};
    bool backupReadable = false;
    const bool useBackup = true;
    std::string user =
        Engine::cProfile::readCurrentUser(&backupReadable, valueFileExists, useBackup);
    return backupReadable ? user : std::string();
}

// The current user of the index; when the index cannot be read, the one its
// backup names, or else the profile found again in the value files that was
// written last; empty when none is found.
std::string currentUser()
{
    bool indexReadable = true;
    std::string user = Engine::cProfile::readCurrentUser(&indexReadable, nullptr, false);
    if (!indexReadable)
        user = currentUserOfBackup(nullptr);
    if (!indexReadable && user.empty())
        user = Engine::cProfile::readRecoveredUser();
    return user;
}

} // namespace

void onNewProfileCreated()
{
    if (g_gameState != nullptr)
        g_gameState->createNewProfile();
}

void onProfileDamaged()
{
    keepDamagedBackup();
    showDefectiveProfileDlg();
    deleteBattleSave();
}

bool cGameState::checkProfileFile()
{
    if (!Engine::cProfile::indexExists())
        return true;
    bool indexReadable = true;
    bool valueFileExists = false;
    Engine::cProfile::readCurrentUser(&indexReadable, &valueFileExists, false);
    if (!indexReadable) {
        if (!currentUserOfBackup(&valueFileExists).empty()) {
            Engine::debugPrint("(WW) profiles.xml cannot be read; its backup names the profile");
            return !valueFileExists;
        }
        // The player's profiles are still on disk: the one played last opens,
        // and the player is told of nothing lost.
        const std::string recovered = Engine::cProfile::readRecoveredUser();
        if (!recovered.empty()) {
            Engine::debugPrintString("(WW) profiles.xml and its backup cannot be read; '" +
                                     recovered.substr(0, 64) +
                                     "', found in the value files, opens");
            return false;
        }
        showDefectiveProfileDlg();
        return true;
    }
    return !valueFileExists;
}

Engine::cProfile* cGameState::ensureProfile()
{
    Engine::cProfile* profile = Engine::cProfile::instance();
    if (profile != nullptr)
        return profile;
    std::string name = currentUser();
    if (name.empty())
        name = defaultProfileName;
    profile = new Engine::cProfile(name.c_str());
    if (!profileFileExists(*profile))
        profile->save();
    return profile;
}

void cGameState::createNewProfile()
{
    setGameMoney(0);
    setStars(0);
    setCoins(getAppSettingInt("start_mcoins", 0));
    m_startLives = 0;
    m_missionName = getFirstMissionName();
    m_waveIndex = 0;
    m_fastSpeedFactor = getAppSettingFloat("fast_game_speed", 2.0f);
    if (!std::isfinite(m_fastSpeedFactor) || m_fastSpeedFactor <= 0.0f)
        m_fastSpeedFactor = 2.0f;
    m_fastSpeed = false;
    m_paused = false;
    m_missionHelpLists.clear();
    m_complexity = 0;
    // Victories and defeats of the profile used before do not carry over.
    restoreDataAutoBalance();

    setInt("stars", 0);
    setInt("asks", 0);
    setInt("last_world", 0);
    setString("last_mission", m_missionName);
    const auto nowMs = static_cast<uint32_t>(static_cast<uint64_t>(Engine::getTimeMs()));
    setLong(getStateKey(kLastPlayDay), static_cast<int32_t>(nowMs / 86400000u));
    setInt(getStateKey(kDayPerDayPlaying), 1);

    resetAchievementCounters();
    resetMagicLevels();
    resetCastleUpgrades();

    setInt(getStateKey(kAdsDisabled), m_adsEnabled ? 0 : 1);
    if (!m_missionName.empty())
        setInt(formatStateKeyString(kMissionState, m_missionName).c_str(), 2);

    reloadProfileHelp();
    Engine::debugPrint(" --- New profile has been created.");
}

void cGameState::loadProfile()
{
    ensureProfile();
    // The values come from the disk now: a result that waited in memory for a
    // save is not among them. The battle kept for it stays with its profile
    // until that profile resumes it or gives it up.
    m_retiringBattleSave.clear();
    loadTowersHierarchy();

    Engine::setMusicVolume(volumeOf(getFloat("Music", 0.7f)));
    if (Engine::cSoundManager* sound = Engine::cSoundManager::instance())
        sound->setSoundVolume(volumeOf(getFloat("Sound", 0.7f)));

    setStars(getInt("stars", 0));
    setAsks(getInt("asks", 0));
    setCoins(getInt("coins", getCoins()));

    const std::string lastMission = getString("last_mission", getFirstMissionName());
    if (!setMissionName(lastMission))
        m_missionName = getFirstMissionName();

    if (cEventStorage* events = cEventStorage::instance())
        events->load();

    setComplexity(getInt("complexity", 0));
    applyLoadedFactors();

    reloadProfileHelp();
    checkPlatformAchievement();

    readHelpLists();
    // The options dialog would otherwise write the previous profile's volumes
    // into this one the next time it opens.
    if (optionsHolder)
        optionsHolder->refreshSliders();
    Engine::debugPrint(" --- Profile has been loaded.");
}

bool cGameState::SaveGame()
{
    Engine::debugPrint("--- SaveGame ---");
    Engine::cProfile* profile = ensureProfile();

    setInt("stars", getStars());
    setInt("asks", getAsks());
    setInt("coins", getCoins());
    setString("last_mission", m_missionName);
    setInt("complexity", m_complexity);
    for (const auto& [world, record] : m_autoBalance) {
        setFloat((world + "health").c_str(), record.factorHealth);
        setFloat((world + "speed").c_str(), record.factorSpeedMove);
    }
    if (m_tutorialManager)
        m_tutorialManager->save();
    writeHelpLists();
    // Everything earned stays in memory and in the values the next save
    // writes whole: a later save that lands loses nothing. Until then the
    // player knows the progress is not on disk, and why.
    if (profile->save()) {
        if (m_unsavedProgress) {
            Engine::debugPrint("The player state is saved again");
            showProgressSavedAgain();
        }
        m_unsavedProgress = false;
        // An ended battle's save kept for a result not on disk goes now.
        onPlayerStateSaved();
        return true;
    }
    Engine::debugPrint("(EE) The player state could not be saved");
    m_unsavedProgress = true;
    showProgressNotSavedDlg(profile->getSaveFailure());
    return false;
}

// The profile in use is the one deleted, by its own name: the index's current
// user may name another profile when the index was recovered or edited.
void cGameState::resetProfile()
{
    Engine::cProfile* profile = ensureProfile();
    const std::string name = profile->getName();
    profile->deleteProfile(name.c_str());
    delete profile;

    profile = new Engine::cProfile(name.c_str());
    createNewProfile();
    if (cEventStorage* events = cEventStorage::instance()) {
        events->removeAll(true);
        events->mergeDefaults();
    }
    setInt(getStateKey(kDevolvationDone), 1);
    profile->save();
    checkPlatformAchievement();
}

// A stored factor of 0 (or anything not a positive number) is never taken:
// the record keeps the data file's factor, or 1 when that is 0 as well.
void cGameState::applyLoadedFactors()
{
    const auto pick = [](float stored, float current) {
        if (std::isfinite(stored) && stored > 0.0f)
            return stored;
        return current > 0.0f ? current : 1.0f;
    };
    for (auto& [world, record] : m_autoBalance) {
        record.factorHealth = pick(getFloat((world + "health").c_str(), 0.0f), record.factorHealth);
        record.factorSpeedMove =
            pick(getFloat((world + "speed").c_str(), 0.0f), record.factorSpeedMove);
    }
}

// The completed lessons and the hints already seen belong to the profile.
void cGameState::reloadProfileHelp()
{
    if (m_tutorialManager)
        m_tutorialManager->load();
    if (cToolTip* tips = getToolTip())
        tips->loadShownTips();
}

void cGameState::readHelpLists()
{
    m_helpedFriends.clear();
    const std::vector<std::string> ids = splitIdList(getString(getStateKey(kHelpedFriends), ""));
    std::vector<unsigned long> times;
    parseULongVector(times, utf8ToWide(getString(getStateKey(kTimeOfHelp), "")));
    for (size_t i = 0; i < ids.size() && i < times.size(); ++i)
        m_helpedFriends[ids[i]] = times[i];

    const std::vector<std::string> names =
        splitToUtf8Strings(utf8ToWide(getString(getStateKey(kMissionWithHelpFriend), "")));
    const std::vector<std::string> groups =
        splitToUtf8Strings(utf8ToWide(getString(getStateKey(kHelpedFriendsIdsForOpenMission), "")));
    if (names.empty() || names.size() != groups.size())
        return;
    for (size_t i = 0; i < names.size(); ++i)
        m_missionHelpLists.emplace(names[i], splitIdList(groups[i]));
}

void cGameState::writeHelpLists()
{
    std::string ids;
    std::string times;
    for (const auto& [id, time] : m_helpedFriends) {
        ids += id + ",";
        times += std::to_string(time) + " ";
    }
    setString(getStateKey(kHelpedFriends), ids);
    setString(getStateKey(kTimeOfHelp), times);

    std::string names;
    std::string groups;
    for (const auto& [name, list] : m_missionHelpLists) {
        names += name + " ";
        for (const std::string& id : list)
            groups += id + ",";
        groups += " ";
    }
    setString(getStateKey(kMissionWithHelpFriend), names);
    setString(getStateKey(kHelpedFriendsIdsForOpenMission), groups);
}
