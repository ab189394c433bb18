// The missions, their packs and states, and the choice of what a selected
// mission opens; see MissionSelector.h.
#include "missionselector/MissionSelector.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "common/AppSettings.h"
#include "common/GameModes.h"
#include "friends/MissionScores.h"
#include "interfaces/IResourceManager.h"
#include "menu/Credits.h"
#include "missionselector/Briefing.h"
#include "missionselector/LackStarsDialog.h"
#include "missionselector/MissionButton.h"
#include "missionselector/MissionList.h"
#include "missionselector/WorldTypes.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "ui/SimpleDialog.h"
#include "ui/SlidePage.h"
#include "ui/guiManager.h"
#include "xml/XML.h"

#include <algorithm>
#include <cstdio>

// Builds the player-state key for a mission; for example "m1" gives "mission_m1_state", the key
// that getMissionState reads and refreshMissionStates writes.
std::string missionStateKey(const std::string& mission)
{
    return "mission_" + mission + "_state";
}

// Only the medal states 4, 5 and 6 give stars, as 1, 2 and 3; for example state 5 gives 2 stars,
// while 0 to 3 and anything above 6 give none.
int starsOfState(int state)
{
    return state >= 4 && state <= 6 ? state - 3 : 0;
}

bool areStarGatesActive()
{
    // With no player state the gates count as off, so every caller then falls back to "predecessor
    // passed" alone.
    return g_gameState != nullptr && g_gameState->areAdsEnabled();
}

// Rebuilds both the missions and the packs from scratch in three passes: parse every element, link
// each mission to its successors, then cut the main chain into packs.
void cMissionSelector::loadMissions(const Engine::cXML* descriptions)
{
    m_missions.clear();
    m_packs.clear();
    Engine::cXML* document = nullptr;
    if (descriptions == nullptr) {
        Engine::iResourceManager* resources = Engine::iResourceManager::instance();
        document = resources != nullptr ? resources->getXML(kDescriptionsPath) : nullptr;
        descriptions = document;
    }
    Engine::cXML* missions = nullptr;
    // Without a "missions" child both maps stay empty; readPacks still runs and leaves a single
    // empty pack.
    if (descriptions != nullptr && descriptions->getChild("missions", missions)) {
        std::string name;
        Engine::cXML* element = nullptr;
        // getChildAt fails past the last child, which ends the loop; `name` receives the element's
        // tag name, which becomes the mission name.
        for (unsigned i = 0; missions->getChildAt(i, element, &name); ++i) {
            // Names build the state keys and the level file paths.
            if (!isPlainName(name)) {
                Engine::debugPrintString("(WW) Mission descriptions: name refused: '" + name + "'");
                continue;
            }
            sMissionInfo info;
            info.name = name;
            info.previous = wideToUtf8(element->getAttribute("previous"));
            info.levelType = wideToUtf8(element->getAttribute("level_type"));
            fromWString(info.invitedFriendsToOpen,
                        element->getAttribute("invited_friends_to_open"));
            int bonus = 0;
            fromWString(bonus, element->getAttribute("bonus_mission"));
            // Any nonzero value marks a bonus mission. Bonus missions are left out of the
            // main-mission counters in refreshMissionStates.
            info.bonusMission = bonus != 0;
            const std::string position = wideToUtf8(element->getAttribute("on_map_position"));
            float x = 0.0f;
            float y = 0.0f;
            char separator = 0;
            // The three conversions need a number, any single character, then a number; for
            // example "120,340" gives x 120 and y 340. Fewer matches leave mapPosition at its
            // default.
            if (std::sscanf(position.c_str(), "%f%c%f", &x, &separator, &y) == 3)
                info.mapPosition = {x, y};
            // A repeated name overwrites the earlier record.
            m_missions[name] = info;
        }
    }
    if (document != nullptr)
        Engine::releaseXml(document);
    // The map is iterated in name order, so each nextMissions list comes out sorted by name. A
    // predecessor name that matches no mission links nothing, but the mission still keeps that
    // name in `previous`.
    for (auto& [name, info] : m_missions) {
        const auto previous = m_missions.find(info.previous);
        if (!info.previous.empty() && previous != m_missions.end())
            previous->second.nextMissions.push_back(name);
    }
    // readPacks follows nextMissions, so it must run after the linking pass above.
    readPacks();
}

void cMissionSelector::readPacks()
{
    int perPack = getAppSettingInt("number_of_missions_in_pack", 0);
    if (perPack <= 0) {
        // Without the setting the whole chain is one pack.
        Engine::debugPrintString("(WW) number_of_missions_in_pack missing: one pack");
        // The size plus one can never be reached by the walk below, because `seen` stops it before
        // it visits more than every mission once. No second pack is therefore pushed.
        perPack = static_cast<int>(m_missions.size()) + 1;
    }
    const std::vector<int> stars = getAppSettingIntList("stars_to_finish_pack_of_missions");
    // Takes the star threshold from the settings list by pack index and falls back to three stars
    // per mission slot. For example, with 5 per pack and the list {10, 12}, packs 0, 1 and 2 need
    // 10, 12 and 15 stars.
    const auto pushPack = [&] {
        sMissionPack pack;
        const size_t index = m_packs.size();
        pack.starsToFinish = index < stars.size() ? stars[index] : 3 * perPack;
        m_packs.push_back(pack);
    };
    // The first pack always exists, even when the first mission is not found and the chain is
    // empty.
    pushPack();
    auto current = m_missions.find(getFirstMissionName());
    // The chain is finite: a mission met twice ends it.
    std::vector<std::string> seen;
    while (current != m_missions.end()) {
        const sMissionInfo& info = current->second;
        if (std::find(seen.begin(), seen.end(), info.name) != seen.end())
            break;
        seen.push_back(info.name);
        m_packs.back().missions.push_back(info.name);
        // Only the first successor, in name order, continues the chain. The other successors are
        // off the chain, so findPackOf gives -1 for them.
        if (info.nextMissions.empty())
            break;
        // A new pack is pushed only when another mission follows, so no empty pack is left at the
        // end. For example, 6 chained missions at 3 per pack give {a,b,c} and {d,e,f}.
        if (static_cast<int>(m_packs.back().missions.size()) >= perPack)
            pushPack();
        current = m_missions.find(info.nextMissions.front());
    }
}

sMissionInfo cMissionSelector::getMission(const std::string& name) const
{
    const auto found = m_missions.find(name);
    // An unknown name gives a default record with an empty `previous`. canOpenMission therefore
    // treats it as openable.
    return found != m_missions.end() ? found->second : sMissionInfo();
}

int cMissionSelector::getMissionState(const std::string& name) const
{
    // Without a player state every mission reads as locked.
    if (g_gameState == nullptr)
        return 1;
    return g_gameState->getInt(missionStateKey(name).c_str(), 1);
}

int cMissionSelector::findPackOf(const std::string& mission) const
{
    // A linear search over every pack; -1 means the mission is off the chain or unknown.
    for (size_t i = 0; i < m_packs.size(); ++i) {
        const std::vector<std::string>& names = m_packs[i].missions;
        if (std::find(names.begin(), names.end(), mission) != names.end())
            return static_cast<int>(i);
    }
    return -1;
}

int cMissionSelector::findPreviousPack(const std::string& mission) const
{
    const int pack = findPackOf(mission);
    // A mission in pack 0 and one outside every pack both give -1.
    return pack >= 1 ? pack - 1 : -1;
}

// Sums the stars of the stored states, not the cached ones; for example states 6, 4 and 3 give 3 +
// 1 + 0 = 4. The index is used unchecked, so callers pass a valid pack.
int cMissionSelector::getPackStars(int pack) const
{
    int stars = 0;
    for (const std::string& name : m_packs[static_cast<size_t>(pack)].missions)
        stars += starsOfState(getMissionState(name));
    return stars;
}

// A pack is complete when its stars reach its threshold. Failing that, the last pack is never
// complete. Other packs are complete when there is no player state, or when any mission of the
// following pack already has a state above locked.
bool cMissionSelector::isPackComplete(int pack) const
{
    if (pack < 0 || pack >= static_cast<int>(m_packs.size()))
        return false;
    if (getPackStars(pack) >= m_packs[static_cast<size_t>(pack)].starsToFinish)
        return true;
    if (pack + 1 >= static_cast<int>(m_packs.size()))
        return false;
    if (g_gameState == nullptr)
        return true;
    for (const std::string& name : m_packs[static_cast<size_t>(pack) + 1].missions) {
        if (getMissionState(name) > 1)
            return true;
    }
    return false;
}

// Adds up packs 0 through the pack before the mission's own. For a mission in pack 2 that is packs
// 0 and 1; for pack 0 or an off-chain mission the sum is 0.
int cMissionSelector::getStarsEarnedBefore(const std::string& mission) const
{
    int stars = 0;
    for (int pack = 0; pack <= findPreviousPack(mission); ++pack)
        stars += getPackStars(pack);
    return stars;
}

int cMissionSelector::getStarsNeededBefore(const std::string& mission) const
{
    int stars = 0;
    for (int pack = 0; pack <= findPreviousPack(mission); ++pack)
        stars += m_packs[static_cast<size_t>(pack)].starsToFinish;
    return stars;
}

int cMissionSelector::countIncompletePacksBefore(const std::string& mission) const
{
    int count = 0;
    for (int pack = 0; pack <= findPreviousPack(mission); ++pack)
        count += isPackComplete(pack) ? 0 : 1;
    return count;
}

// A mission with no predecessor can always open. Otherwise the predecessor must be passed (state
// above 2). Only a step across a pack boundary also needs the predecessor's pack to be complete
// while the gates are active.
bool cMissionSelector::canOpenMission(const std::string& mission) const
{
    const sMissionInfo info = getMission(mission);
    if (info.previous.empty())
        return true;
    const bool previousPassed = getMissionState(info.previous) > 2;
    if (!areStarGatesActive())
        return previousPassed;
    const int previousPack = findPackOf(info.previous);
    const int pack = findPackOf(mission);
    if (previousPack < 0 || pack < 0) {
        // Off the main chain (a side mission): no gate, but its predecessor
        // must still be passed.
        return previousPassed;
    }
    if (previousPack == pack)
        return previousPassed;
    return isPackComplete(previousPack) && previousPassed;
}

// True only for a stored state of exactly 1 (not 0) whose predecessor is passed and sits in the
// pack just before the mission's own, when that pack is not yet complete. This is in practice the
// first mission of a gated pack.
bool cMissionSelector::isHeldByGate(const std::string& mission) const
{
    if (!areStarGatesActive() || !hasMission(mission) || getMissionState(mission) != 1)
        return false;
    const sMissionInfo info = getMission(mission);
    const int previousPack = findPreviousPack(mission);
    return !info.previous.empty() && getMissionState(info.previous) > 2 && previousPack >= 0 &&
           findPackOf(info.previous) == previousPack && !isPackComplete(previousPack);
}

// Promotes every openable locked mission from 1 to 2 and writes each state back, also creating
// keys that were absent. A state of 0 is never promoted. One pass is enough because promotion
// needs a passed predecessor, and a mission raised to 2 in this pass does not count as passed.
void cMissionSelector::refreshMissionStates()
{
    if (g_gameState == nullptr)
        return;
    int passed = 0;
    int opened = 0;
    for (auto& [name, info] : m_missions) {
        int state = getMissionState(name);
        if (state == 1 && info.invitedFriendsToOpen == 0 &&
            (info.previous.empty() || canOpenMission(name)))
            state = 2;
        if (!info.bonusMission) {
            passed += state > 2 ? 1 : 0;
            opened += state > 1 ? 1 : 0;
        }
        g_gameState->setInt(missionStateKey(name).c_str(), state);
        // pointArrowAtNextMission, selectMission and the click handler read this cache, so it must
        // be set before the buttons are built below.
        info.cachedState = state;
    }
    // Both stored counters only ever rise: a stored value that is already higher is kept.
    if (g_gameState->getInt(getStateKey(kMainMissionCompleted), 0) < passed)
        g_gameState->setInt(getStateKey(kMainMissionCompleted), passed);
    if (g_gameState->getInt(getStateKey(kMainMissionOpened), 0) < opened) {
        g_gameState->setInt(getStateKey(kMainMissionOpened), opened);
        // The friends see how far the player has come (a logged-in player
        // with the tournament service only).
        sendPlayerProgress();
    }
    // Saves once after all writes. The buttons are rebuilt only while the game is in
    // mission-selection mode.
    g_gameState->SaveGame();
    if (g_gameMode == kGameModeMissionSelection)
        createMissionButtons();
    // The map opens again on the page last viewed.
    if (m_pageState)
        m_pageState->m_currentPage = m_lastPage;
    // Applies the restored page to the background and the buttons.
    scrollWorldMap();
}

void cMissionSelector::selectMission(const std::string& mission)
{
    if (g_gameState == nullptr || !hasMission(mission))
        return;
    const sMissionInfo info = getMission(mission);
    const bool heldByGate = isHeldByGate(mission);
    // True when the stored state was raised above locked after the last refresh while the cache
    // still says 1.
    const bool raisedSinceRefresh = getMissionState(mission) > 1 && info.cachedState == 1;
    // Locked missions get no further unless the gate holds them, so they can show the
    // lack-of-stars dialog.
    if (getMissionState(mission) <= 1 && !heldByGate)
        return;
    // The world names the castle, the places and the effects of the battle:
    // a mission of an unknown world cannot be played.
    if (findWorldType(info.levelType) == nullptr) {
        Engine::debugPrintString("(WW) Mission " + mission + ": unknown world '" + info.levelType +
                                 "'");
        return;
    }
    // The mission and world names are set before the dialog check, so they are changed even when
    // the dialog is shown instead of the briefing.
    g_gameState->setMissionName(mission);
    g_gameState->setWorldName(info.levelType);
    const int previousPack = findPreviousPack(mission);
    // A gate-held mission always meets this condition, because isHeldByGate already requires a
    // valid, incomplete previous pack. The dialog gets the stars earned and needed over all
    // earlier packs, and it frees itself on close.
    if ((heldByGate || (areStarGatesActive() && raisedSinceRefresh)) && previousPack >= 0 &&
        !isPackComplete(previousPack)) {
        auto* dialog = new cLackStarsToNewLevelDlg(mission, getStarsEarnedBefore(mission),
                                                   getStarsNeededBefore(mission));
        dialog->setDeleteOnClose(true);
        dialog->show();
        return;
    }
    if (heldByGate)
        return;
    if (m_briefing)
        m_briefing->showMission(mission);
}

void cMissionSelector::continueToNextMission()
{
    if (g_gameState == nullptr)
        return;
    // Nothing happens when the last played mission is unknown. selectMission then applies its own
    // state checks to whichever mission is picked.
    const std::string last = g_gameState->getString("last_played_mission", "");
    const auto found = m_missions.find(last);
    if (found == m_missions.end())
        return;
    // A cached state of 2 means open but not yet passed, so that mission is offered again. Any
    // other state moves on to the first successor.
    if (found->second.cachedState == 2)
        selectMission(last);
    else if (!found->second.nextMissions.empty())
        selectMission(found->second.nextMissions.front());
}

void cMissionSelector::pointArrowAtNextMission()
{
    // The arrow is shown only until the player-state flag start_game_from_briefing is nonzero.
    if (g_gameState == nullptr || m_buttons == nullptr ||
        g_gameState->getInt("start_game_from_briefing", 0) != 0)
        return;
    auto current = m_missions.find(getFirstMissionName());
    if (current == m_missions.end())
        return;
    // The chain is finite: a mission met twice ends the walk.
    std::vector<std::string> seen{current->first};
    // Walks the first successors while the next mission's cached state is above locked. When the
    // first mission is itself the furthest open one, the arrow stays on it.
    while (!current->second.nextMissions.empty()) {
        const auto next = m_missions.find(current->second.nextMissions.front());
        if (next == m_missions.end() || next->second.cachedState <= 1 ||
            std::find(seen.begin(), seen.end(), next->first) != seen.end())
            break;
        seen.push_back(next->first);
        current = next;
    }
    // No arrow appears when the id matches no button or the widget is not a mission button.
    if (auto* button = dynamic_cast<cMissionButton*>(m_buttons->find(current->second.buttonId)))
        button->showTutorialArrow();
}

void cMissionSelector::showFinishGameDialogIfDue()
{
    if (g_gameState == nullptr || m_missions.empty())
        return;
    // Every mission needs a medal in its cached state, bonus missions included, and a single
    // unfinished one ends the check.
    for (const auto& [name, info] : m_missions) {
        if (info.cachedState < 4)
            return;
    }
    if (g_gameState->getInt("was_finish_game_dialog_open", 0) != 0)
        return;
    // The flag is saved before the dialog is shown, so the dialog appears at most once even if the
    // game ends while it is open.
    g_gameState->setInt("was_finish_game_dialog_open", 1);
    g_gameState->SaveGame();
    auto* dialog = new cSimpleDialog(kFinishGameDialogPath);
    dialog->setCommand("ok", [dialog] {
        dialog->close(true);
        openCreditsDialog();
    });
    dialog->setDeleteOnClose(true);
    dialog->show();
}
