// The player state: typed access by key to the current profile's values, the
// masked currencies, the current mission and world, the battle flags, the
// friends lists, the difficulty records, and the profile's load, save and
// reset. One object, reached through g_gameState.
//
// The named values live in the profile store's typed maps, which outlive this
// object; they reach the disk only at the next SaveGame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cProfile;
class cXML;
} // namespace Engine

class cNotification;
class cTutorialManager;

// Twelve factors of one difficulty level, in the order the data file lists them.
struct sComplexityRecord {
    float factorHealth = 0.0f;
    float factorHitPower = 0.0f;
    float factorSpeedAttack = 0.0f;
    float factorSpeedMove = 0.0f;
    float incHealth = 0.0f;
    float decHealth = 0.0f;
    float incSpeed = 0.0f;
    float decSpeed = 0.0f;
    float maxValue = 0.0f;
    float minValue = 0.0f;
    float waveMinHealthFactor = 0.0f;
    float decWave = 0.0f;
};

class cGameState
{
  public:
    cGameState();
    virtual ~cGameState();
    cGameState(const cGameState&) = delete;
    cGameState& operator=(const cGameState&) = delete;

    // ---- Profile (GameStateProfile.cpp) ----
    // True when no profile can be loaded (missing or unreadable index, or the
    // current user's value file is missing); shows the damaged-profile notice
    // when the index cannot be read.
    bool checkProfileFile();
    // The profile object, created for the index's current user ("user" when
    // it names none) when none exists yet.
    Engine::cProfile* ensureProfile();
    void createNewProfile();
    void loadProfile();
    // Writes the player state; false when it could not be written: the
    // player is then told why, and the next save writes it all again.
    bool SaveGame();
    // The last player-state save did not land.
    bool hasUnsavedProgress() const { return m_unsavedProgress; }
    // The save of an ended battle that waits for the player state to land
    // (game/BattleSave.h); empty when none waits, and forgotten when a
    // profile is loaded.
    const std::string& getRetiringBattleSave() const { return m_retiringBattleSave; }
    void setRetiringBattleSave(const std::string& path) { m_retiringBattleSave = path; }
    // Deletes the profile that is in use (the one the profile object names)
    // and starts a new one under the same name.
    void resetProfile();

    // ---- Typed values (GameState.cpp); reads never create an entry ----
    int getInt(const char* key, int defaultValue) const;
    void setInt(const char* key, int value);
    // setInt(key, getInt(key, 0) + delta), held to the int range.
    void addInt(const char* key, int delta);
    float getFloat(const char* key, float defaultValue) const;
    void setFloat(const char* key, float value);
    std::string getString(const char* key, const std::string& defaultValue) const;
    void setString(const char* key, const std::string& value);
    void setLong(const char* key, std::int32_t value);
    // Addresses are not configured on this platform: always empty.
    std::string getUrl(const char* key) const;

    // ---- Currencies (GameStateCurrency.cpp) ----
    // Held in memory masked; the profile keeps the plain values.
    int getStars() const;
    int getCoins() const;
    int getAsks() const;
    int getGameMoney() const;
    // Store v when above 0, else 0; true when v was not negative.
    bool setStars(int v);
    bool setCoins(int v);
    bool setGameMoney(int v);
    // Commander prices are paid through it; a negative balance is kept as 0.
    void setAsks(int v);
    // setCoins(coins + n) with the sum held to the int range; does not save.
    bool addCoins(const int& n);

    // ---- Flags and small accessors ----
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    // Nothing in the game sets it: the world map's star gates, which wait for
    // it, stay open on this platform. Tests set it to try the gates.
    bool areAdsEnabled() const { return m_adsEnabled; }
    void setAdsEnabled(bool enabled) { m_adsEnabled = enabled; }
    bool isFastSpeed() const { return m_fastSpeed; }
    void setFastSpeed(bool fast) { m_fastSpeed = fast; }
    float getFastSpeedFactor() const { return m_fastSpeedFactor; }
    bool isTournamentBattle() const { return m_tournamentBattle; }
    void setTournamentBattle(bool tournament) { m_tournamentBattle = tournament; }
    int getWaveIndex() const { return m_waveIndex; }
    void setWaveIndex(int index) { m_waveIndex = index; }
    void setStartLives(int lives) { m_startLives = lives; }
    int getComplexity() const { return m_complexity; }
    // 0 easy, anything else hard.
    void setComplexity(int complexity) { m_complexity = complexity != 0 ? 1 : 0; }

    const std::string& getMissionName() const { return m_missionName; }
    const std::string& getWorldName() const { return m_worldName; }
    // Names come from data, the profile and battle saves; one that is not a
    // known mission (or not a plain name, for a world) is refused with a
    // logged warning and false.
    bool setMissionName(const std::string& mission);
    bool setWorldName(const std::string& world);

    cNotification* getNotification() const { return m_notification.get(); }
    cTutorialManager* getTutorialManager() const { return m_tutorialManager.get(); }

    // ---- Queries ----
    // True when "main_mission_opened" reaches the integer app setting of that
    // name; a missing setting keeps the feature locked.
    bool isUnlocked(const char* settingName) const;
    std::vector<std::string> getAskOpenMissionList(const std::string& mission) const;
    const std::map<std::string, unsigned long>& getHelpedFriends() const { return m_helpedFriends; }
    const std::map<std::string, std::vector<std::string>>& getMissionHelpLists() const
    {
        return m_missionHelpLists;
    }

    // ---- Difficulty (GameStateDifficulty.cpp) ----
    // Reads game/complexity.xml; without it every factor is 1.0.
    void loadComplexity();
    void loadComplexityFrom(const Engine::cXML& root);
    static void readComplexityRecord(const Engine::cXML& element, sComplexityRecord& record);
    void adjustComplexity(bool victory);
    void loadWaveFactors(unsigned count);
    float getWaveFactor(unsigned index) const;
    void adjustWaveFactor(int kind);
    void saveWaveFactors();
    // The record of the difficulty chosen for the profile.
    const sComplexityRecord& getFixedRecord() const { return m_fixedRecords[m_complexity != 0]; }
    // The world's auto-balance record; a world without one gets neutral
    // factors of 1.0 and a logged warning.
    sComplexityRecord& getAutoBalance(const std::string& world);
    const std::vector<float>& getWaveFactors() const { return m_waveFactors; }

  private:
    void readHelpLists();
    void reloadProfileHelp();
    void writeHelpLists();
    void applyLoadedFactors();
    void restoreDataAutoBalance();
    int readMasked(int slot) const;
    void writeMasked(int slot, int value);

    std::string m_missionName;
    std::string m_worldName = "dangerousForest";
    int m_complexity = 0;
    std::array<sComplexityRecord, 2> m_fixedRecords{};
    std::map<std::string, sComplexityRecord> m_autoBalance;
    // The auto-balance records as the data file gives them: where every new
    // profile starts.
    std::map<std::string, sComplexityRecord> m_dataAutoBalance;
    std::vector<float> m_waveFactors;
    // Stars, coins, asks and in-battle money, each xor-ed with its own mask.
    std::array<uint32_t, 4> m_maskedCurrencies{};
    std::array<uint32_t, 4> m_currencyMasks{};
    int m_startLives = 0;
    int m_waveIndex = 0;
    float m_fastSpeedFactor = 1.0f;
    bool m_fastSpeed = false;
    bool m_paused = false;
    bool m_tournamentBattle = false;
    bool m_adsEnabled = false;
    // The last player-state save did not land.
    bool m_unsavedProgress = false;
    std::string m_retiringBattleSave;
    std::unique_ptr<cNotification> m_notification;
    std::unique_ptr<cTutorialManager> m_tutorialManager;
    std::map<std::string, unsigned long> m_helpedFriends;
    std::map<std::string, std::vector<std::string>> m_missionHelpLists;
};

// Owned here; created by the staged creation, deleted by the shutdown hook.
extern cGameState* g_gameState;

// The profile store's hooks, registered by the player state's constructor.
void onNewProfileCreated();
void onProfileDamaged();

bool isFirstGameSession();
// Adds to the stars (held at 0 and at the int range) and saves; false without
// a player state.
bool addStars(int n);
// A reward callback: type 1 pays stars, type 2 coins; nothing for any other
// type (false). Does not save.
bool addCurrency(const int& type, const int& amount);
std::string getCurrentMissionName();
// a + b held to the int range.
int addClampedToInt(int a, int b);
