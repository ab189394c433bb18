// The world map of mode 2: every mission with its predecessor, the main chain
// cut into packs that ask for stars, the state of every mission, the paged
// map with one button per mission, and the way from a click on a mission to
// its briefing. The scene of mode 2 owns one selector for the whole run and
// loads it each time the world map is entered.
//
// Mission states live in the player state under "mission_<name>_state":
// 0 held by a lock, 1 locked (also when absent), 2 open, 3 passed without a
// medal, 4 bronze, 5 silver, 6 gold.
#pragma once

#include "Math.h"
#include "friends/SocialEvents.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class cXML;
}
class cBackgroundEffect;
class cBriefing;
class cSlidePage;
class guiManager;
class guiUnion;
struct sPageMarkers;

struct sMissionInfo {
    std::string name;
    // The mission that must be passed first; empty for none.
    std::string previous;
    // The world type of the mission.
    std::string levelType;
    // The stored state as of the last refresh (1 after loading).
    int cachedState = 1;
    // The missions whose "previous" is this one, in name order.
    std::vector<std::string> nextMissions;
    // Friends who must help before the mission opens; such a mission never
    // opens by progress.
    int invitedFriendsToOpen = 0;
    Engine::cVector2 mapPosition;
    int buttonId = 0;
    bool bonusMission = false;
};

struct sMissionPack {
    std::vector<std::string> missions;
    int starsToFinish = 0;
};

// The "mission_<name>_state" key.
std::string missionStateKey(const std::string& mission);
// Stars of a state: 1 to 3 for bronze to gold, else 0.
int starsOfState(int state);
// The star gates between packs are active only while the player state's flag
// says so. Nothing in the game sets it, so a pack opens when its predecessor
// is passed; no data file can switch the gates on.
bool areStarGatesActive();

class cMissionSelector : public Social::iSocialListener<Social::Facebook::cLoginEvent>
{
  public:
    static constexpr const char* kDescriptionsPath = "game/briefing/mission_descriptions.xml";
    static constexpr const char* kLayoutPath = "missionselector/selectionmanager.xml";
    static constexpr const char* kLocksPath = "game/mission_locks.xml";
    static constexpr const char* kFinishGameDialogPath = "missionselector/finish_game_dialog.xml";
    static constexpr const char* kResumeDialogPath = "game/resume_saved_game_confirmation.xml";
    static constexpr const char* kReplaceSaveDialogPath =
        "missionselector/replace_saved_game_confirmation.xml";
    static constexpr const char* kLockedDialogPath = "missionselector/mission_locked_dialog.xml";

    cMissionSelector();
    ~cMissionSelector() override;
    cMissionSelector(const cMissionSelector&) = delete;
    cMissionSelector& operator=(const cMissionSelector&) = delete;

    // Entering the world map: the layout's price and map, the missions, their
    // states, and the dialogs that wait for the map.
    void load();
    // Leaving it: buttons, map and missions are dropped.
    void clear();
    void update(float dt);
    void draw();

    // ---- Missions and packs (MissionSelector.cpp) ----
    // Reads the descriptions document (the cached data file when null).
    void loadMissions(const Engine::cXML* descriptions = nullptr);
    void refreshMissionStates();
    // A copy of the record; an empty record (nothing inserted) for an unknown name.
    sMissionInfo getMission(const std::string& name) const;
    bool hasMission(const std::string& name) const { return m_missions.count(name) != 0; }
    // The stored state, 1 when absent or without a player state.
    int getMissionState(const std::string& name) const;
    // The pack before the pack holding the mission; -1 for none.
    int findPreviousPack(const std::string& mission) const;
    int getStarsEarnedBefore(const std::string& mission) const;
    int getStarsNeededBefore(const std::string& mission) const;
    int countIncompletePacksBefore(const std::string& mission) const;
    bool isPackComplete(int pack) const;
    int getPackStars(int pack) const;
    bool canOpenMission(const std::string& mission) const;
    // Opens the briefing (or the lack-of-stars dialog) for an open mission.
    void selectMission(const std::string& mission);
    // The last played mission again while it is open, else its first successor.
    void continueToNextMission();
    // A locked mission behind an incomplete gate whose predecessor is passed.
    bool isHeldByGate(const std::string& mission) const;
    // The finish-game dialog once, when every mission has a medal.
    void showFinishGameDialogIfDue();

    // ---- Locks and purchases (MissionLocks.cpp) ----
    void showLockDialog(const std::string& mission);
    // Says why a mission does not open: the layout's text, or the string
    // messageId in its place when given.
    void showLockedMessage(const char16_t* messageId = nullptr);
    // Unlocks the missions of the login locks; only a successful login counts.
    void unlockLoginLocks(bool loginSucceeded);
    // A login ended: the friends' progress is asked once their list is known,
    // and a successful login opens the login locks.
    void onEvent(const Social::Facebook::cLoginEvent& event) override;
    void unlockMissions(const std::vector<std::string>& missions);
    std::vector<std::string> getMissionsToUnlock(const std::string& mission) const;
    int getUnlockPrice(const std::string& mission) const;
    // Pays and opens the mission with its locked predecessors; false when the
    // coins do not reach the price.
    bool buyMission(const std::string& mission);

    const std::map<std::string, sMissionInfo>& getMissions() const { return m_missions; }
    const std::vector<sMissionPack>& getPacks() const { return m_packs; }
    cBriefing* getBriefing() const { return m_briefing.get(); }
    guiManager* getButtons() const { return m_buttons; }
    cBackgroundEffect* getBackEffects() const { return m_backEffects.get(); }
    sPageMarkers* getPageMarkers() const { return m_pageMarkers.get(); }
    // The mission whose button has the id; empty for none.
    std::string findMissionByButton(int id) const;
    // Set by the end of a battle: the next entry offers the rewards that wait
    // (or the shop) once.
    void setUncollectedAchievementsRequest(bool request) { m_uncollectedRequest = request; }
    bool hasUncollectedAchievementsRequest() const { return m_uncollectedRequest; }
    int getLastPage() const { return m_lastPage; }

  private:
    // ---- The map (MissionSelectorMap.cpp) ----
    void loadWorldMap(const Engine::cXML* layout);
    void createMissionButtons();
    // Until a battle was started from a briefing, the guide's arrow points at
    // the furthest open mission of the main chain.
    void pointArrowAtNextMission();
    void scrollWorldMap();
    void onMissionClicked(int buttonId);
    void deleteMapWidgets();
    void readPacks();
    int findPackOf(const std::string& mission) const;

    std::map<std::string, sMissionInfo> m_missions;
    std::vector<sMissionPack> m_packs;
    guiManager* m_buttons = nullptr;
    std::unique_ptr<cBriefing> m_briefing;
    int m_oneMissionPrice = 20;
    std::unique_ptr<guiUnion> m_background;
    std::unique_ptr<cSlidePage> m_pageState;
    std::unique_ptr<sPageMarkers> m_pageMarkers;
    // The map's ambient particles, over the map and under its buttons.
    std::unique_ptr<cBackgroundEffect> m_backEffects;
    Engine::cVector2 m_lastScrollOffset;
    Engine::cVector2 m_lastBackgroundPosition;
    float m_backgroundRightBound = 0.0f;
    float m_backgroundLeftBound = 0.0f;
    int m_screenWidth = 0;
    int m_lastPage = 0;
    bool m_uncollectedRequest = false;
};
